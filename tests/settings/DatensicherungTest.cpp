// The backup list, its pruning and the backup dialog frmDatensicherung on
// real files and a real database set, with scripted answers and a fixed
// clock; one test with a second process that backs up meanwhile.
#include "common/Datensicherung.h"
#include "common/clsDateien.h"
#include "platform/db/Backup.h"
#include "settings/Sicherungseinstellungen.h"
#include "settings/frmDatensicherung.h"
#include "tests/backup/Bestand.h"
#include "tests/backup/Uhrtest.h"
#include "tests/support/Arbeitsplaetze.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <random>

using namespace kv;

namespace {

// Backup folder names are built from this clock time, so a database backup made at it is expected
// as DB2024_02_01_10_00_00, and five seconds later as one ending in 10_00_05.
const QDateTime kZeit(QDate(2024, 2, 1), QTime(10, 0, 0));

// Gives each test an empty backup root on disk and fresh global state. The service settings and
// the list object are process-wide, so a changed limit or an old list would otherwise carry over
// into the next test.
class Sicherungen : public Bestand {
protected:
    void SetUp() override
    {
        // The base class comes first because ordner, which the root path is built from, is used
        // further down.
        Bestand::SetUp();
        Sicherungsdienste() = Sicherungsumgebung{};
        Sicherungsdienste().Archivar = [] { return QString(); };
        Sicherungsdienste().WartezeitMs = 200;
        DateienGlobal() = clsDateien{};
        // Keeps its final "/", so tests append a folder name directly and get the variant without
        // it through chopped(1).
        stamm = ordner + QStringLiteral("/Sicherungen/");
        QDir().mkpath(stamm);
    }
    void TearDown() override
    {
        // Globals go back to their defaults before the base class takes its own environment down,
        // the reverse of the order in SetUp.
        Sicherungsdienste() = Sicherungsumgebung{};
        DateienGlobal() = clsDateien{};
        Bestand::TearDown();
    }

