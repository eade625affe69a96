// The backup engine on a real database set: dated folders, copies made by the
// database engine and checked, failures that leave no half-made folder, the
// backup program with its argument list and exit code, Word documents, and
// the removal of empty backup folders.
#include "common/Datensicherung.h"
#include "common/Wiederherstellung.h"
#include "common/clsDateien.h"

#include "platform/db/Backup.h"
#include "platform/db/DbInternal.h"
#include "platform/db/SqlFunctions.h"
#include "settings/Zimmerverschiebung.h"
#include "tests/backup/Bestand.h"
#include "tests/backup/Uhrtest.h"
#include "tests/support/Arbeitsplaetze.h"
#include "tests/support/TestAnswers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include <csignal>
#include <sqlite3.h>
#include <cstdio>

using namespace kv;

namespace {

const QDateTime kZeit(QDate(2024, 2, 1), QTime(10, 0, 0));

class Sicherung : public Bestand {
protected:
    void SetUp() override
    {
        Bestand::SetUp();
        ASSERT_TRUE(createDocumentFolders());
        Sicherungsdienste() = Sicherungsumgebung{};
        Sicherungsdienste().Archivar = [] { return QString(); };
        Sicherungsdienste().WartezeitMs = 200;
    }
    void TearDown() override
    {
        Sicherungsdienste() = Sicherungsumgebung{};
        Bestand::TearDown();
    }
    QString sicherungen() const { return ordner + QStringLiteral("/Sicherungen/"); }
    QStringList dateienIn(const QString& pfad) const
    {
        return QDir(pfad).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList ordnerIn(const QString& pfad) const
    {
        return QDir(pfad).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    const FesteUhr uhr{kZeit};
    TestAnswers antworten;
};

} // namespace

TEST_F(Sicherung, DatabaseFilesAreCopiedAndEachCopyOpensAndPassesTheCheck)
{
    adresse(40000);
    belegung(40000, QDate(2024, 1, 10), QDate(2024, 1, 12));
    db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '101')"));

    const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
    const QString erwartet = sicherungen() + QStringLiteral("DB2024_02_01_10_00_00/");
    EXPECT_EQ(ergebnis, erwartet);
    EXPECT_FALSE(Prog().DBBelegung);  // released for the caller to reopen
    const QStringList datenbanken{QStringLiteral("Beispiel.mdb"), QStringLiteral("Kalvora.mdb"),
                                  QStringLiteral("Zentral.mdb")};
    QStringList alle = datenbanken + QStringList{db::backupSetFileName()};
    alle.sort();
    EXPECT_EQ(dateienIn(erwartet), alle);
    for (const QString& f : datenbanken)
        EXPECT_EQ(db::checkDatabase(erwartet + f, databasePassword()), db::VerifyResult::Ok) << qPrintable(f);
    // The list of the set names each copy with its size and checksum.
    QFile liste(erwartet + db::backupSetFileName());
    ASSERT_TRUE(liste.open(QIODevice::ReadOnly));
    const std::optional<db::BackupSet> satz = db::parseBackupSet(liste.readAll());
    ASSERT_TRUE(satz);
    QStringList gelistet;
    for (const db::BackupSetFile& f : satz->files) {
        gelistet << f.name;
        qint64 groesse = -1;
        EXPECT_EQ(db::fileSha256(erwartet + f.name, &groesse), f.sha256) << qPrintable(f.name);
        EXPECT_EQ(groesse, f.size) << qPrintable(f.name);
    }
    gelistet.sort();
    EXPECT_EQ(gelistet, datenbanken);
    EXPECT_EQ(db::checkDatabase(erwartet + QStringLiteral("Zentral.mdb"), QStringLiteral("falsch")),
              db::VerifyResult::CannotOpen);

