// The document settings dialog frmRenummer and the reservation numbering
// dialog frmBeNummer on a real database set, with scripted answers and a
// fixed clock.
#include "common/Druckoptionen.h"
#include "common/Nummernmuster.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "settings/Nummerneinstellungen.h"
#include "settings/frmBeNummer.h"
#include "settings/frmRenummer.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace kv;

namespace {

// Fixture for both numbering dialogs. They share the program state Prog(), the settings table
// tblParameter in lokal and the scripted answers, so each test starts with all three fresh and
// checks a save in the row as well as in Prog().
class NummernTest : public ::testing::Test {
public:
    // The order matters: Prog() is reset before it is filled, and the settings are loaded only
    // after the database is set and tblParameter is emptied, so that they start from their
    // defaults and not from rows of the template.
    void SetUp() override
    {
        Prog() = Programmzustand{};
        // The example numbers contain the current date; with the clock at 13 January 2002 they
        // read "02", "01 02" or "2002" in whatever year the test runs.
        UhrStellen(QDateTime(QDate(2002, 1, 13), QTime(9, 0)));
        pfade = kvtest::leererDatenbanksatz(programFolder(), databasePassword());
        lokal = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        Prog().DBBelegung = lokal;
        Prog().Programmtitel = QStringLiteral("Pension Testhaus");
        Prog().RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
        lokal->execute(QStringLiteral("DELETE FROM tblParameter"));
        DokumentEinstellungenLaden();
        antworten = std::make_unique<TestAnswers>();
    }

    // Prog().DBBelegung refers to the same database as lokal, so both references are dropped
    // before the workspace closes its databases.
    void TearDown() override
    {
        antworten.reset();
        UhrStellen(QDateTime());
        Prog() = Programmzustand{};
        lokal.reset();
        db::Workspace::instance().closeAll();
    }

    // The fields F1.. of a settings row; "<null>" for Null, empty list when missing.
    QStringList zeile(const QString& satz, int felder)
    {
        // Column names cannot be bound as parameters, so F1 to Fn are put into the text, while the
        // row's name is bound.
        QString sql = QStringLiteral("SELECT F1");
        for (int i = 2; i <= felder; ++i)
            sql += QStringLiteral(", F%1").arg(i);
        const db::Recordset rs = lokal->openRecordset(sql + QStringLiteral(" FROM tblParameter WHERE Satz = ?"), {satz});
        QStringList werte;
        // An empty list means that there is no row, which a comparison keeps apart from a row of
        // empty texts.
        if (rs.eof())
            return werte;
        for (int i = 0; i < felder; ++i)
            werte << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
        return werte;
    }
    // Counts the rows of a name, to show that a save was refused (0) or did not add a second row
    // (1).
    qint64 zeilen(const QString& satz)
    {
        return lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = ?"), {satz}).toLongLong();
    }

    // Key presses carry the character as text, so the key filters and the length limits apply as
    // for a user; setText would pass by the key handling.
    static void tippen(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &druck);
        }
    }
    // Only the event is sent, the focus stays where it is; this suffices for the defaults that are
    // filled in on leaving.
    static void verlassen(QWidget* feld)
    {
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feld, &aus);
    }

    schema::DatabaseSetPaths pfade;
    db::DatabasePtr lokal;
    std::unique_ptr<TestAnswers> antworten;
};