    // A folder under the root with empty files of the given names.
    void mappe(const QString& name, const QStringList& dateien)
    {
        // mkpath also creates missing parents and succeeds if the folder is already there. The
        // files stay empty, so whatever the listing concludes from them in these tests rests on
        // names, not contents.
        QDir().mkpath(stamm + name);
        for (const QString& d : dateien) {
            QFile f(stamm + name + u'/' + d);
            // A failed assertion here is recorded but leaves just this helper; the calling test
            // goes on.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // The pair that makes a folder count as a complete backup: a folder with Kalvora.mdb alone is
    // listed but is not complete.
    static QStringList beide() { return {QStringLiteral("Kalvora.mdb"), QStringLiteral("Zentral.mdb")}; }
    QStringList ordnerIn() const { return QDir(stamm).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    // Reads the global list as the last VerzeichnisseEinlesen left it, in list order, so a test
    // has to read the root first.
    QStringList anzeigen() const
    {
        QStringList l;
        for (const SicherungsEintrag& e : DateienGlobal().Sicherungsliste)
            l << e.Anzeige;
        return l;
    }
    // Sends the focus loss straight to the field. sendEvent returns after the handler has run, so
    // its effect can be checked at once, and the dialog needs neither to be shown nor to hold the
    // real focus.
    static void verlassen(QWidget* feld)
    {
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feld, &aus);
    }

    QString stamm;
    // As a member it is in place before SetUp runs and holds until the test object is destroyed.
    const FesteUhr uhr{kZeit};
    // Queued replies are used up in order, while shown() keeps growing over the whole test. Checks
    // therefore look at last() or remember the earlier size.
    TestAnswers antworten;
};

} // namespace

TEST(Sicherungsname, DatumUndZeileAusDemNamen)
{
    // The prefix is matched by case. "db2004_01_31_14_05_09" keeps its letters, splits at "_" into
    // db2004, 01, 31, 14, 05, 09 and gives 31.01.db2004. Five parts give no date, and neither do
    // the six empty parts of "_____"; such names are shown unchanged.
    struct Fall {
        const char* name;
        const char* datum;
        const char* anzeige;
    } const faelle[] = {
        {"DB2004_01_31_14_05_09", "31.01.2004 14:05:09", "31.01.2004 14:05:09 (Datenbanken)"},
        {"WO2004_01_31_14_05_09", "31.01.2004 14:05:09", "31.01.2004 14:05:09 (Word-Dateien)"},
        {"DW2004_01_31_14_05_09", "31.01.2004 14:05:09", "31.01.2004 14:05:09 (Word-Dateien und Datenbanken)"},
        {"2004_01_31_14_05_09", "31.01.2004 14:05:09", "31.01.2004 14:05:09"},
        // Another two letters in front: the name's own six parts.
        {"db2004_01_31_14_05_09", "31.01.db2004 14:05:09", "31.01.db2004 14:05:09"},
        {"Alt", "", "Alt"},
        {"DB2004_01_31_14_05", "", "DB2004_01_31_14_05"},
        {"_____", "", "_____"},
    };
    for (const Fall& f : faelle) {
        const SicherungsEintrag e = SicherungsnameLesen(QString::fromUtf8(f.name));
        EXPECT_EQ(e.Ordnername, QString::fromUtf8(f.name));
        EXPECT_EQ(e.DatumZeit, QString::fromUtf8(f.datum)) << f.name;
        EXPECT_EQ(e.Anzeige, QString::fromUtf8(f.anzeige)) << f.name;
    }
}

// Covers which folders get into the list, their order, and the numbering of the complete ones.
TEST_F(Sicherungen, ListeNachNamenMitKomplettenSicherungen)
{
    clsDateien& d = DateienGlobal();
    ASSERT_TRUE(d.VerzeichnisseEinlesen(stamm));
    // An empty root still yields one entry, with an empty folder name, so the last index is 0
    // rather than -1. Code that walks the list has to allow for this entry.
    EXPECT_EQ(d.Sicherungsliste.size(), 1);
    EXPECT_EQ(d.Sicherungsliste.at(0).Ordnername, QString());
    EXPECT_EQ(d.LetzterSicherungsIndex, 0);
    EXPECT_EQ(d.AnzahlKomplettSicherungen, 0);

    // Created out of name order on purpose for the check: the result must come from sorting, not
    // from the order on disk.
    mappe(QStringLiteral("WO2004_02_01_10_00_00"), {QStringLiteral("REPORT.DOC")});
    mappe(QStringLiteral("DB2004_01_31_14_05_09"), beide());
    mappe(QStringLiteral("DW2004_02_02_10_00_00"), {QStringLiteral("a.doc")});
    mappe(QStringLiteral("2004_03_01_10_00_00"), {QStringLiteral("Kalvora.mdb")});
    mappe(QStringLiteral("alt"), beide());
    mappe(QStringLiteral("Leer"), {QStringLiteral("notiz.txt")});
    // Holds both databases and would count as complete, but the prefix marks a backup still being
    // written, so it must stay out of the list. "Leer" stays out as well, having just a text file.
    mappe(db::PendingBackupFolder::tempPrefix() + QStringLiteral("DB2004_05_05_10_00_00"), beide());
    ASSERT_TRUE(d.VerzeichnisseEinlesen(stamm));
    // The order follows the whole folder name, prefix included and ignoring case, not the date:
    // "alt" stands before "DB...", and the Word backup of 1 February comes after the DW one of 2
    // February.
    EXPECT_EQ(anzeigen(), (QStringList{"01.03.2004 10:00:00", "alt", "31.01.2004 14:05:09 (Datenbanken)",
                                       "02.02.2004 10:00:00 (Word-Dateien und Datenbanken)",
                                       "01.02.2004 10:00:00 (Word-Dateien)"}));
    // Five entries, so the last index is 4. KomplettNr counts the complete entries from 1 in list
    // order: "alt" gets 1 and the DB folder 2, while the incomplete first entry gets none of these
    // numbers.
    EXPECT_EQ(d.LetzterSicherungsIndex, 4);
    EXPECT_EQ(d.AnzahlKomplettSicherungen, 2);
    EXPECT_EQ(d.Sicherungsliste.at(1).KomplettNr, 1);
    EXPECT_EQ(d.Sicherungsliste.at(2).KomplettNr, 2);
    EXPECT_TRUE(d.Sicherungsliste.at(2).Komplett);
    EXPECT_FALSE(d.Sicherungsliste.at(0).Komplett);
    EXPECT_EQ(d.Sicherungsliste.at(2).DatumZeit, "31.01.2004 14:05:09");
}

TEST_F(Sicherungen, BeschneidenLoeschtNurDieAeltesteDatenbanksicherung)
{
    QStringList namen;
    // The month is padded to two digits, giving DB2010_01 to DB2010_11, so sorting by name is the
    // same as sorting by date.
    for (int i = 0; i < 11; ++i)
        namen << QStringLiteral("DB2010_%1_01_10_00_00").arg(i + 1, 2, 10, QLatin1Char('0'));
    QStringList gemischt = namen;
    // Creating the folders in mixed order keeps their file times from matching the dates in their
    // names, so pruning by file time would pick the wrong one. The fixed seed repeats the same
    // order on every run.
    std::shuffle(gemischt.begin(), gemischt.end(), std::mt19937(7));
    for (const QString& n : gemischt)
        mappe(n, beide());
    mappe(QStringLiteral("Alt"), beide());
    mappe(QStringLiteral("WO2000_01_01_10_00_00"), {QStringLiteral("a.doc")});
    mappe(QStringLiteral("WO2000_01_02_10_00_00"), {QStringLiteral("a.doc")});
    // The folder the program works in: never a candidate.
    const QString live = QStringLiteral("DB2000_01_01_10_00_00");
    // By its name this is the oldest database backup of all and would be the first to go, were it
    // not for the setting below that places the working database inside it.
    mappe(live, beide());
    einstellen(Prog().SchluesselPfad, stamm + live + QStringLiteral("/Kalvora.mdb"));

    clsDateien& d = DateienGlobal();
    // Eleven dated database backups stand against a limit of ten, so exactly one goes. "Alt",
    // which has no date, the working folder and the two older Word backups are neither counted nor
    // deleted.
    d.AnzahlSicherungen = 10;
    EXPECT_TRUE(d.DS_Loeschen(stamm));
    QStringList erwartet = namen.mid(1);
    erwartet << QStringLiteral("Alt") << live << QStringLiteral("WO2000_01_01_10_00_00")
             << QStringLiteral("WO2000_01_02_10_00_00");
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(ordnerIn(), erwartet);
    // Ten dated folders remain, plus "Alt" and the working folder, which are complete too: 12.
    EXPECT_EQ(d.AnzahlKomplettSicherungen, 12);  // the list was read again
    EXPECT_TRUE(antworten.shown().isEmpty());

    // A folder that survives its deletion ends the pruning with a message.
    d.AnzahlSicherungen = 8;
    // The subfolder makes deleting DB2010_02, now the oldest, fail. With ten left and a limit of
    // 8, DB2010_03 would be next, so its survival shows that the pruning stopped at the first
    // failure.
    QDir().mkpath(stamm + namen.at(1) + QStringLiteral("/Unterordner"));
    EXPECT_FALSE(d.DS_Loeschen(stamm));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Der Ordner ") + stamm + namen.at(1) + QStringLiteral(" konnte nicht gelöscht werden."));
    EXPECT_TRUE(QFileInfo::exists(stamm + namen.at(2)));
}

// Opens the dialog twice: first on an empty root, then with two backups and a stored path that
// names a file instead of a folder.
TEST_F(Sicherungen, DialogZeigtDenStammUndDieAnzahl)
{
    {
        frmDatensicherung f;
        EXPECT_EQ(f.txtExcelSicherung->text(), stamm);
        EXPECT_EQ(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                             Prog().SchluesselSicherung),
                  stamm);
        EXPECT_EQ(f.txtAnzDS->text(), "10");
        EXPECT_EQ(wert(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'AnzSicherung'")).toString(), "10");
        // The list's entry without a folder name is not shown as a row.
        EXPECT_EQ(f.List1->count(), 0);
        EXPECT_EQ(f.txtAnzDSVorhanden->text(), "0");
        EXPECT_FALSE(f.PfadGeaendert || f.AnzahlGeaendert);

        // Zero is not accepted as a count; leaving the field brings back the previous value.
        f.txtAnzDS->setText(QStringLiteral("0"));
        verlassen(f.txtAnzDS);
        EXPECT_EQ(f.txtAnzDS->text(), "10");
        f.txtAnzDS->clear();
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        // Pasting takes the way of user input, which setText would bypass. Leaving the field
        // afterwards asks for a number, and Cancel restores 10.
        f.txtAnzDS->paste();
        antworten.reply(MsgResult::Cancel);
        verlassen(f.txtAnzDS);
        EXPECT_EQ(antworten.shown().last().text, "Bitte geben Sie die Anzahl der zu speichernden Datensicherungen an");
        EXPECT_EQ(f.txtAnzDS->text(), "10");
        f.AnzahlGeaendert = f.PfadGeaendert = false;
    }
    mappe(QStringLiteral("DB2004_01_31_14_05_09"), beide());
    mappe(QStringLiteral("WO2004_02_01_10_00_00"), {QStringLiteral("a.doc"), QStringLiteral("b.doc")});
    // The setting may hold a file path; the dialog then works with the folder that file is in.
    einstellen(Prog().SchluesselSicherung, stamm + QStringLiteral("Kalvora.mdb"));
    frmDatensicherung f;
    EXPECT_EQ(f.txtExcelSicherung->text(), stamm);
    ASSERT_EQ(f.List1->count(), 2);
    // The rows run in reverse to the global list, which sorts DB before WO. The first row is
    // selected on opening, so path and file list are filled without a click.
    EXPECT_EQ(f.List1->item(0)->text(), "01.02.2004 10:00:00 (Word-Dateien)");
    EXPECT_EQ(f.List1->item(1)->text(), "31.01.2004 14:05:09 (Datenbanken)");
    EXPECT_EQ(f.txtAuswahl->text(), stamm + QStringLiteral("WO2004_02_01_10_00_00/"));
    EXPECT_EQ(f.lstFile->count(), 2);
    // Counts complete backups, not rows: the Word folder is listed but does not add to it.
    EXPECT_EQ(f.txtAnzDSVorhanden->text(), "1");
    f.List1->setCurrentRow(1);
    EXPECT_EQ(f.txtDatum->text(), "31.01.2004 14:05:09");
    EXPECT_EQ(f.txtAuswahl->text(), stamm + QStringLiteral("DB2004_01_31_14_05_09/"));
    EXPECT_EQ(f.lstFile->item(0)->text(), "Kalvora.mdb");

    EXPECT_FALSE(f.cmdEinzWord->isEnabled());
    // click() is used because it emits clicked as a user's click would; setChecked would not.
    f.opDB[1]->click();
    EXPECT_TRUE(f.cmdEinzWord->isEnabled());
    f.opDB[0]->click();
    EXPECT_FALSE(f.cmdEinzWord->isEnabled());

    // Deleting: No is the default; Yes removes the folder and refills.
    antworten.reply(MsgResult::No).reply(MsgResult::Yes);
    f.cmdLoeschen_Click();
    EXPECT_EQ(antworten.shown().last().style,
              MsgStyle(MsgButtons::YesNo, MsgIcon::Critical, MsgDefault::Button2));
    EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Datensicherungen löschen"));
    EXPECT_TRUE(QFileInfo::exists(stamm + QStringLiteral("DB2004_01_31_14_05_09")));
    f.cmdLoeschen_Click();
    EXPECT_FALSE(QFileInfo::exists(stamm + QStringLiteral("DB2004_01_31_14_05_09")));
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_EQ(f.txtAnzDSVorhanden->text(), "0");

    // Only the shown tab's controls take the tab key; F2 unlocks the root.
    f.SSTab1->setCurrentIndex(1);
    // Tests the TabFocus bit alone, since a control may still accept focus by mouse.
    EXPECT_FALSE(f.cmdDBSicherung->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(f.List1->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(f.txtExcelSicherung->isReadOnly());
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(f.txtExcelSicherung, &f2);
    EXPECT_FALSE(f.txtExcelSicherung->isReadOnly());

    // Another root through the folder chooser: shown and listed, not stored.
    const QString anderer = ordner + QStringLiteral("/Anderer");
    QDir().mkpath(anderer + QStringLiteral("/DB2001_01_01_10_00_00"));
    // The temporary QFile closes at the end of the statement and leaves an empty file. One .mdb of
    // another name is enough for the folder to be listed.
    QFile(anderer + QStringLiteral("/DB2001_01_01_10_00_00/x.mdb")).open(QIODevice::WriteOnly);
    antworten.replyFile(anderer);
    f.cmdAendernExcel_Click();
    EXPECT_EQ(antworten.shown().last().kind, PromptKind::Folder);
    EXPECT_EQ(antworten.shown().last().defaultText, "Nicht ausfüllen");
    EXPECT_EQ(antworten.shown().last().folder, stamm);
    // The chooser's answer has no final "/"; the dialog adds it.
    EXPECT_EQ(f.txtExcelSicherung->text(), anderer + u'/');
    EXPECT_TRUE(f.PfadGeaendert);
    ASSERT_EQ(f.List1->count(), 1);
    EXPECT_EQ(f.List1->item(0)->text(), "01.01.2001 10:00:00 (Datenbanken)");
    EXPECT_EQ(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                         Prog().SchluesselSicherung),
              stamm + QStringLiteral("Kalvora.mdb"));
    f.PfadGeaendert = false;
}

// Closing with a changed count asks first. Cancel keeps the dialog open, so close() returns false;
// Yes saves and lets it close.
TEST_F(Sicherungen, SchliessenFragtNachGeaenderterAnzahl)
{
    frmDatensicherung f;
    f.show();
    // Changing the text is enough to mark the count as changed; no flag is set by hand here.
    f.txtAnzDS->setText(QStringLiteral("15"));
    const QString anderer = ordner + QStringLiteral("/Anderer/");
    einstellen(Prog().SchluesselSicherung, anderer);  // changed elsewhere: the dialog's root is stored again
    antworten.reply(MsgResult::Cancel).reply(MsgResult::Yes);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(antworten.shown().at(0).text, "Änderungen speichern?");
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Kontrolle"));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(wert(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'AnzSicherung'")).toString(), "15");
    EXPECT_EQ(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                         Prog().SchluesselSicherung),
              stamm);
}

