// Restoring a backup through the dialog frmDatensicherung on real database
// files: refused backups, the database restore with the update program, the
// Word documents, a file held by another process, and restores killed at
// their critical steps.
#include "common/Arbeitsverbindung.h"
#include "common/Datensicherung.h"
#include "common/Wiederherstellung.h"
#include "common/clsDateien.h"
#include "platform/db/Backup.h"
#include "platform/db/Restore.h"
#include "settings/frmDatensicherung.h"
#include "tests/backup/Bestand.h"
#include "tests/backup/Uhrtest.h"
#include "tests/support/Arbeitsplaetze.h"
#include "tests/support/TestAnswers.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace kv;

namespace {

// Start of the fixed clock. The hand-made backup folders of the tests carry stamps from February
// 2024, so backups made on this clock get later ones.
const QDateTime kWiederherstellZeit(QDate(2024, 3, 1), QTime(9, 0, 0));

// The content of every file of a folder, by name.
QMap<QString, QByteArray> inhalt(const QString& ordner, const QStringList& filter = {})
{
    // The values are SHA-256 sums, not the bytes, so two maps are equal when names and contents
    // agree. A file that can't be opened is left out and then counts as missing in a comparison.
    // Subfolders are not entered; an empty filter takes every file.
    QMap<QString, QByteArray> m;
    const QDir d(ordner);
    for (const QString& f : d.entryList(filter, QDir::Files | QDir::Hidden)) {
        QFile datei(d.filePath(f));
        if (datei.open(QIODevice::ReadOnly))
            m.insert(f, QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256));
    }
    return m;
}

// Comparisons with this filter look at the database files alone; other files in the program folder
// may come and go without failing them.
const QStringList kDatenbanken{QStringLiteral("*.mdb")};

