// Write transactions that lock only the files of the tables they name, and
// the derived key that spares a second open of a file its key derivation.
#include "platform/db/BusyWait.h"
#include "platform/db/Database.h"
#include "platform/db/KeyCache.h"
#include "platform/db/DbInternal.h"
#include "reservation/Speichern.h"
#include "tests/support/Arbeitsplaetze.h"
#include "tests/support/Datenbankvorlage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <unistd.h>

using namespace kv::db;

namespace {

const QString kTransaktionPw = QStringLiteral("test-kennwort");

FieldDef feld(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    if (name == QLatin1String("ID"))
        f.autoIncrement = true;
    return f;
}

// A central file (reservations), a main file (rooms) and the link database
// over both, as the program links them.
struct Dateien {
    QString zentral, haupt, lokal;
};

Dateien dateienAnlegen(const QTemporaryDir& dir)
{
    Workspace& ws = Workspace::instance();
    Dateien d{dir.filePath("Zentral.mdb"), dir.filePath("Kalvora.mdb"), dir.filePath("Lokal.mdb")};
    auto zentral = ws.createDatabase(d.zentral, kTransaktionPw);
    zentral->createTable({"tblBelegung",
                          {feld("ID", FieldType::Long), feld("Zimmernummer", FieldType::Integer),
                           feld("Kürzel", FieldType::Text, 20)},
                          {}});
    zentral->execute("INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (1, 'alt')");
    auto haupt = ws.createDatabase(d.haupt, kTransaktionPw);
    haupt->createTable({"tbZimmernummern",
                        {feld("Zimmernummer", FieldType::Integer), feld("NeueNummer", FieldType::Text, 10)},
                        {}});
    haupt->execute("INSERT INTO tbZimmernummern VALUES (1, '101')");
    auto lokal = ws.createLinkDatabase(d.lokal, kTransaktionPw);
    lokal->addLink({"tblBelegung", LinkRole::Central, d.zentral});
    lokal->addLink({"tbZimmernummern", LinkRole::Main, d.haupt});
    ws.closeAll();
    return d;
}

// Another workstation's writer that never waits: true when it can take the
// file's write lock now (it gives the lock back at once).
bool schreibbar(const QString& pfad)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray pw = kTransaktionPw.toUtf8();
    sqlite3_key(h, pw.constData(), int(pw.size()));
    sqlite3_busy_timeout(h, 0);
    const bool frei = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (frei)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    return frei;
}