TEST_F(Sicherungen, DatenbankSicherungBeschneidetMitDerGespeichertenAnzahl)
{
    // Ten complete backups, so the new one makes eleven. With the default limit of 10 one would be
    // pruned; the 20 saved below must keep them all.
    for (int i = 0; i < 10; ++i)
        mappe(QStringLiteral("DB2010_%1_01_10_00_00").arg(i + 1, 2, 10, QLatin1Char('0')), beide());
    frmDatensicherung f;
    f.txtAnzDS->setText(QStringLiteral("20"));
    f.cmdAnzSpeichern_Click();
    EXPECT_EQ(DateienGlobal().AnzahlSicherungen, 20);
    f.cmdDBSicherung_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Die Daten wurden erfolgreich gesichert nach ") + stamm
                                                 + QStringLiteral("DB2024_02_01_10_00_00/."));
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Datensicherung"));
    EXPECT_EQ(ordnerIn().size(), 11);
    EXPECT_EQ(f.List1->count(), 11);
    EXPECT_EQ(f.List1->item(0)->text(), "01.02.2024 10:00:00 (Datenbanken)");
    ASSERT_TRUE(Prog().DBBelegung);
    // After the backup the connection is open again and the table holds no leftover row.
    EXPECT_EQ(Prog().DBBelegung->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong(), 0);

    // A changed root asks first: Cancel stops, nothing is backed up.
    f.txtExcelSicherung->setText(ordner + QStringLiteral("/Sicherungen/"));
    // The text equals the one already in the field, and QLineEdit emits textChanged for real
    // changes only, so the flag is set by hand.
    f.PfadGeaendert = true;
    antworten.reply(MsgResult::Cancel);
    f.cmdDBSicherung_Click();
    EXPECT_EQ(antworten.shown().last().text, "Möchten Sie den geänderten Pfad für die Datensicherung speichern?");
    EXPECT_EQ(ordnerIn().size(), 11);
}