    auto& ws = db::Workspace::instance();
    EXPECT_EQ(ws.openDatabase(erwartet + QStringLiteral("Zentral.mdb"), databasePassword())
                  ->scalar(QStringLiteral("SELECT GastID FROM tblBelegung")).toInt(), 40000);
    EXPECT_EQ(ws.openDatabase(erwartet + QStringLiteral("Kalvora.mdb"), databasePassword())
                  ->scalar(QStringLiteral("SELECT NeueNummer FROM tbZimmernummern")).toString(),
              QStringLiteral("101"));
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// The restore's check of a backup set against its list: a list saved again
// in an editor on Windows (line ends CR LF, a byte-order mark of UTF-8 or
// UTF-16) is read; a workstation file changed after the backup (same size,
// other bytes) is refused by name.
TEST_F(Sicherung, TheSetCheckReadsAListSavedOnWindowsAndRefusesAChangedWorkstationFile)
{
    const QString ordner = DatenSichern(QStringLiteral("Datenbank"), false);
    ASSERT_FALSE(ordner.isEmpty());
    const Sicherungsdateien dateien = SicherungsdateienSuchen(ordner);
    ASSERT_FALSE(dateien.Satzliste.isEmpty());
    ASSERT_FALSE(dateien.Beispiel.isEmpty());
    EXPECT_EQ(SicherungsdateienPruefen(dateien), QString());

    QFile liste(dateien.Satzliste);
    ASSERT_TRUE(liste.open(QIODevice::ReadOnly));
    const QByteArray original = liste.readAll();
    liste.close();
    QByteArray windows = original;
    windows.replace("\n", "\r\n");
    const auto utf16 = [](const QByteArray& text, QStringConverter::Encoding folge) {
        QStringEncoder e(folge, QStringConverter::Flag::WriteBom);
        return QByteArray(e.encode(QString::fromUtf8(text)));
    };
    struct Fall {
        const char* name;
        QByteArray text;
    } const faelle[] = {
        {"CR LF", windows},
        {"UTF-8 mark, LF", "\xEF\xBB\xBF" + original},
        {"UTF-8 mark, CR LF", "\xEF\xBB\xBF" + windows},
        {"UTF-16 LE, CR LF", utf16(windows, QStringConverter::Utf16LE)},
        {"UTF-16 BE, LF", utf16(original, QStringConverter::Utf16BE)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(liste.open(QIODevice::WriteOnly | QIODevice::Truncate));
        liste.write(f.text);
        liste.close();
        EXPECT_EQ(db::parseBackupSet(f.text), db::parseBackupSet(original));
        EXPECT_EQ(SicherungsdateienPruefen(dateien), QString());
    }
    // A mark inside the text, or half a UTF-16 character, is no list.
    for (const QByteArray& kaputt : {original.left(10) + "\xEF\xBB\xBF" + original.mid(10),
                                     utf16(windows, QStringConverter::Utf16LE).chopped(1)})
        EXPECT_FALSE(db::parseBackupSet(kaputt));

    const qint64 groesse = QFileInfo(dateien.Beispiel).size();
    kvtest::parameterZeile(*db::Workspace::instance().openDatabase(dateien.Beispiel, databasePassword()),
                           QStringLiteral("Marke"), {QStringLiteral("danach")});
    db::Workspace::instance().close(dateien.Beispiel);
    ASSERT_EQ(QFileInfo(dateien.Beispiel).size(), groesse) << "only the checksum tells the change";
    EXPECT_TRUE(SicherungsdateienPruefen(dateien).startsWith(
        QStringLiteral("Die Datenbank 'Beispiel.mdb' gehört nicht zu dieser Datensicherung")))
        << SicherungsdateienPruefen(dateien).toStdString();
}

TEST_F(Sicherung, BackupRootFromTheSettingsValue)
{
    struct Fall {
        QString wert;
        QString stamm;
    };
    const Fall faelle[] = {
        {QString(), ordner + QStringLiteral("/Sicherungen/")},
        {ordner + QStringLiteral("/Kalvora.mdb"), ordner + QStringLiteral("/Sicherungen/")},
        {ordner + QStringLiteral("/Sicherungen/Kalvora.mdb"), ordner + QStringLiteral("/Sicherungen/")},
        {QStringLiteral("/srv/Sicherung/Kalvora.mdb"), QStringLiteral("/srv/Sicherung/")},
    };
    for (const Fall& f : faelle) {
        einstellen(Prog().SchluesselSicherung, f.wert);
        EXPECT_EQ(SicherungsStamm(), f.stamm) << qPrintable(f.wert);
    }
    einstellen(Prog().SchluesselSicherung, QStringLiteral("Kalvora.mdb"));
    EXPECT_THROW(SicherungsStamm(), std::invalid_argument);
    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), QString());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(ordnerIn(sicherungen()), QStringList());
}

TEST_F(Sicherung, MissingBackupFolderIsReportedAndNothingIsMade)
{
    const QString fehlt = ordner + QStringLiteral("/gibtsnicht/Kalvora.mdb");
    einstellen(Prog().SchluesselSicherung, fehlt);
    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), QString());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Der Pfad für die Datensicherung ist nicht korrekt. Bitte stellen Sie den Pfad neu ein."));
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgButtons::OK));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption());
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/gibtsnicht")));
}

TEST_F(Sicherung, AnExistingTargetFolderIsNeverReusedOrDeleted)
{
    // Another backup of the same second (another workstation) holds the name.
    const QString fremd = sicherungen() + QStringLiteral("DB2024_02_01_10_00_00");
    ASSERT_TRUE(QDir().mkpath(fremd));
    QFile f(fremd + QStringLiteral("/Kalvora.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("andere Sicherung");
    f.close();

    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), QString());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Pension Test")));
    EXPECT_EQ(dateienIn(fremd), QStringList{QStringLiteral("Kalvora.mdb")});
    EXPECT_EQ(QFileInfo(fremd + QStringLiteral("/Kalvora.mdb")).size(), 16);

    // A copy onto an existing file fails and leaves that file as it was.
    EXPECT_THROW(db::backupDatabase(pfade.main, fremd + QStringLiteral("/Kalvora.mdb"), databasePassword()),
                 db::DbError);
    EXPECT_EQ(QFileInfo(fremd + QStringLiteral("/Kalvora.mdb")).size(), 16);
}