class Transaktion : public ::testing::Test {
protected:
    void TearDown() override { Workspace::instance().closeAll(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Transaktion, SperrtNurDieDateienIhrerTabellen)
{
    const Dateien d = dateienAnlegen(dir);
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.lokal, kTransaktionPw);

    {
        Transaction t(*link, {QStringLiteral("tblBelegung")});
        EXPECT_FALSE(schreibbar(d.zentral));
        EXPECT_TRUE(schreibbar(d.haupt));    // another workstation may write the rooms
        EXPECT_TRUE(schreibbar(d.lokal));
        link->execute("INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (2, 'neu')");
        // Reading another file takes no write lock there.
        EXPECT_EQ(link->scalar("SELECT NeueNummer FROM tbZimmernummern WHERE Zimmernummer = 1").toString(), "101");
        EXPECT_TRUE(schreibbar(d.haupt));
        t.commit();
    }
    EXPECT_TRUE(schreibbar(d.zentral));
    EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung").toInt(), 2);

    // Every file: the plain transaction, and a named table that is not found.
    for (const QStringList& tabellen : {QStringList(), QStringList{QStringLiteral("tbGibtEsNicht")}}) {
        auto t = tabellen.isEmpty() ? std::make_unique<Transaction>(*link)
                                    : std::make_unique<Transaction>(*link, tabellen);
        EXPECT_FALSE(schreibbar(d.zentral));
        EXPECT_FALSE(schreibbar(d.haupt));
    }

    // Nested: the savepoint takes the files it names as well; its rollback
    // takes back its writes only, the locks stay to the end.
    {
        Transaction aussen(*link, {QStringLiteral("TBLBELEGUNG")});
        link->execute("UPDATE tblBelegung SET Zimmernummer = 7 WHERE Kürzel = 'alt'");
        {
            Transaction innen(*link, {QStringLiteral("tbZimmernummern")});
            EXPECT_FALSE(schreibbar(d.haupt));
            link->execute("UPDATE tbZimmernummern SET NeueNummer = '999'");
        }
        EXPECT_FALSE(schreibbar(d.haupt));
        EXPECT_EQ(link->scalar("SELECT NeueNummer FROM tbZimmernummern").toString(), "101");
        EXPECT_EQ(link->scalar("SELECT Zimmernummer FROM tblBelegung WHERE Kürzel = 'alt'").toInt(), 7);
    }
    EXPECT_EQ(link->scalar("SELECT Zimmernummer FROM tblBelegung WHERE Kürzel = 'alt'").toInt(), 1);
    EXPECT_TRUE(schreibbar(d.haupt));
    EXPECT_FALSE(link->inTransaction());

    // A file held by another workstation: the named transaction waits for it
    // as the plain one does, and then goes on.
    {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(d.zentral).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray pw = kTransaktionPw.toUtf8();
        sqlite3_key(h, pw.constData(), int(pw.size()));
        sqlite3_busy_timeout(h, 10000);
        ASSERT_EQ(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QThread* freigabe = QThread::create([h] {
            QThread::msleep(300);
            sqlite3_exec(h, "INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (3, 'fremd')", nullptr, nullptr,
                         nullptr);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
        freigabe->start();
        {
            Transaction t(*link, {QStringLiteral("tblBelegung")});
            EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung WHERE Kürzel = 'fremd'").toInt(), 1);
            t.commit();
        }
        freigabe->wait();
        delete freigabe;
        sqlite3_close_v2(h);
    }
}

// Reads together see one state: another workstation's commit waits for
// their end (its own reads meanwhile see the old rows), and then goes
// through. A failed read ends them, and inside a write transaction they
// just run.
TEST_F(Transaktion, ZusammenGeleseneSehenEinenStand)
{
    const Dateien d = dateienAnlegen(dir);
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.lokal, kTransaktionPw);
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.zentral).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray pw = kTransaktionPw.toUtf8();
    sqlite3_key(h, pw.constData(), int(pw.size()));
    sqlite3_busy_timeout(h, 0);
    const auto zahl = [&] { return link->scalar("SELECT count(*) FROM tblBelegung").toInt(); };

    link->readTogether([&] {
        EXPECT_EQ(zahl(), 1);
        ASSERT_EQ(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (2, 'fremd')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_BUSY);
        EXPECT_EQ(link->scalar("SELECT NeueNummer FROM tbZimmernummern").toString(), "101");
        EXPECT_EQ(zahl(), 1);
    });
    EXPECT_FALSE(link->inTransaction());
    EXPECT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(zahl(), 2);

    EXPECT_THROW(link->readTogether([&] {
        zahl();
        link->scalar("SELECT GibtEsNicht FROM tblBelegung");
    }),
                 DbError);
    EXPECT_FALSE(link->inTransaction());
    EXPECT_TRUE(schreibbar(d.zentral));
    {
        Transaction t(*link, {QStringLiteral("tblBelegung")});
        link->execute("INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (3, 'neu')");
        link->readTogether([&] { EXPECT_EQ(zahl(), 3); });
        EXPECT_TRUE(link->inTransaction());
        t.commit();
    }
    EXPECT_EQ(zahl(), 3);
    sqlite3_close_v2(h);
}

// Child mode: one workstation writing numbered rows, each number read and
// written inside one named transaction.
// The reservation save holds the central file's write lock from its very
// start to its end (its tests and its write are one state another
// workstation cannot write between), and never the main file's.
TEST_F(Transaktion, ReservierungHaeltDieZentraleDateiVomBeginnAn)
{
    const kv::schema::DatabaseSetPaths pfade = kvtest::leererDatenbanksatz(dir.path(), kTransaktionPw);
    DatabasePtr link = Workspace::instance().openLinkDatabase(pfade.link, kTransaktionPw);
    kv::Belegungswerte w;
    w.Zimmernummer = 1;
    w.Von = QDate(2026, 5, 4);
    w.Bis = QDate(2026, 5, 7);
    w.Kuerzel = QStringLiteral("Sperre");
    std::vector<std::pair<const char*, bool>> gesehen;
    const auto pruefen = [&](const char* wann) {
        gesehen.emplace_back(wann, !schreibbar(pfade.central));
        EXPECT_TRUE(schreibbar(pfade.main)) << wann;
    };
    kv::NachDemEinfuegen() = [&](Database&, qint32) { pruefen("nach dem Einfügen"); };
    const kv::Schreibergebnis e =
        kv::BelegungSchreiben(*link, w, true, std::nullopt, [&](Database&) { pruefen("zu Beginn"); });
    kv::NachDemEinfuegen() = nullptr;
    EXPECT_EQ(e, kv::Schreibergebnis::Geschrieben);
    ASSERT_EQ(gesehen.size(), 2u);
    for (const auto& [wann, gesperrt] : gesehen)
        EXPECT_TRUE(gesperrt) << "another connection's BEGIN IMMEDIATE went through " << wann;
    EXPECT_TRUE(schreibbar(pfade.central));
    EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung WHERE Kürzel = 'Sperre'").toInt(), 1);
}

TEST(KindprozessTransaktion, Nummern)
{
    const QString lokal = qEnvironmentVariable("KV_TEST_LOKALDB");
    if (lokal.isEmpty() || qEnvironmentVariableIsEmpty("KV_TRANS_KIND"))
        GTEST_SKIP() << "only run as child process";
    DatabasePtr link = Workspace::instance().openLinkDatabase(lokal, kTransaktionPw);
    kv::test::GemeinsamerStart();
    for (int i = 0; i < 20; ++i) {
        Transaction t(*link, {QStringLiteral("tblBelegung")});
        const int n = link->scalar("SELECT count(*) FROM tblBelegung WHERE Kürzel LIKE 'n%'").toInt();
        QThread::msleep(2);  // hold the lock a while, so that the writers meet
        link->execute("INSERT INTO tblBelegung (Zimmernummer, Kürzel) VALUES (?, ?)",
                      {n, QStringLiteral("n%1").arg(n)});
        t.commit();
    }
    Workspace::instance().closeAll();
}

TEST_F(Transaktion, ZweiArbeitsplaetzeWartenAufeinanderInDerselbenDatei)
{
    const Dateien d = dateienAnlegen(dir);
    const QList<kv::test::Umgebung> kinder{{{"KV_TRANS_KIND", "a"}}, {{"KV_TRANS_KIND", "b"}}};
    for (const auto& p : kv::test::ArbeitsplaetzeStarten("KindprozessTransaktion.Nummern", d.lokal, kinder))
        kv::test::Ausgabe(*p);
    DatabasePtr zentral = Workspace::instance().openDatabase(d.zentral, kTransaktionPw);
    // Every number once: no writer read a count another one was changing.
    QSet<QString> nummern;
    for (Recordset rs = zentral->openRecordset("SELECT Kürzel FROM tblBelegung WHERE Kürzel LIKE 'n%'"); !rs.eof();
         rs.moveNext())
        nummern.insert(rs.field(0).toString());
    EXPECT_EQ(nummern.size(), 40);
    EXPECT_EQ(zentral->scalar("SELECT count(*) FROM tblBelegung WHERE Kürzel LIKE 'n%'").toInt(), 40);
}

namespace {

// A file layer that stops the process at the second sync of a database file
// once armed: a workstation switched off while its commit writes the files,
// after the first file's new pages are on the disk.
sqlite3_vfs* g_unix = nullptr;
bool g_scharf = false;
int g_dateiSyncs = 0;

struct Stoppdatei {
    sqlite3_file basis;
    sqlite3_file* echt;
    bool datenbank;
};

sqlite3_file* echt(sqlite3_file* f) { return reinterpret_cast<Stoppdatei*>(f)->echt; }

sqlite3_io_methods g_methoden;

int stoppOeffnen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* aus)
{
    auto* s = reinterpret_cast<Stoppdatei*>(f);
    s->echt = reinterpret_cast<sqlite3_file*>(s + 1);
    s->datenbank = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_unix->xOpen(g_unix, name, s->echt, flags, aus);
    if (s->echt->pMethods == nullptr) {
        s->basis.pMethods = nullptr;
        return rc;
    }
    static bool eingerichtet = false;
    if (!eingerichtet) {
        eingerichtet = true;
        const sqlite3_io_methods* m = s->echt->pMethods;
        g_methoden = *m;
        g_methoden.xClose = [](sqlite3_file* f) { return echt(f)->pMethods->xClose(echt(f)); };
        g_methoden.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
            return echt(f)->pMethods->xRead(echt(f), p, n, o);
        };
        g_methoden.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            return echt(f)->pMethods->xWrite(echt(f), p, n, o);
        };
        g_methoden.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return echt(f)->pMethods->xTruncate(echt(f), n); };
        g_methoden.xSync = [](sqlite3_file* f, int flags) {
            if (g_scharf && reinterpret_cast<Stoppdatei*>(f)->datenbank && ++g_dateiSyncs == 2)
                _exit(0);
            return echt(f)->pMethods->xSync(echt(f), flags);
        };
        g_methoden.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return echt(f)->pMethods->xFileSize(echt(f), n); };
        g_methoden.xLock = [](sqlite3_file* f, int l) { return echt(f)->pMethods->xLock(echt(f), l); };
        g_methoden.xUnlock = [](sqlite3_file* f, int l) { return echt(f)->pMethods->xUnlock(echt(f), l); };
        g_methoden.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return echt(f)->pMethods->xCheckReservedLock(echt(f), r);
        };
        g_methoden.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return echt(f)->pMethods->xFileControl(echt(f), op, a);
        };
        g_methoden.xSectorSize = [](sqlite3_file* f) { return echt(f)->pMethods->xSectorSize(echt(f)); };
        g_methoden.xDeviceCharacteristics = [](sqlite3_file* f) {
            return echt(f)->pMethods->xDeviceCharacteristics(echt(f));
        };
        // No shared memory, no memory mapping: the rollback journal is used.
        g_methoden.iVersion = 1;
    }
    s->basis.pMethods = &g_methoden;
    return rc;
}

} // namespace

