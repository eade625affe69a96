// Saving the settings dialog: each tab's save, apply with the room count
// change, OK and Cancel.
#include "common/Datensicherung.h"
#include "settings/Speichern.h"
#include "platform/PasteRules.h"
#include "tests/support/Tasten.h"
#include "tests/settings/Parametertest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <functional>

using namespace kv;

namespace {

// Gives the fields F1 up to the given number of one parameter row, joined by bars, so that a test
// can compare a whole row with one string. An empty text stays empty between its bars, while a
// null reads <null>.
QString zeile(db::Database& d, const QString& satz, int felder)
{
    QStringList teile;
    const db::Recordset rs =
        d.openRecordset(QStringLiteral("SELECT * FROM tblParameter WHERE Satz = ?"), {satz});
    // A missing row gets a mark of its own, since a row of nulls is a different result: the tests
    // use it to tell "not written" from "written empty".
    if (rs.eof())
        return QStringLiteral("<keine>");
    for (int i = 1; i <= felder; ++i) {
        const db::Field f = rs.field(QStringLiteral("F%1").arg(i));
        teile << (f.isNull() ? QStringLiteral("<null>") : f.toString());
    }
    return teile.join(u'|');
}

} // namespace

// Adds to the fixture queries on the working store, the database that Prog().DBBelegung points to
// at the time of the call.
class Speicherntest : public Parametertest {
public:
    // Firm reservations in rooms 2, 9 and 12, and one in the waiting
    // position that still carries room 11.
    void reservierungen()
    {
        // The second value goes into the column Gelöscht, which is how a reservation in the
        // waiting position is marked. Its room number alone would look like a firm one.
        for (auto [zimmer, warte] : {std::pair{2, false}, std::pair{9, false}, std::pair{12, false},
                                     std::pair{11, true}})
            db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Gelöscht) VALUES "
                                        "(?, '2027-03-01', '2027-03-04', ?)"),
                         {zimmer, warte});
    }
    // Looks the pointer up at each call, so it follows a test that puts another database there. It
    // must not be null.
    db::Database& db() { return *Prog().DBBelegung; }
    // Shows the room table as number=name in the order of the numbers. The waiting position is the
    // row after the last room, so a wrong place or name for it shows at once.
    QString zimmerliste()
    {
        QStringList l;
        db().forEachRow(QStringLiteral("SELECT Zimmernummer, NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer"),
                        {}, [&](const db::Row& r) { l << QString::number(r.integer(0)) + u'=' + r.text(1); });
        return l.join(u' ');
    }
    // A null result turns into 0, as QVariant::toInt gives 0 for what it cannot convert.
    int zahl(const QString& sql) { return db().scalar(sql).toInt(); }
};

// ---------------------------------------------------------------- tab 0

TEST_F(Speicherntest, AnzeigeSchreibtJedeZeileInIhrenSpeicher)
{
    // The stored 5 differs from the 9 that an emptied count is saved as, so the check below cannot
    // pass on the old value.
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("5")});
    BildschirmgroesseVorgeben(QSizeF(19200, 14400));   // 65 days at most
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->clear();
    // More than the 65 days this screen allows; the save lowers it to 65 and shows that in the
    // box.
    f.cboTage->setEditText(QStringLiteral("80"));
    f.txtDarstellen->setText(QStringLiteral("8"));
    f.cboHoehe->setEditText(QStringLiteral("300"));
    f.txtErsterTag->setText(QStringLiteral("40"));
    // Index 5 is stored as weekday 6, the list counting from 0 and the stored number from 1.
    f.cboWochentag->setCurrentIndex(5);
    f.cmdUebernehmen->click();
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    // The room count goes to the main database, the number of rooms shown and the box height to
    // the workstation. Each row leaves the other's columns null.
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Räumlichkeiten"), 3), "9|<null>|<null>");
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("Räumlichkeiten"), 3), "<null>|8|300");
    EXPECT_EQ(zeile(*lokal, QStringLiteral("ErsterTag"), 1), "40");
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("ZeitDarstellung"), 2), "65|6");
    EXPECT_EQ(f.cboTage->currentText(), "65");
    // The program's own values follow the save as well, with the corrected numbers and not the
    // typed ones: 9 for the emptied count and 65 for the 80 days.
    EXPECT_EQ(Prog().AnzahlZimmer, 9);
    EXPECT_EQ(Prog().ZimmerSichtbar, 8);
    EXPECT_EQ(Prog().Kastenhoehe, 300);
    EXPECT_EQ(Prog().PlanTage, 65);
    EXPECT_EQ(Prog().MarkierterWochentag, 6);
    // The room table follows the count: 9 rooms and the waiting position.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 10);
    // The position list of the rooms tab is filled again too, with the 9 rooms and the waiting
    // position.
    EXPECT_EQ(f.cboPosition->count(), 10);

    // Days 0: the largest count of the screen.
    f.cboTage->setEditText(QStringLiteral("0"));
    f.cmdUebernehmen->click();
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("ZeitDarstellung"), 1), "65");
}

// In sample mode both stores are the same database, so the values that otherwise go to two rows
// have to meet in one, and the second write must not put nulls over the first.
TEST_F(Speicherntest, ImBeispielmodusEineZeileMitAllenFeldern)
{
    // The working store is the workstation's sample database.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    // The mode and the working store are switched before the dialog opens, as loading already
    // reads from them.
    Prog().Beispielmodus = true;
    Prog().DBBelegung = arbeitsplatz;
    kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("Währung"), {QStringLiteral("EUR")});
    // 13 rows are 12 rooms and the waiting position, which fits the count of 12 expected in the
    // saved row.
    for (int i = 1; i <= 13; ++i)
        arbeitsplatz->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                              {i, QString::number(i)});
    frmParameter& f = oeffnen(0);
    f.txtDarstellen->setText(QStringLiteral("7"));
    f.cmdUebernehmen->click();
    // Counted separately because zeile() reads the first matching row and would not notice a
    // second one.
    EXPECT_EQ(arbeitsplatz->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Räumlichkeiten'"))
                  .toInt(),
              1);
    // 12 is the room count, 7 the rooms shown and 320 the default height, all in one row.
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("Räumlichkeiten"), 3), "12|7|320");
}

TEST_F(Speicherntest, OhneAenderungSchreibtNichtsUndSetztDasErsteZimmer)
{
    int erstes = 0;
    Fenster().ErstesZimmerSetzen = [&](int z) { erstes = z; };
    frmParameter& f = oeffnen(0);
    // The state of Apply tells the save whether there is anything to write. subSpeichern is then
    // called directly, as a click on a disabled button does nothing.
    f.cmdUebernehmen->setEnabled(false);
    f.subSpeichern(0);
    // The first room is set even when nothing is written.
    EXPECT_EQ(erstes, 1);
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Räumlichkeiten"), 1), "<keine>");
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("ZeitDarstellung"), 1), "<keine>");
}