// The check of a copy (read only, as a backup checks its copies) on a file
// whose index on a German-sorted text spans many pages: a whole copy passes;
// an index built in another order is damaged, a file cut short or a wrong
// password does not open, a missing table is named.
TEST(KopiePruefung, FindsEveryDamageOfACopy)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString kennwort = QStringLiteral("geheim");
    const QString quelle = ordner.filePath(QStringLiteral("Quelle.mdb"));
    {
        db::DatabasePtr d = db::Workspace::instance().createDatabase(quelle, kennwort);
        d->execute(QStringLiteral("CREATE TABLE tbGast (ID INTEGER PRIMARY KEY, Name VARCHAR(80) COLLATE DE)"));
        d->execute(QStringLiteral("CREATE INDEX tbGast_Name ON tbGast (Name)"));
        const QStringList namen{QStringLiteral("Müller"), QStringLiteral("Meier"), QStringLiteral("Öztürk"),
                                QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("O'Neil"),
                                QStringLiteral("Zimmer 12"), QStringLiteral("zimmer 2"), QStringLiteral("Ärger")};
        for (int i = 0; i < 600; ++i)
            d->execute(QStringLiteral("INSERT INTO tbGast (Name) VALUES (?)"),
                       {namen.at(i % namen.size()) + QStringLiteral(" %1").arg(i * 7919 % 600)});
    }
    db::Workspace::instance().close(quelle);

    enum class Schaden { Keiner, IndexAndersSortiert, Abgeschnitten };
    const struct {
        const char* name;
        Schaden schaden;
        QString kennwort;
        QStringList tabellen;
        db::VerifyResult erwartet;
    } faelle[] = {
        {"ganz", Schaden::Keiner, kennwort, {QStringLiteral("tbGast")}, db::VerifyResult::Ok},
        {"Index anders sortiert", Schaden::IndexAndersSortiert, kennwort, {}, db::VerifyResult::Damaged},
        {"abgeschnitten", Schaden::Abgeschnitten, kennwort, {}, db::VerifyResult::CannotOpen},
        {"falsches Kennwort", Schaden::Keiner, QStringLiteral("falsch"), {}, db::VerifyResult::CannotOpen},
        {"Tabelle fehlt", Schaden::Keiner, kennwort, {QStringLiteral("tbGast"), QStringLiteral("tbFehlt")},
         db::VerifyResult::TablesMissing},
    };
    for (const auto& f : faelle) {
        const QString kopie = ordner.filePath(QString::fromUtf8(f.name) + QStringLiteral(".mdb"));
        ASSERT_TRUE(QFile::copy(quelle, kopie));
        if (f.schaden == Schaden::IndexAndersSortiert) {
            // The index rebuilt in the reverse order: every row's entry is
            // where the check's order does not look for it.
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(kopie).constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            const QByteArray k = kennwort.toUtf8();
            sqlite3_key(h, k.constData(), int(k.size()));
            sqlite3_create_collation_v2(
                h, "DE", SQLITE_UTF8, nullptr,
                [](void*, int na, const void* a, int nb, const void* b) {
                    return -db::compareGermanUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
                },
                nullptr);
            EXPECT_EQ(sqlite3_exec(h, "REINDEX tbGast_Name", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
        } else if (f.schaden == Schaden::Abgeschnitten) {
            QFile datei(kopie);
            ASSERT_TRUE(datei.resize(datei.size() / 4 * 3));
        }
        EXPECT_EQ(db::checkDatabase(kopie, f.kennwort, f.tabellen, true), f.erwartet) << f.name;
        // Opened for writing, the file gets the same answer.
        EXPECT_EQ(db::checkDatabase(kopie, f.kennwort, f.tabellen, false), f.erwartet) << f.name << " (writable)";
    }
}

// Each case disturbs the backup after the main database has been copied.
enum class Stoerung { ZentraleExklusiv, ZentraleGesperrt, BeispielFehlt, BeispielOhneTabellen };

class SicherungGestoert : public Sicherung, public ::testing::WithParamInterface<Stoerung> {};

TEST_P(SicherungGestoert, FailureRemovesTheHalfMadeFolder)
{
    std::unique_ptr<db::FileLock> sperre;
    switch (GetParam()) {
    case Stoerung::ZentraleExklusiv:  // compacting on another workstation
        Prog().DBBelegung.reset();
        db::Workspace::instance().close(pfade.link);  // it holds the central file open
        sperre = db::FileLock::exclusive(pfade.central);
        ASSERT_TRUE(sperre);
        break;
    case Stoerung::ZentraleGesperrt: {  // another connection keeps its write lock
        auto schreiber = db::Workspace::instance().openDatabase(pfade.central, databasePassword());
        schreiber->scalar(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        schreiber->execute(QStringLiteral("INSERT INTO tbZahlung (Betrag) VALUES (1)"));
        break;
    }
    case Stoerung::BeispielFehlt:
        ASSERT_TRUE(QFile::remove(pfade.sample));
        break;
    case Stoerung::BeispielOhneTabellen:  // opens and passes the integrity check, but is empty
        ASSERT_TRUE(QFile::remove(pfade.sample));
        db::Workspace::instance().createDatabase(pfade.sample, databasePassword());
        db::Workspace::instance().close(pfade.sample);
        break;
    }
    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), QString());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Pension Test")));
    EXPECT_EQ(QDir(sicherungen()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "neither the dated folder nor its temporary one stays";
}

INSTANTIATE_TEST_SUITE_P(Faelle, SicherungGestoert,
                         ::testing::Values(Stoerung::ZentraleExklusiv, Stoerung::ZentraleGesperrt,
                                           Stoerung::BeispielFehlt, Stoerung::BeispielOhneTabellen));

// Two backups into one root at once: the second one's clean-up of
// leftovers never takes the first one's folder, which is still being written.
TEST(PendingBackupFolder, AFolderBeingWrittenIsNoLeftover)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    db::PendingBackupFolder erste(root.path(), QStringLiteral("DB2024_02_01_10_00_00"));
    QFile kopie(erste.path() + QStringLiteral("Kalvora.mdb"));
    ASSERT_TRUE(kopie.open(QIODevice::WriteOnly));
    kopie.write("halb");
    kopie.close();
    {
        db::PendingBackupFolder zweite(root.path(), QStringLiteral("DB2024_02_01_10_00_01"));
        EXPECT_TRUE(QFileInfo::exists(erste.path() + QStringLiteral("Kalvora.mdb")));
        zweite.finish();
    }
    EXPECT_EQ(db::PendingBackupFolder::removeLeftovers(root.path()), 0);
    EXPECT_EQ(erste.finish(), root.path() + QStringLiteral("/DB2024_02_01_10_00_00/"));
    EXPECT_TRUE(QFileInfo::exists(root.path() + QStringLiteral("/DB2024_02_01_10_00_00/Kalvora.mdb")));
}

// Child mode of the kill test: one database backup of the program folder the
// parent names, halted for good at the named step until the parent kills it.
TEST(KindprozessSicherung, SichertBisZumHalt)
{
    const QString programm = qEnvironmentVariable("KV_SICHERUNG_ORDNER");
    if (programm.isEmpty())
        GTEST_SKIP() << "only run as child process";
    const QString halt = qEnvironmentVariable("KV_SICHERUNG_HALT");
    // Each child runs at its own hour: two children started within one
    // second would otherwise want the same dated folder.
    const FesteUhr uhr{QDateTime(QDate(2023, 1, 1), QTime(qEnvironmentVariableIntValue("KV_SICHERUNG_STUNDE"), 0))};
    qputenv("KALVORA_HOME", programm.toUtf8());
    Prog() = Programmzustand{};
    Prog().Programmtitel = QStringLiteral("Pension Test");
    const auto einstellen = [](const QString& wert, const QString& text) {
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), wert, text);
    };
    einstellen(Prog().SchluesselPfad, programm + QStringLiteral("/Kalvora.mdb"));
    einstellen(Prog().SchluesselZentral, programm + QStringLiteral("/Zentral.mdb"));
    einstellen(Prog().SchluesselSicherung, QString());
    Sicherungsdienste().Archivar = [] { return QString(); };
    Sicherungsdienste().SeitenProSchritt = 4;
    int schritte = 0;
    Sicherungsdienste().Schritt = [&](const QString& s) {
        // "Kopie <Datei>" comes between the pages: halt at its third time.
        if (s != halt || (s.startsWith(QLatin1String("Kopie ")) && ++schritte < 3))
            return;
        std::printf("HALT\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    TestAnswers antworten;
    DatenSichern(QStringLiteral("Datenbank"), true);
    std::printf("ENDE\n");
}

// A backup killed at any moment leaves a complete, checked backup folder or
// none under a backup's name; the next backup removes what the killed one
// left and succeeds.
TEST_F(Sicherung, KilledBackupNeverLooksLikeABackup)
{
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    const auto vollstaendig = [&](const QString& pfad) {
        for (const auto& [name, art] : {std::pair{QStringLiteral("Kalvora.mdb"), schema::DbFile::Main},
                                        std::pair{QStringLiteral("Zentral.mdb"), schema::DbFile::Central},
                                        std::pair{QStringLiteral("Beispiel.mdb"), schema::DbFile::Sample}}) {
            QStringList tabellen;
            for (const auto& t : schema::tables(art))
                tabellen << t.name;
            if (db::checkDatabase(pfad + u'/' + name, databasePassword(), tabellen) != db::VerifyResult::Ok)
                return false;
        }
        return true;
    };
    static const QRegularExpression sicherungsname(QStringLiteral("^DB\\d{4}(_\\d{2}){5}$"));
    int fertige = 0;
    int stunde = 0;
    for (const char* halt :
         {"Fertig", "Ordner angelegt", "Kopie Kalvora.mdb", "Prüfung Zentral.mdb", "Kopiert Zentral.mdb", "Umbenennen"}) {
        SCOPED_TRACE(halt);
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_SICHERUNG_ORDNER"), ordner);
        env.insert(QStringLiteral("KV_SICHERUNG_HALT"), QString::fromUtf8(halt));
        env.insert(QStringLiteral("KV_SICHERUNG_STUNDE"), QString::number(stunde++));
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KindprozessSicherung.*")});
        QByteArray ausgabe;
        while (!ausgabe.contains("HALT") && kind.waitForReadyRead(60000))
            ausgabe += kind.readAllStandardOutput();
        ASSERT_TRUE(ausgabe.contains("HALT")) << ausgabe.toStdString() << kind.readAllStandardError().toStdString();
        ::kill(pid_t(kind.processId()), SIGKILL);
        ASSERT_TRUE(kind.waitForFinished(10000));

        int gefunden = 0;
        for (const QString& name : ordnerIn(sicherungen())) {
            EXPECT_TRUE(sicherungsname.match(name).hasMatch()) << qPrintable(name);
            EXPECT_TRUE(vollstaendig(sicherungen() + name)) << qPrintable(name);
            ++gefunden;
        }
        if (QByteArray(halt) == "Fertig")
            ++fertige;
        EXPECT_EQ(gefunden, fertige);
        if (QByteArray(halt) == "Kopie Kalvora.mdb") {
            // The half-written copy is there, but is no copy.
            const QStringList reste =
                QDir(sicherungen()).entryList({QStringLiteral(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            ASSERT_EQ(reste.size(), 1);
            const QString halb = sicherungen() + reste.first() + QStringLiteral("/Kalvora.mdb");
            EXPECT_TRUE(QFileInfo::exists(halb));
            EXPECT_FALSE(vollstaendig(sicherungen() + reste.first()));
        }
    }
    EXPECT_GT(QDir(sicherungen()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), fertige)
        << "the killed runs left their temporary folders";

    const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
    EXPECT_EQ(ergebnis, sicherungen() + QStringLiteral("DB2024_02_01_10_00_00/"));
    EXPECT_TRUE(vollstaendig(ergebnis));
    EXPECT_EQ(QDir(sicherungen()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), fertige + 1)
        << "the leftovers of the killed runs are gone";
    EXPECT_TRUE(antworten.shown().isEmpty());
}

namespace {

// A stand-in for the backup program: writes its arguments, one a line, into
// a file beside itself and ends with the given exit code.
QString archivarSchreiben(const QString& ordner, int rueckgabe)
{
    const QString pfad = ordner + QStringLiteral("/Archivar");
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1/argumente.txt\"\nexit %2\n")
                .arg(ordner)
                .arg(rueckgabe)
                .toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pfad;
}

} // namespace

TEST_F(Sicherung, BackupProgramGetsItsArgumentsAndItsExitCodeCounts)
{
    QTemporaryDir programm;
    const QString hauptpfad = QStringLiteral("/srv/Haus Daten; Teil 2/Kalvora.mdb");
    einstellen(Prog().SchluesselPfad, hauptpfad);
    const QString erwartet = sicherungen() + QStringLiteral("DB2024_02_01_10_00_00/");

    const QString ok = archivarSchreiben(programm.path(), 0);
    Sicherungsdienste().Archivar = [ok] { return ok; };
    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), erwartet);
    QFile argumente(programm.path() + QStringLiteral("/argumente.txt"));
    ASSERT_TRUE(argumente.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(argumente.readAll()),
              QStringLiteral("Kalvora\n") + hauptpfad + u'\n' + erwartet + u'\n');
    argumente.close();
    EXPECT_TRUE(dateienIn(erwartet).isEmpty());  // the engine copied nothing itself
    EXPECT_TRUE(antworten.shown().isEmpty());

    // A failing backup program: failure reported, its folder removed.
    QDir(erwartet).removeRecursively();
    const QString schlecht = archivarSchreiben(programm.path(), 3);
    Sicherungsdienste().Archivar = [schlecht] { return schlecht; };
    EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), false), QString());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("(Rückgabewert 3)")));
    EXPECT_EQ(ordnerIn(sicherungen()), QStringList());
}