// Weeks start on Sunday and week 1 is the one holding 1 January. 31 December 2002 and 1 January
// 2003 are neighbouring days of one calendar week but count as 53 and 1, and Sunday 5 January
// already opens week 2. Upper and lower case pattern letters mean the same, and an invalid date
// gives an empty text.
TEST_F(NummernTest, DasMusterSchreibtJahrMonatTagUndWocheAbSonntag)
{
    struct Fall {
        const char* muster;
        QDate datum;
        const char* text;
    } const faelle[] = {
        {"ww yy", QDate(2002, 12, 31), "53 02"},
        {"ww yy", QDate(2003, 1, 1), "1 03"},
        {"ww yy", QDate(2003, 1, 5), "2 03"},
        {"mmm yyyy", QDate(2002, 3, 13), "Mär 2002"},
        {"dd mm yy", QDate(2002, 3, 13), "13 03 02"},
        {"MMM YY", QDate(2002, 12, 1), "Dez 02"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(NummernDatum(QString::fromUtf8(f.muster), f.datum), QString::fromUtf8(f.text)) << f.muster;
    EXPECT_EQ(NummernDatum(QStringLiteral("yy"), QDate()), QString());
}

TEST_F(NummernTest, ErstesOeffnenLegtDieZeilenAnUndZeigtDieVorgaben)
{
    {
        // The constructor itself creates the missing row, so merely opening the dialog writes. The
        // "-1" in F3 is the list index for no date format chosen, matching the index checked
        // below.
        frmRenummer f;
        EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 5),
                  (QStringList{"", "", "-1", "Alle", "Alle"}));
        EXPECT_EQ(f.txtVor->text(), QString());
        EXPECT_EQ(f.cboDatum->currentIndex(), -1);
        EXPECT_EQ(f.cboDatum->count(), 9);
        EXPECT_TRUE(f.Nummer.opFreie[0]->isChecked());
        EXPECT_TRUE(f.Nummer.opFreieAngebot[0]->isChecked());
        EXPECT_EQ(f.txtRenummerBeispiel->text(), QString());  // until the first refresh
        // Filling the controls from the row must not count as a change by the user, or closing
        // would ask about saving.
        EXPECT_FALSE(f.NummernGeaendert || f.ZahlungszieleGeaendert || f.VorgabenGeaendert);
    }
    // A row with an empty F5, as the start creates it, gets "Alle".
    kvtest::parameterZeile(*lokal, QStringLiteral("ReNummer"),
                           {QStringLiteral("X"), QStringLiteral("yy"), QStringLiteral("0"), QStringLiteral("Freilassen")});
    {
        frmRenummer f;
        // Only the empty F5 is filled in; the four stored values stay as they are.
        EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 5), (QStringList{"X", "yy", "0", "Freilassen", "Alle"}));
        EXPECT_EQ(f.txtVor->text(), "X");
        EXPECT_EQ(f.cboDatum->currentIndex(), 0);
        EXPECT_TRUE(f.Nummer.opFreie[1]->isChecked());
        EXPECT_TRUE(f.Nummer.opFreieAngebot[0]->isChecked());
        // R, prefix, counter and date joined by blanks; "yy" gives 02 from the fixed clock.
        EXPECT_EQ(f.txtRenummerBeispiel->text(), "R X 0123 02");
    }
    frmBeNummer b;
    // This dialog has a single gap option, so F5 stays Null. Its example has no leading R, and the
    // empty prefix still leaves its blank in front of 123.
    EXPECT_EQ(zeile(QStringLiteral("BeNummer"), 5), (QStringList{"", "", "-1", "Alle", "<null>"}));
    EXPECT_EQ(b.txtBeNummerBeispiel->text(), " 123");
    EXPECT_TRUE(b.Nummer.opFreie[0]->isChecked());
    EXPECT_FALSE(b.NummernGeaendert);
}

TEST_F(NummernTest, DasBeispielZeigtPraefixZaehlerUndDatum)
{
    frmRenummer f;
    f.txtVor->setText(QStringLiteral("Üb"));
    // Choosing an entry refreshes the example at once; the fixed January 2002 gives "01 02" both
    // in the list and in the example.
    f.cboDatum->setCurrentIndex(5);  // "Monat + Jahr (01 02)"
    EXPECT_EQ(f.cboDatum->currentText(), "Monat + Jahr (01 02)");
    EXPECT_EQ(f.txtRenummerBeispiel->text(), "R Üb 0123 01 02");
    f.txtVor->clear();
    verlassen(f.txtVor);
    // Two blanks follow the R: the empty prefix keeps its separator.
    EXPECT_EQ(f.txtRenummerBeispiel->text(), "R  0123 01 02");

    frmBeNummer b;
    b.cboDatum->setCurrentIndex(1);  // "Jahr vierstellig (2002)"
    // Typed and not set, to check that the example follows after each key and not only on leaving
    // the field.
    tippen(b.txtVor, QStringLiteral("Ü"));
    EXPECT_EQ(b.txtBeNummerBeispiel->text(), "Ü 123 2002");
    tippen(b.txtVor, QStringLiteral("b"));
    EXPECT_EQ(b.txtBeNummerBeispiel->text(), "Üb 123 2002");
}