TEST_F(Speicherntest, EinVerweigerterSchreibvorgangLaesstDieZimmerzahl)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    // A second connection to the main database puts the trigger in. A trigger belongs to the
    // database file, so it also stops the insert that the dialog makes through its own connection.
    auto haupt = db::Workspace::instance().openDatabase(pfade.main, databasePassword());
    haupt->execute(QStringLiteral("CREATE TRIGGER keinErsterTag BEFORE INSERT ON tblParameter "
                                  "WHEN NEW.Satz = 'ErsterTag' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    frmParameter& f = oeffnen(0);
    // 14 rooms would need 15 rows. The refused first-day row must undo the count and the room rows
    // of the same save, leaving 12 and 13.
    f.fldAnzZimmer->setText(QStringLiteral("14"));
    f.cmdUebernehmen->click();
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Räumlichkeiten"), 1), "12");
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 13);
    // The user gets an information message and Apply stays enabled, so the input can be saved
    // again.
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Information);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

// ---------------------------------------------------------------- tab 1

TEST_F(Speicherntest, FarbenWerdenUnterschiedenUndNamenAufgefuellt)
{
    // Colour 500 stands three times, for kinds 1 and 2 and in F10, and 0 twice, for kind 4 and in
    // F11. 777 belongs to kind 3, which has no name.
    kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                           {QStringLiteral("8388613"), QStringLiteral("500"), QStringLiteral("500"),
                            QStringLiteral("777"), QStringLiteral("0"), QVariant(), QVariant(), QVariant(), QVariant(),
                            QStringLiteral("500"), QStringLiteral("0")});
    kvtest::parameterZeile(*lokal, QStringLiteral("Belegungsarten"),
                           {QStringLiteral("Frei"), QStringLiteral("Einzel"), QStringLiteral("Doppel"), QString(),
                            QStringLiteral("Schwarz")});
    frmParameter& f = oeffnen(1);
    // The rest depends on kind 3 being hidden: its empty name decides, although it has a colour.
    ASSERT_TRUE(f.optBelArt[3]->isHidden());
    // Enabled by hand, since no field was changed and the click would otherwise do nothing.
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    // Kind 1 keeps 500; kind 2 and the Friday night had 500 too and are
    // lowered (the night once more after kind 2's pass); of the two black
    // boxes (kind 4, the Saturday night) the other is raised to 1. The hidden
    // kind 3 keeps its stored colour.
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Farben"), 11),
              "8388613|500|499|777|0|<null>|<null>|<null>|<null>|498|1");
    EXPECT_EQ(frmParameter::Farbe(f.fldColor[2]), 499);
    // Kind 3 is hidden: its colour stays, its name is empty; names are 15 long.
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Belegungsarten"), 5),
              "Frei           |Einzel         |Doppel         ||Schwarz        ");
    // The program keeps the names filled up with blanks to 15 characters, so a comparison with the
    // bare name would fail after a save.
    EXPECT_EQ(Prog().Belegungsarten[1], "Einzel         ");
    EXPECT_EQ(Prog().Belegungsfarben[2], 499);
}

// Shorter names are filled up with blanks, longer ones cut: the 18 characters of Ferienwohnung
// Nord lose the last three. A free function, so it needs no fixture.
TEST(Namensfeld, AufFuenfzehnZeichen)
{
    EXPECT_EQ(Namensfeld(QStringLiteral("Einzel")), "Einzel         ");
    EXPECT_EQ(Namensfeld(QStringLiteral("Ferienwohnung Nord")), "Ferienwohnung N");
}

// ---------------------------------------------------------------- tab 2

TEST_F(Speicherntest, TexteNurDieDreizehnBausteine)
{
    // Absender4 and WordProgramm are stored blocks that the save must leave alone; the others
    // belong to fields of the tab.
    for (auto [k, v] : {std::pair{"Absender1", "alt"}, std::pair{"Absender4", "bleibt"},
                        std::pair{"WordProgramm", "Nein"}, std::pair{"DruckAnzahl", "3"}, std::pair{"FAX", "1"}})
        lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                       {QString::fromUtf8(k), QString::fromUtf8(v)});
    frmParameter& f = oeffnen(2);
    f.fldAbsender1->setText(QStringLiteral("Pension Sonne"));
    // An emptied number of printouts is saved as 2, shown as 2 and taken over by the program, in
    // place of the stored 3.
    f.fldDruckAnzahl->clear();
    f.txtSteuernummer->setText(QStringLiteral("12/345"));
    // click() also emits clicked, which setChecked would not, so handlers of the user's choice
    // run.
    f.optAbsender[1]->click();
    f.cmdUebernehmen->click();
    auto inhalt = [&](const char* k) {
        return text(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = ?"), {QString::fromUtf8(k)});
    };
    EXPECT_EQ(inhalt("Absender1"), "Pension Sonne");
    EXPECT_EQ(inhalt("Absender4"), "bleibt");
    EXPECT_EQ(inhalt("WordProgramm"), "Nein");
    // There was no row for the tax number before, so the save has created it.
    EXPECT_EQ(inhalt("Steuernummer"), "12/345");
    EXPECT_EQ(inhalt("DruckAnzahl"), "2");
    EXPECT_EQ(f.fldDruckAnzahl->text(), "2");
    EXPECT_EQ(Prog().AnzahlAusdrucke, 2);
    // Missing blocks other than the tax number are not created.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblTexte WHERE Textbaustein = 'PLZ'")).toInt(), 0);
    EXPECT_EQ(zeile(*arbeitsplatz, QStringLiteral("mitAdresse"), 1), "1");
}