// Leftovers of a restore: copies, records, a work folder.
QStringList reste(const QString& ordner)
{
    // Folders and hidden entries count as well. Two marks are searched anywhere in the name, while
    // "temp" has to be the whole name. An empty list means that the restore has cleared up after
    // itself.
    QStringList r;
    for (const QString& f : QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (f.contains(QLatin1String("wiederherstellung"), Qt::CaseInsensitive)
            || f.contains(QLatin1String("-kopie")) || f.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            r << f;
    return r;
}

// The marks of a state: the reservations' short names (central file) and
// the settings row 'Marke' (main file), read on connections of their own.
QString marke(const QString& zentral, const QString& haupt)
{
    // The short names are joined by commas in the order of their IDs and separated from the mark
    // by "|": reservations S1 and S2 with the mark "Andere" give "S1,S2|Andere". One string thus
    // shows the state of both files, and a restore that replaced just one of them gives a mixture
    // that matches neither state.
    auto& ws = db::Workspace::instance();
    QStringList k;
    auto z = ws.openDatabase(zentral, databasePassword());
    for (auto rs = z->openRecordset(QStringLiteral("SELECT Kürzel FROM tblBelegung ORDER BY ID")); !rs.eof();
         rs.moveNext())
        k << rs.field(0).toString();
    auto h = ws.openDatabase(haupt, databasePassword());
    const QString m = h->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Marke'")).toString();
    // Both files are closed by path again, because the callers go on to restore them or hand them
    // to another process.
    ws.close(zentral);
    ws.close(haupt);
    return k.join(u',') + u'|' + m;
}

class Wiederherstellung : public Bestand {
protected:
    void SetUp() override
    {
        // The base class goes first: the backup folder below is built from its ordner.
        Bestand::SetUp();
        Sicherungsdienste() = Sicherungsumgebung{};
        // An empty path here lets the backups of these tests succeed; a later test names a file
        // that doesn't exist to make the backup fail.
        Sicherungsdienste().Archivar = [] { return QString(); };
        Sicherungsdienste().WartezeitMs = 200;
        DateienGlobal() = clsDateien{};
        stamm = ordner + QStringLiteral("/Sicherungen/");
        QDir().mkpath(stamm);
        // The update program: records its arguments, then ends.
        programm = werkzeuge.path() + QStringLiteral("/Tabwandel");
        // The script creates this file, so its mere existence tells that the update program ran.
        // It lies in the tools folder, outside the program folder whose contents are compared.
        aufruf = werkzeuge.path() + QStringLiteral("/aufruf.txt");
        QFile skript(programm);
        ASSERT_TRUE(skript.open(QIODevice::WriteOnly));
        // Only %1 is replaced by arg(); the %s stays for the shell's printf, which writes one line
        // for each argument. A call with the single argument KeinWord leaves "KeinWord\n" in the
        // file.
        skript.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(aufruf).toUtf8());
        skript.close();
        // Without the execute permission the script could not be started as a program.
        skript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Sicherungsdienste().Tabwandel = [this] { return programm; };
        // The restore reports its steps by name through this hook. At the end of the update it
        // notes what was true at that moment, which can't be told afterwards: whether the script
        // had already run and whether the restart was already asked for.
        Sicherungsdienste().Schritt = [this](const QString& s) {
            if (s == QLatin1String("Update beendet")) {
                nachUpdate.neuStarten = Prog().ProgNeuStarten;
                nachUpdate.aufgerufen = QFileInfo::exists(aufruf);
            }
        };
    }
    void TearDown() override
    {
        // The functions set in SetUp and in the tests capture this fixture, so they have to leave
        // the global services before the fixture is destroyed.
        Sicherungsdienste() = Sicherungsumgebung{};
        DateienGlobal() = clsDateien{};
        Bestand::TearDown();
    }

    // Marks the current state, backs it up and opens the working
    // connection again; returns the backup folder (final "/").
    QString sichern(const QString& kuerzel, const QString& marke)
    {
        belegung(1, QDate(2024, 1, 1), QDate(2024, 1, 3));
        // lastInsertId() refers to the reservation just added, so no other insert may come between
        // these two statements.
        db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = ? WHERE ID = ?"), {kuerzel, db().lastInsertId()});
        kvtest::parameterZeile(db(), QStringLiteral("Marke"), {marke});
        // The clock moves on by a second before and after each backup, so no two share a stamp.
        // The first call saves at 09:00:01 and leaves the clock at 09:00:02, where the restore
        // makes its own backup; a second call would save at 09:00:03.
        UhrStellen(kWiederherstellZeit.addSecs(++sekunden));
        const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), true);
        ArbeitsverbindungOeffnen();
        UhrStellen(kWiederherstellZeit.addSecs(++sekunden));
        return ergebnis;
    }
    // Reads the files on disk by their paths, not through the working connection, so a connection
    // still showing old data can't hide the outcome.
    QString live() const { return marke(pfade.central, haupt); }
    QStringList datenbankOrdner() const
    {
        // The stamps run from year to second with leading zeros, so the order by name is the order
        // in time and last() is the newest backup.
        return QDir(stamm).entryList({QStringLiteral("DB*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    static void waehlen(frmDatensicherung& f, const QString& ordnername)
    {
        // A row carries in its UserRole the index into the global Sicherungsliste, and the folder
        // name is compared there, independent of the text the row shows. If the name isn't found
        // the test is marked as failed and the selection stays as it was.
        for (int i = 0; i < f.List1->count(); ++i) {
            const int n = f.List1->item(i)->data(Qt::UserRole).toInt();
            if (DateienGlobal().Sicherungsliste.at(n).Ordnername == ordnername) {
                f.List1->setCurrentRow(i);
                return;
            }
        }
        ADD_FAILURE() << "backup not listed: " << ordnername.toStdString();
    }
    // The final "/" has to go first, since fileName() of a path ending in "/" is empty:
    // ".../Sicherungen/DB2024_03_01_09_00_01/" gives "DB2024_03_01_09_00_01".
    static QString name(const QString& sicherung) { return QFileInfo(sicherung.chopped(1)).fileName(); }
    void arbeitsverbindungPruefen()
    {
        // A restore closes the working connection to replace the files. Besides the pointer, a
        // query is tried, because a connection object can exist and still not reach its tables.
        // The ASSERT ends this helper only, not the calling test.
        ASSERT_TRUE(Prog().DBBelegung);
        EXPECT_NO_THROW(Prog().DBBelegung->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")));
    }

    QString stamm;
    QString haupt;  // the main file the settings name
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir werkzeuge;
    QString programm, aufruf;
    // Both values start as the opposite of what the test expects, so a step that is never reported
    // fails the checks instead of passing unnoticed.
    struct {
        bool neuStarten = true;
        bool aufgerufen = false;
    } nachUpdate;
    // Seconds by which the clock has been moved past its start; it only grows, which keeps the
    // backup stamps apart.
    int sekunden = 0;
    const FesteUhr uhr{kWiederherstellZeit};
    TestAnswers antworten;
};

} // namespace

// Each unusable backup has to be turned down with exactly one message of its own, before the
// question, before a backup of the current data and before any live file is touched.
TEST_F(Wiederherstellung, UnbrauchbareSicherungWirdAbgelehnt)
{
    haupt = pfade.main;
    const QString gut = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
    ASSERT_FALSE(gut.isEmpty());
    // Word documents only.
    QDir().mkpath(stamm + QStringLiteral("WO2024_02_01_10_00_00"));
    // Opening for writing is enough to create the empty document; the temporary object closes it
    // at the end of the statement.
    QFile(stamm + QStringLiteral("WO2024_02_01_10_00_00/REPORT.DOC")).open(QIODevice::WriteOnly);
    // A damaged central file, then a damaged main file: a page in the middle
    // overwritten (folders as an older backup left them, without the list of
    // their files).
    const auto beschaedigt = [&](const QString& ordnername, const QString& datei) {
        const QString kaputt = stamm + ordnername + u'/';
        QDir().mkpath(kaputt);
        for (const QString& f : {QStringLiteral("Kalvora.mdb"), QStringLiteral("Zentral.mdb")})
            ASSERT_TRUE(QFile::copy(gut + f, kaputt + f));
        // The 512 bytes go to offset 8292, inside the third block of 4096 bytes (8192 to 12287).
        // The size check makes sure that this block exists and that the write stays inside the
        // file: length and beginning remain as they were, so the damage shows only to a check that
        // reads further.
        QFile z(kaputt + datei);
        ASSERT_TRUE(z.open(QIODevice::ReadWrite));
        ASSERT_GT(z.size(), 3 * 4096);
        z.seek(2 * 4096 + 100);
        z.write(QByteArray(512, 'x'));
    };
    beschaedigt(QStringLiteral("DB2024_02_02_10_00_00"), QStringLiteral("Zentral.mdb"));
    beschaedigt(QStringLiteral("DB2024_02_04_10_00_00"), QStringLiteral("Kalvora.mdb"));
    // Real backups whose files do not belong together: the central file of
    // another backup of the same house, put into this one; a list of the
    // files that cannot be read.
    const QString andere = sichern(QStringLiteral("S2"), QStringLiteral("Andere"));
    ASSERT_FALSE(andere.isEmpty());
    const auto kopieVonGut = [&](const QString& ordnername) {
        const QString ziel = stamm + ordnername + u'/';
        QDir().mkpath(ziel);
        // EXPECT instead of ASSERT, because this lambda returns a value and ASSERT can only be
        // used in functions returning void. The list of the files is copied along with the
        // databases.
        for (const QString& f : QDir(gut).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(gut + f, ziel + f));
        return ziel;
    };
    // Both databases in this folder are intact by themselves. What gives the exchange away is the
    // list copied from the first backup, which describes a different central file.
    const QString gemischt = kopieVonGut(QStringLiteral("DB2024_02_05_10_00_00"));
    // QFile::copy() doesn't overwrite an existing file, so the old one is removed first.
    ASSERT_TRUE(QFile::remove(gemischt + QStringLiteral("Zentral.mdb")));
    ASSERT_TRUE(QFile::copy(andere + QStringLiteral("Zentral.mdb"), gemischt + QStringLiteral("Zentral.mdb")));
    const QString ohneListe = kopieVonGut(QStringLiteral("DB2024_02_06_10_00_00"));
    {
        // The block ends the life of the file object, which writes the text out and closes the
        // file before the dialog reads it.
        QFile liste(ohneListe + db::backupSetFileName());
        ASSERT_TRUE(liste.open(QIODevice::WriteOnly | QIODevice::Truncate));
        liste.write("Kalvora-Sicherungssatz 1\nDatei=Zentral.mdb\t12\tkeine Prüfsumme\n");
    }
    const QString ohneBeispiel = kopieVonGut(QStringLiteral("DB2024_02_07_10_00_00"));
    // The list still names the sample file, and that makes its absence an error. A backup without
    // any list may lack the sample file, as a later test shows.
    ASSERT_TRUE(QFile::remove(ohneBeispiel + QStringLiteral("Beispiel.mdb")));
    // A central file made under another database password.
    const QString fremd = stamm + QStringLiteral("DB2024_02_03_10_00_00/");
    QDir().mkpath(fremd);
    ASSERT_TRUE(QFile::copy(gut + QStringLiteral("Kalvora.mdb"), fremd + QStringLiteral("Kalvora.mdb")));
    // Only the central file has the other password; the main file beside it is a good copy, so the
    // refusal must come from opening the central one.
    schema::createDatabaseFile(schema::DbFile::Central, fremd + QStringLiteral("Zentral.mdb"),
                               QStringLiteral("ein anderes Kennwort"));
    db::Workspace::instance().close(fremd + QStringLiteral("Zentral.mdb"));

    // Created only after all the folders are in place, since waehlen() has to find every one of
    // them in the dialog's list.
    frmDatensicherung f;
    const auto vorher = inhalt(ordner, kDatenbanken);
    const QStringList ordnerVorher = QDir(stamm).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    struct Fall {
        QString ordner;
        QString meldung;
    } const faelle[] = {
        {QStringLiteral("WO2024_02_01_10_00_00"),
         QStringLiteral("Die Datenbank 'Kalvora.mdb' konnte nicht gefunden werden. Eine Wiederherstellung ist nicht "
                        "möglich.")},
        {QStringLiteral("DB2024_02_02_10_00_00"), QStringLiteral("'Zentral.mdb' der Datensicherung ist beschädigt")},
        {QStringLiteral("DB2024_02_03_10_00_00"),
         QStringLiteral("mit dem eingestellten Datenbankkennwort nicht geöffnet werden")},
        {QStringLiteral("DB2024_02_04_10_00_00"), QStringLiteral("'Kalvora.mdb' der Datensicherung ist beschädigt")},
        {QStringLiteral("DB2024_02_05_10_00_00"),
         QStringLiteral("Die Datenbank 'Zentral.mdb' gehört nicht zu dieser Datensicherung")},
        {QStringLiteral("DB2024_02_06_10_00_00"),
         QStringLiteral("Die Liste der gesicherten Dateien 'Sicherungssatz.txt' ist unlesbar")},
        {QStringLiteral("DB2024_02_07_10_00_00"), QStringLiteral("Die Datenbank 'Beispiel.mdb' der Datensicherung fehlt")},
    };
    for (const Fall& fall : faelle) {
        waehlen(f, fall.ordner);
        // The messages of all cases collect in one list. Counting from here proves that this click
        // showed exactly one; the ASSERT stops the test otherwise, as last() might then belong to
        // the case before.
        const int gezeigt = antworten.shown().size();
        f.cmdRueckSichern_Click();
        ASSERT_EQ(antworten.shown().size(), gezeigt + 1) << fall.ordner.toStdString();
        EXPECT_TRUE(antworten.shown().last().text.contains(fall.meldung))
            << antworten.shown().last().text.toStdString();
        // Checked after each case and not once at the end, so a failure points to the backup that
        // caused it.
        EXPECT_EQ(inhalt(ordner, kDatenbanken), vorher);
        EXPECT_EQ(QDir(stamm).entryList(QDir::Dirs | QDir::NoDotAndDotDot), ordnerVorher);
        arbeitsverbindungPruefen();
    }
    // Holds for all cases together: the script was never called and no restart was requested.
    EXPECT_FALSE(QFileInfo::exists(aufruf));
    EXPECT_FALSE(Prog().ProgNeuStarten);
}

TEST_F(Wiederherstellung, DatenbankenKommenZurueckUndDasUpdateLaeuftVorDemNeuaufbau)
{
    // The main file is "Haus.mdb": it is restored in place.
    haupt = ordner + QStringLiteral("/Haus.mdb");
    // The connections have to be given up before the file is renamed, and the link file and the
    // settings must both name the new path before the working connection is opened again. With one
    // of them left out, part of the program would still look for the old name.
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    ASSERT_TRUE(QFile::rename(pfade.main, haupt));
    db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword())->relink(db::LinkRole::Main, haupt);
    einstellen(Prog().SchluesselPfad, haupt);
    ArbeitsverbindungOeffnen();
    // The sample file gets marks of its own: "Beispiel alt" goes into the backup, "Beispiel neu"
    // replaces it afterwards. This shows whether the third file is restored too.
    Prog().DBBeispiel = db::Workspace::instance().openDatabase(pfade.sample, databasePassword());
    kvtest::parameterZeile(*Prog().DBBeispiel, QStringLiteral("Marke"), {QStringLiteral("Beispiel alt")});

    const QString sicherung = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
    ASSERT_FALSE(sicherung.isEmpty());
    const QString gesichert = live();
    kvtest::parameterZeile(*Prog().DBBeispiel, QStringLiteral("Marke"), {QStringLiteral("Beispiel neu")});
    // The reservation changes the central file and the mark changes the main file, so both differ
    // from the backup and both have to be brought back.
    belegung(1, QDate(2024, 2, 1), QDate(2024, 2, 3));
    kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("Live")});
    const QString aktuell = live();
    // If the two states were equal, the comparisons after the restore would prove nothing.
    ASSERT_NE(aktuell, gesichert);
    const auto sicherungVorher = inhalt(sicherung);

    frmDatensicherung f;
    ASSERT_TRUE(f.cmdRueckSichern->isEnabled());
    waehlen(f, name(sicherung));
    // Taken from the dialog, because the question has to name the backup by the same date text the
    // user sees.
    const QString datum = f.txtDatum->text();
    // One answer is enough: of the three messages that follow, only the first is a question.
    antworten.reply(MsgResult::Yes);
    f.cmdRueckSichern_Click();
    const QStringList texte = antworten.shownTexts();
    // The ASSERT protects the at() calls below, which must not go past the end of the list.
    ASSERT_EQ(texte.size(), 3) << texte.join(u'\n').toStdString();
    EXPECT_EQ(texte.at(0), QStringLiteral("Dieser Vorgang führt eine Datensicherung der aktuellen Daten durch und "
                                          "stellt danach den gewünschten alten Datenbestand vom ")
                               + datum + QStringLiteral(" wieder her.\rMöchten Sie den Vorgang fortsetzen?"));
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Datenwiederherstellung"));
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Question);
    EXPECT_EQ(antworten.shown().at(0).style.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(texte.at(1).startsWith(QStringLiteral("Die Daten wurden erfolgreich gesichert nach ") + stamm));
    EXPECT_EQ(texte.at(2), QStringLiteral("Die Daten wurden wiederhergestellt. Das Datenbankupdate wird gestartet."));

    // The state before the restore is a new listed backup.
    const QStringList db = datenbankOrdner();
    // The first folder is the backup being restored, the last one the backup the restore made by
    // itself. Within this test the local name db now means this list and hides the fixture's db()
    // as well as the namespace.
    ASSERT_EQ(db.size(), 2);
    EXPECT_EQ(f.List1->count(), 2);
    EXPECT_EQ(marke(stamm + db.last() + QStringLiteral("/Zentral.mdb"), stamm + db.last() + QStringLiteral("/Kalvora.mdb")),
              aktuell);
    // The live files hold the backup's rows; the backup is untouched.
    EXPECT_EQ(live(), gesichert);
    EXPECT_EQ(inhalt(sicherung), sicherungVorher);
    // In the backup the main file is always called Kalvora.mdb. It has to arrive under the live
    // name Haus.mdb and must not be left beside it under its own.
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/Kalvora.mdb")));
    EXPECT_EQ(reste(ordner), QStringList());
    // The update program got its word and had ended before the rebuild was asked for.
    QFile a(aufruf);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // The exact comparison also proves that there was no second argument, as that would have added
    // a line.
    EXPECT_EQ(a.readAll(), QByteArray("KeinWord\n"));
    EXPECT_TRUE(nachUpdate.aufgerufen);
    EXPECT_FALSE(nachUpdate.neuStarten);
    EXPECT_TRUE(Prog().ProgNeuStarten);
    EXPECT_FALSE(f.lblStatus->isVisible());
    // The working connection and the workstation store work on the restored files.
    arbeitsverbindungPruefen();
    // Asked through the program's own connections this time: live() has shown that the files are
    // right, this shows that the connections opened again lead to them.
    EXPECT_EQ(Prog().DBBelegung->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Marke'")).toString(),
              "Sicherung");
    EXPECT_EQ(Prog().DBBeispiel->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Marke'")).toString(),
              "Beispiel alt");
}

