// The reservation record, its reads, the settled and paid answers of the
// invoice object and the size rule of the editor.
#include "common/Adressnamen.h"
#include "reservation/Formgroesse.h"
#include "tests/reservation/Editorfixture.h"

#include <stdexcept>

using namespace kv;

// The list is split at commas and read as whole numbers. Blanks around a number and empty entries
// are tolerated, a repeated number keeps its first place, and anything else throws, even "1e3",
// which would pass as a floating-point number.
TEST(Reservierungsliste, ZahlenInIhrerFolgeJedeEinmal)
{
    EXPECT_EQ(ReservierungslisteLesen(QStringLiteral("17,23, 5,,17")), (QList<qint32>{17, 23, 5}));
    EXPECT_TRUE(ReservierungslisteLesen(QString()).isEmpty());
    // Nothing of the list ever becomes SQL text: a foreign entry is refused.
    for (const char* schlecht : {"17,23) OR (1=1", "5;DELETE FROM tblBelegung", "1e3", "x"})
        EXPECT_THROW(ReservierungslisteLesen(QString::fromUtf8(schlecht)), std::invalid_argument) << schlecht;
}

using Satz = Editorfixture;

TEST_F(Satz, JedeSpalteWirdGelesenNullBleibtErkennbar)
{
    const qint32 voll = speichern(QStringLiteral("Berg01_09-21_09"));
    const qint32 leer = speichernLeer(QStringLiteral("Adler01_10-03_10"));
    // The IDs are passed out of order on purpose: `voll` was saved first, has the lower ID and so
    // comes back as r[0].
    const auto r = ReservierungenLesen({leer, 999, voll});
    ASSERT_EQ(r.size(), 2u);  // the missing ID is left out, ascending ID order
    const Reservierung& v = r[0];
    EXPECT_EQ(v.ID, voll);
    EXPECT_EQ(v.Zimmernummer, 4);
    EXPECT_EQ(v.Von, QDate(2025, 9, 1));
    EXPECT_EQ(v.Bis, QDate(2025, 9, 21));
    EXPECT_EQ(v.Kuerzel, QStringLiteral("Berg01_09-21_09"));
    EXPECT_EQ(v.Preis, 1234.5);
    EXPECT_EQ(v.PreisProNacht, 61.75);
    // Nights, not days: 1 to 21 September is 20, as the day of departure does not count.
    EXPECT_EQ(v.AnzahlUebernachtungen, 20);
    EXPECT_EQ(v.AnzahlGaeste, 3);
    EXPECT_EQ(v.Belegungsart, 2);
    EXPECT_TRUE(v.Checked);
    EXPECT_FALSE(v.Geloescht);
    EXPECT_EQ(v.WannErstellt, QDate(2025, 3, 5));
    EXPECT_EQ(v.IDAdressRechnung, adresse("Zorn"));
    EXPECT_TRUE(v.FIX && v.Fruehstueck && v.Abendessen && !v.Mittag);
    EXPECT_EQ(v.BelegNummer_eigen, QStringLiteral("R-2025-17"));

    const Reservierung& l = r[1];
    EXPECT_FALSE(l.Preis || l.PreisProNacht || l.AnzahlUebernachtungen || l.AnzahlGaeste || l.Anz_Kinder
                 || l.IDAdressRechnung || l.BelegNummer);
    // A missing date reads as an invalid QDate, a missing text as an empty string.
    EXPECT_FALSE(l.WannErstellt.isValid());
    EXPECT_TRUE(l.Info.isEmpty() && l.WerErstellt.isEmpty());
}

TEST_F(Satz, AdressenFuerBeideListenInNamensfolge)
{
    db->execute(QStringLiteral("INSERT INTO Address (LastName) VALUES ('Öhler')"));
    const auto a = AdressnamenNach(std::nullopt, 10, Adresstext::NameAnschrift);
    // The fixture's Adler, Berg and Zorn plus the new row, so Öhler belongs at index 2.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].Text, QStringLiteral("Adler"));
    EXPECT_EQ(a[0].Langtext, QStringLiteral("Adler, Anna, 12345 Ort"));
    // German order: Ö with O, before Z; empty columns give empty parts.
    EXPECT_EQ(a[2].Text, QStringLiteral("Öhler"));
    // The separators stay when the parts are empty: name, comma and blank, no first name, comma
    // and blank, no postcode, blank, no town.
    EXPECT_EQ(a[2].Langtext, QStringLiteral("Öhler, ,  "));
}