// A paste into a sender line goes through the line's typing rules (no ' ~ ;)
// in whole or not at all: a ";" in it refuses it with one message naming the
// field, the line keeping its text; a text it takes goes in as the line
// shows it, and the stored block is that text. A text longer than a block
// holds is refused with the field's label.
TEST_F(Speicherntest, TexteEingefuegtWieGetipptUndZuLangMitBeschriftung)
{
    // Installed before the first paste, since the Ctrl+V below is meant to go through these rules.
    InstallPasteRules();
    // The rows are there beforehand, because the save does not create these blocks and the queries
    // would find nothing.
    for (const char* k : {"Absender1", "Brieftext"})
        lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, '')"), {QString::fromUtf8(k)});
    frmParameter& f = oeffnen(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("Pension; \"Alt\""));
    f.fldAbsender1->setText(QStringLiteral("bisher"));
    // The number of messages before the paste; the check for exactly one more shows that the
    // refusal is not reported twice.
    const qsizetype gezeigt = antworten->shownTexts().size();
    // Pasted with the key, as setText would put the text in without asking the typing rules.
    tasteDruecken(f.fldAbsender1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.fldAbsender1->text(), "bisher");
    // ASSERT, since the lines after it read the last message and an older one would mislead them.
    ASSERT_EQ(antworten->shownTexts().size(), gezeigt + 1);
    EXPECT_TRUE(antworten->shownTexts().last().startsWith(QStringLiteral("Das Feld '")))
        << antworten->shownTexts().last().toStdString();
    EXPECT_TRUE(antworten->shownTexts().last().contains(QStringLiteral("das Zeichen ';'")));
    // What the line makes of it: the tab and the line break become blanks, the characters 1 and 0
    // are dropped, so Zeile2 and Ende are joined. The quotation marks are allowed.
    QGuiApplication::clipboard()->setText(QStringLiteral("Pension \"Alt\"\tHaus\nZeile2") + QChar(1) + QChar(0)
                                          + QStringLiteral("Ende"));
    f.fldAbsender1->clear();
    tasteDruecken(f.fldAbsender1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.fldAbsender1->text(), "Pension \"Alt\" Haus Zeile2Ende");
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    auto inhalt = [&](const char* k) {
        return text(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = ?"), {QString::fromUtf8(k)});
    };
    EXPECT_EQ(inhalt("Absender1"), "Pension \"Alt\" Haus Zeile2Ende");

    const qsizetype vorher = antworten->shownTexts().size();
    // One character more than the 255 a block holds. It is set by code, past the paste rules, so
    // the save itself has to refuse it.
    f.fldBrieftext->setText(QString(256, u'x'));
    // An acceptable change in the same save. It must not be written either, because the save goes
    // through as a whole or not at all.
    f.fldAbsender1->setText(QStringLiteral("Haus Neu"));
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    ASSERT_EQ(antworten->shownTexts().size(), vorher + 1);
    EXPECT_TRUE(antworten->shownTexts().last().contains(
        QStringLiteral("Der Text ist zu lang für das Feld 'Rechnungstext unterhalb der Rechnung' (höchstens 255 Zeichen).")))
        << antworten->shownTexts().last().toStdString();
    EXPECT_EQ(inhalt("Absender1"), "Pension \"Alt\" Haus Zeile2Ende");  // nothing of the save was written
}

// Another workstation changed a text block while the tab was open: a save of
// other fields keeps it; the same field changed here too refuses the save
// with the field's label and keeps the input.
TEST_F(Speicherntest, TexteEinesAnderenArbeitsplatzesBleibenOderAbgewiesen)
{
    for (auto [k, v] : {std::pair{"Telefon", "0421"}, std::pair{"FAX", "0422"}})
        lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                       {QString::fromUtf8(k), QString::fromUtf8(v)});
    auto inhalt = [&](const char* k) {
        return text(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = ?"), {QString::fromUtf8(k)});
    };
    // Writes to the table behind the dialog's back, as another workstation would. The dialog
    // learns of it only when it saves.
    auto anderer = [&](const char* wert) {
        lokal->execute(QStringLiteral("UPDATE tblTexte SET Inhalt = ? WHERE Textbaustein = 'Telefon'"),
                       {QString::fromUtf8(wert)});
    };
    frmParameter& f = oeffnen(2);
    // Comes after the opening, so the dialog still shows 0421 while 0431 is stored. The user did
    // not touch the field, so the old number must not be written back.
    anderer("0431");
    f.fldFax->setText(QStringLiteral("0500"));
    f.cmdUebernehmen->click();
    EXPECT_EQ(inhalt("Telefon"), "0431");
    EXPECT_EQ(inhalt("FAX"), "0500");

    // Now both sides change the same field: 0441 there, 0600 here.
    anderer("0441");
    f.fldTelefon->setText(QStringLiteral("0600"));
    // The fax number has no conflict, yet it must stay 0500 in the table, as one field in conflict
    // refuses them all.
    f.fldFax->setText(QStringLiteral("0700"));
    const qsizetype vorher = antworten->shownTexts().size();
    f.cmdUebernehmen->click();
    ASSERT_EQ(antworten->shownTexts().size(), vorher + 1);
    EXPECT_TRUE(antworten->shownTexts().last().startsWith(
        QStringLiteral("Die Texte wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die "
                       "Sie hier auch geändert haben: Telefon.")))
        << antworten->shownTexts().last().toStdString();
    EXPECT_EQ(inhalt("Telefon"), "0441");
    EXPECT_EQ(inhalt("FAX"), "0500");
    // The refused input stays in the field, so the user does not have to type it again.
    EXPECT_EQ(f.fldTelefon->text(), "0600");
}