TEST_F(Sicherungen, WordUndKomplettSicherung)
{
    ASSERT_TRUE(createDocumentFolders());
    {
        QFile doc(ordner + QStringLiteral("/Rechnung.doc"));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("x");
    }
    frmDatensicherung f;
    antworten.reply(MsgResult::Cancel);
    f.cmdWordSicherung_Click();
    EXPECT_EQ(antworten.shown().last().text, "Die Datensicherung konnte nicht durchgeführt werden.");
    EXPECT_EQ(antworten.shown().last().style.icon, MsgIcon::Exclamation);
    ASSERT_TRUE(Prog().DBBelegung);
    // Even after a backup that was not carried out, the connection must be usable again.
    EXPECT_NO_THROW(Prog().DBBelegung->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")));

    // Answering No must add exactly one prompt, the question itself, and start no backup.
    const int vorher = antworten.shown().size();
    antworten.reply(MsgResult::No);
    f.cmdKomplett_Click();
    EXPECT_EQ(antworten.shown().size(), vorher + 1);

    // Folder names go down to the second, so moving the clock gives this run names of its own.
    UhrStellen(kZeit.addSecs(5));
    antworten.reply(MsgResult::Yes).reply(MsgResult::OK);
    f.cmdKomplett_Click();
    // Skips the earlier prompts and the question answered with No. What remains is the new
    // question, a prompt answered with OK, and one success message each for documents and
    // databases.
    const QStringList texte = antworten.shownTexts().mid(vorher + 1);
    ASSERT_EQ(texte.size(), 4);
    EXPECT_EQ(texte.at(0), "Datensicherung jetzt durchführen?");
    EXPECT_TRUE(texte.at(2).startsWith(QStringLiteral("Die Word-Dokumente wurden erfolgreich gesichert nach ")));
    EXPECT_EQ(texte.at(3), QStringLiteral("Die Datenbanken wurden erfolgreich gesichert nach ") + stamm
                               + QStringLiteral("DB2024_02_01_10_00_05/."));
    // The complete run leaves two folders, one for the documents and one for the databases.
    EXPECT_EQ(f.List1->count(), 2);
}

// Child side of the two-process test: one database backup of the program
// folder the parent names, copied in small steps so that it takes a while.
TEST(KindprozessDatensicherung, SichertLangsam)
{
    const QString programm = qEnvironmentVariable("KV_SICHERUNG_ORDNER");
    if (programm.isEmpty())
        GTEST_SKIP() << "only run as child process";
    qputenv("KALVORA_HOME", programm.toUtf8());
    Prog() = Programmzustand{};
    const auto einstellen = [](const QString& wert, const QString& text) {
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), wert, text);
    };
    einstellen(Prog().SchluesselPfad, programm + QStringLiteral("/Kalvora.mdb"));
    einstellen(Prog().SchluesselZentral, programm + QStringLiteral("/Zentral.mdb"));
    // With no root stored, the backup goes to the default one below the program folder, where the
    // parent looks for it.
    einstellen(Prog().SchluesselSicherung, QString());
    Sicherungsdienste().Archivar = [] { return QString(); };
    Sicherungsdienste().SeitenProSchritt = 1;
    // The pause in each step stretches the copy, giving the parent time to read the list while the
    // backup is half written.
    Sicherungsdienste().Schritt = [](const QString&) { QThread::msleep(2); };
    kv::test::GemeinsamerStart();
    TestAnswers antworten;
    const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), true);
    // The parent reads the result from this line of the output, so the key must match the one it
    // looks up.
    std::printf("ergebnis=%s\n", qPrintable(ergebnis));
}