// Child mode: writes both files in one transaction and is switched off in
// the middle of its commit.
TEST(KindprozessTransaktion, AbsturzImCommit)
{
    const QString lokal = qEnvironmentVariable("KV_TEST_LOKALDB");
    if (lokal.isEmpty() || qEnvironmentVariableIsEmpty("KV_TRANS_ABSTURZ"))
        GTEST_SKIP() << "only run as child process";
    g_unix = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs stopp = *g_unix;
    stopp.zName = "kv_stopp";
    stopp.szOsFile = int(sizeof(Stoppdatei)) + g_unix->szOsFile;
    stopp.xOpen = stoppOeffnen;
    ASSERT_EQ(sqlite3_vfs_register(&stopp, 1), SQLITE_OK);
    DatabasePtr link = Workspace::instance().openLinkDatabase(lokal, kTransaktionPw);
    kv::test::GemeinsamerStart();
    Transaction t(*link, {QStringLiteral("tblBelegung"), QStringLiteral("tbZimmernummern")});
    link->execute("UPDATE tblBelegung SET Zimmernummer = 5");
    link->execute("UPDATE tbZimmernummern SET NeueNummer = '505'");
    g_scharf = true;
    t.commit();
    ADD_FAILURE() << "the commit synced fewer than two database files";
}