TEST_F(Sicherung, WordDocuments)
{
    const QString erwartet = sicherungen() + QStringLiteral("WO2024_02_01_10_00_00");
    // No document: the folder with its final "/".
    antworten.reply(MsgResult::OK);
    EXPECT_EQ(DatenSichern(QStringLiteral("Word"), false), erwartet + u'/');
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Bitte schließen Sie zum Sichern der Word-Dokumente zunächst das Programm "
                             "'Microsoft Word'."));
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgButtons::OKCancel, MsgIcon::Exclamation));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption());
    QDir(erwartet).removeRecursively();

    for (const char* name : {"Rechnung.doc", "Daten.doc", "Notiz.txt"}) {
        QFile f(ordner + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'x') + name);
    }
    // Cancel: no backup and no folder.
    antworten.reply(MsgResult::Cancel);
    EXPECT_EQ(DatenSichern(QStringLiteral("Word"), false), QString());
    EXPECT_EQ(QDir(sicherungen()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    antworten.reply(MsgResult::OK);
    EXPECT_EQ(DatenSichern(QStringLiteral("Word"), false), erwartet);
    EXPECT_EQ(dateienIn(erwartet), (QStringList{QStringLiteral("Daten.doc"), QStringLiteral("Rechnung.doc")}));
    QFile kopie(erwartet + QStringLiteral("/Rechnung.doc"));
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopie.readAll(), QByteArray(70000, 'x') + "Rechnung.doc");
}