TEST_F(NummernTest, SpeichernOhneDatumLeertDasMusterUndTippenInDieListeAendertNichts)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("ReNummer"),
                           {QStringLiteral("Alt"), QStringLiteral("yy"), QStringLiteral("0"), QStringLiteral("Alle"),
                            QStringLiteral("Alle")});
    // Preset to the stored format, so that the empty value after saving proves that the save also
    // clears the running program's setting.
    Prog().RechnungGlobal->NachNummer = QStringLiteral("yy");
    frmRenummer f;
    // A QComboBox normally jumps to the entry that starts with the typed letters; here index 0
    // must stay. The sample number field likewise takes no keys, and neither attempt may set the
    // change flag.
    tippen(f.cboDatum, QStringLiteral("JM"));
    tippen(f.txtRenummer, QStringLiteral("5"));
    EXPECT_EQ(f.cboDatum->currentIndex(), 0);
    EXPECT_EQ(f.txtRenummer->text(), "0123");
    EXPECT_FALSE(f.NummernGeaendert);

    // No entry chosen is stored as an empty F2 with "-1" in F3, so the old "yy" must not survive
    // in either place.
    f.cboDatum->setCurrentIndex(-1);
    f.txtVor->setText(QStringLiteral("Neu"));
    f.Nummer.opFreie[1]->click();
    f.cmdSpeichern_Click();
    EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 5), (QStringList{"Neu", "", "-1", "Freilassen", "Alle"}));
    // The save updates the running program too, so new numbers follow the new settings without a
    // reload.
    const RechnungsEinstellungen& r = *Prog().RechnungGlobal;
    EXPECT_EQ(r.NachNummer, "");
    EXPECT_EQ(r.VorNummer, "Neu");
    EXPECT_EQ(r.FreieFuellen, "Freilassen");
    EXPECT_EQ(r.FreieFuellenAngebot, "Alle");
    EXPECT_FALSE(f.NummernGeaendert);

    frmBeNummer b;
    b.txtVor->setText(QStringLiteral("Üb"));
    b.cboDatum->setCurrentIndex(8);
    b.cmdSpeichern_Click();
    // Index 8 is the last of nine formats; both its pattern and its index are stored.
    EXPECT_EQ(zeile(QStringLiteral("BeNummer"), 4), (QStringList{"Üb", "ww yyyy", "8", "Alle"}));
    EXPECT_EQ(Prog().BeNummerVorsatz, "Üb");
    EXPECT_EQ(Prog().BeNummerDatumsformat, "ww yyyy");
    EXPECT_EQ(Prog().BeNummerLuecken, "Alle");
}

TEST_F(NummernTest, DerPraefixVerliertDieTrennzeichenGetipptOderEingefuegt)
{
    frmRenummer f;
    tippen(f.txtVor, QStringLiteral("A;B"));
    EXPECT_EQ(f.txtVor->text(), "AB");
    f.txtVor->clear();
    // Pasting does not pass through the key presses, so it is checked apart from typing: of
    // "A;B'~C" only the letters remain.
    QApplication::clipboard()->setText(QStringLiteral("A;B'~C"));
    f.txtVor->paste();
    EXPECT_EQ(f.txtVor->text(), "ABC");

    frmBeNummer b;
    QApplication::clipboard()->setText(QStringLiteral("A;B"));
    b.txtVor->paste();
    EXPECT_EQ(b.txtVor->text(), "AB");
}

TEST_F(NummernTest, ZahlungszieleSpeichernNurZiffernLeerIstNull)
{
    // The fields are filled from the program state; no row for the payment terms exists yet, as
    // the count further down confirms.
    Prog().RechnungGlobal->ZahlungsZielnR = 14;
    Prog().RechnungGlobal->AnzProzentvR = 30;
    frmRenummer f;
    EXPECT_EQ(f.txtZahlungszielAllgnR->text(), "14");
    EXPECT_EQ(f.txtAnzProzentvR->text(), "30");
    EXPECT_FALSE(f.ZahlungszieleGeaendert);

    f.txtAnzahlungvR->clear();
    // Letters are dropped one by one, including the e that a number in exponent form would
    // contain.
    tippen(f.txtAnzahlungvR, QStringLiteral("1a2e"));
    EXPECT_EQ(f.txtAnzahlungvR->text(), "12");
    tippen(f.txtAnzahlungvR, QStringLiteral("34567"));
    EXPECT_EQ(f.txtAnzahlungvR->text(), "123456");  // six characters at most
    f.txtAnzahlungvR->setText(QStringLiteral("1234"));
    EXPECT_TRUE(f.ZahlungszieleGeaendert);

    f.txtZahlungszielAllgvR->clear();
    verlassen(f.txtZahlungszielAllgvR);
    EXPECT_EQ(f.txtZahlungszielAllgvR->text(), "0");
    // The default for an empty field is filled in on leaving, which does not happen here, so the
    // save itself must take empty as 0.
    f.txtZahlungszielAllgnR->clear();  // emptied without leaving it
    f.txtAnzProzentnR->setText(QStringLiteral("25"));
    f.txtZahlungszielSkonto->setText(QStringLiteral("7"));
    ASSERT_EQ(zeilen(QStringLiteral("Zahlungsziele")), 0);
    f.cmdZahlspeichern_Click();
    // The columns do not follow the order of the steps above: F2 is the general term after, F3 the
    // discount term, F4 the deposit in days and F5 in percent before, F8 the percent after. A
    // newly created row leaves F1 Null.
    EXPECT_EQ(zeile(QStringLiteral("Zahlungsziele"), 8),
              (QStringList{"<null>", "0", "7", "1234", "30", "0", "0", "25"}));
    const RechnungsEinstellungen& r = *Prog().RechnungGlobal;
    EXPECT_EQ(r.ZahlungsZielnR, 0);
    EXPECT_EQ(r.AnzahlungvR, 1234);
    EXPECT_EQ(r.ZahlungszielSkonto, 7);
    EXPECT_DOUBLE_EQ(r.AnzProzentnR, 25.0);
    EXPECT_DOUBLE_EQ(r.AnzProzentvR, 30.0);
    EXPECT_FALSE(f.ZahlungszieleGeaendert);

    // An existing row keeps its F1.
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'Geteilt' WHERE Satz = 'Zahlungsziele'"));
    f.txtZahlungszielSkonto->setText(QStringLiteral("10"));
    f.cmdZahlspeichern_Click();
    // F1 belongs to no field of this dialog, so an update must leave the value another place has
    // put there.
    EXPECT_EQ(zeile(QStringLiteral("Zahlungsziele"), 3), (QStringList{"Geteilt", "0", "10"}));
}