TEST_F(Wiederherstellung, SicherungOhneBeispielUndMitFehlenderTabelle)
{
    haupt = pfade.main;
    const QString sicherung = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
    ASSERT_FALSE(sicherung.isEmpty());
    // Read before the backup is altered below; those changes don't touch the values compared here.
    const QString gesichert = live();
    // An older backup: no list of its files, no sample file, and a table a
    // later version added is missing.
    ASSERT_TRUE(QFile::remove(sicherung + db::backupSetFileName()));
    ASSERT_TRUE(QFile::remove(sicherung + QStringLiteral("Beispiel.mdb")));
    db::Workspace::instance().openDatabase(sicherung + QStringLiteral("Kalvora.mdb"), databasePassword())
        ->execute(QStringLiteral("DROP TABLE tbKategorie"));
    // The backup file is closed again before the restore copies it.
    db::Workspace::instance().close(sicherung + QStringLiteral("Kalvora.mdb"));
    kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("Live")});

    frmDatensicherung f;
    // The live sample file has to survive unchanged, because this backup has nothing to replace it
    // with.
    const QByteArray beispiel = inhalt(ordner).value(QStringLiteral("Beispiel.mdb"));
    waehlen(f, name(sicherung));
    antworten.reply(MsgResult::Yes);
    f.cmdRueckSichern_Click();
    // The warning is part of the question itself, so the user reads it before deciding; the \r on
    // both sides make it a paragraph of its own.
    EXPECT_TRUE(antworten.shownTexts().value(0).contains(
        QStringLiteral("\rDiese Datensicherung wurde von einer älteren Programmversion angelegt: Ob ihre Dateien "
                       "zusammengehören, kann nicht geprüft werden.\r")))
        << antworten.shownTexts().value(0).toStdString();
    EXPECT_EQ(antworten.shownTexts().last(),
              QStringLiteral("Die Daten wurden wiederhergestellt. Das Datenbankupdate wird gestartet."));
    EXPECT_EQ(live(), gesichert);
    EXPECT_EQ(inhalt(ordner).value(QStringLiteral("Beispiel.mdb")), beispiel);
    EXPECT_TRUE(QFileInfo::exists(aufruf));
    EXPECT_TRUE(Prog().ProgNeuStarten);

    // The update program missing: its message, and the rebuild all the same.
    // (The live main file still lacks the table the update program would
    // have added, so the backup before this restore fails its check: Yes to
    // restoring without it.)
    Prog().ProgNeuStarten = false;
    // An empty path means that no update program was found. The restart flag was cleared just
    // before, so the check below can't be met by the first restore.
    Sicherungsdienste().Tabwandel = [] { return QString(); };
    waehlen(f, name(sicherung));
    antworten.reply(MsgResult::Yes).reply(MsgResult::Yes);
    f.cmdRueckSichern_Click();
    // The notice comes last, after the data are back: a missing update program doesn't undo the
    // restore.
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Die Datei 'Tabwandel' wurde nicht gefunden."));
    EXPECT_EQ(antworten.shown().last().style.icon, MsgIcon::Information);
    EXPECT_TRUE(Prog().ProgNeuStarten);
    arbeitsverbindungPruefen();
}

