// The invoice and payment statistics: the payment-kind list, the invoices,
// the payments of invoices, the deposits and all payments in "ReStat.rtf".
#include "tests/zaehlwerk/ZaehlwerkFixture.h"

#include "zaehlwerk/Rechnungsstatistik.h"
#include "zaehlwerk/frmRechnungen.h"

#include <QComboBox>
#include <QLineEdit>

using namespace kv;
using namespace kvtest;

namespace {

// Covers four lists built from the same tables: invoices, payments of invoices, deposits and all
// payments. Most tests insert rows and call RechnungsstatistikBauen through bauen(), then compare
// single lines of the text; the last ones work through frmRechnungen and look at messages, file
// and shown copy. The text has a heading row, a caption row, the data rows and a totals row, and
// the column checks count from 1. Invoices and stays refer to the one guest set up for each test.
QDate Tag(int t, int m = 3, int j = 2024) { return QDate(j, m, t); }

class Rechnungsstatistik : public ZaehlwerkFixture {
protected:
    void SetUp() override
    {
        ZaehlwerkFixture::SetUp();
        for (int z = 1; z <= 3; ++z)
            lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                           {z, QString::number(100 + z)});
        anna = person(4711, QStringLiteral("Anna"), QStringLiteral("Muster"), QStringLiteral("Kiel"));
    }

    // Returns the row's id, which invoices and stays store. The reports print AdressNummer
    // instead, here 4711.
    qint64 person(int nummer, const QString& vor, const QString& nach, const QString& ort)
    {
        lokal->execute(QStringLiteral("INSERT INTO Address (AdressNummer, FirstName, LastName, City) VALUES (?, ?, ?, ?)"),
                       {nummer, vor, nach, ort});
        return lokal->lastInsertId();
    }
    // The art goes into IST_Rechnung and decides whether the row counts as an invoice. Payment
    // date, kind and the 2 percent Skonto are fixed, so tests vary only amounts, discounts and
    // dates.
    int rechnung(const char* nummer, const char* art, const QDate& datum, const QVariant& brutto,
                 const QVariant& mwst, const QVariant& prozent = QVariant(), const QVariant& betrag = QVariant(),
                 const QVariant& bezeichnung = QVariant())
    {
        // The counter runs on across the tests of the process, so ReNummer stays unique; tests
        // link payments by the returned number and not by a fixed one.
        static int re = 0;
        ++re;
        lokal->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReNummer_eigen, IDAdresseRe, DatumRe, "
                                      "BezahltDatumRe, Zahlart, Rabatt_Proz, Rabatt_Betrag, Skonto_Proz, "
                                      "Rabatt_Bezeichnung, BetragMWST, BetragBrutto, IST_Rechnung) "
                                      "VALUES (?, ?, ?, ?, ?, 'Bar', ?, ?, 2, ?, ?, ?, ?)"),
                       {re, QString::fromUtf8(nummer), anna, datum, datum.addDays(2), prozent, betrag, bezeichnung,
                        mwst, brutto, QString::fromLatin1(art)});
        return re;
    }
    // A payment belongs to an invoice or to a stay, and the other reference stays Null. This is
    // what separates invoice payments from deposits.
    void zahlung(const QVariant& rechnung, const QVariant& belegung, const QDate& tag, const QVariant& betrag,
                 const QVariant& art)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, Zahlart) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {rechnung, belegung, tag, betrag, art});
    }
    // The stay always lasts from 10 to 14 March; only room and Kürzel differ.
    qint64 aufenthalt(int zimmer, const char* kuerzel)
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {zimmer, Tag(10), Tag(14), anna, QString::fromUtf8(kuerzel)});
        return lokal->lastInsertId();
    }

    // The index is the position in the list of payment kinds: 0 sorts by date, 1 groups by kind,
    // and with a higher one the text selects the kind. The last piece of the split is empty, as
    // the text ends with a line break.
    QStringList bauen(Statistikart art, int index = 0, const QString& text = ZahlartAlleNachDatum(),
                      const QString& von = QStringLiteral("01.03.2024"), const QString& bis = QStringLiteral("31.03.2024"))
    {
        Statistikauftrag a{von, bis, index, text,
                           art == Statistikart::Anzahlungen ? QStringLiteral("Reservierung") : QStringLiteral("Rechnung")};
        QStringList z = RechnungsstatistikBauen(*lokal, art, a).text.split(QStringLiteral("\r\n"));
        z.removeLast();
        return z;
    }
    // Counts fields from 1, while section() counts from 0.
    static QString feld(const QString& zeile, int n) { return zeile.section(u';', n - 1, n - 1); }

    qint64 anna = 0;
};

