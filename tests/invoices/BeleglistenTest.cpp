// The payment lists of a document and of a reservation.
#include "tests/invoices/Rechnungsfixture.h"

#include "invoices/Beleglisten.h"

using namespace kv;
using namespace kv::test;

namespace {

// Checks the two calls that fill the shared list ZahlungsListe(), one by document number and one
// by reservation number. A test writes its rows through the fixture helpers, calls the listing on
// RechnungGlobal() and reads the list back. The rows have to exist before the call, and a new call
// replaces the earlier result. The helpers here supply what the order by room depends on: a
// display number for a room and the room of a reservation.
class Beleglisten : public Rechnungstest {
protected:
    void Zimmer(int nummer, const QString& anzeige)
    {
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                    {nummer, anzeige});
    }
    void ImZimmer(int belegung, int zimmer)
    {
        d().execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = ? WHERE ID = ?"), {zimmer, belegung});
    }
};

TEST_F(Beleglisten, ZahlungenEinesBelegsNachZimmerUndDatum)
{
    clsRechnung& r = RechnungGlobal();
    r.ZahlungenAuflisten(1);
    // A document without payments still gives one entry, with id and amount 0, so a size of 1
    // alone does not prove a payment.
    ASSERT_EQ(ZahlungsListe().size(), 1u);
    EXPECT_EQ(ZahlungsListe()[0].IdZahlung, 0);
    EXPECT_EQ(ZahlungsListe()[0].Betrag, 0);

    Zimmer(1, QStringLiteral("2"));
    // Display numbers sort as text: "10" comes before "2", although both the number 2 and the room
    // id 1 are smaller.
    Zimmer(5, QStringLiteral("10"));
    Reservierung(10);
    Reservierung(11);
    ImZimmer(11, 5);
    Beleg(1, 300);
    Zahlung(1, 10, 100, QDate(2026, 3, 1));
    Zahlung(1, 11, 60, QDate(2026, 3, 5));
    Zahlung(1, 11, 40, QDate(2026, 3, 2));
    Zahlung(2, 11, 999);  // another document
    r.ZahlungenAuflisten(1);
    EXPECT_EQ(ZahlungsListe().size(), 3u);
    QStringList gelesen;
    for (const ZahlungsListenEintrag& e : ZahlungsListe())
        gelesen << e.Neuenummer + QLatin1Char(':') + QString::number(e.Betrag);
    // Within room "10" the date decides: 40 of 2 March precedes 60 of 5 March, which was inserted
    // first.
    EXPECT_EQ(gelesen, (QStringList{"10:40", "10:60", "2:100"}));
    EXPECT_EQ(ZahlungsListe()[0].WasBezahlt, "Teilzahlung");
    EXPECT_EQ(ZahlungsListe()[0].ZahlDatum, QDate(2026, 3, 2));
    EXPECT_NE(ZahlungsListe()[0].IdZahlung, 0);

    // Without reservation (e.g. a paid date turned into a payment at start),
    // or with its reservation gone: listed, with an empty room, last.
    Zahlung(1, {}, 20);
    Zahlung(1, 77, 5);
    r.ZahlungenAuflisten(1);
    ASSERT_EQ(ZahlungsListe().size(), 5u);
    EXPECT_EQ(ZahlungsListe()[3].Neuenummer, "");
    EXPECT_EQ(ZahlungsListe()[4].Neuenummer, "");
    // The order of the two entries without a room is left open, so only their sum 20 + 5 is
    // compared.
    EXPECT_EQ(ZahlungsListe()[3].Betrag + ZahlungsListe()[4].Betrag, 25);

    // Only a payment without reservation: entry 0 is that payment.
    r.ZahlungenAuflisten(2);
    EXPECT_EQ(ZahlungsListe().size(), 1u);
    EXPECT_NE(ZahlungsListe()[0].IdZahlung, 0);
}

TEST_F(Beleglisten, ZahlungenEinerReservierungProTag)
{
    const QDate tag1(2026, 3, 1), tag2(2026, 3, 2), tag3(2026, 3, 3);
    Zahlung({}, 10, 100, tag1);
    Zahlung({}, 10, -100, tag1);
    Zahlung({}, 10, 30, tag2);
    Zahlung(1, 10, 20, tag2);
    Zahlung({}, 10, 0.1, tag3);  // 0.1 + 0.2 - 0.3 is not 0 in Double
    Zahlung({}, 10, 0.2, tag3);
    Zahlung({}, 10, -0.3, tag3);
    Zahlung({}, 11, 7, tag1);
    RechnungGlobal().ZahlungenAuflisten_Belegung(10);
    // Payments are summed per day and days with sum 0 drop out: 100 - 100 on 1 March, and 3 March
    // despite its Double remainder. Only 2 March stays with 30 + 20 = 50, where the 20 belongs to
    // a document.
    ASSERT_EQ(ZahlungsListe().size(), 1u);
    EXPECT_EQ(ZahlungsListe()[0].ZahlDatum, tag2);
    EXPECT_EQ(ZahlungsListe()[0].Betrag, 50);
    EXPECT_EQ(ZahlungsListe()[0].IdZahlung, 0);
    EXPECT_EQ(ZahlungsListe()[0].Zahlart, "");

    RechnungGlobal().ZahlungenAuflisten_Belegung(12);
    EXPECT_EQ(ZahlungsListe().size(), 1u);
    // Here the invalid date marks the empty result, since a real daily sum has id 0 too.
    EXPECT_FALSE(ZahlungsListe()[0].ZahlDatum.isValid());
}

} // namespace