// The same rule for the display tab's room count and first-day value, the
// colours tab, a room of the rooms tab and a value of the extra-columns tab: what another
// workstation changed while the tab was open stays when the user left it
// alone; the same field changed here too refuses the save naming the field,
// writes nothing and keeps the input.
TEST_F(Speicherntest, AndereRegisterBehaltenFremdeAenderungenOderWeisenAb)
{
    // One case in the order it runs: vorher before the opening, dort after it, hier as the user's
    // input, then Apply. The queries of danach and the function pruefen check the result. vorher
    // stands last with a default, so that cases without it can leave it out.
    struct Fall {
        const char* name;
        int tab;
        const char* dort;
        std::function<void(frmParameter&)> hier;
        const char* abgewiesen;   // the message's start, or null: saved
        std::vector<std::pair<const char*, const char*>> danach;   // query, value
        std::function<void(frmParameter&)> pruefen;
        const char* vorher = nullptr;   // run before the dialog opens
    };
    const char* bemerkung = "SELECT Bemerkungen FROM tbZimmernummern WHERE Zimmernummer = 1";
    const char* zimmerzahl = "SELECT F1 FROM tblParameter WHERE Satz = 'Räumlichkeiten'";
    const char* zimmerzeilen = "SELECT COUNT(*) FROM tbZimmernummern";
    // Most conflicts come in pairs: a change to another field is kept beside the user's own, and a
    // change to the same field is refused by name. The message begins with the name of the tab's
    // subject and ends in the field's label.
    const std::vector<Fall> faelle{
        {"Zimmer, anderes Feld", 3, "UPDATE tbZimmernummern SET Bemerkungen = 'von B' WHERE Zimmernummer = 1",
         [](frmParameter& f) { f.txtPreis->setText(QStringLiteral("55")); }, nullptr,
         {{bemerkung, "von B"}, {"SELECT PreisDefault FROM tbZimmernummern WHERE Zimmernummer = 1", "55"}},
         [](frmParameter& f) { EXPECT_EQ(f.txtBemerkungen->text(), "von B"); }},
        {"Zimmer, gleiches Feld", 3, "UPDATE tbZimmernummern SET Bemerkungen = 'von B' WHERE Zimmernummer = 1",
         [](frmParameter& f) {
             // The remark is the field in conflict. The price changed with it is free of conflict
             // and shows by its missing value that nothing was written.
             f.txtBemerkungen->setText(QStringLiteral("hier"));
             f.txtPreis->setText(QStringLiteral("55"));
         },
         "Das Zimmer wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Bemerkungen.",
         {{bemerkung, "von B"}, {"SELECT COALESCE(PreisDefault, 0) FROM tbZimmernummern WHERE Zimmernummer = 1", "0"}},
         [](frmParameter& f) { EXPECT_EQ(f.txtBemerkungen->text(), "hier"); }},
        {"Zusatzwert, anderes Feld", 4, "UPDATE tbZusätze SET Bedeutung = 'von B'",
         [](frmParameter& f) { f.txtBeschriftung->setText(QStringLiteral("X")); }, nullptr,
         {{"SELECT Bedeutung FROM tbZusätze", "von B"}, {"SELECT Beschriftung FROM tbZusätze", "X"}}, nullptr},
        {"Zusatzwert, gleiches Feld", 4, "UPDATE tbZusätze SET Bedeutung = 'von B'",
         [](frmParameter& f) { f.txtBedeutung->setText(QStringLiteral("hier")); },
         "Der Wert der Zusatzspalte wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, "
         "die Sie hier auch geändert haben: Bedeutung.",
         {{"SELECT Bedeutung FROM tbZusätze", "von B"}},
         [](frmParameter& f) { EXPECT_EQ(f.txtBedeutung->text(), "hier"); }},
        {"Farben, anderes Feld", 1, "UPDATE tblParameter SET F3 = '111' WHERE Satz = 'Farben'",
         [](frmParameter& f) { frmParameter::FarbeSetzen(f.fldColor[1], 222); }, nullptr,
         {{"SELECT F3 FROM tblParameter WHERE Satz = 'Farben'", "111"},
          {"SELECT F2 FROM tblParameter WHERE Satz = 'Farben'", "222"}},
         [](frmParameter& f) {
             // After the save the dialog and the program show the colour of the other workstation,
             // not the one loaded at the opening.
             EXPECT_EQ(frmParameter::Farbe(f.fldColor[2]), 111);
             EXPECT_EQ(Prog().Belegungsfarben[2], 111);
         }},
        {"Farben, gleiches Feld", 1, "UPDATE tblParameter SET F2 = '111' WHERE Satz = 'Farben'",
         [](frmParameter& f) { frmParameter::FarbeSetzen(f.fldColor[1], 222); },
         "Die Farben wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Farbe von 'Einzel'.",
         {{"SELECT F2 FROM tblParameter WHERE Satz = 'Farben'", "111"}},
         [](frmParameter& f) { EXPECT_EQ(frmParameter::Farbe(f.fldColor[1]), 222); }},
        {"Anzeige, Zimmerzahl dort", 0, "UPDATE tblParameter SET F1 = '14' WHERE Satz = 'Räumlichkeiten'",
         [](frmParameter& f) { f.txtErsterTag->setText(QStringLiteral("40")); }, nullptr,
         {{zimmerzahl, "14"}, {"SELECT F1 FROM tblParameter WHERE Satz = 'ErsterTag'", "40"}, {zimmerzeilen, "15"}},
         [](frmParameter& f) {
             // The count taken from the other side is carried through: 14 in the field and in the
             // program, and 15 room rows with the waiting position, although the user changed only
             // the first-day value.
             EXPECT_EQ(f.fldAnzZimmer->text(), "14");
             EXPECT_EQ(Prog().AnzahlZimmer, 14);
         }},
        {"Anzeige, Zimmerzahl auf beiden Seiten", 0, "UPDATE tblParameter SET F1 = '14' WHERE Satz = 'Räumlichkeiten'",
         [](frmParameter& f) { f.fldAnzZimmer->setText(QStringLiteral("13")); },
         "Die Anzeige wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Anzahl.",
         {{zimmerzahl, "14"}, {zimmerzeilen, "13"}},
         [](frmParameter& f) { EXPECT_EQ(f.fldAnzZimmer->text(), "13"); }},
        // The currency and the laundry row go with every save of the first
        // three tabs, yet only what the user changed in them.
        {"Währung und Wäsche dort, Farbe hier", 1,
         "UPDATE tblParameter SET F1 = CASE Satz WHEN 'Währung' THEN 'CHF' ELSE F1 END, "
         "F5 = CASE Satz WHEN 'Wäsche' THEN '0' ELSE F5 END WHERE Satz IN ('Währung', 'Wäsche')",
         [](frmParameter& f) { frmParameter::FarbeSetzen(f.fldColor[1], 222); }, nullptr,
         {{"SELECT F1 FROM tblParameter WHERE Satz = 'Währung'", "CHF"},
          {"SELECT F5 FROM tblParameter WHERE Satz = 'Wäsche'", "0"},
          {"SELECT F2 FROM tblParameter WHERE Satz = 'Farben'", "222"}},
         [](frmParameter& f) { EXPECT_EQ(f.txtWaehrung->text(), "CHF"); }},
        {"Wäsche dort, Mittagessen hier", 0, "UPDATE tblParameter SET F5 = '0' WHERE Satz = 'Wäsche'",
         [](frmParameter& f) { f.chMittag->setChecked(true); }, nullptr,
         {{"SELECT F5 || F6 FROM tblParameter WHERE Satz = 'Wäsche'", "01"}}, nullptr},
        {"Währung auf beiden Seiten", 2, "UPDATE tblParameter SET F1 = 'CHF' WHERE Satz = 'Währung'",
         [](frmParameter& f) { f.txtWaehrung->setText(QStringLiteral("USD")); },
         "Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie "
         "hier auch geändert haben: aktuelle Währung.",
         {{"SELECT F1 FROM tblParameter WHERE Satz = 'Währung'", "CHF"}},
         [](frmParameter& f) { EXPECT_EQ(f.txtWaehrung->text(), "USD"); }},
        // A row missing at the load that another workstation adds meanwhile.
        {"Erster Tag ohne Zeile, auf beiden Seiten", 0,
         "INSERT INTO tblParameter (Satz, F1) VALUES ('ErsterTag', '30')",
         [](frmParameter& f) { f.txtErsterTag->setText(QStringLiteral("40")); },
         "Die Anzeige wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Farbunterschied für den 1. Tag.",
         {{"SELECT F1 FROM tblParameter WHERE Satz = 'ErsterTag'", "30"}}, nullptr,
         "DELETE FROM tblParameter WHERE Satz = 'ErsterTag'"},
        {"Erster Tag ohne Zeile, nur dort", 0, "INSERT INTO tblParameter (Satz, F1) VALUES ('ErsterTag', '30')",
         [](frmParameter& f) { f.cboWochentag->setCurrentIndex(3); }, nullptr,
         {{"SELECT F1 FROM tblParameter WHERE Satz = 'ErsterTag'", "30"}}, nullptr,
         "DELETE FROM tblParameter WHERE Satz = 'ErsterTag'"},
    };
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    // The one row of extra values the cases work on; their queries have no WHERE and rely on it
    // being alone.
    lokal->execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Bedeutung, Farbe, Spalte) VALUES "
                                  "('A', 'Allergie', 255, 1)"));
    // All cases run on the same database, so each pass first puts back what an earlier one may
    // have changed.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The case with 14 rooms leaves 15 rows. Those above 13 go here, and the next line makes
        // row 13 the waiting position again, which that case had turned into a room.
        lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer > 13"));
        lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = 'Vorläufig' WHERE Zimmernummer = 13"));
        lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET Bemerkungen = NULL, PreisDefault = NULL"));
        lokal->execute(QStringLiteral("UPDATE tbZusätze SET Beschriftung = 'A', Bedeutung = 'Allergie'"));
        lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = '12' WHERE Satz = 'Räumlichkeiten'"));
        kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                               {QStringLiteral("8388613"), QStringLiteral("200"), QStringLiteral("300"), QVariant(),
                                QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("400"),
                                QStringLiteral("500")});
        kvtest::parameterZeile(*lokal, QStringLiteral("Währung"), {QStringLiteral("EUR")});
        // Breakfast on, lunch off. If there is no laundry row yet, the update does nothing and the
        // opening creates one with the same two values.
        lokal->execute(QStringLiteral("UPDATE tblParameter SET F5 = '1', F6 = '0' WHERE Satz = 'Wäsche'"));
        // Before the opening, so that the dialog loads without the row and has to notice at the
        // save that one has appeared.
        if (fall.vorher)
            lokal->execute(QString::fromUtf8(fall.vorher));
        // The program's count has to match the 12 in the table again, as a saved case may have set
        // it to 14.
        Prog().AnzahlZimmer = 12;
        frmParameter& f = oeffnen(fall.tab);
        // The order matters: the dialog has loaded the old values, now the store changes and only
        // then the user's input follows.
        lokal->execute(QString::fromUtf8(fall.dort));
        fall.hier(f);
        // Some inputs are set by code without the handler a user would trigger, such as
        // FarbeSetzen, so Apply is enabled by hand to make the click count.
        f.cmdUebernehmen->setEnabled(true);
        const qsizetype vorher = antworten->shownTexts().size();
        f.cmdUebernehmen->click();
        // Only the messages of this save; those of earlier cases are cut off.
        const QStringList texte = antworten->shownTexts().mid(vorher);
        if (fall.abgewiesen) {
            // A failed ASSERT ends the whole test, not just this case, so the later cases do not
            // run then.
            ASSERT_EQ(texte.size(), 1) << texte.join(u'|').toStdString();
            EXPECT_TRUE(texte.front().startsWith(QString::fromUtf8(fall.abgewiesen))) << texte.front().toStdString();
        } else {
            // A change kept from the other side is taken over silently: a save without a conflict
            // shows no message.
            EXPECT_TRUE(texte.isEmpty()) << texte.join(u'|').toStdString();
        }
        // Checked for saved and refused cases alike. For a refused one the expected values are
        // those of the other workstation.
        for (const auto& [sql, wert] : fall.danach)
            EXPECT_EQ(text(QString::fromUtf8(sql)), QString::fromUtf8(wert)) << sql;
        // Some cases have no function here, and calling an empty std::function throws.
        if (fall.pruefen)
            fall.pruefen(f);
    }
}