TEST_F(NummernTest, ZahlungszieleLesenJedesFeldMitSeinenGrenzen)
{
    // Percentages from 0 to 100 with decimals, days as whole numbers; the
    // first field refused is named, and nothing is written.
    const QString prozent =
        QStringLiteral("Bitte geben Sie in das Feld 'Anzahlung in Prozent vor Reiseantritt' eine Zahl von 0 bis 100 ein.");
    const QString tage = QStringLiteral(
        "Bitte geben Sie in das Feld 'Anzahlung fällig (in Tagen) vor Reiseantritt' eine ganze Zahl von 0 bis 32.767 "
        "ein.");
    // The fields hold six characters and drop letters as they are typed or
    // pasted ("1e3" shows 13 before it is saved).
    struct Fall {
        // Each text is saved once as a percentage and once as days. "12.50" is 12,5 percent but no
        // whole number of days, while "1.250" reads as 1250, a valid number of days but far above
        // 100 percent. "99999999999" is cut to 999999 and is still too large for both. "-0" is
        // stored as plain 0.
        const char* text;
        const char* prozentGespeichert;   // nullptr: refused
        const char* tageGespeichert;
    } faelle[] = {
        {"12.50", "12,5", nullptr}, {"12.5", "12,5", nullptr}, {"1.250", nullptr, "1250"},
        {"5,", nullptr, nullptr},   {"1e3", "13", "13"},       {"-3", nullptr, nullptr},
        {"-0", "0", "0"},           {"150", nullptr, "150"},   {"99999999999", nullptr, nullptr},
    };
    frmRenummer f;
    f.show();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        // The other field gets a valid value, so a refusal can only name the field under test.
        for (bool prozentfeld : {true, false}) {
            // The row is removed before each save, so a refused save shows as a count of 0 and
            // cannot be mistaken for an older row.
            lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Zahlungsziele'"));
            const int vorher = antworten->shown().size();
            f.txtAnzProzentvR->setText(prozentfeld ? QString::fromUtf8(fall.text) : QStringLiteral("30"));
            f.txtAnzahlungvR->setText(prozentfeld ? QStringLiteral("14") : QString::fromUtf8(fall.text));
            const char* erwartet = prozentfeld ? fall.prozentGespeichert : fall.tageGespeichert;
            f.cmdZahlspeichern_Click();
            if (erwartet) {
                // value() counts from 0, so 4 is F5 with the percentage and 3 is F4 with the days.
                EXPECT_EQ(zeile(QStringLiteral("Zahlungsziele"), 5).value(prozentfeld ? 4 : 3), erwartet);
                // After a successful save the field shows the stored form as well: "12.50" turns
                // into "12,5".
                EXPECT_EQ((prozentfeld ? f.txtAnzProzentvR : f.txtAnzahlungvR)->text(), erwartet);
                EXPECT_EQ(antworten->shown().size(), vorher);
            } else {
                EXPECT_EQ(zeilen(QStringLiteral("Zahlungsziele")), 0);
                ASSERT_EQ(antworten->shown().size(), vorher + 1);
                EXPECT_EQ(antworten->shown().last().text, prozentfeld ? prozent : tage);
            }
        }
    }
}