TEST_F(Sicherung, EmptyBackupFoldersAreRemovedAtTheEnd)
{
    const QString s = sicherungen();
    for (const char* d : {"DB2024_01_01_10_00_00", "WO2024_01_02_10_00_00", "DB2024_01_03_10_00_00",
                          "DB2024_01_04_10_00_00", "Eigenes", "DB_kurz"})
        ASSERT_TRUE(QDir().mkpath(s + QString::fromLatin1(d)));
    auto datei = [&](const char* pfad) {
        QFile f(s + QString::fromLatin1(pfad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    datei("WO2024_01_02_10_00_00/Kalvora.ldb");   // a lock file only: empty
    datei("DB2024_01_03_10_00_00/Zentral.mdb");   // a backup
    ASSERT_TRUE(QDir().mkpath(s + QStringLiteral("DB2024_01_04_10_00_00/Unterordner")));

    EXPECT_TRUE(DateienGlobal().LeereSichOrdnerLoeschen());
    EXPECT_EQ(ordnerIn(s), (QStringList{QStringLiteral("DB2024_01_03_10_00_00"),
                                        QStringLiteral("DB2024_01_04_10_00_00"), QStringLiteral("DB_kurz"),
                                        QStringLiteral("Eigenes")}));
    EXPECT_TRUE(QFileInfo::exists(s + QStringLiteral("DB2024_01_03_10_00_00/Zentral.mdb")));
}

TEST_F(Sicherung, UnwritableTargetIsAccessDeniedAndRemovesTheFolder)
{
    // The copy of the central database cannot be created (its folder is not
    // there); the main database has been copied by then.
    Prog().DBNameZentral = QStringLiteral("fehlt/Zentral.mdb");
    for (const bool leise : {false, true}) {
        SCOPED_TRACE(leise);
        TestAnswers a;
        EXPECT_EQ(DatenSichern(QStringLiteral("Datenbank"), leise), QString::fromLatin1(kZugriffVerweigert));
        if (leise) {
            EXPECT_TRUE(a.shown().isEmpty());
        } else {
            ASSERT_EQ(a.shown().size(), 1);
            EXPECT_EQ(a.shown().at(0).text,
                      QStringLiteral("Der Zugriff auf die Datenbanken wurde verweigert. Schließen Sie den Kalvora "
                                     "auf allen Computern und versuchen es dann noch einmal."));
            EXPECT_EQ(a.shown().at(0).style, MsgStyle(MsgButtons::OK));
            EXPECT_EQ(a.shown().at(0).caption, Caption());
        }
        EXPECT_EQ(ordnerIn(sicherungen()), QStringList());
    }
}

// Child side of the hold test: the saving workstation. For each order the
// backing-up workstation leaves in the meeting folder ("auftrag-<n>") it
// saves one payment row on the central file in a write transaction of its
// own, and answers ("erledigt-<n>") with how long the save took in ms, or
// "fehler" when the save failed; it ends at "ende".
TEST(KindprozessSpeichern, SpeichertAufAuftrag)
{
    const QString treffen = qEnvironmentVariable("KV_SPEICHERN_TREFFEN");
    if (treffen.isEmpty())
        GTEST_SKIP() << "only run as child process";
    auto zentral = db::Workspace::instance().openDatabase(qEnvironmentVariable("KV_SPEICHERN_ZENTRAL"),
                                                          databasePassword());
    kv::test::GemeinsamerStart();
    const QDir d(treffen);
    for (int n = 1;; ++n) {
        const QString auftrag = d.filePath(QStringLiteral("auftrag-%1").arg(n));
        while (!QFileInfo::exists(auftrag) && !QFileInfo::exists(d.filePath(QStringLiteral("ende"))))
            QThread::msleep(1);
        if (!QFileInfo::exists(auftrag))
            break;
        QElapsedTimer uhr;
        uhr.start();
        QByteArray antwort;
        try {
            db::Transaction t(*zentral);
            zentral->execute(QStringLiteral("INSERT INTO tbZahlung (Betrag) VALUES (?)"), {n});
            t.commit();
            antwort = QByteArray::number(uhr.elapsed());
        } catch (const std::exception&) {
            antwort = "fehler";
        }
        const QString erledigt = d.filePath(QStringLiteral("erledigt-%1").arg(n));
        QFile f(erledigt + QStringLiteral(".neu"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antwort);
        f.close();
        ASSERT_TRUE(QFile::rename(f.fileName(), erledigt));
    }
}

// While one workstation makes a backup, another one saves: between any two
// steps of the copy of the central file the saving workstation gets an order
// and the backup waits for its answer. Every save goes through at once; the
// copy goes over the file again after saves, a bounded number of times, and
// then compares it in one hold; the copy holds every save made before it was
// finished.
TEST_F(Sicherung, EinSpeichernWartetNieAufDieSicherung)
{
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    QTemporaryDir treffen;
    ASSERT_TRUE(treffen.isValid());
    auto kinder = kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessSpeichern.*"), pfade.link,
                                                  {{{QStringLiteral("KV_SPEICHERN_TREFFEN"), treffen.path()},
                                                    {QStringLiteral("KV_SPEICHERN_ZENTRAL"), pfade.central}}});
    ASSERT_EQ(kinder.size(), 1u);
    // About eight steps per pass over the central file.
    Sicherungsdienste().SeitenProSchritt = int(std::max<qint64>(1, QFileInfo(pfade.central).size() / 1024 / 8));
    Sicherungsdienste().WartezeitMs = 20000;
    const QDir d(treffen.path());
    QStringList wartezeiten;
    Sicherungsdienste().Schritt = [&](const QString& s) {
        if (s != QLatin1String("Kopie Zentral.mdb") || wartezeiten.size() >= 200)
            return;
        const int n = int(wartezeiten.size()) + 1;
        QFile(d.filePath(QStringLiteral("auftrag-%1").arg(n))).open(QIODevice::WriteOnly);
        const QString erledigt = d.filePath(QStringLiteral("erledigt-%1").arg(n));
        QElapsedTimer uhr;
        uhr.start();
        while (!QFileInfo::exists(erledigt) && !uhr.hasExpired(60000))
            QThread::msleep(1);
        QFile f(erledigt);
        wartezeiten << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("keine Antwort"));
    };
    const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
    QFile(d.filePath(QStringLiteral("ende"))).open(QIODevice::WriteOnly);
    kv::test::Ausgabe(*kinder.front());

    ASSERT_FALSE(ergebnis.isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
    ASSERT_FALSE(wartezeiten.isEmpty());
    EXPECT_LT(wartezeiten.size(), 200) << "the copy goes over the file again only a bounded number of times";
    for (const QString& w : wartezeiten) {
        bool zahl = false;
        const int ms = w.toInt(&zahl);
        EXPECT_TRUE(zahl && ms < 2000) << "a save waited for the backup: " << w.toStdString();
    }
    auto kopie = db::Workspace::instance().openDatabase(ergebnis + QStringLiteral("Zentral.mdb"), databasePassword());
    EXPECT_EQ(kopie->scalar(QStringLiteral("SELECT count(*) FROM tbZahlung")).toInt(), wartezeiten.size());
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// While the files are copied one after the other, a second workstation moves
// a room (the room in the main file, its stays in the central file, one
// transaction) and, at the first steps of each copy, commits a marker over both
// files: the restored set is one state of the house, every stay in the room
// it was booked in, and it is the state the backup ended in.
TEST_F(Sicherung, DerSatzIstEinAugenblickAllerDateien)
{
    for (int platz = 1; platz <= 6; ++platz) {
        db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Reihenfolge_Hilf) "
                                    "VALUES (?, ?, ?)"),
                     {platz, QStringLiteral("Z%1").arg(platz), platz});
        for (int n = 0; n < 3; ++n)
            db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel) "
                                        "VALUES (?, ?, ?, 1, ?)"),
                         {platz, QDate(2024, 3, 1 + 5 * n), QDate(2024, 3, 4 + 5 * n),
                          QStringLiteral("Z%1-%2").arg(platz).arg(n)});
    }
    kvtest::parameterZeile(db(), QStringLiteral("Marke"), {QStringLiteral("0")});
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();

    // A few pages per step: each copy takes several steps.
    Sicherungsdienste().SeitenProSchritt = 2;
    int marken = 0;
    bool verschoben = false;
    QHash<QString, int> schritte;
    Sicherungsdienste().Schritt = [&](const QString& s) {
        // The first steps of each copy (each save syncs two files).
        if (!s.startsWith(QLatin1String("Kopie ")) || ++schritte[s] > 5)
            return;
        auto zweiter = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        if (s == QLatin1String("Kopie Zentral.mdb") && !verschoben) {
            ZimmerVerschiebenSchreiben(*zweiter, 1, 4, 5);
            verschoben = true;
        }
        ++marken;
        db::Transaction t(*zweiter);
        zweiter->execute(QStringLiteral("UPDATE tblParameter SET F1 = ? WHERE Satz = 'Marke'"),
                         {QString::number(marken)});
        zweiter->execute(QStringLiteral("INSERT INTO tbZahlung (Betrag) VALUES (?)"), {marken});
        t.commit();
    };
    const QString ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
    Sicherungsdienste().Schritt = {};
    ASSERT_FALSE(ergebnis.isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
    ASSERT_TRUE(verschoben);
    ASSERT_GT(marken, 3);

    // Changed after the backup: the restore puts the backup's state back.
    {
        auto live = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        live->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'danach' WHERE Satz = 'Marke'"));
        live->execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 6"));
    }
    ASSERT_TRUE(DatenWiederherstellen(true, ergebnis, false));
    auto wieder = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    EXPECT_EQ(wieder->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Marke'")).toInt(), marken);
    EXPECT_EQ(wieder->scalar(QStringLiteral("SELECT max(Betrag) FROM tbZahlung")).toInt(), marken);
    EXPECT_EQ(wieder->scalar(QStringLiteral("SELECT Zimmernummer FROM tbZimmernummern WHERE NeueNummer = 'Z1'"))
                  .toInt(),
              4);
    int aufenthalte = 0;
    wieder->forEachRow(QStringLiteral("SELECT b.Kürzel, z.NeueNummer FROM tblBelegung b "
                                      "LEFT JOIN tbZimmernummern z ON z.Zimmernummer = b.Zimmernummer"),
                       {}, [&](const db::Row& r) {
                           ++aufenthalte;
                           EXPECT_EQ(r.text(0).section(u'-', 0, 0).toStdString(), r.text(1).toStdString());
                       });
    EXPECT_EQ(aufenthalte, 18);
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
}

// Another workstation rewrites most of the file during every pass of the
// copy, more than the last pass keeps in memory: the pages that differ then
// are written during the hold too, and the copy is still the file's bytes.
TEST(Kopie, VieleAenderungenVorDemLetztenDurchgang)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString quelle = dir.filePath(QStringLiteral("Zentral.mdb"));
    const QByteArray pw = QByteArrayLiteral("kennwort");
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(quelle).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    sqlite3_key(h, pw.constData(), int(pw.size()));
    const auto ausfuehren = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
    // Some 40 MB, written without syncing.
    ausfuehren("PRAGMA synchronous = OFF");
    ausfuehren("PRAGMA journal_mode = MEMORY");
    ausfuehren("CREATE TABLE t (b BLOB)");
    ausfuehren("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
               "INSERT INTO t SELECT randomblob(900) FROM n");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const qint64 seiten = QFileInfo(quelle).size() / sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);

    db::BackupOptions optionen;
    // Three quarters of the file in the first step of each pass, then a save
    // that rewrites every row.
    optionen.pagesPerStep = int(seiten * 3 / 4);
    int speichern = 0;
    optionen.progress = [&] {
        ++speichern;
        ausfuehren("UPDATE t SET b = randomblob(900)");
    };
    const QString ziel = dir.filePath(QStringLiteral("Kopie.mdb"));
    const db::BackupCopy kopie = db::backupDatabase(quelle, ziel, QString::fromLatin1(pw), optionen);
    sqlite3_close_v2(h);

    EXPECT_EQ(speichern, 3);
    qint64 groesse = 0;
    EXPECT_EQ(kopie.sha256, db::fileSha256(quelle, &groesse));
    EXPECT_EQ(kopie.size, groesse);
    EXPECT_EQ(db::fileSha256(ziel), kopie.sha256);
}