// Apply writes the tab, the currency and the laundry row as one: a conflict
// in the currency or the laundry refuses the tab's fields too, the message
// saying nothing was saved is true, and Apply stays enabled.
TEST_F(Speicherntest, KonfliktBeiWaehrungOderWaescheSpeichertAuchDasRegisterNicht)
{
    struct Fall {
        const char* name;
        int tab;
        const char* dort;
        std::function<void(frmParameter&)> hier;
        const char* feld;   // named in the message
        std::vector<std::pair<const char*, const char*>> danach;
        std::function<void()> programm;   // the program's values are as before
    };
    // In both cases the tab's own field has no conflict; the conflict lies in the currency or the
    // laundry row, which are saved along with the tab.
    const std::vector<Fall> faelle{
        {"Erster Tag und Währung", 0, "UPDATE tblParameter SET F1 = 'CHF' WHERE Satz = 'Währung'",
         [](frmParameter& f) {
             // 40 could be saved on its own. The stored 25 must stay, because the currency is CHF
             // there and USD here.
             f.txtErsterTag->setText(QStringLiteral("40"));
             f.txtWaehrung->setText(QStringLiteral("USD"));
         },
         "aktuelle Währung",
         {{"SELECT F1 FROM tblParameter WHERE Satz = 'ErsterTag'", "25"},
          {"SELECT F1 FROM tblParameter WHERE Satz = 'Währung'", "CHF"}},
         [] { EXPECT_EQ(Prog().FarbabstandErsterTag, 0); }},
        {"Farbe und Wäsche", 1, "UPDATE tblParameter SET F1 = 'Laken' WHERE Satz = 'Wäsche'",
         [](frmParameter& f) {
             // The colour could be saved too, but the laundry name is Laken there and Tücher here,
             // so the 200 stays in the colours row.
             frmParameter::FarbeSetzen(f.fldColor[1], 222);
             f.txtWaesche1_Bez->setText(QStringLiteral("Tücher"));
         },
         "Wäsche",
         {{"SELECT F2 FROM tblParameter WHERE Satz = 'Farben'", "200"},
          {"SELECT F1 FROM tblParameter WHERE Satz = 'Wäsche'", "Laken"}},
         [] { EXPECT_NE(Prog().Belegungsfarben[1], 222); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                               {QStringLiteral("8388613"), QStringLiteral("200"), QStringLiteral("300")});
        kvtest::parameterZeile(*lokal, QStringLiteral("ErsterTag"), {QStringLiteral("25")});
        kvtest::parameterZeile(*lokal, QStringLiteral("Währung"), {QStringLiteral("EUR")});
        frmParameter& f = oeffnen(fall.tab);
        // Set after the opening, which may fill these values. With 0 in both, a 40 or 222 taken
        // over by a refused save would show.
        Prog().FarbabstandErsterTag = 0;
        Prog().Belegungsfarben[1] = 0;
        lokal->execute(QString::fromUtf8(fall.dort));
        fall.hier(f);
        f.cmdUebernehmen->setEnabled(true);
        const qsizetype vorher = antworten->shownTexts().size();
        f.cmdUebernehmen->click();
        const QStringList texte = antworten->shownTexts().mid(vorher);
        ASSERT_EQ(texte.size(), 1) << texte.join(u'|').toStdString();
        // The message speaks of the settings in general and not of the tab, as the conflict is in
        // a row shared by several tabs.
        EXPECT_TRUE(texte.front().startsWith(
            QStringLiteral("Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz geändert")))
            << texte.front().toStdString();
        EXPECT_TRUE(texte.front().contains(QString::fromUtf8(fall.feld)));
        EXPECT_TRUE(texte.front().contains(QStringLiteral("Ihre Eingaben wurden nicht gespeichert")));
        for (const auto& [sql, wert] : fall.danach)
            EXPECT_EQ(text(QString::fromUtf8(sql)), QString::fromUtf8(wert)) << sql;
        // The program's values may change only after the store has accepted everything, so a
        // refused save must leave them at 0.
        fall.programm();
        EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    }
}

// ------------------------------------------------------------ tabs 3 and 4

TEST_F(Speicherntest, ZimmerUndZusatzregisterSpeichernNurIhrenDatensatz)
{
    bool bildlauf = false;
    // Notes whether the scroll bar of the plan is set at all; saving a room or an extra value must
    // not touch it.
    Fenster().PlanBildlaufSetzen = [&](bool) { bildlauf = true; };
    frmParameter& f = oeffnen(3);
    // Read after the opening, which creates the row if it is missing, so that a later difference
    // can come only from the saves.
    const QString waesche = zeile(*lokal, QStringLiteral("Wäsche"), 9);
    // The currency and the laundry are edited but not saved from tabs 3 and 4, in contrast to the
    // first three tabs.
    f.txtWaehrung->setText(QStringLiteral("DM"));
    f.txtWaesche1->setText(QStringLiteral("9"));
    f.cmdUebernehmen->click();
    EXPECT_TRUE(f.Aufrufe.contains("ZimmerSpeichern"));
    f.tabParameter->setCurrentIndex(4);   // no question: Apply is off
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    // The last recorded call shows that the second Apply went to the extra values and not once
    // more to the room.
    EXPECT_EQ(f.Aufrufe.last(), "ZusatzSpeichern");
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Währung'")), "EUR");
    EXPECT_EQ(zeile(*lokal, QStringLiteral("Wäsche"), 9), waesche);
    EXPECT_FALSE(bildlauf);
}

// --------------------------------------------------------------- scrolling

TEST_F(Speicherntest, BildlaufNachDerGespeichertenZimmerzahl)
{
    // Empty until the callback runs, so "not called" can be told from "called with false".
    std::optional<bool> sichtbar;
    Fenster().PlanBildlaufSetzen = [&](bool s) { sichtbar = s; };
    struct Fall {
        QString zimmer;
        bool sichtbar;
        int maximum, klein, gross;
    };
    // 10 rooms fit the 10 shown: no scroll bar, and all three values are 0. 20 do not fit, so it
    // becomes visible with a range; the large step of 3340 is five small steps of 668.
    for (const Fall& fall : {Fall{"10", false, 0, 0, 0}, Fall{"20", true, 7350, 668, 3340}}) {
        kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {fall.zimmer});
        // Cleared in each pass, so that the numbers checked come from this save. The flag is not
        // cleared, but the second case expects the opposite of the first.
        Prog().Bildlauf = Bildlaufwerte{};
        frmParameter& f = oeffnen(0);
        f.cmdUebernehmen->setEnabled(true);
        f.cmdUebernehmen->click();
        // Must hold before the value is read: dereferencing an empty optional is undefined.
        ASSERT_TRUE(sichtbar.has_value());
        EXPECT_EQ(*sichtbar, fall.sichtbar) << fall.zimmer.toStdString();
        EXPECT_EQ(Prog().Bildlauf.Maximalwert, fall.maximum);
        EXPECT_EQ(Prog().Bildlauf.KleineAenderung, fall.klein);
        EXPECT_EQ(Prog().Bildlauf.GrosseAenderung, fall.gross);
    }
}