TEST_F(NummernTest, NachtwoerterVorgabeBeimVerlassenUndZeileInAndererSchreibweise)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("TextÜbernachtungmz"), {QStringLiteral("Nächte")});
    // SetUp loaded the settings before this row existed, so they are loaded again; the dialog
    // shows the words from the program state.
    DokumentEinstellungenLaden();
    frmRenummer f;
    EXPECT_EQ(f.txtTextFuerUebernachtung->text(), "Übernachtung");
    EXPECT_EQ(f.txtTextFuerUebernachtungMZ->text(), "Nächte");
    // Blanks alone count as empty, so leaving the field brings back the default word.
    f.txtTextFuerUebernachtung->setText(QStringLiteral("   "));
    verlassen(f.txtTextFuerUebernachtung);
    EXPECT_EQ(f.txtTextFuerUebernachtung->text(), "Übernachtung");
    // These fields drop the double quote as well as ; ' and ~, so only the x is added.
    tippen(f.txtTextFuerUebernachtungMZ, QStringLiteral("\";'~x"));
    EXPECT_EQ(f.txtTextFuerUebernachtungMZ->text(), "Nächtex");
    EXPECT_TRUE(f.VorgabenGeaendert);
    f.Command3_Click();
    EXPECT_FALSE(f.VorgabenGeaendert);
    // The row was stored with a small "mz" and is found under both spellings; the save has to
    // reuse it and not add a second one in capitals.
    EXPECT_EQ(zeilen(QStringLiteral("TextÜbernachtungMZ")), 1);
    EXPECT_EQ(zeile(QStringLiteral("TextÜbernachtungmz"), 1), QStringList{"Nächtex"});
    // The button writes both words, including the singular that still holds its default and had no
    // row before.
    EXPECT_EQ(zeile(QStringLiteral("TextÜbernachtung"), 1), QStringList{"Übernachtung"});
    EXPECT_EQ(Prog().WortUebernachtungen, "Nächtex");
    EXPECT_EQ(Prog().WortUebernachtung, "Übernachtung");
}

TEST_F(NummernTest, DruckoptionenOeffnenOhneZeileUndKlickSchreibtSofort)
{
    {
        frmRenummer f;
        EXPECT_EQ(f.Druckoptionen.size(), 32);
        // Opening shows the defaults without storing them: of all the rows only ReNummer has been
        // created.
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toLongLong(), 1);  // ReNummer
        // Without a row an option counts as ticked; the keys starting with Blockbez are the
        // exception and start cleared.
        for (auto it = f.Druckoptionen.cbegin(); it != f.Druckoptionen.cend(); ++it)
            EXPECT_EQ(it.value()->isChecked(), !it.key().startsWith(u"Blockbez")) << it.key().toStdString();
        EXPECT_FALSE(f.chZahlungsziele->isChecked());
        QCheckBox* box = f.findChild<QCheckBox*>(QStringLiteral("chMitGästezahlA"));
        ASSERT_TRUE(box);
        // A click writes its row and the program state at once, with no save button. The last
        // letter of the row's name is the outer key in Prog().Druckoptionen and the rest the inner
        // one: MitGästezahlA becomes ["A"]["MitGästezahl"].
        box->click();
        EXPECT_EQ(zeile(QStringLiteral("MitGästezahlA"), 1), QStringList{"Nein"});
        EXPECT_EQ(Prog().Druckoptionen["A"]["MitGästezahl"], "Nein");
        // The box is named with "BlockBez" but its row with "Blockbez", so the row's name cannot
        // be taken from the object name letter by letter.
        f.findChild<QCheckBox*>(QStringLiteral("chBlockBezR"))->click();
        EXPECT_EQ(zeile(QStringLiteral("BlockbezR"), 1), QStringList{"Ja"});
        EXPECT_EQ(Prog().Druckoptionen["R"]["Blockbez"], "Ja");
        EXPECT_FALSE(f.findChild<QCheckBox*>(QStringLiteral("chMwStR")));
        EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("ChBemerkungstextB")));
    }
    // A row with another word shows its box cleared; the deposit default "Ja"
    // ticks its box and writes its row again.
    kvtest::parameterZeile(*lokal, QStringLiteral("GastnameB"), {QStringLiteral("Vielleicht")});
    DokumentEinstellungenLaden();
    // Set after the load, so that loading cannot replace it before the dialog reads it.
    Prog().RechnungAnzahlungVorgabe = QStringLiteral("Ja");
    frmRenummer f;
    EXPECT_FALSE(f.Druckoptionen.value(QStringLiteral("GastnameB"))->isChecked());
    // The unknown word only clears the box; opening must not overwrite the row with "Nein".
    EXPECT_EQ(zeile(QStringLiteral("GastnameB"), 1), QStringList{"Vielleicht"});
    EXPECT_TRUE(f.chZahlungsziele->isChecked());
    EXPECT_EQ(zeile(QStringLiteral("RechnungAnzahlung"), 1), QStringList{"Ja"});
    f.chZahlungsziele->click();
    EXPECT_EQ(zeile(QStringLiteral("RechnungAnzahlung"), 1), QStringList{"Nein"});
    EXPECT_EQ(Prog().RechnungAnzahlungVorgabe, "Nein");
}