// Two ways to stop before anything is replaced: No to the first question, and No after the backup
// of the current data has failed. Both must leave the database files, the list of backups and the
// working connection as they were.
TEST_F(Wiederherstellung, NeinOderFehlgeschlageneSicherungLaesstAllesStehen)
{
    haupt = pfade.main;
    const QString sicherung = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
    kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("Live")});
    frmDatensicherung f;
    const auto vorher = inhalt(ordner, kDatenbanken);
    waehlen(f, name(sicherung));
    antworten.reply(MsgResult::No);
    f.cmdRueckSichern_Click();
    EXPECT_EQ(inhalt(ordner, kDatenbanken), vorher);
    // Still one folder: the question comes before the backup of the current data, so a No leaves
    // no new backup behind.
    EXPECT_EQ(datenbankOrdner().size(), 1);
    arbeitsverbindungPruefen();

    // The backup before the restore fails; No to going on without it.
    Sicherungsdienste().Archivar = [this] { return werkzeuge.path() + QStringLiteral("/fehlt"); };
    // Yes starts the restore; No answers the second question, which appears because the backup
    // could not be made.
    antworten.reply(MsgResult::Yes).reply(MsgResult::No);
    f.cmdRueckSichern_Click();
    EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Wiederherstellung eines alten Datenbestandes"));
    // The second button, No, is the default, so simply pressing Enter doesn't go on without a
    // backup.
    EXPECT_EQ(antworten.shown().last().style,
              MsgStyle(MsgButtons::YesNo, MsgIcon::Critical, MsgDefault::Button2));
    EXPECT_EQ(inhalt(ordner, kDatenbanken), vorher);
    // The failed backup has left no half-filled folder that could later be chosen for a restore.
    EXPECT_EQ(datenbankOrdner().size(), 1);
    arbeitsverbindungPruefen();
    // Takes the part after the "|", which is the mark of the main file: "S1|Live" gives "Live".
    EXPECT_EQ(live().section(u'|', 1), "Live");
    EXPECT_FALSE(Prog().ProgNeuStarten);
}