// -------------------------------------------------------------- room count

TEST_F(Speicherntest, KleinereZimmerzahlLoeschtDieFestenReservierungenDarueber)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    // Of rooms 2, 9 and 12 the last two lie above the new count of 8. The waiting entry carries
    // room 11 and must survive all the same.
    reservierungen();
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("8"));
    // No declines the backup, not the change: the count is reduced at once.
    antworten->reply(MsgResult::No);
    f.cmdUebernehmen->click();
    const auto& frage = antworten->shown().at(antworten->shown().size() - 1);
    EXPECT_EQ(frage.text, "Wenn die Anzahl der Zimmer verkleinert wird,\rwerden die entsprechenden Reservierungen "
                          "gelöscht. \rSoll eine Datensicherung durchgeführt werden?");
    EXPECT_EQ(frage.style, MsgButtons::YesNoCancel | MsgIcon::Question);
    EXPECT_FALSE(frage.caption.has_value());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Zimmernummer > 8 AND Gelöscht = 0")), 0);
    // Room 2 and the waiting entry are left of the four.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), 2);
    // The waiting position moves down to row 9, directly after the last room, and keeps its name.
    EXPECT_EQ(zimmerliste(), "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=Vorläufig");
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "8");
    EXPECT_EQ(Prog().AnzahlZimmer, 8);
}

TEST_F(Speicherntest, MisslungeneSicherungUndNeinLaesstAllesStehen)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    reservierungen();
    // A backup root that cannot be made.
    SaveSetting(QStringLiteral("Quovis"), QStringLiteral("Startup"), QStringLiteral("Excel"),
                QStringLiteral("/proc/keinordner/Kalvora.mdb"));
    // The backup location set above cannot be created, so the backup asked for below has to fail.
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("8"));
    // The first answer asks for the backup. It fails, which brings up a second question, and No to
    // that one gives up the reduction.
    antworten->reply(MsgResult::Yes).reply(MsgResult::No);
    f.cmdUebernehmen->click();
    // Put back before the checks, since an ASSERT that fails would leave the test and the setting
    // would stay behind for others.
    SaveSetting(QStringLiteral("Quovis"), QStringLiteral("Startup"), QStringLiteral("Excel"), QString());
    const QStringList texte = antworten->shownTexts();
    ASSERT_TRUE(texte.contains("Die Datensicherung konnte nicht durchgeführt werden. Soll die Zimmerzahl trotzdem "
                               "verkleinert werden?"));
    EXPECT_EQ(texte.last(), "Die Änderungen wurden nicht gespeichert.");
    // The connection works again; nothing was deleted or saved.
    ASSERT_TRUE(Prog().DBBelegung && Prog().DBBelegung->isOpen());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), 4);
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "12");
    // Giving up puts the stored count back into the field, but leaves Apply enabled.
    EXPECT_EQ(f.fldAnzZimmer->text(), "12");
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