TEST_F(Transaktion, AbsturzZwischenDenDateienVerliertNichtsHalb)
{
    const Dateien d = dateienAnlegen(dir);
    const QList<kv::test::Umgebung> kind{{{"KV_TRANS_ABSTURZ", "1"}}};
    for (const auto& p : kv::test::ArbeitsplaetzeStarten("KindprozessTransaktion.AbsturzImCommit", d.lokal, kind))
        kv::test::Ausgabe(*p);
    // The first file was written and synced, the second was being written
    // when the process ended: both files are as they were before.
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.lokal, kTransaktionPw);
    EXPECT_EQ(link->scalar("SELECT Zimmernummer FROM tblBelegung").toInt(), 1);
    EXPECT_EQ(link->scalar("SELECT NeueNummer FROM tbZimmernummern").toString(), "101");
    EXPECT_EQ(link->scalar("PRAGMA kv_central.integrity_check").toString(), "ok");
}

TEST_F(Transaktion, JedeDateiLeitetIhrenSchluesselEinmalAb)
{
    const int vorher = keyDerivations();
    const Dateien d = dateienAnlegen(dir);  // linking opens both files
    Workspace& ws = Workspace::instance();
    // The start: both files probed, then the link database attaching them.
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    EXPECT_EQ(ws.probe(d.haupt, kTransaktionPw, "tbZimmernummern"), OpenStatus::Ok);
    DatabasePtr link = ws.openLinkDatabase(d.lokal, kTransaktionPw);
    EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung INNER JOIN tbZimmernummern "
                           "ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer")
                  .toInt(),
              1);
    EXPECT_EQ(keyDerivations() - vorher, 3);  // Zentral, Kalvora, Lokal: once each
    link.reset();
    ws.closeAll();
    ASSERT_TRUE(ws.openLinkDatabase(d.lokal, kTransaktionPw)->tableExists("tblBelegung"));
    EXPECT_EQ(keyDerivations() - vorher, 3);

    // A wrong password is refused with the message it always had, and does
    // not spoil the right one.
    ws.closeAll();
    EXPECT_EQ(ws.probe(d.zentral, "falsch", "tblBelegung"), OpenStatus::CannotOpen);
    try {
        ws.openDatabase(d.zentral, "falsch");
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CannotOpen);
        EXPECT_EQ(e.description(), QStringLiteral("Die Datenbank 'Zentral.mdb' kann nicht geöffnet werden: falsches "
                                                  "Kennwort oder keine gültige Datenbankdatei."));
    }
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);

    // Another file put in its place (a restore) has its own salt and key.
    ws.closeAll();
    ASSERT_TRUE(QFile::remove(d.zentral));
    ws.createDatabase(d.zentral, kTransaktionPw)->createTable({"tblBelegung", {feld("ID", FieldType::Long)}, {}});
    ws.closeAll();
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    ws.openDatabase(d.zentral, kTransaktionPw)->execute("INSERT INTO tblBelegung DEFAULT VALUES");
    ws.closeAll();
    // What was written with the derived key, the engine reads with the
    // password: file and key are the engine's own.
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.zentral).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray pw = kTransaktionPw.toUtf8();
    sqlite3_key(h, pw.constData(), int(pw.size()));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT count(*) FROM tblBelegung", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
}