// Child side: holds the central file open, as another workstation would,
// until it is killed.
TEST(KindprozessWiederherstellung, HaeltZentral)
{
    // In a normal test run the variable is not set and the test is skipped; otherwise it would
    // never end. The parent starts it by name with the path of the file to hold.
    const QString datei = qEnvironmentVariable("KV_WH_HALTEN");
    if (datei.isEmpty())
        GTEST_SKIP() << "only run as child process";
    // d lives as long as the endless loop below, which keeps the database open.
    auto d = db::Workspace::instance().openDatabase(datei, databasePassword());
    kv::test::GemeinsamerStart();
    std::printf("halte\n");
    // Output to a pipe is buffered. Without the flush the parent would wait in vain for the word,
    // since this process never ends by itself.
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// The child holds the central file while the dialog tries to restore. The restore has to notice
// this before it makes a backup or changes a file, and has to give the working connection back.
TEST_F(Wiederherstellung, GeoeffneteDateiVerhindertDieWiederherstellung)
{
    haupt = pfade.main;
    const QString sicherung = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
    kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("Live")});
    auto kinder = kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessWiederherstellung.HaeltZentral"), pfade.link,
                                                  {{{QStringLiteral("KV_WH_HALTEN"), pfade.central}}});
    ASSERT_EQ(kinder.size(), 1u);
    QProcess& kind = *kinder.front();
    // Waits until the child really has the file open, for at most 300 times 100 ms, about 30
    // seconds. peek() leaves the word in the buffer, because NachMarkeAbbrechen() looks for the
    // same word further down.
    for (int i = 0; i < 300 && !kind.peek(kind.bytesAvailable()).contains("halte"); ++i)
        kind.waitForReadyRead(100);

    frmDatensicherung f;
    const auto vorher = inhalt(ordner, kDatenbanken);
    waehlen(f, name(sicherung));
    antworten.reply(MsgResult::Yes);
    f.cmdRueckSichern_Click();
    // Refused after the question, before this workstation's own backup.
    const QStringList texte = antworten.shownTexts();
    // The question and the refusal, nothing else.
    ASSERT_EQ(texte.size(), 2) << texte.join(u'\n').toStdString();
    EXPECT_EQ(texte.last(),
              QStringLiteral("Es sind Probleme beim Zugriff auf die Dateien aufgetreten. Schließen Sie auf allen "
                             "Computern (bis auf diesen) den Kalvora und versuchen es dann noch einmal. Unter "
                             "Umständen ist ein Neustart aller Computer nötig."));
    EXPECT_EQ(datenbankOrdner().size(), 1) << "no backup of its own before the refusal";
    // The child is ended before the files are read for the comparison.
    EXPECT_TRUE(kv::test::NachMarkeAbbrechen(kind, "halte"));
    EXPECT_EQ(inhalt(ordner, kDatenbanken), vorher);
    EXPECT_EQ(reste(ordner), QStringList());
    EXPECT_FALSE(Prog().ProgNeuStarten);
    arbeitsverbindungPruefen();
}