// Cancel in the backup question ends the whole save, while No there would go on without a backup.
// All 4 reservations and the 13 room rows stay.
TEST_F(Speicherntest, AbbrechenGibtAuf)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    reservierungen();
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("8"));
    antworten->reply(MsgResult::Cancel);
    f.cmdUebernehmen->click();
    EXPECT_EQ(antworten->shown().last().text, "Die Änderungen wurden nicht gespeichert.");
    // A plain message with the default style, no icon and no choice of buttons given.
    EXPECT_EQ(antworten->shown().last().style, MsgStyle());
    EXPECT_EQ(f.fldAnzZimmer->text(), "12");
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), 4);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 13);
}

TEST_F(Speicherntest, GroessereZimmerzahlFragtNichtsUndVerschiebtDieWarteposition)
{
    // Reduces the table to 8 rooms with the waiting position in row 9. Its own name Warteliste
    // then shows whether the name moves along.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer > 9"));
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = 'Warteliste' WHERE Zimmernummer = 9"));
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("8")});
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("10"));
    const int fragen = antworten->shown().size();
    f.cmdUebernehmen->click();
    // Nothing is lost when rooms are added, so there is no question about a backup.
    EXPECT_EQ(antworten->shown().size(), fragen);
    // Row 9 was the waiting position and is now a room named after its number; the name Warteliste
    // has moved to row 11.
    EXPECT_EQ(zimmerliste(), "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=10 11=Warteliste");
}

TEST_F(Speicherntest, LeereZimmertabelleWirdAngelegt)
{
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    {
        // The rows are adjusted inside a transaction that the caller opens and commits. The braces
        // end it before the checks read the table.
        db::Transaction t(*lokal);
        ZimmerzeilenAnpassen(*lokal, 3);
        t.commit();
    }
    // With no old waiting position to take a name from, the row after the last room gets the
    // default Vorläufig.
    EXPECT_EQ(zimmerliste(), "1=1 2=2 3=3 4=Vorläufig");
    EXPECT_EQ(WartepositionName(*lokal), "Vorläufig");
}

// ------------------------------------------------------------------ mends

TEST_F(Speicherntest, AndereRegisterLesenDieZimmerzahlNicht)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    reservierungen();
    frmParameter& f = oeffnen(0);
    // 8 typed, then the colours tab: the question about tab 0 is answered No.
    f.fldAnzZimmer->setText(QStringLiteral("8"));
    antworten->reply(MsgResult::No);
    // Changing the tab with unsaved input asks whether to save it; the No queued above answers.
    f.tabParameter->setCurrentIndex(1);
    f.fldAnzZimmer->setText(QStringLiteral("8"));   // typed again, as a box can hold it
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    // Were the 8 in the field read on this tab, the reservations above room 8 would be gone. All 4
    // are still there.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), 4);
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "12");

    // "75" on tab 1: the colours are saved all the same.
    f.fldAnzZimmer->setText(QStringLiteral("75"));
    frmParameter::FarbeSetzen(f.fldColor[1], 4242);
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    // Takes the second of the two fields, F2, which holds the colour of kind 1.
    EXPECT_EQ(zeile(db(), QStringLiteral("Farben"), 2).section(u'|', 1, 1), "4242");
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "12");
}

TEST_F(Speicherntest, UeberSiebzigAufDemAnzeigeregisterSpeichertNichts)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("75"));
    // This valid change also enables Apply, which 75 alone would not do, so the click has an
    // effect. The value must not be stored, as its row is missing afterwards.
    f.txtErsterTag->setText(QStringLiteral("30"));
    f.cmdUebernehmen->click();
    EXPECT_EQ(antworten->shown().last().text,
              "Bitte geben Sie in das Feld 'Anzahl (Räumlichkeiten)' eine ganze Zahl von 1 bis 70 ein.");
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "12");
    EXPECT_EQ(zeile(db(), QStringLiteral("ErsterTag"), 1), "<keine>");
    // Still 12 rooms and the waiting position: a refused count does not touch the room table.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 13);
}

TEST_F(Speicherntest, BildlaufMitGespeicherterZahlAufAnderemRegister)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9")});
    // Matches the table to the stored count: 9 rooms and the waiting position are 10 rows.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer > 10"));
    std::optional<bool> sichtbar;
    Fenster().PlanBildlaufSetzen = [&](bool s) { sichtbar = s; };
    frmParameter& f = oeffnen(1);
    // 11 would be more than the 10 rooms shown and need a scroll bar. The stored 9 does not, so
    // the false below proves which number was used.
    f.fldAnzZimmer->setText(QStringLiteral("11"));
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    ASSERT_TRUE(sichtbar.has_value());
    EXPECT_FALSE(*sichtbar);
    EXPECT_EQ(antworten->shown().size(), 0);
}

// ------------------------------------------------------------ OK, Cancel

TEST_F(Speicherntest, OkOhneAenderungSpeichertNichtsUndLegtDieArtenAn)
{
    kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("Zeitdarstellung"), {QStringLiteral("40"), QStringLiteral("2")});
    // Both rows are missing when the dialog opens. After OK they must be there with their
    // defaults, although the user changed nothing.
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Belegungsarten', 'Farben')"));
    frmParameter& f = oeffnen(0);
    f.cmdOK->click();
    EXPECT_FALSE(f.isVisible());
    // 1 is the result that Cancel leaves, so OK without a change must not look like it.
    EXPECT_NE(Prog().ParameterErgebnis, 1);
    EXPECT_FALSE(Prog().EinstellungenGespeichert);
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "<keine>");
    EXPECT_EQ(zeile(db(), QStringLiteral("Belegungsarten"), 3), "Nicht belegt|Einzel|Doppel");
    EXPECT_EQ(zeile(db(), QStringLiteral("Farben"), 3), "8388613|16742405|16762112");
}

TEST_F(Speicherntest, AbbrechenBautDenPlanNurNachEinerSpeicherungNeu)
{
    // Counts the calls that rebuild the plan: one unloads the main window, the other loads the
    // waiting window.
    int entladen = 0, warten = 0;
    Fenster().HauptfensterEntladen = [&] { ++entladen; };
    Fenster().WartefensterLaden = [&] { ++warten; };
    frmParameter& f = oeffnen(0);
    f.cmdAbbrechen->click();
    EXPECT_EQ(Prog().ParameterErgebnis, 1);
    // The sum is 0 only if neither of the two was called, neither counter being able to go below
    // 0.
    EXPECT_EQ(entladen + warten, 0);

    // The first Cancel left a 1 here, which would make the check of the second one pass without
    // proof.
    Prog().ParameterErgebnis = 0;
    frmParameter& g = oeffnen(0);
    g.txtErsterTag->setText(QStringLiteral("50"));
    // This save is what makes the difference: the same Cancel now rebuilds the plan, once for each
    // window.
    g.cmdUebernehmen->click();
    g.cmdAbbrechen->click();
    EXPECT_EQ(Prog().ParameterErgebnis, 1);
    EXPECT_EQ(entladen, 1);
    EXPECT_EQ(warten, 1);
    EXPECT_TRUE(Prog().HauptfensterNeuLaden);
    // The mark of a save is taken back on closing, so it does not cause another rebuild later.
    EXPECT_FALSE(Prog().EinstellungenGespeichert);
}