// Reads the list again and again while the child writes its backup. An entry may turn up only once
// it is complete.
TEST_F(Sicherungen, EineLaufendeSicherungEinesAnderenWirdNieGelistet)
{
    // The parent lets go of its own connections first, so that they cannot get in the way of the
    // child's backup.
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    auto kinder = kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessDatensicherung.*"), pfade.link,
                                                  {{{QStringLiteral("KV_SICHERUNG_ORDNER"), ordner}}}, 0);
    // Must be an ASSERT: front() on an empty container is undefined.
    ASSERT_EQ(kinder.size(), 1u);
    clsDateien& d = DateienGlobal();
    int listen = 0;
    while (kinder.front()->state() != QProcess::NotRunning) {
        ASSERT_TRUE(d.VerzeichnisseEinlesen(stamm));
        for (const SicherungsEintrag& e : d.Sicherungsliste) {
            // Until the backup is finished the root may give just the entry without a folder name,
            // which has nothing to check.
            if (e.Ordnername.isEmpty())
                continue;
            EXPECT_FALSE(e.Ordnername.startsWith(u'.')) << qPrintable(e.Ordnername);
            EXPECT_TRUE(e.Komplett) << qPrintable(e.Ordnername);
            EXPECT_TRUE(QFileInfo::exists(stamm + e.Ordnername + QStringLiteral("/Beispiel.mdb")));
        }
        // Counted so that the check after the loop can tell that the list was really read more
        // than once while the child ran.
        ++listen;
        // Waits at most 5 ms and also lets QProcess notice the end of the child. No event loop
        // runs here, so without this call state() would not change and the loop would not end.
        kinder.front()->waitForFinished(5);
    }
    // The child has ended (the loop watched it): its output and exit code.
    QProcess& kind = *kinder.front();
    const QString ausgabe = QString::fromUtf8(kind.readAllStandardOutput());
    // exitCode() means something only after a normal exit, hence both conditions.
    EXPECT_TRUE(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0)
        << qPrintable(ausgabe) << kind.readAllStandardError().toStdString();
    const QString ergebnis = kv::test::Wert(ausgabe, QStringLiteral("ergebnis"));
    EXPECT_TRUE(ergebnis.startsWith(stamm)) << qPrintable(ausgabe);
    EXPECT_GT(listen, 1);
    ASSERT_TRUE(d.VerzeichnisseEinlesen(stamm));
    EXPECT_EQ(d.AnzahlKomplettSicherungen, 1);
}