TEST_F(Rechnungsstatistik, ZahlartenListe)
{
    {
        TestAnswers antworten;
        frmRechnungen f;
        // Without payments only the two fixed entries exist. The list is filled when the window is
        // created, hence a second window after the inserts.
        ASSERT_EQ(f.cboZahlart->count(), 2);
        EXPECT_EQ(f.cboZahlart->currentText(), QStringLiteral("Alle Zahlarten (nach Datum sortiert)"));
        // Both dates start at the clock's day, unlike the general statistics, which preset a whole
        // month.
        EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("10.04.2005"));
        EXPECT_EQ(f.txtEnde->text(), QStringLiteral("10.04.2005"));
    }
    // Six payments, but only three kinds for the list: 'Bar' occurs twice, and Null and empty text
    // give no entry.
    for (const QVariant& art : {QVariant(QStringLiteral("Überweisung")), QVariant(QStringLiteral("Bar")), QVariant(),
                                QVariant(QString()), QVariant(QStringLiteral("Karte")), QVariant(QStringLiteral("Bar"))})
        zahlung(QVariant(), QVariant(), Tag(5), 10, art);
    TestAnswers antworten;
    frmRechnungen f;
    QStringList eintraege;
    for (int i = 0; i < f.cboZahlart->count(); ++i)
        eintraege << f.cboZahlart->itemText(i);
    EXPECT_EQ(eintraege, (QStringList{"Alle Zahlarten (nach Datum sortiert)", "Alle Zahlarten (mit Zwischensummen)",
                                      "Bar", "Karte", QStringLiteral("Überweisung")}));
    EXPECT_FALSE(f.cboZahlart->isEditable());
}

TEST_F(Rechnungsstatistik, Rechnungen)
{
    // Net is 1234.50 − 334.50 = 900. With 10 percent taken off, 900 is 90 percent of 1000, so the
    // discount amount is 100.
    rechnung("R-1", "R", Tag(10), 1234.5, 334.5, 10, QVariant(), QStringLiteral("Treue"));
    // The last day of the period is included, and "Y" counts as an invoice just as "R" does. A
    // discount of 0 leaves both the amount and its label blank.
    rechnung("R-2", "Y", Tag(31), 100, 7, QVariant(), 0, QStringLiteral("X"));
    // Left out because of its kind "A", although its date fits; the next one is left out because
    // of its date.
    rechnung("A-3", "A", Tag(12), 50, 3);
    rechnung("R-4", "R", Tag(1, 4), 80, 5);
    // Ordinary data that once ended the file: a discount without label, a
    // missing VAT amount.
    rechnung("R-5", "R", Tag(15), 200, QVariant(), QVariant(), 20, QVariant());
    const QStringList z = bauen(Statistikart::Rechnungen, 0);
    ASSERT_EQ(z.size(), 2 + 3 + 1);
    EXPECT_EQ(z[1], QStringLiteral("Rech-Nr.;Adressnr.;Vorname;Nachname;Ort;Re.-Datum;bezahlt am;Zahlart;Rabatt %;"
                                   "Rabattbetr.;Skonto %;Bez.;Netto;MwSt;Betrag;01.03.24;31.03.24;"
                                   "Alle Zahlarten (nach Datum sortiert);Abrechnungsdatum;"));
    EXPECT_EQ(z[2], QStringLiteral("R-1;4711;\"Anna\";\"Muster\";Kiel;10.03.2024;12.03.2024;Bar;10,0;100,00;2,0;Treue;"
                                   "900,00;334,50;1.234,50;01.03.24;31.03.24;Alle Zahlarten (nach Datum sortiert);"
                                   "Abrechnungsdatum;"));
    EXPECT_EQ(feld(z[3], 1), QStringLiteral("R-2"));
    EXPECT_EQ(feld(z[3], 9), QString());
    EXPECT_EQ(feld(z[3], 10), QString());
    EXPECT_EQ(feld(z[3], 12), QString());
    EXPECT_EQ(feld(z[4], 10), QStringLiteral("20,00"));
    EXPECT_EQ(feld(z[4], 12), QString());
    // Without a VAT amount no net can be worked out, so both fields stay blank instead of showing
    // a wrong figure.
    EXPECT_EQ(feld(z[4], 13), QString());
    EXPECT_EQ(feld(z[4], 14), QString());
    // Discounts are 100 + 20, net 900 + 93 and VAT 334.50 + 7. R-5 adds its 200 to the gross sum
    // only, so net and VAT together are less than gross.
    EXPECT_EQ(z[5], QStringLiteral(";;;;;;;;;120,00;;;993,00;341,50;1.534,50;von;bis;;;"));
}