// The start derives its files' keys side by side before it opens them: the
// opens then derive nothing, a copy shares its original's key, a missing
// file is passed over, and the keys are the engine's (the files open and
// read as before).
TEST_F(Transaktion, SchluesselImVorausNebeneinanderAbgeleitet)
{
    const Dateien d = dateienAnlegen(dir);
    Workspace& ws = Workspace::instance();
    ws.closeAll();
    // Fresh salts: a new file put in place of each, unknown to the cache.
    for (const QString& pfad : {d.zentral, d.haupt}) {
        ASSERT_TRUE(QFile::remove(pfad));
        ws.createDatabase(pfad, kTransaktionPw)->createTable({"tbNeu", {feld("ID", FieldType::Long)}, {}});
    }
    ws.closeAll();
    const QString kopie = dir.filePath("Kopie.mdb");
    ASSERT_TRUE(QFile::copy(d.zentral, kopie));

    const int vorher = keyDerivations();
    deriveKeysAhead({d.zentral, d.haupt, kopie, dir.filePath("fehlt.mdb"), QString(), d.zentral}, kTransaktionPw);
    EXPECT_EQ(keyDerivations() - vorher, 2);
    deriveKeysAhead({d.zentral, d.haupt}, kTransaktionPw);  // kept: nothing derived again
    EXPECT_EQ(keyDerivations() - vorher, 2);

    for (const QString& pfad : {d.zentral, d.haupt, kopie}) {
        EXPECT_EQ(ws.probe(pfad, kTransaktionPw, "tbNeu"), OpenStatus::Ok) << pfad.toStdString();
        ws.closeAll();
    }
    EXPECT_EQ(keyDerivations() - vorher, 2);
    // Another password derives its own keys and is refused as ever.
    deriveKeysAhead({d.zentral}, "falsch");
    EXPECT_EQ(ws.probe(d.zentral, "falsch", "tbNeu"), OpenStatus::CannotOpen);
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tbNeu"), OpenStatus::Ok);
}