// Child side of the kill test: restores the backup the parent names and
// stops at the named step, where the parent kills it.
TEST(KindprozessWiederherstellung, StelltWiederHer)
{
    const QString programm = qEnvironmentVariable("KV_WH_ORDNER");
    if (programm.isEmpty())
        GTEST_SKIP() << "only run as child process";
    // The order matters: first the environment, then a fresh program state, then the settings,
    // whose key names come from that state. They point this process to the parent's files.
    qputenv("KALVORA_HOME", programm.toUtf8());
    Prog() = Programmzustand{};
    const auto einstellen = [](const QString& wert, const QString& text) {
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), wert, text);
    };
    einstellen(Prog().SchluesselPfad, programm + QStringLiteral("/Kalvora.mdb"));
    einstellen(Prog().SchluesselZentral, programm + QStringLiteral("/Zentral.mdb"));
    const QString halt = qEnvironmentVariable("KV_WH_HALT");
    // Other steps pass straight through. At the chosen one the hook never returns, so the restore
    // stands still at exactly this point until the process is killed, and no cleanup code runs.
    Sicherungsdienste().Schritt = [halt](const QString& s) {
        if (s != halt)
            return;
        std::printf("halte\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    kv::test::GemeinsamerStart();
    TestAnswers antworten;
    // Called directly, without the dialog; the backup folder comes from the parent.
    const bool ok = DatenWiederherstellen(true, qEnvironmentVariable("KV_WH_SICHERUNG"), true);
    // Reached only if the restore ended without coming to the named step. The hook has then not
    // printed its word, and the parent's check for it fails.
    std::printf("ergebnis=%d\n", int(ok));
}

TEST_F(Wiederherstellung, AbgebrochenAllesAltOderAllesNeu)
{
    // The written record is the dividing line. A restore killed before it leaves the old state;
    // from the record on, the next process to open the files completes the restore, even if only
    // one of the two shared files has been renamed. A mixture of old and new must never appear.
    struct Fall {
        const char* schritt;
        bool neu;
    } const faelle[] = {
        {"Kopien fertig", false},
        {"Protokoll geschrieben", true},
        {"Umbenannt Zentral.mdb", true},  // between the two renames
        {"Kopie Beispiel.mdb", true},     // the shared files done, the sample file's record written
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.schritt);
        // The first case uses the files that SetUp has prepared. Each later one gets fresh copies,
        // as the case before has left restored or cleaned-up files behind.
        if (&fall != faelle) {
            aufraeumen();
            pfade = vorlageKopieren(ordner);
            Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
            QDir().mkpath(stamm);
        }
        haupt = pfade.main;
        const QString sicherung = sichern(QStringLiteral("S1"), QStringLiteral("Sicherung"));
        ASSERT_FALSE(sicherung.isEmpty());
        const QString gesichert = live();
        belegung(1, QDate(2024, 2, 1), QDate(2024, 2, 3));
        kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("Live")});
        const QString aktuell = live();
        // This process has to let go of all the files, or the child's restore would be refused
        // because of a file in use.
        Prog().DBBelegung.reset();
        db::Workspace::instance().closeAll();

        auto kinder = kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessWiederherstellung.StelltWiederHer"),
                                                      pfade.link,
                                                      {{{QStringLiteral("KV_WH_ORDNER"), ordner},
                                                        {QStringLiteral("KV_WH_SICHERUNG"), sicherung},
                                                        {QStringLiteral("KV_WH_HALT"),
                                                         QString::fromLatin1(fall.schritt)}}});
        ASSERT_EQ(kinder.size(), 1u);
        // Kills the child once its word has arrived, so the interruption falls on the named step
        // and not on some moment in time.
        ASSERT_TRUE(kv::test::NachMarkeAbbrechen(*kinder.front(), "halte"));

        // Another process opens the files: the layer settles what the killed one left.
        EXPECT_EQ(live(), fall.neu ? gesichert : aktuell);
        // live() has opened only the central and the main file. The sample file has a record of
        // its own, which is settled when that file is opened; this has to happen before the search
        // for leftovers.
        db::Workspace::instance().openDatabase(pfade.sample, databasePassword());
        db::Workspace::instance().close(pfade.sample);
        EXPECT_EQ(reste(ordner), QStringList());
        // The right marks alone don't prove a sound file, so both shared databases are also
        // checked as a whole.
        EXPECT_EQ(db::checkDatabase(pfade.central, databasePassword(), {QStringLiteral("tblBelegung")}),
                  db::VerifyResult::Ok);
        EXPECT_EQ(db::checkDatabase(haupt, databasePassword(), {QStringLiteral("tblParameter")}), db::VerifyResult::Ok);
        ArbeitsverbindungOeffnen();
    }
}