TEST_F(NummernTest, TabwechselUndSchliessenFragenNachDenAenderungen)
{
    {
        frmRenummer f;
        f.show();
        f.txtVor->setText(QStringLiteral("X"));
        // No drops the change flag but not the typed text: field and example still show X, nothing
        // is written, and closing afterwards has nothing left to ask.
        antworten->reply(MsgResult::No);
        f.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(antworten->shown().size(), 1);
        EXPECT_EQ(antworten->shown().at(0).text, "Änderungen speichern?");
        EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Pension Testhaus"));
        EXPECT_FALSE(f.NummernGeaendert);
        EXPECT_EQ(f.txtVor->text(), "X");
        EXPECT_EQ(f.txtRenummerBeispiel->text(), "R X 0123");
        EXPECT_TRUE(f.close());  // asks nothing
        EXPECT_EQ(antworten->shown().size(), 1);
        EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 1), QStringList{""});
    }
    // Changes on tabs 0 and 2: Cancel keeps the dialog and the flags, Yes
    // saves the numbering first, then the night words.
    lokal->execute(QStringLiteral("CREATE TEMP TABLE reihenfolge (satz TEXT)"));
    // The triggers log the name of each row written in tblParameter, so the order of the saves can
    // be read back by rowid. Updates and inserts both need one: the ReNummer row exists since the
    // first opening, while the night words are inserted.
    lokal->execute(QStringLiteral("CREATE TEMP TRIGGER rf_u AFTER UPDATE ON kv_main.tblParameter "
                                  "BEGIN INSERT INTO reihenfolge VALUES (new.Satz); END"));
    lokal->execute(QStringLiteral("CREATE TEMP TRIGGER rf_i AFTER INSERT ON kv_main.tblParameter "
                                  "BEGIN INSERT INTO reihenfolge VALUES (new.Satz); END"));
    frmRenummer f;
    f.show();
    f.txtVor->setText(QStringLiteral("Y"));
    f.txtTextFuerUebernachtung->setText(QStringLiteral("Nacht"));
    // Answers are used in the order they are queued: Cancel for the first click on close, Yes for
    // the second.
    antworten->reply(MsgResult::Cancel).reply(MsgResult::Yes);
    f.cmdSchliessen_Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.NummernGeaendert);
    EXPECT_TRUE(f.VorgabenGeaendert);
    EXPECT_EQ(antworten->shown().last().style.buttons, MsgButtons::YesNoCancel);
    f.cmdSchliessen_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 1), QStringList{"Y"});
    EXPECT_EQ(Prog().WortUebernachtung, "Nacht");
    QStringList folge;
    for (db::Recordset rs = lokal->openRecordset(QStringLiteral("SELECT satz FROM temp.reihenfolge ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        folge << rs.field(0).toString();
    // Each row is written once, the numbering first. Both night words are saved although only the
    // singular was changed.
    EXPECT_EQ(folge, (QStringList{"ReNummer", "TextÜbernachtung", "TextÜbernachtungMZ"}));
    lokal->execute(QStringLiteral("DROP TRIGGER temp.rf_u"));
    lokal->execute(QStringLiteral("DROP TRIGGER temp.rf_i"));
}

TEST_F(NummernTest, EinGescheitertesSpeichernBeimSchliessenLaesstDenDialogOffen)
{
    // Yes saves the parts in turn; the refused payment term stops there: the
    // dialog stays with its input, the night words are not written, and the
    // flags of the unsaved parts stay set. No then closes without a write.
    frmRenummer f;
    f.show();
    f.txtVor->setText(QStringLiteral("Q"));
    // Above the limit of 100, so the payment terms are refused after the numbering has already
    // been saved.
    f.txtAnzProzentvR->setText(QStringLiteral("150"));
    f.txtTextFuerUebernachtung->setText(QStringLiteral("Nacht"));
    antworten->reply(MsgResult::Yes);
    f.cmdSchliessen_Click();
    EXPECT_TRUE(f.isVisible());
    // One question and one refusal: a single Yes covers all the parts, they are not asked about
    // one by one.
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(1).text,
              "Bitte geben Sie in das Feld 'Anzahlung in Prozent vor Reiseantritt' eine Zahl von 0 bis 100 ein.");
    // The numbering stays saved; a later refusal does not roll back the parts written before it.
    // Its flag is therefore clear, and a further attempt would deal only with the other two.
    EXPECT_EQ(zeile(QStringLiteral("ReNummer"), 1), QStringList{"Q"});
    EXPECT_EQ(zeilen(QStringLiteral("Zahlungsziele")), 0);
    EXPECT_EQ(zeilen(QStringLiteral("TextÜbernachtung")), 0);
    EXPECT_FALSE(f.NummernGeaendert);
    EXPECT_TRUE(f.ZahlungszieleGeaendert);
    EXPECT_TRUE(f.VorgabenGeaendert);
    EXPECT_EQ(f.txtAnzProzentvR->text(), "150");

    antworten->reply(MsgResult::No);
    f.cmdSchliessen_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(antworten->shown().size(), 3);
    EXPECT_EQ(zeilen(QStringLiteral("Zahlungsziele")), 0);
    EXPECT_EQ(zeilen(QStringLiteral("TextÜbernachtung")), 0);
}

TEST_F(NummernTest, BeNummerFragtNurBeimSchliessenKnopf)
{
    {
        frmBeNummer b;
        b.show();
        b.txtVor->setText(QStringLiteral("Z"));
        // Unlike the close button, close() neither asks nor saves, even with a change pending. The
        // empty row found afterwards is the one created on opening.
        EXPECT_TRUE(b.close());  // the close box: nothing asked, nothing saved
        EXPECT_EQ(zeile(QStringLiteral("BeNummer"), 1), QStringList{""});
        EXPECT_EQ(Prog().BeNummerVorsatz, "");
    }
    frmBeNummer b;
    b.show();
    b.txtVor->setText(QStringLiteral("Z"));
    // Cancel keeps the window and the flag, so the second click asks again and its Yes saves
    // before closing.
    antworten->reply(MsgResult::Cancel).reply(MsgResult::Yes);
    b.cmdSchliessen_Click();
    EXPECT_TRUE(b.isVisible());
    EXPECT_TRUE(b.NummernGeaendert);
    b.cmdSchliessen_Click();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(zeile(QStringLiteral("BeNummer"), 1), QStringList{"Z"});
    EXPECT_EQ(Prog().BeNummerVorsatz, "Z");
    EXPECT_EQ(antworten->shown().size(), 2);
}

// Both numbering dialogs save against their row as they loaded it: a field
// another workstation changed meanwhile stays (and is the one used from then
// on), the user's own field is written, the same field changed on both sides
// refuses the save naming it, and a second save compares with the first.
TEST_F(NummernTest, SpeichernBehaeltDieAenderungEinesAnderenArbeitsplatzes)
{
    // Functions instead of a common base type: the two dialogs are different classes, but opening,
    // saving and reading back can be wrapped alike, so that both run through the same cases.
    struct Dialog {
        const char* satz;
        std::function<void(const QString&)> speichern;  // opens the dialog, types the prefix, saves
        std::function<QString()> luecken;               // the program-wide gap option
    };
    // Plays both workstations: f has already loaded its row when dazwischen changes the database,
    // and only then is the prefix entered and saved. The second save would clash with the dialog's
    // own first one if it still compared with the row as loaded.
    auto mit = [](auto& f, const QString& vor, const std::function<void()>& dazwischen) {
        f.show();
        dazwischen();
        f.txtVor->setText(vor);
        f.cmdSpeichern_Click();
        // The second save of the same dialog compares with its first.
        f.txtVor->setText(vor + QStringLiteral("2"));
        f.cmdSpeichern_Click();
    };
    // Declared before the table because the save functions hold a reference to it; each case
    // assigns its step before it calls speichern.
    std::function<void()> dort;
    const Dialog dialoge[] = {
        {"ReNummer",
         [&](const QString& vor) {
             frmRenummer f;
             mit(f, vor, dort);
         },
         [] { return Prog().RechnungGlobal->FreieFuellen; }},
        {"BeNummer",
         [&](const QString& vor) {
             frmBeNummer f;
             mit(f, vor, dort);
         },
         [] { return Prog().BeNummerLuecken; }},
    };
    for (const Dialog& dlg : dialoge) {
        const QString satz = QString::fromLatin1(dlg.satz);
        SCOPED_TRACE(dlg.satz);
        // Another field: the other workstation's gap option stays.
        dort = [&] {
            lokal->execute(QStringLiteral("UPDATE tblParameter SET F4 = 'Freilassen' WHERE Satz = ?"), {satz});
        };
        const qsizetype vorher = antworten->shown().size();
        dlg.speichern(QStringLiteral("A"));
        // F1 comes from the second save, F4 from the other workstation. The option buttons still
        // held the old "Alle", but as the user had not touched them they did not overwrite
        // "Freilassen".
        EXPECT_EQ(zeile(satz, 4), (QStringList{"A2", "", "-1", "Freilassen"}));
        EXPECT_EQ(dlg.luecken(), "Freilassen");
        EXPECT_EQ(antworten->shown().size(), vorher);
        // The same field: refused, nothing written.
        dort = [&] { lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'B' WHERE Satz = ?"), {satz}); };
        // The dialog loads "A2", the other side writes "B" and the user enters "C", so F1 differs
        // on both sides. The second save with "C2" is refused too, hence two messages: a refusal
        // does not make "B" the new basis for comparison.
        dlg.speichern(QStringLiteral("C"));
        ASSERT_EQ(antworten->shown().size(), vorher + 2);
        EXPECT_TRUE(antworten->shown().at(vorher).text.startsWith(
            QStringLiteral("Die Nummerneinstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert, und "
                           "zwar in Feldern, die Sie hier auch geändert haben: Vor der laufenden Nummer.\n")))
            << antworten->shown().at(vorher).text.toStdString();
        EXPECT_EQ(zeile(satz, 1), QStringList{"B"});
    }
}

// The payment terms and night words too: another workstation's value stays
// (a term is shown), the same term changed on both sides is refused by its
// label.
TEST_F(NummernTest, ZahlungszieleUndNachtwoerterBehaltenDieAenderungEinesAnderenArbeitsplatzes)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Zahlungsziele"),
                           {QVariant(), QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("0"),
                            QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    // The program state is set to the same values as the row, so that the update below is the only
    // difference coming from outside.
    Prog().RechnungGlobal->ZahlungszielSkonto = 7;
    Prog().RechnungGlobal->AnzProzentvR = 30;
    frmRenummer f;
    f.show();
    // Done after the dialog has opened, so it still holds 7 for F3 while the row already says 9.
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F3 = '9' WHERE Satz = 'Zahlungsziele'"));
    f.txtAnzProzentvR->setText(QStringLiteral("40"));
    f.cmdZahlspeichern_Click();
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(zeile(QStringLiteral("Zahlungsziele"), 5), (QStringList{"<null>", "0", "9", "0", "40"}));
    // The value taken over also reaches the program state and the field, so the next save starts
    // from 9 and not from 7.
    EXPECT_EQ(Prog().RechnungGlobal->ZahlungszielSkonto, 9);
    EXPECT_EQ(f.txtZahlungszielSkonto->text(), "9");

    // The last save left 40 in F5; with 50 stored outside and 60 entered here the same field has
    // changed on both sides.
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F5 = '50' WHERE Satz = 'Zahlungsziele'"));
    f.txtAnzProzentvR->setText(QStringLiteral("60"));
    f.cmdZahlspeichern_Click();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_TRUE(antworten->shown().front().text.startsWith(
        QStringLiteral("Die Zahlungsziele wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in "
                       "Feldern, die Sie hier auch geändert haben: Anzahlung in Prozent vor Reiseantritt.\n")))
        << antworten->shown().front().text.toStdString();
    EXPECT_EQ(zeile(QStringLiteral("Zahlungsziele"), 5), (QStringList{"<null>", "0", "9", "0", "50"}));
    // After the refusal the entry stays in the field, so the user does not lose it.
    EXPECT_EQ(f.txtAnzProzentvR->text(), "60");

    // The night words: the other workstation's singular stays, the plural
    // typed here is written.
    kvtest::parameterZeile(*lokal, QStringLiteral("TextÜbernachtung"), {QStringLiteral("Nacht")});
    f.txtTextFuerUebernachtungMZ->setText(QStringLiteral("Nächte"));
    f.Command3_Click();
    // Still the one message from before: the two words lie in different rows, so changing one of
    // them on each side is no conflict.
    EXPECT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(zeile(QStringLiteral("TextÜbernachtung"), 1), QStringList{"Nacht"});
    EXPECT_EQ(zeile(QStringLiteral("TextÜbernachtungMZ"), 1), QStringList{"Nächte"});
    EXPECT_EQ(Prog().WortUebernachtung, "Nacht");
}

TEST_F(NummernTest, DieHilfezeileZeigtDenTextDesElements)
{
    frmRenummer f;
    // The Enter event is sent by hand, so no mouse pointer is needed, and the same event object
    // serves both widgets.
    QEvent rein(QEvent::Enter);
    QApplication::sendEvent(f.txtRenummer, &rein);
    EXPECT_EQ(f.lbHilfe->text(), "Die Rechnungsnummer wird automatisch vergeben. Dieses ist nur ein Beispiel");
    // The tab page has no text of its own, so entering it clears the line and the help of the
    // field left before does not remain.
    QApplication::sendEvent(f.SSTab1->widget(0), &rein);
    EXPECT_EQ(f.lbHilfe->text(), "");
}

} // namespace