TEST_F(Rechnungsstatistik, AnzahlungenOhneRechnung)
{
    const qint64 b = aufenthalt(2, "K-7");
    // Without an invoice the row takes room, dates and guest from the stay, and net and VAT are
    // zero.
    zahlung(QVariant(), b, Tag(5), 150, QStringLiteral("Bar"));
    const QStringList z = bauen(Statistikart::Anzahlungen, 0);
    ASSERT_EQ(z.size(), 4);
    EXPECT_TRUE(z[1].startsWith(QStringLiteral("Zimmer;Adressnr.;Vorname;Nachname;Ort;Von Bis;")));
    EXPECT_EQ(z[2], QStringLiteral("102;4711;\"Anna\";\"Muster\";Kiel;10.03.2024 - 14.03.2024;05.03.2024;Bar;0,0;;0,0;;"
                                   "0,00;0,00;150,00;01.03.24;31.03.24;Alle Zahlarten (nach Datum sortiert);"
                                   "Zahlungsdatum;Zahlungen ohne Rechnung"));
    EXPECT_EQ(z[3], QStringLiteral(";;;;;;;;;;;;0,00;0,00;150,00;von;bis;;;"));
}

TEST_F(Rechnungsstatistik, ZahlartFilterUndReihenfolge)
{
    const int re = rechnung("R-1", "R", Tag(10), 100, 7);
    zahlung(re, QVariant(), Tag(20), 10, QStringLiteral("Bar"));
    zahlung(re, QVariant(), Tag(5), 20, QStringLiteral("Karte"));
    zahlung(re, QVariant(), Tag(8), 30, QVariant());
    zahlung(re, QVariant(), Tag(9), 40, QStringLiteral("Paul's Scheck"));
    // Skips heading, captions and totals and collects the amounts, so each expectation shows both
    // the selection and the order.
    auto betraege = [&](const QStringList& z) {
        QStringList b;
        for (int i = 2; i < z.size() - 1; ++i)
            b << feld(z[i], 15);
        return b;
    };
    // Ordered by day: the 5th, 8th, 9th and 20th.
    EXPECT_EQ(betraege(bauen(Statistikart::Rechnungszahlungen, 0)),
              (QStringList{"20,00", "30,00", "40,00", "10,00"}));
    // Ordered by kind, with the payment without a kind first, then Bar, Karte and the cheque.
    EXPECT_EQ(betraege(bauen(Statistikart::Rechnungszahlungen, 1, ZahlartAlleMitZwischensummen())),
              (QStringList{"30,00", "10,00", "20,00", "40,00"}));
    EXPECT_EQ(betraege(bauen(Statistikart::Rechnungszahlungen, 3, QStringLiteral("Karte"))), QStringList{"20,00"});
    // The apostrophe in the kind must reach the query as data and not end a text literal.
    EXPECT_EQ(betraege(bauen(Statistikart::Rechnungszahlungen, 4, QStringLiteral("Paul's Scheck"))),
              QStringList{"40,00"});
    // The text works as a pattern: one character, an 'a', then anything. Bar, Karte and Paul's
    // Scheck match, the Null kind does not, and the order is by kind and not by date.
    EXPECT_EQ(betraege(bauen(Statistikart::Rechnungszahlungen, 9, QStringLiteral("?a*"))),
              (QStringList{"10,00", "20,00", "40,00"}));
    const QStringList z = bauen(Statistikart::Rechnungszahlungen, 0);
    EXPECT_EQ(feld(z[2], 20), QStringLiteral("Rechnungszahlungen"));
    // The invoice is listed once per payment, its net and VAT each time.
    EXPECT_EQ(z.last(), QStringLiteral(";;;;;;;;;;;;372,00;28,00;100,00;von;bis;;;"));
}