TEST_F(Wiederherstellung, WordDokumente)
{
    haupt = pfade.main;
    // The file is closed, and its text written out, when d goes out of scope.
    const auto schreiben = [](const QString& pfad, const QByteArray& text) {
        QFile d(pfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(text);
    };
    const QString wo = stamm + QStringLiteral("WO2024_02_01_10_00_00/");
    QDir().mkpath(wo);
    schreiben(wo + QStringLiteral("REPORT.DOC"), "aus der Sicherung");
    schreiben(wo + QStringLiteral("brief.dot"), "Vorlage");
    schreiben(ordner + QStringLiteral("/REPORT.DOC"), "aktuell");
    // Not an empty folder: it holds a file that is no Word document, which must not count as one.
    const QString leer = stamm + QStringLiteral("WO2024_02_02_10_00_00/");
    QDir().mkpath(leer);
    schreiben(leer + QStringLiteral("notiz.mdb"), "x");

    frmDatensicherung f;
    // This option decides what the restore button does. The first test restores a WO folder
    // without this click and is told that Kalvora.mdb is missing.
    f.opDB[1]->click();
    waehlen(f, QStringLiteral("WO2024_02_02_10_00_00"));
    f.cmdRueckSichern_Click();
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Dieser Ordner enthält keine Word-Dokumente."));

    waehlen(f, QStringLiteral("WO2024_02_01_10_00_00"));
    antworten.reply(MsgResult::Yes).reply(MsgResult::OK);
    f.cmdRueckSichern_Click();
    // Index 0 is the refusal of the folder without documents, so the question of this second
    // attempt stands at index 1.
    EXPECT_EQ(antworten.shown().at(1).caption, QStringLiteral("Wiederherstellung von Word-Vorlagen"));
    EXPECT_TRUE(antworten.shown().at(1).text.endsWith(
        QStringLiteral(" in den Ordner des Kalvora.\rMöchten Sie den Vorgang fortsetzen?")))
        << antworten.shown().at(1).text.toStdString();
    EXPECT_EQ(antworten.shown().at(1).style.icon, MsgIcon::Question);
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Die Daten wurden wiederhergestellt."));
    EXPECT_EQ(inhalt(ordner).value(QStringLiteral("REPORT.DOC")),
              inhalt(wo).value(QStringLiteral("REPORT.DOC")));
    // The template was in the backup folder too, but the restore brings back documents only.
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/brief.dot")));
    // Two folders were made by hand above; the third is the backup of the current documents that
    // the restore made first.
    EXPECT_EQ(QDir(stamm).entryList({QStringLiteral("WO*")}, QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(reste(ordner), QStringList());
    arbeitsverbindungPruefen();

    // Single files: a template alone is no Word document; REPORT.DOC is.
    schreiben(ordner + QStringLiteral("/REPORT.DOC"), "wieder anders");
    waehlen(f, QStringLiteral("WO2024_02_01_10_00_00"));
    // Leaves exactly the entry with this name selected. The old selection is cleared first, so
    // nothing from an earlier choice is restored along with it.
    const auto auswaehlen = [&f](const QString& name) {
        f.lstFile->clearSelection();
        for (int i = 0; i < f.lstFile->count(); ++i)
            f.lstFile->item(i)->setSelected(f.lstFile->item(i)->text() == name);
    };
    auswaehlen(QStringLiteral("brief.dot"));
    antworten.reply(MsgResult::OK);
    f.cmdEinzWord_Click();
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Es wurden keine Word-Dateien gewählt."));
    auswaehlen(QStringLiteral("REPORT.DOC"));
    antworten.reply(MsgResult::OK);
    f.cmdEinzWord_Click();
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Die Dateien wurden wiederhergestellt."));
    EXPECT_EQ(inhalt(ordner).value(QStringLiteral("REPORT.DOC")),
              inhalt(wo).value(QStringLiteral("REPORT.DOC")));
}
