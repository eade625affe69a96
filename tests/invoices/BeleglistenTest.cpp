// The payment lists of a document and of a reservation, and the invoice
// lists of the payment windows.
#include "tests/invoices/Rechnungsfixture.h"

#include "invoices/Beleglisten.h"

using namespace kv;
using namespace kv::test;

namespace {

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
    void Adresse(int id, const QString& nachname, const QString& ort = QStringLiteral("Lindau"))
    {
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName, City) VALUES (?, ?, 'Eva', ?)"),
                    {id, nachname.isEmpty() ? QVariant() : QVariant(nachname), ort});
    }
    void Datum(int beleg, const QDate& datum)
    {
        d().execute(QStringLiteral("UPDATE tbRechnungen SET DatumRe = ? WHERE ReNummer = ?"), {datum, beleg});
    }
    static QList<qint32> nummern()
    {
        QList<qint32> l;
        for (const RechnungsListenEintrag& e : RechnungsListe())
            l << e.ReNummer;
        return l;
    }
};

TEST_F(Beleglisten, ZahlungenEinesBelegsNachZimmerUndDatum)
{
    clsRechnung& r = RechnungGlobal();
    r.ZahlungenAuflisten(1);
    ASSERT_EQ(ZahlungsListe().size(), 1u);
    EXPECT_EQ(ZahlungsListeAnzahl(), 0);
    EXPECT_EQ(ZahlungsListe()[0].IdZahlung, 0);
    EXPECT_EQ(ZahlungsListe()[0].Betrag, 0);

    Zimmer(1, QStringLiteral("2"));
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
    EXPECT_EQ(ZahlungsListeAnzahl(), 2);
    QStringList gelesen;
    for (const ZahlungsListenEintrag& e : ZahlungsListe())
        gelesen << e.Neuenummer + QLatin1Char(':') + QString::number(e.Betrag);
    EXPECT_EQ(gelesen, (QStringList{"10:40", "10:60", "2:100"}));
    EXPECT_EQ(ZahlungsListe()[0].WasBezahlt, "Teilzahlung");
    EXPECT_EQ(ZahlungsListe()[0].ZahlDatum, QDate(2026, 3, 2));
    EXPECT_NE(ZahlungsListe()[0].IdZahlung, 0);

    // Without reservation (e.g. a paid date turned into a payment at start),
    // or with its reservation gone: listed, with an empty room, last.
    Zahlung(1, {}, 20);
    Zahlung(1, 77, 5);
    r.ZahlungenAuflisten(1);
    ASSERT_EQ(ZahlungsListeAnzahl(), 4);
    EXPECT_EQ(ZahlungsListe()[3].Neuenummer, "");
    EXPECT_EQ(ZahlungsListe()[4].Neuenummer, "");
    EXPECT_EQ(ZahlungsListe()[3].Betrag + ZahlungsListe()[4].Betrag, 25);

    // Only a payment without reservation: entry 0 is that payment.
    r.ZahlungenAuflisten(2);
    EXPECT_EQ(ZahlungsListeAnzahl(), 0);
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
    ASSERT_EQ(ZahlungsListeAnzahl(), 0);
    EXPECT_EQ(ZahlungsListe()[0].ZahlDatum, tag2);
    EXPECT_EQ(ZahlungsListe()[0].Betrag, 50);
    EXPECT_EQ(ZahlungsListe()[0].IdZahlung, 0);
    EXPECT_EQ(ZahlungsListe()[0].Zahlart, "");

    RechnungGlobal().ZahlungenAuflisten_Belegung(12);
    EXPECT_EQ(ZahlungsListeAnzahl(), 0);
    EXPECT_FALSE(ZahlungsListe()[0].ZahlDatum.isValid());
}

TEST_F(Beleglisten, RechnungenDerReservierungen)
{
    clsRechnung& r = RechnungGlobal();
    r.AlleRechnungen(QStringLiteral("10"));
    EXPECT_EQ(RechnungsListeAnzahl(), 0);
    EXPECT_EQ(nummern(), QList<qint32>{0});

    Adresse(1, QStringLiteral("Huber"));
    Adresse(2, QString());
    const qint64 posten10 = Posten(10), posten11 = Posten(11);
    // 1: reservation and item line of 10, newest; 2: only an item of 11,
    // oldest; 3: an offer; 4: kind "Y"; 5: recipient gone; 6: recipient
    // without last name.
    Beleg(1, 100);
    Datum(1, QDate(2026, 5, 1));
    Zeile(1, 10);
    Zeile(1, 0, posten10);
    Beleg(2, 50, QStringLiteral("R"), 2);
    Datum(2, QDate(2026, 1, 1));
    Zeile(2, 0, posten11);
    Beleg(3, 10, QStringLiteral("A"));
    Zeile(3, 11);
    Beleg(4, 10, QStringLiteral("Y"));
    Zeile(4, 0, Posten(11));
    Beleg(5, 10, QStringLiteral("R"), 9);
    Zeile(5, 12);
    Beleg(6, 20, QStringLiteral("R"), 2);
    Datum(6, QDate(2026, 2, 1));
    Zeile(6, 14);
    d().execute(QStringLiteral("UPDATE tbRechnungen SET Rabatt_Proz = 5, Rabatt_Bezeichnung = 'Treue', "
                               "ReNummer_eigen = 'R 1' WHERE ReNummer = 1"));

    r.AlleRechnungen(QStringLiteral("10,11, 12,14"));
    EXPECT_EQ(nummern(), (QList<qint32>{6, 1, 2}));
    EXPECT_EQ(RechnungsListeAnzahl(), 2);
    const RechnungsListenEintrag& e = RechnungsListe()[1];
    EXPECT_EQ(e.Nachname, "Huber");
    EXPECT_EQ(e.Vorname, "Eva");
    EXPECT_EQ(e.Ort, "Lindau");
    EXPECT_EQ(e.DatumRe, QDate(2026, 5, 1));
    EXPECT_EQ(e.BetragBrutto, 100);
    EXPECT_EQ(e.RabattProzent, 5);
    EXPECT_EQ(e.RabattBetrag, 0);
    EXPECT_EQ(e.RabattBezeichnung, "Treue");
    EXPECT_EQ(e.Renummer_eigen, "R 1");
    EXPECT_EQ(RechnungsListe()[0].Nachname, "");

    // The documents themselves: invoices only (also "Y"), newest first.
    QString liste = QStringLiteral("1,2,3,4,5,6");
    r.AlleRechnungenADR(liste);
    EXPECT_EQ(nummern(), (QList<qint32>{1, 4, 6, 2}));
    liste.clear();
    r.AlleRechnungenADR(liste);
    EXPECT_EQ(liste, "0");
    EXPECT_EQ(nummern(), QList<qint32>{0});
    EXPECT_EQ(RechnungsListeAnzahl(), 0);
}

} // namespace