// A set whose file another connection keeps locked when the copies are to
// be made one moment (the file held for itself after its last write): the
// backup gives up after its wait, whichever file it is, and none of the
// set's copies is left; once the file is free again the set is copied.
TEST(Kopie, EinGesperrterSatzLaesstKeineKopie)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pw = QByteArrayLiteral("kennwort");
    const auto oeffnen = [&](const QString& pfad) {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_key(h, pw.constData(), int(pw.size()));
        return h;
    };
    const QStringList namen{QStringLiteral("Kalvora.mdb"), QStringLiteral("Zentral.mdb"),
                            QStringLiteral("Beispiel.mdb")};
    for (const QString& name : namen) {
        sqlite3* h = oeffnen(dir.filePath(name));
        ASSERT_EQ(sqlite3_exec(h,
                               "CREATE TABLE t (b BLOB);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                               "INSERT INTO t SELECT randomblob(900) FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(h);
    }
    // Locked while the last file is copied: the first file (the hold waits
    // for it first) or the second one (found busy while the first is held).
    for (const QString& gesperrt : namen.first(2)) {
        SCOPED_TRACE(gesperrt.toStdString());
        sqlite3* halter = nullptr;
        QList<db::BackupSetSource> satz;
        for (const QString& name : namen) {
            db::BackupOptions optionen;
            optionen.waitMs = 100;
            optionen.pagesPerStep = 1;
            if (name == namen.last())
                optionen.progress = [&] {
                    if (halter)
                        return;
                    halter = oeffnen(dir.filePath(gesperrt));
                    EXPECT_EQ(sqlite3_exec(halter, "PRAGMA locking_mode = EXCLUSIVE; DELETE FROM t WHERE rowid = 1",
                                           nullptr, nullptr, nullptr),
                              SQLITE_OK);
                };
            satz << db::BackupSetSource{dir.filePath(name), dir.filePath(QStringLiteral("Kopie-") + name), optionen};
        }
        try {
            db::backupDatabases(satz, QString::fromLatin1(pw));
            ADD_FAILURE() << "the backup did not wait for the locked file";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Locked);
        }
        for (const db::BackupSetSource& s : satz)
            EXPECT_FALSE(QFileInfo::exists(s.target)) << s.target.toStdString();
        ASSERT_TRUE(halter);
        sqlite3_close_v2(halter);

        const QList<db::BackupCopy> kopien = db::backupDatabases(satz, QString::fromLatin1(pw));
        ASSERT_EQ(kopien.size(), 3);
        for (qsizetype i = 0; i < satz.size(); ++i)
            EXPECT_EQ(kopien.at(i).sha256, db::fileSha256(satz.at(i).source));
        for (const db::BackupSetSource& s : satz)
            QFile::remove(s.target);
    }
}