// The derivation gives the engine's key: the same bytes as OpenSSL's PBKDF2
// for passwords shorter than, as long as and longer than a hash block.
TEST(Schluesselableitung, GleichDerPbkdf2VonOpenSsl)
{
    const QByteArray salz = QByteArray::fromHex("00ff10203040506070809aabbccddeef");
    for (const QByteArray& kennwort : {QByteArray("k"), QStringLiteral("Kennwört-ß").toUtf8(), QByteArray(64, 'x'),
                                       QByteArray(65, 'y'), QByteArray(200, '\x01')}) {
        unsigned char erwartet[32];
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(kennwort.constData(), int(kennwort.size()),
                                    reinterpret_cast<const unsigned char*>(salz.constData()), int(salz.size()), 64000,
                                    EVP_sha1(), 32, erwartet),
                  1);
        EXPECT_EQ(pbkdf2Key(kennwort, salz),
                  "x'" + QByteArray(reinterpret_cast<const char*>(erwartet), 32).toHex() + "'")
            << kennwort.size();
    }
}

// How many descriptors of this process point at the file.
int geoeffnet(const QString& pfad)
{
    const QString ziel = QFileInfo(pfad).canonicalFilePath();
    int n = 0;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo("/proc/self/fd/" + fd).symLinkTarget() == ziel)
            ++n;
    return n;
}