TEST_F(Speicherntest, AbbrechenNachAenderungenAufJedemRegisterAendertKeineZeile)
{
    kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("Zeitdarstellung"), {QStringLiteral("40"), QStringLiteral("2")});
    kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                           {QStringLiteral("8388613"), QStringLiteral("16742405"), QStringLiteral("16762112")});
    frmParameter& f = oeffnen(0);   // rows made at loading are made here
    // Takes a picture of both stores: the full parameter rows in a fixed order, but just the
    // number of rooms and texts. Added or lost rows show there, changed contents do not.
    auto alles = [&] {
        QStringList l;
        for (auto* d : {lokal.get(), arbeitsplatz.get()})
            d->forEachRow(QStringLiteral("SELECT Satz, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11 FROM tblParameter "
                                         "ORDER BY Satz"),
                          {}, [&](const db::Row& r) {
                              QStringList z;
                              // Column 0 is Satz, followed by F1 to F11, which makes 12.
                              for (int i = 0; i < 12; ++i)
                                  z << r.text(i);
                              l << z.join(u'|');
                          });
        l << QString::number(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")).toInt());
        l << QString::number(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblTexte")).toInt());
        return l;
    };
    const QStringList vorher = alles();
    f.txtErsterTag->setText(QStringLiteral("10"));
    f.txtWaehrung->setText(QStringLiteral("DM"));
    // Each change of tab with unsaved input asks whether to save. Each of the three gets its own
    // No, queued just before the change.
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(1);
    frmParameter::FarbeSetzen(f.fldColor[1], 1);
    // The colour was set by code, so Apply is enabled by hand; otherwise the tab would count as
    // unchanged and nothing would be asked.
    f.cmdUebernehmen->setEnabled(true);
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(2);
    f.fldAbsender1->setText(QStringLiteral("x"));
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(0);
    f.txtWaesche1->setText(QStringLiteral("4"));
    f.cmdAbbrechen->click();
    EXPECT_EQ(alles(), vorher);
}

// ------------------------------------------------------ typed numbers

TEST_F(Speicherntest, ZahlfelderNehmenNurWasDerZahlenleserInIhrenGrenzenLiest)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES ('DruckAnzahl', '2')"));
    // Puts the three places that the tested fields save to into one string, so a single comparison
    // shows whether any of them was written.
    auto gespeichert = [&] {
        return zeile(db(), QStringLiteral("Räumlichkeiten"), 1) + u' ' + zeile(db(), QStringLiteral("Wäsche"), 4)
               + u' ' + lokal->scalar(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = 'DruckAnzahl'"))
                            .toString();
    };
    oeffnen(0);   // opening writes the laundry row's defaults
    const QString vorher = gespeichert();
    // The field is a pointer to a member, not to a widget, because a dialog is opened for each
    // text and the field must be that dialog's own.
    struct Feld {
        int tab;
        QLineEdit* frmParameter::*feld;
        QString meldung;
    };
    const Feld felder[] = {
        {2, &frmParameter::fldDruckAnzahl,
         QStringLiteral("Bitte geben Sie in das Feld 'Anz. Ausdrucke' eine ganze Zahl von 1 bis 99 ein.")},
        {0, &frmParameter::txtWaesche1,
         QStringLiteral("Bitte geben Sie in das Feld 'Wechsel: alle … Tage' eine ganze Zahl von 1 bis 365 ein.")},
        {0, &frmParameter::fldAnzZimmer,
         QStringLiteral("Bitte geben Sie in das Feld 'Anzahl (Räumlichkeiten)' eine ganze Zahl von 1 bis 70 ein.")},
    };
    for (const Feld& feld : felder) {
        // Decimal and grouped forms, an exponent, signs, a 0 below the lower limit of 1 and a
        // number too large for a 32-bit int. None may be cut or rounded to something acceptable:
        // 12.50 becomes neither 12 nor 1250.
        for (const char* text : {"12.50", "12.5", "1.250,00", "5,", "1e3", "-3", "-0", "0", "99999999999"}) {
            SCOPED_TRACE(feld.meldung.toStdString() + " '" + text + "'");
            frmParameter& f = oeffnen(feld.tab);
            (f.*feld.feld)->setText(QString::fromUtf8(text));
            f.cmdUebernehmen->setEnabled(true);
            f.cmdUebernehmen->click();
            ASSERT_FALSE(antworten->shown().isEmpty());
            EXPECT_EQ(antworten->shown().last().text, feld.meldung);
            // The comparison covers all three fields, so a refused number in one of them must not
            // let another one be written either.
            EXPECT_EQ(gespeichert(), vorher);
            EXPECT_TRUE(f.cmdUebernehmen->isEnabled());   // nothing was saved
        }
    }

    // Taken: stored and shown as read; an emptied colour step shows and
    // stores its default.
    frmParameter& f = oeffnen(0);
    // Blanks around a number are accepted, but the field and the row get the bare 14.
    f.txtWaesche1->setText(QStringLiteral(" 14 "));
    // An empty first-day value is not refused like a wrong number; it becomes 60 in the field, in
    // the row and in the program.
    f.txtErsterTag->clear();
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    EXPECT_EQ(f.txtWaesche1->text(), "14");
    EXPECT_EQ(zeile(db(), QStringLiteral("Wäsche"), 2).section(u'|', 1, 1), "14");
    EXPECT_EQ(f.txtErsterTag->text(), "60");
    EXPECT_EQ(zeile(db(), QStringLiteral("ErsterTag"), 1), "60");
    EXPECT_EQ(Prog().FarbabstandErsterTag, 60);
    frmParameter& t = oeffnen(2);
    t.fldDruckAnzahl->setText(QStringLiteral("3"));
    t.cmdUebernehmen->setEnabled(true);
    t.cmdUebernehmen->click();
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = 'DruckAnzahl'")), "3");
    EXPECT_EQ(Prog().AnzahlAusdrucke, 3);
}

TEST_F(Speicherntest, OkMitAbgewiesenerZahlBleibtOffen)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    frmParameter& f = oeffnen(0);
    // A 0 must be refused as a wrong number and not be treated like an emptied field, which is
    // saved as 9 rooms.
    f.fldAnzZimmer->setText(QStringLiteral("0"));
    f.cmdUebernehmen->setEnabled(true);
    // OK saves first and closes only if that worked. Closing here would lose the input without
    // anything being stored.
    f.cmdOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(zeile(db(), QStringLiteral("Räumlichkeiten"), 1), "12");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 13);   // not 9 rooms
}