TEST_F(Sicherungen, PfadWirdErstGeprueftUndNurAlsOrdnerGespeichert)
{
    const QString einstellungVorher = stamm + QStringLiteral("Kalvora.mdb");
    einstellen(Prog().SchluesselSicherung, einstellungVorher);
    // Reads the setting afresh on each call, so it shows what is stored at that moment.
    auto gespeichert = [] {
        return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                          Prog().SchluesselSicherung);
    };
    const QString datei = ordner + QStringLiteral("/eine.datei");
    QFile(datei).open(QIODevice::WriteOnly);
    const QString feld = QStringLiteral("Pfad für die Datensicherung");
    // Refused are a file, a path below a file, a relative path and mere blanks. Accepted paths
    // lose trailing blanks, doubled slashes and "." parts and gain a final "/"; the folder need
    // not exist yet.
    struct Fall {
        QString text;
        QString stamm;   // empty: refused
    } faelle[] = {
        {datei, {}},
        {datei + QStringLiteral("/unter"), {}},
        {QStringLiteral("Sicherungen"), {}},
        {QStringLiteral("   "), {}},
        {stamm + QStringLiteral("  "), stamm},
        {ordner + QStringLiteral("//Neu/./Ordner"), ordner + QStringLiteral("/Neu/Ordner/")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        // A marker value: a refused path must leave the output argument as it was.
        QString ergebnis = QStringLiteral("unberührt");
        const QString meldung = SicherungsstammPruefen(f.text, ergebnis);
        // An empty message means accepted, so exactly one of message and expected root is empty.
        EXPECT_EQ(meldung.isEmpty(), !f.stamm.isEmpty()) << meldung.toStdString();
        EXPECT_EQ(ergebnis, f.stamm.isEmpty() ? QStringLiteral("unberührt") : f.stamm);
        if (!meldung.isEmpty()) {
            EXPECT_TRUE(meldung.contains(feld) || meldung.contains(datei)) << meldung.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/Neu")));   // a check creates nothing
    EXPECT_EQ(gespeichert(), einstellungVorher);

    // Through the dialog: a file is refused before anything is stored, and
    // the dialog stays; a folder with a blank behind it is stored without it.
    frmDatensicherung d;
    d.txtExcelSicherung->setText(datei);
    d.cmdSchliessen_Click();
    EXPECT_TRUE(antworten.shown().last().text.startsWith(QStringLiteral("'%1' ist eine Datei").arg(datei)));
    EXPECT_EQ(gespeichert(), einstellungVorher);
    // The refusal leaves the change pending, so the next attempt to close checks and stores again.
    EXPECT_TRUE(d.PfadGeaendert);
    d.txtExcelSicherung->setText(stamm + u' ');
    d.cmdSchliessen_Click();
    EXPECT_EQ(gespeichert(), stamm);
    // The field takes over the cleaned path as well, so display and setting agree afterwards.
    EXPECT_EQ(d.txtExcelSicherung->text(), stamm);
    EXPECT_FALSE(d.PfadGeaendert);
}

TEST_F(Sicherungen, PfadOhneSchraegstrichListetWoDieSicherungLiegt)
{
    // "<program folder>/Sicherungen" typed without its final "/": the backup
    // goes there, and the dialog shows and lists that folder.
    mappe(QStringLiteral("DB2004_01_31_14_05_09"), beide());
    einstellen(Prog().SchluesselSicherung, stamm.chopped(1));
    // Asserted first because the dialog checks below make sense only if the stored path without
    // "/" resolves to the same root.
    ASSERT_EQ(SicherungsStamm(), stamm);
    frmDatensicherung d;
    EXPECT_EQ(d.txtExcelSicherung->text(), stamm);
    ASSERT_EQ(d.List1->count(), 1);
    EXPECT_EQ(d.List1->item(0)->text(), "31.01.2004 14:05:09 (Datenbanken)");
    // Stored through the dialog it keeps its "/".
    d.txtExcelSicherung->setText(stamm.chopped(1));
    d.cmdSchliessen_Click();
    EXPECT_EQ(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                         Prog().SchluesselSicherung),
              stamm);
}