TEST_F(Transaktion, AngehaengteDateienWerdenDurchDieVerknuepfungGeprueft)
{
    const Dateien d = dateienAnlegen(dir);
    Workspace& ws = Workspace::instance();
    // An older central file: the attach rebuilds its indexes and marks it,
    // as its own open would.
    ws.openDatabase(d.zentral, kTransaktionPw)->execute("CREATE INDEX kvx_alt ON tblBelegung (Kürzel)");
    ws.openDatabase(d.zentral, kTransaktionPw)->scalar("PRAGMA user_version = 1");
    ws.closeAll();

    // The start: the link database first, then the probes through it.
    DatabasePtr link = ws.openLinkDatabase(d.lokal, kTransaktionPw);
    EXPECT_EQ(link->scalar("PRAGMA kv_central.user_version").toInt(), 2);
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    EXPECT_EQ(ws.probe(d.haupt, kTransaktionPw, "TBZIMMERNUMMERN"), OpenStatus::Ok);
    EXPECT_EQ(ws.probe(d.haupt, kTransaktionPw, "tblBelegung"), OpenStatus::TableMissing);
    EXPECT_EQ(ws.attachedHas(d.zentral, kTransaktionPw, "tblBelegung"), std::optional<bool>(true));
    EXPECT_EQ(ws.attachedHas(d.zentral, kTransaktionPw, "tblBelegung", "kürzel"), std::optional<bool>(true));
    EXPECT_EQ(ws.attachedHas(d.zentral, kTransaktionPw, "tblBelegung", "Fehlt"), std::optional<bool>(false));
    EXPECT_EQ(ws.attachedHas(d.haupt, kTransaktionPw, "tbFehlt"), std::optional<bool>(false));
    EXPECT_EQ(ws.attachedHas(d.lokal, kTransaktionPw, "kvLinks"), std::nullopt);  // the link file is no source
    EXPECT_EQ(geoeffnet(d.zentral), 1);
    EXPECT_EQ(geoeffnet(d.haupt), 1);
    EXPECT_EQ(link->scalar("SELECT Kürzel FROM tblBelegung WHERE Kürzel = 'alt'").toString(), "alt");

    // Another password does not use the link connection: it must prove
    // itself on a connection of its own, and is refused as ever.
    EXPECT_EQ(ws.attachedHas(d.zentral, "falsch", "tblBelegung"), std::nullopt);
    EXPECT_EQ(ws.probe(d.zentral, "falsch", "tblBelegung"), OpenStatus::CannotOpen);

    // A file that was missing when the link database was opened is attached
    // when it is probed.
    link.reset();
    ws.closeAll();
    const QString weg = dir.filePath("weg.mdb");
    ASSERT_TRUE(QFile::rename(d.zentral, weg));
    link = ws.openLinkDatabase(d.lokal, kTransaktionPw);
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::FileMissing);
    ASSERT_TRUE(QFile::rename(weg, d.zentral));
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    EXPECT_EQ(geoeffnet(d.zentral), 1);
    EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung").toInt(), 1);
}

// Several roles moved in one step: each file is attached once, and the
// list read before sets the links back exactly.
TEST_F(Transaktion, VerknuepfungenInEinemSchrittUmgelegtUndZurueck)
{
    const Dateien d = dateienAnlegen(dir);
    ASSERT_TRUE(QDir(dir.path()).mkdir("neu"));
    const QString zentral = dir.filePath("neu/Zentral.mdb");
    const QString haupt = dir.filePath("neu/Kalvora.mdb");
    ASSERT_TRUE(QFile::copy(d.zentral, zentral));
    ASSERT_TRUE(QFile::copy(d.haupt, haupt));
    Workspace& ws = Workspace::instance();
    DatabasePtr link = ws.openLinkDatabase(d.lokal, kTransaktionPw);
    link->execute("UPDATE kvLinks SET Path = 'relativ/Zentral.mdb' WHERE Role = 'Central'");
    link.reset();
    ws.closeAll();
    link = ws.openLinkDatabase(d.lokal, kTransaktionPw);
    const QList<LinkInfo> vorher = link->links();
    const auto alsText = [](const QList<LinkInfo>& links) {
        QStringList r;
        for (const LinkInfo& l : links)
            r << l.name + u'|' + linkRoleName(l.role) + u'|' + l.path;
        return r;
    };

    QList<LinkInfo> neu = vorher;
    for (LinkInfo& l : neu)
        l.path = l.role == LinkRole::Central ? zentral : haupt;
    link->setLinks(neu);
    EXPECT_EQ(alsText(link->links()), alsText(neu));
    EXPECT_EQ(geoeffnet(zentral), 1);
    EXPECT_EQ(geoeffnet(haupt), 1);
    EXPECT_EQ(geoeffnet(d.haupt), 0);
    EXPECT_EQ(link->scalar("SELECT count(*) FROM tblBelegung INNER JOIN tbZimmernummern "
                           "ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer")
                  .toInt(),
              1);

    link->setLinks(vorher);
    EXPECT_EQ(alsText(link->links()), alsText(vorher));  // the relative path too
    EXPECT_EQ(geoeffnet(zentral), 0);
    EXPECT_EQ(geoeffnet(d.haupt), 1);

    // A name that is no link changes nothing.
    EXPECT_THROW(link->setLinks({{"tbZimmernummern", LinkRole::Main, haupt}, {"tbGibtEsNicht", LinkRole::Main, haupt}}),
                 DbError);
    EXPECT_EQ(alsText(link->links()), alsText(vorher));

    // An empty file is not attached, and stays empty.
    const QString leer = dir.filePath("neu/Leer.mdb");
    QFile(leer).open(QIODevice::WriteOnly);
    link->setLinks({{"tbZimmernummern", LinkRole::Main, leer}});
    try {
        link->scalar("SELECT count(*) FROM tbZimmernummern");
        ADD_FAILURE() << "an empty file was attached";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CannotOpen);
    }
    EXPECT_EQ(QFileInfo(leer).size(), 0);
}