// Settled and paid answers over small fixtures of items, invoices and payments.
TEST_F(Satz, AbgerechnetUndBezahlt)
{
    // The steps below build on one another: invoices, payments and items pile up on the same
    // reservation, so their order cannot be changed freely.
    clsRechnung r(*Prog().RechnungGlobal);
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    auto posten = [&](const char* abgerechnet, const char* belegung = "N") {
        db->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo, IST_Belegung) VALUES (?, ?, ?)"),
                    {id, QString::fromUtf8(abgerechnet), QString::fromUtf8(belegung)});
        return db->lastInsertId();
    };
    auto rechnung = [&](int nummer, const char* art, double brutto) {
        db->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IST_Rechnung, BetragBrutto) VALUES (?, ?, ?)"),
                    {nummer, QString::fromUtf8(art), brutto});
    };
    // A line ties an invoice either to the reservation itself or to one item; the other number is
    // 0, as in (7, 0, id) and (8, nacht, 0).
    auto zeile = [&](int nummer, qint64 posten, qint64 belegung) {
        db->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe, IDBelegung) "
                                   "VALUES (?, ?, ?)"),
                    {nummer, posten, belegung});
    };

    // Open row, nothing else.
    EXPECT_TRUE(r.offenePosten(id, 0, true));
    EXPECT_TRUE(r.offenePosten(id, id, true) == false);  // the row left out
    EXPECT_FALSE(r.BelegungAbgerechnet(QString::number(id)));
    EXPECT_FALSE(r.BelegungAbgerechnet(QStringLiteral("0")));
    EXPECT_TRUE(r.NochNichtBezEinzReservierung(id));

    // Settled, on an invoice of kind "R" paid in full.
    db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {id});
    rechnung(7, "R", 1234.5);
    zeile(7, 0, id);
    EXPECT_FALSE(r.offenePosten(id, 0, true));
    EXPECT_TRUE(r.BelegungAbgerechnet(QString::number(id)));
    EXPECT_TRUE(r.NochNichtBezEinzReservierung(id));  // no payment yet
    db->execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, Betrag) VALUES (7, ?, 1000)"), {id});
    // Payments are added up: 1000 + 234.5 reaches the 1234.5 of invoice 7, which neither does
    // alone.
    db->execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, Betrag) VALUES (7, ?, 234.5)"), {id});
    EXPECT_FALSE(r.NochNichtBezEinzReservierung(id));

    // An item not settled opens the reservation again; "Ja" settles it.
    const qint64 p = posten("Warten");
    EXPECT_TRUE(r.offenePosten(id, 0, false));
    // The invoice is still paid in full; the open item alone makes the reservation count as unpaid
    // again.
    EXPECT_TRUE(r.NochNichtBezEinzReservierung(id));
    db->execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDRePosten = ?"), {p});
    EXPECT_FALSE(r.offenePosten(id, 0, true));
    // An overnight item whose invoice is paid one cent short is unpaid.
    const qint64 nacht = posten("Ja", "Y");
    rechnung(8, "R", 100.0);
    zeile(8, nacht, 0);
    db->execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, Betrag) VALUES (8, 99.99)"));
    EXPECT_TRUE(r.NochNichtBezEinzReservierung(id));
    // 99.99 against 100 was unpaid, 100.001 is paid: a small excess does no harm, so the amounts
    // need not be equal.
    db->execute(QStringLiteral("UPDATE tbZahlung SET Betrag = 100.001 WHERE IdRechnung = 8"));
    EXPECT_FALSE(r.NochNichtBezEinzReservierung(id));

    // A split reservation needs no invoice of its own; an offer ("A") does not count.
    const qint32 zweite = speichernLeer(QStringLiteral("Adler01_10-03_10"));
    const QString beide = QStringLiteral("%1,%2").arg(id).arg(zweite);
    // The answer holds for the list as a whole: `id` is settled, so `zweite` alone makes it false.
    EXPECT_FALSE(r.BelegungAbgerechnet(beide));
    rechnung(9, "A", 10);
    zeile(9, 0, zweite);
    EXPECT_FALSE(r.BelegungAbgerechnet(beide));
    // Only this flag changes between the two calls, so it alone turns the answer to true.
    db->execute(QStringLiteral("UPDATE tblBelegung SET IST_Geteilt = 'Y' WHERE ID = ?"), {zweite});
    EXPECT_TRUE(r.BelegungAbgerechnet(beide));
}

TEST(Formgroesse, KleinUndGross)
{
    FormEntwurf e;
    e.Abbrechen0Left = 6840;
    e.Abbrechen0Width = 1215;
    e.ZusatzWidth = 4455;
    e.Abbrechen1Left = 3120;
    e.Abbrechen1Width = 1215;
    const FormGeometrie k = FormGroesseBerechnen(false, e);
    EXPECT_EQ(k.Breite, 8280);
    // This gives 8355, which is 75 beyond the form's width of 8280: in the small form the
    // additional block lies outside the window, and it is disabled as well.
    EXPECT_EQ(k.ZusatzLeft, 6840 + 1215 + 300);
    EXPECT_FALSE(k.ZusatzEnabled);
    EXPECT_EQ(k.WarnungLeft, 7515);
    EXPECT_EQ(k.WarnungTop, 45);
    EXPECT_EQ(k.WarnungHeight, 6405);
    EXPECT_EQ(k.HilfeBreite, 7995);
    EXPECT_EQ(k.WarnungText, QStringLiteral(" Ü b e r s c h n e i d u n g s w a r n u n g "));
    const FormGeometrie g = FormGroesseBerechnen(true, e);
    // In the large form the block moves to where the first cancel button begins, and the width
    // becomes 6840 + 4455 + 120 = 11415.
    EXPECT_EQ(g.ZusatzLeft, 6840);
    EXPECT_EQ(g.Breite, 6840 + 4455 + 120);
    // Abbrechen1Left counts from the left edge of the block, so the block's own position is added:
    // 9960.
    EXPECT_EQ(g.WarnungLeft, 6840 + 3120);
    EXPECT_EQ(g.WarnungTop, 1395);
    // The strip starts lower but ends at the same height in both sizes: 45 + 6405 and 1395 + 5055
    // are both 6450. The shorter strip gets the shorter text.
    EXPECT_EQ(g.WarnungHeight, 5055);
    // The help line ends 80 before the right edge of the second cancel button, at 11095.
    EXPECT_EQ(g.HilfeBreite, 6840 + 3120 + 1215 - 80);
    EXPECT_EQ(g.WarnungText, QStringLiteral(" Ü b e r s c h n e i d u n g "));
}