TEST_F(Rechnungsstatistik, AlleZahlungen)
{
    const int re = rechnung("R-1", "R", Tag(10), 100, 7);
    zahlung(re, QVariant(), Tag(6), 33.33, QStringLiteral("Bar"));
    // Two payments alike in every column are two payments; merging equal rows would lose 33.33.
    zahlung(re, QVariant(), Tag(6), 33.33, QStringLiteral("Bar"));
    zahlung(QVariant(), aufenthalt(3, "K-9"), Tag(5), 33.33, QStringLiteral("Bar"));
    const QStringList z = bauen(Statistikart::AlleZahlungen, 0);
    ASSERT_EQ(z.size(), 2 + 3 + 1);
    EXPECT_TRUE(z[1].startsWith(QStringLiteral("Rech-Nr./Zimmer;Adressnr.;Vorname;Nachname;Ort;Re.-Datum/ Von Bis;")));
    EXPECT_TRUE(z[1].endsWith(QStringLiteral(";Zahlungsdatum;Alle Zahlungen")));
    // Inserted last but dated the 5th, the deposit comes first. Having no invoice number it shows
    // dashes before the room, the Kürzel stands in the place of the city, and the names have no
    // quotation marks.
    EXPECT_EQ(z[2], QStringLiteral("---/103;4711;Anna;Muster;K-9;10.03.2024 - 14.03.2024;05.03.2024;Bar;0,0;0,00;0,0;0;"
                                   "0,00;0,00;33,33;01.03.24;31.03.24;Alle Zahlarten (nach Datum sortiert);"
                                   "Zahlungsdatum;Alle Zahlungen"));
    EXPECT_EQ(feld(z[3], 1), QStringLiteral("R-1"));
    EXPECT_EQ(feld(z[3], 3), QStringLiteral("Anna"));
    EXPECT_EQ(feld(z[3], 10), QStringLiteral("0,00"));
    EXPECT_EQ(z[4], z[3]);
    // Each payment row of the invoice adds its net of 93 and VAT of 7, and the deposit adds
    // neither. The amounts are 3 × 33.33.
    EXPECT_EQ(z[5], QStringLiteral(";;;;;;;;;0,00;;;186,00;14,00;99,99;von;bis;;;"));
}

TEST_F(Rechnungsstatistik, FensterKeineDatenUndTausch)
{
    rechnung("R-1", "R", Tag(10), 100, 7);
    TestAnswers antworten;
    frmRechnungen f;
    f.txtAnfang->setText(QStringLiteral("31.03.2024"));
    f.txtEnde->setText(QStringLiteral("01.03.2024"));
    // This button does not swap the dates. The reversed period finds nothing, so the file holds
    // just its two heading rows and no copy is shown.
    f.cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Keine Daten"));
    EXPECT_EQ(QString::fromUtf8(datei(QStringLiteral("ReStat.rtf"))).count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(ausgabe.shown().isEmpty());
    EXPECT_EQ(f.AuswertungsModus, QStringLiteral("RechnungReservierung"));

    // Leaving the end field before the start swaps the two.
    EXPECT_TRUE(f.txtEnde_Validate());
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("31.03.2024"));
    f.cmdDrucken_Click();
    // Still the one message from the first click, so the second run went through silently.
    EXPECT_EQ(antworten.shown().size(), 1) << antworten.shownTexts().join(u'|').toStdString();
    ASSERT_EQ(ausgabe.shown().size(), 1);
    EXPECT_TRUE(ausgabe.shown().at(0).contains(QStringLiteral("staRech")));
    QFile::remove(ausgabe.shown().at(0));
    f.cmdAlle_Click();
    // The mode holds the same value after the other button as after the first, so one report
    // leaves no setting behind for the next.
    EXPECT_EQ(f.AuswertungsModus, QStringLiteral("RechnungReservierung"));
}

TEST_F(Rechnungsstatistik, FehlendeVerknuepfungsdatenbank)
{
    einstellen(QStringLiteral("Lokaldb"), ordner + QStringLiteral("/fehlt.mdb"));
    TestAnswers antworten;
    frmRechnungen f;
    f.cmdZahlungen_Click();
    // One message from filling the payment kinds when the window opens and one from the click.
    ASSERT_EQ(antworten.shown().size(), 2);
    for (const auto& s : antworten.shown())
        EXPECT_TRUE(s.text.contains(QStringLiteral("fehlt.mdb")));
    EXPECT_TRUE(datei(QStringLiteral("ReStat.rtf")).isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

} // namespace