TEST_F(Transaktion, KopienUndUebernommeneSchluesselLeitenNichtsAb)
{
    const Dateien d = dateienAnlegen(dir);
    Workspace& ws = Workspace::instance();
    ws.closeAll();
    ASSERT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    ws.closeAll();
    const int vorher = keyDerivations();

    // A copy carries the file's salt, so the key derived for it already.
    const QString kopie = dir.filePath("Kopie.mdb");
    ASSERT_TRUE(QFile::copy(d.zentral, kopie));
    EXPECT_EQ(ws.probe(kopie, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    EXPECT_EQ(keyDerivations(), vorher);

    // Lines taken in that are no key are passed over; a stale key taken in
    // for the file is refused, the password opens it all the same, and the
    // keys derived here stay in use.
    QFile datei(d.zentral);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray eintrag =
        (datei.read(16) + QCryptographicHash::hash(kTransaktionPw.toUtf8(), QCryptographicHash::Sha256)).toHex();
    datei.close();
    derivedKeysImport("murks\n" + eintrag + " x'12'\n" + eintrag + " x'" + QByteArray(64, '0') + "'\n");
    ws.closeAll();
    EXPECT_EQ(ws.probe(d.zentral, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    EXPECT_EQ(ws.openDatabase(d.zentral, kTransaktionPw)->scalar("SELECT count(*) FROM tblBelegung").toInt(), 1);
    ws.closeAll();
    EXPECT_EQ(ws.probe(kopie, kTransaktionPw, "tblBelegung"), OpenStatus::Ok);
    const int danach = keyDerivations();
    ws.closeAll();
    EXPECT_EQ(ws.probe(d.haupt, kTransaktionPw, "tbZimmernummern"), OpenStatus::Ok);
    EXPECT_EQ(keyDerivations(), danach);  // Kalvora's key is still the derived one

    // What this process derived, another one takes in: each line a key.
    EXPECT_GE(derivedKeysExport().count('\n'), 2);
}

// A connection waiting for another workstation's lock sleeps only briefly
// each time (a lock given free is taken soon after), and gives up once its
// sleeps reach the limit, not before.
TEST(Sperrwarten, KurzeSchritteBisZurGrenze)
{
    for (const int grenze : {kBusyTimeoutMs, 250, 7, 1}) {
        SCOPED_TRACE(grenze);
        int geschlafen = 0;
        int aufruf = 0;
        for (int pause; (pause = busyDelayMs(aufruf, grenze)) > 0; ++aufruf) {
            EXPECT_LE(pause, geschlafen < 200 ? 2 : 5);
            geschlafen += pause;
            ASSERT_LT(aufruf, 100000);
        }
        EXPECT_EQ(geschlafen, grenze);
        EXPECT_FALSE(busyWaitStep(aufruf, grenze));
    }
    EXPECT_EQ(busyDelayMs(0, 0), 0);
}
