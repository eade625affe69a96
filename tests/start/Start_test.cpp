// The start road: instance refusal, starting on valid paths, relinking stale
// links (by role, also Address of instance 0), the repair road and the data
// paths dialog, all with scripted answers.
#include "common/Datensicherung.h"
#include "common/Programm.h"
#include "platform/db/Database.h"
#include "platform/db/Restore.h"
#include "common/Start.h"
#include "common/Verknuepfung.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "plan/frmMain.h"
#include "tabwandel/Tabwandel.h"
#include "tabwandel/Updatelauf.h"
#include "tabwandel/clsTabFelder.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "tests/support/TestAnswers.h"
#include "platform/Captions.h"

#include <QCoreApplication>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>
#include <unistd.h>

// Readable texts in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kv;
using kv::db::LinkRole;

namespace {

const QString kFrage = QStringLiteral(
    "Die Datenbankpfade sind nicht korrekt oder die Verbindung des Netzwerkes steht nicht mehr zur "
    "Verfügung. Möchten Sie die Datenbankpfade zu den Quelldatenbanken neu einrichten?");

const QString kApp = QStringLiteral("Quovis");
const QString kSec = QStringLiteral("Startup");

QString wert(const QString& name) { return GetSetting(kApp, kSec, name); }
void setze(const QString& name, const QString& w) { SaveSetting(kApp, kSec, name, w); }

using Einstellungen = QList<QPair<QString, QString>>;
Einstellungen alle() { return GetAllSettings(kApp, kSec); }

db::FieldDef feld(const char* name, db::FieldType t, int size = 0, bool autoInc = false)
{
    db::FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = t;
    f.size = size;
    f.autoIncrement = autoInc;
    return f;
}

// A central file: tblBelegung and Address, with one address named Name.
void zentraleAnlegen(const QString& pfad, const QString& name = QStringLiteral("Gast"))
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    auto d = db::Workspace::instance().createDatabase(pfad, databasePassword());
    d->createTable({QStringLiteral("tblBelegung"),
                    {feld("ID", db::FieldType::Long, 0, true), feld("Zimmernummer", db::FieldType::Integer)},
                    {}});
    d->createTable({QStringLiteral("Address"),
                    {feld("ID", db::FieldType::Long, 0, true), feld("Lastname", db::FieldType::Text, 50)},
                    {}});
    d->execute(QStringLiteral("INSERT INTO Address (Lastname) VALUES (?)"), {name});
    db::Workspace::instance().close(pfad);
}

// A main file: tbZimmernummern, tblTarife, tblParameter.
void hauptAnlegen(const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    auto d = db::Workspace::instance().createDatabase(pfad, databasePassword());
    d->createTable({QStringLiteral("tbZimmernummern"),
                    {feld("Zimmernummer", db::FieldType::Integer), feld("NeueNummer", db::FieldType::Text, 50)},
                    {}});
    d->createTable({QStringLiteral("tblTarife"), {feld("Tarif", db::FieldType::Text, 50)}, {}});
    d->createTable({QStringLiteral("tblParameter"),
                    {feld("Satz", db::FieldType::Text, 50), feld("F1", db::FieldType::Text, 50),
                     feld("F2", db::FieldType::Text, 50)},
                    {}});
    db::Workspace::instance().close(pfad);
}

// The link database of the program folder with one link per table.
void lokalAnlegen(const QString& name, const QString& haupt, const QString& zentral)
{
    const QString pfad = programFolder() + u'/' + name;
    auto d = db::Workspace::instance().createLinkDatabase(pfad, databasePassword());
    for (const char* t : {"tblBelegung", "Address"})
        d->addLink({QString::fromUtf8(t), LinkRole::Central, zentral});
    for (const char* t : {"tbZimmernummern", "tblTarife", "tblParameter"})
        d->addLink({QString::fromUtf8(t), LinkRole::Main, haupt});
    db::Workspace::instance().close(pfad);
}

QHash<QString, db::LinkInfo> linksVon(const QString& name)
{
    auto d = db::Workspace::instance().openLinkDatabase(programFolder() + u'/' + name, databasePassword());
    QHash<QString, db::LinkInfo> r;
    for (const auto& l : d->links())
        r.insert(l.name, l);
    return r;
}

// How many descriptors of this process point at the file.
int geoeffnet(const QString& pfad)
{
    const QString ziel = QFileInfo(pfad).canonicalFilePath();
    int n = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(QStringLiteral("/proc/self/fd/") + fd).symLinkTarget() == ziel)
            ++n;
    return n;
}

// The link rows as the link database stores them, in their order.
QStringList verknuepfungsZeilen(const QString& name)
{
    auto d = db::Workspace::instance().openLinkDatabase(programFolder() + u'/' + name, databasePassword());
    QStringList r;
    for (auto rs = d->openRecordset(QStringLiteral("SELECT rowid, Name, Role, Path FROM kvLinks ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        r << QStringLiteral("%1|%2|%3|%4")
                 .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString());
    return r;
}

// Counts the engine's opens of database files (an open of its own or an
// attach; journals are not counted) while it lives: it stands in front of
// the engine's file layer. Connections opened meanwhile go on using it
// after its end, so its hook outlives it.
class Oeffnungen {
public:
    Oeffnungen()
    {
        static sqlite3_vfs zaehler;
        basis() = sqlite3_vfs_find(nullptr);
        zaehler = *basis();
        zaehler.zName = "kv_test_zaehler";
        zaehler.xOpen = &oeffnen;
        zaehlung().clear();
        sqlite3_vfs_register(&zaehler, 1);
        m_zaehler = &zaehler;
    }
    ~Oeffnungen()
    {
        db::Workspace::instance().closeAll();
        sqlite3_vfs_register(basis(), 1);
    }
    Oeffnungen(const Oeffnungen&) = delete;
    Oeffnungen& operator=(const Oeffnungen&) = delete;

    int von(const QString& pfad) const { return zaehlung().value(QFileInfo(pfad).canonicalFilePath()); }

private:
    static sqlite3_vfs*& basis()
    {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static QHash<QString, int>& zaehlung()
    {
        static QHash<QString, int> z;
        return z;
    }
    static int oeffnen(sqlite3_vfs*, const char* name, sqlite3_file* datei, int flags, int* aus)
    {
        if (name && (flags & SQLITE_OPEN_MAIN_DB))
            ++zaehlung()[QFileInfo(QString::fromUtf8(name)).canonicalFilePath()];
        return basis()->xOpen(basis(), name, datei, flags, aus);
    }
    sqlite3_vfs* m_zaehler = nullptr;
};

class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Workspace::instance().closeAll();
        QDir(programFolder()).removeRecursively();
        QFile::remove(settingsFilePath());
        Prog() = Programmzustand{};
        databasePassword();  // the stored password is there from the first start on
        geladen = 0;
        HauptfensterAnmelden(
            [this] {
                ++geladen;
                Prog().HauptfensterGeladen = true;
                if (Prog().MaskeImAufbau)
                    frmMaskeAufbauen::Entladen();
            },
            [] { Prog().HauptfensterGeladen = false; });
        ASSERT_TRUE(daten.isValid());
    }

    void TearDown() override
    {
        frmMaskeAufbauen::Entladen();
        HauptfensterAnmelden({}, {});
        db::Workspace::instance().closeAll();
    }

    QString datei(const QString& rel) const { return daten.path() + u'/' + rel; }

    // The data paths dialog, when it comes up, left with "Ende".
    static void pfadeDialogBeenden(TestAnswers& answers)
    {
        answers.replyDialog(
            [](QDialog& d) {
                qobject_cast<frmDatenbank*>(&d)->cmdEnde_Click();
                return int(QDialog::Rejected);
            },
            QStringLiteral("frmDatenbank"));
    }

    // The state of a start after the files were moved: the links still point
    // at a folder that is gone, the stored paths at the files' new place.
    struct Verschoben {
        QStringList verknuepfungen;
        Einstellungen einstellungen;
    };
    Verschoben verschobenAnlegen(const QString& zentral, const QString& haupt)
    {
        lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("weg/Kalvora.mdb"), datei("weg/Zentral.mdb"));
        setze(QStringLiteral("Zentral"), zentral);
        setze(QStringLiteral("Pfad"), haupt);
        Verschoben v{verknuepfungsZeilen(QStringLiteral("Lokal.mdb")), {}};
        db::Workspace::instance().closeAll();
        v.einstellungen = alle();
        return v;
    }
    // Nothing loaded, the links and the settings (but the link database's
    // own path) as they were.
    void unveraendert(const Verschoben& vorher)
    {
        EXPECT_EQ(geladen, 0);
        Einstellungen nachher = alle();
        nachher.removeIf(
            [](const auto& e) { return e.first.compare(QLatin1String("LokalDB"), Qt::CaseInsensitive) == 0; });
        EXPECT_EQ(nachher, vorher.einstellungen);
        EXPECT_EQ(verknuepfungsZeilen(QStringLiteral("Lokal.mdb")), vorher.verknuepfungen);
    }

    QTemporaryDir daten;
    int geladen = 0;
};

} // namespace

TEST_F(StartTest, UnzulaessigeInstanzEndetDasProgramm)
{
    for (const char* name : {"3Kalvora", "-1Kalvora"}) {
        TestAnswers answers;
        EXPECT_FALSE(Main(QString::fromUtf8(name))) << name;
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, "Unzulässiger Dateiname");
        EXPECT_EQ(answers.shown()[0].style.icon, MsgIcon::None);
        EXPECT_TRUE(Prog().Programmende);
        EXPECT_EQ(geladen, 0);
        EXPECT_EQ(alle().size(), 1) << "nothing but the password is stored";
    }
}

TEST_F(StartTest, GueltigePfadeUndVerknuepfungen_NurLokalDBWirdGeschrieben)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    hauptAnlegen(datei("Kalvora.mdb"));
    lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("Kalvora.mdb"), datei("Zentral.mdb"));
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    setze(QStringLiteral("Excel"), datei("Sicher/Kalvora.mdb"));
    setze(QStringLiteral("LokalDB"), QStringLiteral("/alt/Lokal.mdb"));
    Einstellungen vorher = alle();

    TestAnswers answers;  // no prompt may come
    ASSERT_TRUE(Main(QStringLiteral("Kalvora")));
    EXPECT_EQ(geladen, 1);
    // The files are probed through the link database that attaches them:
    // each is open once.
    EXPECT_EQ(geoeffnet(datei("Zentral.mdb")), 1);
    EXPECT_EQ(geoeffnet(datei("Kalvora.mdb")), 1);

    for (auto& [name, w] : vorher)
        if (name.compare(QLatin1String("LokalDB"), Qt::CaseInsensitive) == 0)
            w = programFolder() + QStringLiteral("/Lokal.mdb");
    EXPECT_EQ(alle(), vorher);
}

// Stale links are set again by their stored role; a main database in a folder
// whose name contains "Zentra" stays a main database.
TEST_F(StartTest, VeralteteVerknuepfungenWerdenNeuGesetzt)
{
    const struct {
        const char* haupt;
        const char* zentral;
    } faelle[] = {
        {"daten/Kalvora.mdb", "daten/Zentral.mdb"},
        {"Zentrale/Kalvora.mdb", "gemeinsam/Zentral.mdb"},
    };
    for (const auto& f : faelle) {
        SetUp();
        const QString haupt = datei(QString::fromUtf8(f.haupt));
        const QString zentral = datei(QString::fromUtf8(f.zentral));
        zentraleAnlegen(zentral);
        hauptAnlegen(haupt);
        lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("weg/Kalvora.mdb"), datei("weg/Zentral.mdb"));
        setze(QStringLiteral("Zentral"), zentral);
        setze(QStringLiteral("Pfad"), haupt);

        TestAnswers answers;
        {
            // The files are opened once, by the attach the probes go
            // through, and no connection of a probe stays open.
            Oeffnungen oeffnungen;
            ASSERT_TRUE(Main(QStringLiteral("Kalvora"))) << f.haupt;
            EXPECT_EQ(oeffnungen.von(zentral), 1);
            EXPECT_EQ(oeffnungen.von(haupt), 1);
            EXPECT_EQ(geoeffnet(zentral), 1);
            EXPECT_EQ(geoeffnet(haupt), 1);
        }
        EXPECT_EQ(geladen, 1);
        const auto links = linksVon(QStringLiteral("Lokal.mdb"));
        for (const char* t : {"tblBelegung", "Address"})
            EXPECT_EQ(links.value(QString::fromUtf8(t)).path, zentral) << t;
        for (const char* t : {"tbZimmernummern", "tblTarife", "tblParameter"})
            EXPECT_EQ(links.value(QString::fromUtf8(t)).path, haupt) << t;
        EXPECT_TRUE(VerknuepfungenPruefen());
        EXPECT_EQ(wert(QStringLiteral("Pfad")), haupt);
        EXPECT_EQ(wert(QStringLiteral("Zentral")), zentral);
        EXPECT_EQ(wert(QStringLiteral("Excel")), programFolder() + QStringLiteral("/Sicherungen/Kalvora.mdb"));
        TearDown();
    }
}

// After a move, the new files are refused for one reason or another: the
// same message or question as ever, and the links, the stored paths and
// the refused file stay as they were.
TEST_F(StartTest, VerschobeneDateienAbgelehnt_VerknuepfungenUndPfadeBleiben)
{
    enum class Weiter { Frage, Dialog };
    const QString kennwortText = QStringLiteral(
        "Die Datei '%1' lässt sich nicht öffnen: Das Datenbankkennwort in den Einstellungen passt nicht zu ihr, "
        "oder sie ist keine Datenbank.");
    const struct {
        const char* was;
        bool zentralDatei;  // the refused file: the central one, else the main one
        Weiter weiter;
        QString text;       // %1: the refused file
    } faelle[] = {
        {"fehlt", true, Weiter::Frage, kFrage},
        {"Tabelle fehlt", false, Weiter::Frage, kFrage},
        {"anderes Kennwort", true, Weiter::Dialog, kennwortText},
        {"keine Datenbank", false, Weiter::Dialog, kennwortText},
        {"erste Zeile unlesbar", false, Weiter::Dialog, kennwortText},
        {"leer", false, Weiter::Dialog,
         QStringLiteral("Die Datei '%1' lässt sich nicht öffnen: Sie ist leer (0 Byte) und damit keine Datenbank.")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        SetUp();
        const QString neu = QString::fromUtf8(f.was) + u'/';
        const QString zentral = datei(neu + QStringLiteral("Zentral.mdb"));
        const QString haupt = datei(neu + QStringLiteral("Kalvora.mdb"));
        const QString abgelehnt = f.zentralDatei ? zentral : haupt;
        zentraleAnlegen(zentral);
        hauptAnlegen(haupt);
        QFile::remove(abgelehnt);
        const QString was = QString::fromUtf8(f.was);
        if (was == QLatin1String("Tabelle fehlt")) {
            zentraleAnlegen(abgelehnt);
        } else if (was == QLatin1String("anderes Kennwort")) {
            db::Workspace::instance().createDatabase(abgelehnt, QStringLiteral("ein anderes"))
                ->execute(QStringLiteral("CREATE TABLE tblBelegung (ID INTEGER)"));
        } else if (was == QLatin1String("erste Zeile unlesbar")) {
            // A damaged file: the first page of tblTarife is overwritten.
            hauptAnlegen(abgelehnt);
            auto d = db::Workspace::instance().openDatabase(abgelehnt, databasePassword());
            const qint64 seite = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            const qint64 wurzel =
                d->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tblTarife'")).toLongLong();
            d.reset();
            db::Workspace::instance().closeAll();
            ASSERT_GT(wurzel, 1);
            QFile datei(abgelehnt);
            ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
            ASSERT_TRUE(datei.seek((wurzel - 1) * seite + 64));
            datei.write(QByteArray(64, '\x5a'));
        } else if (was != QLatin1String("fehlt")) {
            QFile datei(abgelehnt);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            if (was == QLatin1String("keine Datenbank"))
                datei.write(QByteArray(4096, 'x'));
        }
        db::Workspace::instance().closeAll();
        const QByteArray inhalt = [&] {
            QFile datei(abgelehnt);
            return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
        }();
        const Verschoben vorher = verschobenAnlegen(zentral, haupt);

        {
            TestAnswers answers;
            if (f.weiter == Weiter::Frage)
                answers.reply(MsgResult::Cancel);
            else
                pfadeDialogBeenden(answers);
            EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
            ASSERT_GE(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text, f.weiter == Weiter::Frage ? f.text : f.text.arg(abgelehnt));
        }
        unveraendert(vorher);
        QFile datei(abgelehnt);
        EXPECT_EQ(datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray(), inhalt);
        TearDown();
    }
}

TEST_F(StartTest, Instanz1MitAdressenAusInstanz0)
{
    zentraleAnlegen(datei("null/Zentral.mdb"), QStringLiteral("Adresse der Instanz 0"));
    zentraleAnlegen(datei("eins/Zentra1.mdb"), QStringLiteral("Adresse der Instanz 1"));
    hauptAnlegen(datei("eins/Kalvor1.mdb"));
    // The delivered state: links without paths.
    lokalAnlegen(QStringLiteral("Loka1.mdb"), QString(), QString());
    setze(QStringLiteral("Zentral"), datei("null/Zentral.mdb"));
    setze(QStringLiteral("Zentra1"), datei("eins/Zentra1.mdb"));
    setze(QStringLiteral("Pfa1"), datei("eins/Kalvor1.mdb"));
    setze(QStringLiteral("Instanz1"), QStringLiteral("AdrAusBel"));

    TestAnswers answers;
    ASSERT_TRUE(Main(QStringLiteral("1Kalvora")));
    EXPECT_TRUE(Prog().AdressenAusHaupt);
    const auto links = linksVon(QStringLiteral("Loka1.mdb"));
    EXPECT_EQ(links.value("Address").path, datei("null/Zentral.mdb"));
    EXPECT_EQ(links.value("Address").role, LinkRole::Central0);
    EXPECT_EQ(links.value("tblBelegung").path, datei("eins/Zentra1.mdb"));
    EXPECT_EQ(links.value("tblTarife").path, datei("eins/Kalvor1.mdb"));
    auto lokal = db::Workspace::instance().openLinkDatabase(programFolder() + QStringLiteral("/Loka1.mdb"),
                                                            databasePassword());
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Lastname FROM Address")).toString(),
              "Adresse der Instanz 0");
    EXPECT_EQ(wert(QStringLiteral("lokalD1")), programFolder() + QStringLiteral("/Loka1.mdb"));
}

// Empty settings: the repair question. Cancel ends with the stored paths as
// they were; OK clears this instance's paths only and opens the dialog.
TEST_F(StartTest, LeereEinstellungen_Reparaturfrage)
{
    for (bool ok : {false, true}) {
        SetUp();
        setze(QStringLiteral("Pfa1"), QStringLiteral("/eins/Kalvor1.mdb"));
        setze(QStringLiteral("strpfad1"), QStringLiteral("/dok/brief.odt"));
        setze(QStringLiteral("Internet"), QStringLiteral("Webkurier"));
        setze(QStringLiteral("Pfad"), datei("weg/Kalvora.mdb"));  // fails its probe
        const Einstellungen vorher = alle();

        bool dialogGezeigt = false;
        {
            TestAnswers answers;
            answers.reply(ok ? MsgResult::OK : MsgResult::Cancel);
            if (ok)
                answers.replyDialog(
                    [&](QDialog& d) {
                        dialogGezeigt = true;
                        auto* dlg = qobject_cast<frmDatenbank*>(&d);
                        EXPECT_NE(dlg, nullptr);
                        EXPECT_TRUE(Prog().DatenbankMaskeGeladen);
                        EXPECT_EQ(dlg->txtDatenbankAktuell->text(), "");
                        EXPECT_EQ(dlg->windowTitle(), "Pfade einstellen");
                        dlg->cmdEnde_Click();
                        return int(QDialog::Rejected);
                    },
                    QStringLiteral("frmDatenbank"));
            EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
            ASSERT_GE(answers.shown().size(), 1);
            const auto& frage = answers.shown()[0];
            EXPECT_EQ(frage.text, kFrage);
            EXPECT_EQ(frage.style, MsgButtons::OKCancel | MsgIcon::Question | MsgDefault::Button1);
        }
        EXPECT_TRUE(Prog().Programmende);
        EXPECT_EQ(geladen, 0);
        EXPECT_EQ(dialogGezeigt, ok);
        EXPECT_FALSE(Prog().DatenbankMaskeGeladen);
        EXPECT_EQ(wert(QStringLiteral("LokalDB")), programFolder() + QStringLiteral("/Lokal.mdb"));
        if (!ok) {
            Einstellungen nachher = alle();
            nachher.removeIf([](const auto& e) { return e.first.compare(QLatin1String("LokalDB"), Qt::CaseInsensitive) == 0; });
            EXPECT_EQ(nachher, vorher);
        } else {
            EXPECT_EQ(wert(QStringLiteral("Pfad")), "");
            EXPECT_EQ(wert(QStringLiteral("BeispielPfad")), programFolder() + QStringLiteral("/Beispiel.mdb"));
            for (const char* bleibt : {"Pfa1", "strpfad1", "Internet"})
                EXPECT_FALSE(wert(QString::fromUtf8(bleibt)).isEmpty()) << bleibt;
        }
        TearDown();
    }
}

// A new user on a fresh machine: the delivered empty database set is chosen
// in the dialog and the program goes on.
TEST_F(StartTest, ErsterStartMitDenMitgeliefertenDateien)
{
    if (!QFile::exists(deliveryFolder() + QStringLiteral("/Lokal.mdb")))
        GTEST_SKIP() << "delivered files not built";
    TestAnswers answers;
    answers.reply(MsgResult::OK)
        .replyDialog([](QDialog& d) {
            auto* dlg = qobject_cast<frmDatenbank*>(&d);
            dlg->cmdAendern_Click();
            dlg->cmdAendernZentral_Click();
            EXPECT_EQ(dlg->txtDatenbankAktuell->text(), programFolder() + QStringLiteral("/Kalvora.mdb"));
            dlg->cmdSchliessen_Click();
            return dlg->result();
        })
        .replyFile(programFolder() + QStringLiteral("/Kalvora.mdb"))
        .replyFile(programFolder() + QStringLiteral("/Zentral.mdb"));
    ASSERT_TRUE(Main(QStringLiteral("Kalvora")));
    EXPECT_EQ(geladen, 1);
    EXPECT_EQ(answers.shown()[2].folder, programFolder()) << "the file dialog starts in the program folder";
    EXPECT_EQ(wert(QStringLiteral("Pfad")), programFolder() + QStringLiteral("/Kalvora.mdb"));
    EXPECT_EQ(wert(QStringLiteral("Zentral")), programFolder() + QStringLiteral("/Zentral.mdb"));
    EXPECT_TRUE(VerknuepfungenPruefen());
    for (const char* ordner : {"Rechnungen", "Anmeldungen", "Bestätigungen", "Angebote", "Sicherungen"})
        EXPECT_TRUE(QDir(programFolder() + u'/' + QString::fromUtf8(ordner)).exists()) << ordner;
    // Today's VAT rates come with the delivered files: 7 % standard (stays
    // are billed at it), 19 % beside it.
    QList<double> saetze;
    db::DatabasePtr zentral = db::Workspace::instance().openDatabase(programFolder() + QStringLiteral("/Zentral.mdb"),
                                                                     databasePassword());
    zentral->forEachRow(QStringLiteral("SELECT Steuersatz FROM tbSteuerschluessel WHERE Standard <> 0"), {},
                        [&](const db::Row& r) { saetze << r.real(0); });
    EXPECT_EQ(saetze, QList<double>{7.0});
    saetze.clear();
    zentral->forEachRow(QStringLiteral("SELECT Steuersatz FROM tbSteuerschluessel ORDER BY Steuersatz"), {},
                        [&](const db::Row& r) { saetze << r.real(0); });
    EXPECT_EQ(saetze, (QList<double>{7.0, 19.0}));
}

class DatenbankDialogTest : public StartTest {
protected:
    void SetUp() override
    {
        StartTest::SetUp();
        InstanzNamenSetzen(0);
        zentraleAnlegen(datei("Zentral.mdb"));
        hauptAnlegen(datei("Kalvora.mdb"));
        lokalAnlegen(QStringLiteral("Lokal.mdb"), QString(), QString());
    }
};

// At the default font every caption of the path dialog is whole.
TEST_F(DatenbankDialogTest, BeschriftungenSindGanz)
{
    frmDatenbank dlg;
    dlg.show();
    FitCaptions(dlg);
    EXPECT_EQ(CutCaptions(dlg).join(u'|').toStdString(), "");
}

TEST_F(DatenbankDialogTest, LadenZeigtNurGepruefteGespeichertePfade)
{
    setze(QStringLiteral("Pfad"), datei("verschoben/Kalvora.mdb"));
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Excel"), QStringLiteral("/sich/Kalvora.mdb"));
    frmDatenbank dlg;
    EXPECT_EQ(dlg.txtDatenbankAktuell->text(), "");
    EXPECT_EQ(dlg.txtZentrale->text(), datei("Zentral.mdb"));
    EXPECT_EQ(dlg.txtExcelSicherung->text(), "/sich/Kalvora.mdb");
    EXPECT_EQ(dlg.lbQuelldaten->text(), "Quelldaten (Kalvora.mdb)");
    EXPECT_EQ(dlg.lbZentral->text(), "Gemeinsame Daten (Zentral.mdb)");
    EXPECT_TRUE(dlg.txtDatenbankAktuell->isReadOnly());
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.txtDatenbankAktuell, &f2);
    EXPECT_FALSE(dlg.txtDatenbankAktuell->isReadOnly()) << "F2 unlocks the box for typing";
    EXPECT_TRUE(dlg.txtZentrale->isReadOnly());
}

TEST_F(DatenbankDialogTest, DateiWaehlen)
{
    const QString falsch =
        QStringLiteral("Der Datenbankpfad ist nicht korrekt. Bitte überprüfen Sie die Einstellungen.");
    const struct {
        QString gewaehlt;
        bool zentral;
        bool angenommen;
    } faelle[] = {
        {programFolder() + QStringLiteral("/Lokal.mdb"), false, false},  // the link database
        {programFolder() + QStringLiteral("/Lokal.mdb"), true, false},
        {datei("Kalvora.mdb"), false, true},
        {datei("Zentral.mdb"), true, true},
        {datei("Zentral.mdb"), false, false},  // fails the main probe
        {datei("fehlt.mdb"), true, false},
    };
    for (const auto& f : faelle) {
        frmDatenbank dlg;
        QLineEdit* feld = f.zentral ? dlg.txtZentrale : dlg.txtDatenbankAktuell;
        feld->setText(QStringLiteral("vorher"));
        TestAnswers answers;
        answers.replyFile(f.gewaehlt);
        f.zentral ? dlg.cmdAendernZentral_Click() : dlg.cmdAendern_Click();
        EXPECT_EQ(feld->text(), f.angenommen ? f.gewaehlt : QString()) << f.gewaehlt.toStdString();
        if (!f.angenommen) {
            ASSERT_EQ(answers.shown().size(), 2);
            EXPECT_EQ(answers.shown()[1].text, falsch);
            EXPECT_EQ(answers.shown()[1].style.icon, MsgIcon::Exclamation);
            EXPECT_FALSE(answers.shown()[1].caption.has_value());
        }
        EXPECT_EQ(answers.shown()[0].filter,
                  f.zentral ? "Zentral.mdb(Zentral.mdb)|Zentral.mdb|Access Datenbanken (*.mdb)|*.mdb"
                            : "Kalvora.mdb(Kalvora.mdb)|Kalvora.mdb|Access Datenbanken (*.mdb)|*.mdb");
    }
    // Cancel in the file dialog changes nothing.
    frmDatenbank dlg;
    dlg.txtDatenbankAktuell->setText(QStringLiteral("vorher"));
    TestAnswers answers;
    answers.cancelFile();
    dlg.cmdAendern_Click();
    EXPECT_EQ(dlg.txtDatenbankAktuell->text(), "vorher");
}

// The backup path is a folder, chosen with the folder chooser (which starts
// in the folder of the path shown), and shown and stored with a final "/",
// which the backup reads as its root.
TEST_F(DatenbankDialogTest, SicherungsordnerWaehlen)
{
    const QString ordner = datei("Sicherungen");
    QDir().mkpath(ordner);
    frmDatenbank dlg;
    dlg.txtExcelSicherung->setText(QStringLiteral("/sich/Kalvora.mdb"));
    TestAnswers answers;
    answers.replyFile(ordner).cancelFile();
    dlg.cmdAendernExcel_Click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, PromptKind::Folder);
    EXPECT_EQ(answers.shown()[0].folder, "/sich");
    EXPECT_EQ(dlg.txtExcelSicherung->text(), ordner + u'/');
    setze(QStringLiteral("Excel"), dlg.txtExcelSicherung->text());
    EXPECT_EQ(SicherungsStamm(), ordner + u'/');
    // Cancel keeps the path.
    dlg.cmdAendernExcel_Click();
    EXPECT_EQ(dlg.txtExcelSicherung->text(), ordner + u'/');
}

TEST_F(DatenbankDialogTest, SpeichernMitUngueltigemPfadSpeichertNichts)
{
    for (const QString& haupt : {datei("fehlt/Kalvora.mdb"), programFolder() + QStringLiteral("/Lokal.mdb"),
                                 QString()}) {
        frmDatenbank dlg;
        dlg.txtDatenbankAktuell->setText(haupt);
        dlg.txtZentrale->setText(datei("Zentral.mdb"));
        dlg.txtExcelSicherung->setText(QStringLiteral("/sich/Kalvora.mdb"));
        const Einstellungen vorher = alle();
        TestAnswers answers;
        dlg.cmdSchliessen_Click();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, "Bitte überprüfen Sie die Datenbankpfade.");
        EXPECT_EQ(answers.shown()[0].style.icon, MsgIcon::Exclamation);
        EXPECT_EQ(dlg.txtDatenbankAktuell->text(), "");
        EXPECT_EQ(dlg.txtZentrale->text(), "");
        EXPECT_EQ(alle(), vorher);
        EXPECT_TRUE(Prog().DatenbankMaskeGeladen);
    }
}

TEST_F(DatenbankDialogTest, SpeichernVerknuepftUndSpeichert)
{
    Prog().Beispielmodus = true;
    {
        frmDatenbank dlg;
        dlg.txtDatenbankAktuell->setText(datei("Kalvora.mdb"));
        dlg.txtZentrale->setText(datei("Zentral.mdb"));
        dlg.txtExcelSicherung->setText(QStringLiteral("/sich/Kalvora.mdb"));
        TestAnswers answers;
        dlg.cmdSchliessen_Click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(Prog().DatenbankMaskeGeladen);
    EXPECT_FALSE(Prog().Beispielmodus) << "closing the dialog ends sample mode";
    EXPECT_EQ(wert(QStringLiteral("Pfad")), datei("Kalvora.mdb"));
    EXPECT_EQ(wert(QStringLiteral("Zentral")), datei("Zentral.mdb"));
    EXPECT_EQ(wert(QStringLiteral("Excel")), "/sich/Kalvora.mdb");
    EXPECT_TRUE(VerknuepfungenPruefen());
}

TEST_F(DatenbankDialogTest, NameDerInstanz)
{
    frmDatenbank dlg;
    dlg.txtDatenbankAktuell->setText(datei("Kalvora.mdb"));
    dlg.txtZentrale->setText(datei("Zentral.mdb"));
    {
        TestAnswers answers;
        dlg.cmdSchliessen_Click();
    }
    for (const auto& [antwort, titel] : {std::pair{QStringLiteral("Pension Ost"), QStringLiteral("Pension Ost")},
                                          std::pair{QString(), QStringLiteral("Kalvora 0")}}) {
        frmDatenbank dlg2;
        TestAnswers answers;
        antwort.isEmpty() ? answers.cancelInput() : answers.replyInput(antwort);
        dlg2.cmdName_Click();
        EXPECT_EQ(answers.shown()[0].text, "Bitte wählen Sie einem Namen für diese Anwendung:");
        EXPECT_EQ(answers.shown()[0].defaultText, "0. Instanz");
        EXPECT_EQ(Prog().Programmtitel, titel);
        auto lokal = db::Workspace::instance().openLinkDatabase(LokalDBPfad(), databasePassword());
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"),
                                {QStringLiteral("titel")})
                      .toString(),
                  titel);
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toInt(), 1);
    }
}

// At the first start the name is chosen before the links exist: nothing
// is said, and saving the paths writes it.
TEST_F(DatenbankDialogTest, NameVorDenVerknuepfungen)
{
    ASSERT_FALSE(VerknuepfungenPruefen());
    frmDatenbank dlg;
    TestAnswers answers;
    answers.replyInput(QStringLiteral("Haus am Hang"));
    dlg.cmdName_Click();
    EXPECT_EQ(answers.shown().size(), 1) << answers.shownTexts().join(u'|').toStdString();
    dlg.txtDatenbankAktuell->setText(datei("Kalvora.mdb"));
    dlg.txtZentrale->setText(datei("Zentral.mdb"));
    dlg.cmdSchliessen_Click();
    EXPECT_EQ(answers.shown().size(), 1) << answers.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(Prog().Programmtitel, "Haus am Hang");
    auto lokal = db::Workspace::instance().openLinkDatabase(LokalDBPfad(), databasePassword());
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {QStringLiteral("titel")})
                  .toString(),
              "Haus am Hang");
}

// Cancel ends the program only at start with links that do not work.
TEST_F(DatenbankDialogTest, Abbrechen)
{
    const struct {
        bool verknuepft;
        bool hauptfenster;
        bool ende;
    } faelle[] = {{false, false, true}, {false, true, false}, {true, false, false}};
    for (const auto& f : faelle) {
        Prog().Programmende = false;
        Prog().HauptfensterGeladen = f.hauptfenster;
        if (f.verknuepft)
            AlleTabellenVerknuepfen(datei("Kalvora.mdb"), datei("Zentral.mdb"));
        frmDatenbank dlg;
        dlg.cmdAbbrechen_Click();
        EXPECT_EQ(Prog().Programmende, f.ende);
        EXPECT_FALSE(Prog().DatenbankMaskeGeladen);
    }
    Prog().HauptfensterGeladen = false;
}

// Saved from the menu: the main window is unloaded and loaded again through
// the wait form, in the same process.
TEST_F(DatenbankDialogTest, SpeichernAusDemMenueLaedtDasHauptfensterNeu)
{
    // A stand-in main window: the real one needs a complete database set.
    int geladen = 0, entladen = 0;
    HauptfensterAnmelden(
        [&] {
            ++geladen;
            Prog().HauptfensterNeuLaden = false;
            Prog().HauptfensterGeladen = true;
            frmMaskeAufbauen::Entladen();
        },
        [&] {
            ++entladen;
            Prog().HauptfensterGeladen = false;
        });
    HauptfensterLaden();
    ASSERT_TRUE(Prog().HauptfensterGeladen);
    {
        frmDatenbank dlg;
        dlg.txtDatenbankAktuell->setText(datei("Kalvora.mdb"));
        dlg.txtZentrale->setText(datei("Zentral.mdb"));
        TestAnswers answers;
        dlg.cmdSchliessen_Click();
    }
    EXPECT_FALSE(Prog().Programmende);
    EXPECT_TRUE(Prog().HauptfensterGeladen);
    EXPECT_EQ(geladen, 2);
    EXPECT_EQ(entladen, 1);
    EXPECT_FALSE(Prog().HauptfensterNeuLaden);
    EXPECT_FALSE(Prog().MaskeImAufbau) << "the new main window unloads the wait form";
    HauptfensterAnmelden({}, {});
}

TEST_F(DatenbankDialogTest, EinzelneVerknuepfungen)
{
    // Empty source path: nothing changes, nothing is shown.
    TestAnswers answers;
    TabelleVerknuepfen(QStringLiteral("tblTarife"), false, QString());
    EXPECT_EQ(linksVon(QStringLiteral("Lokal.mdb")).value("tblTarife").path, "");

    // A new link takes its role from the file it points at.
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    auto zentrale = db::Workspace::instance().openDatabase(datei("Zentral.mdb"), databasePassword());
    zentrale->createTable({QStringLiteral("tbZahlung"), {feld("IDZahlung", db::FieldType::Long, 0, true)}, {}});
    auto haupt = db::Workspace::instance().openDatabase(datei("Kalvora.mdb"), databasePassword());
    haupt->createTable({QStringLiteral("tbBlockbuchung"), {feld("IDBlockbuchung", db::FieldType::Long)}, {}});
    TabelleVerknuepfen(QStringLiteral("tbZahlung"), true, datei("Zentral.mdb"));
    TabelleVerknuepfen(QStringLiteral("tbBlockbuchung"), true, datei("Kalvora.mdb"));
    auto links = linksVon(QStringLiteral("Lokal.mdb"));
    EXPECT_EQ(links.value("tbZahlung").role, LinkRole::Central);
    EXPECT_EQ(links.value("tbBlockbuchung").role, LinkRole::Main);
    EXPECT_EQ(links.value("tbBlockbuchung").path, datei("Kalvora.mdb"));

    // The existence test compares names exactly.
    EXPECT_TRUE(TabelleVorhanden(QStringLiteral("tbBlockbuchung")));
    EXPECT_FALSE(TabelleVorhanden(QStringLiteral("tbblockbuchung")));
    EXPECT_FALSE(TabelleVorhanden(QStringLiteral("tbGibtEsNicht")));
    EXPECT_EQ(Prog().PfadLokalDB, programFolder() + QStringLiteral("/Lokal.mdb"));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(DatenbankDialogTest, FehlendeLinkdatenbankFragtNachDenPfaden)
{
    db::Workspace::instance().closeAll();
    QFile::remove(programFolder() + QStringLiteral("/Lokal.mdb"));
    TestAnswers answers;
    answers.replyDialog([](QDialog&) { return int(QDialog::Rejected); }, QStringLiteral("frmDatenbank"));
    EXPECT_FALSE(TabelleVorhanden(QStringLiteral("tblTarife")));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].text, "Bitte geben Sie zunächst die Pfade für die Datenbanken ein.");
}

// A password in the settings that does not fit the stored files: the files
// are named with the cause, the stored paths stay, the dialog comes.
TEST_F(StartTest, FalschesKennwortNenntDieDateiUndBehaeltDiePfade)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    hauptAnlegen(datei("Kalvora.mdb"));
    lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("Kalvora.mdb"), datei("Zentral.mdb"));
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    setze(QStringLiteral("Datenbankkennwort"), QStringLiteral("nicht das richtige"));

    TestAnswers answers;
    answers
        .replyDialog(
            [](QDialog& d) {
                auto* dlg = qobject_cast<frmDatenbank*>(&d);
                EXPECT_EQ(dlg->txtDatenbankAktuell->text(), "");
                dlg->cmdAendern_Click();  // the right file again
                EXPECT_EQ(dlg->txtDatenbankAktuell->text(), "");
                dlg->cmdEnde_Click();
                return int(QDialog::Rejected);
            },
            QStringLiteral("frmDatenbank"))
        .replyFile(datei("Kalvora.mdb"));
    EXPECT_FALSE(Main(QStringLiteral("Kalvora")));

    ASSERT_EQ(answers.shown().size(), 4);  // message, dialog, file dialog, message
    const QString meldung = answers.shown()[0].text;
    EXPECT_TRUE(meldung.contains(QStringLiteral("Die Datei '%1' lässt sich nicht öffnen").arg(datei("Kalvora.mdb"))))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(datei("Zentral.mdb"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("Datenbankkennwort in den Einstellungen passt nicht"))) << meldung.toStdString();
    EXPECT_TRUE(answers.shown()[3].text.contains(datei("Kalvora.mdb"))) << answers.shown()[3].text.toStdString();
    EXPECT_TRUE(answers.shown()[3].text.contains(QStringLiteral("Datenbankkennwort")));
    EXPECT_TRUE(Prog().Programmende);
    EXPECT_EQ(geladen, 0);
    EXPECT_EQ(wert(QStringLiteral("Pfad")), datei("Kalvora.mdb"));
    EXPECT_EQ(wert(QStringLiteral("Zentral")), datei("Zentral.mdb"));
}

// A start while a restore holds the central file (longer than an open
// waits): the start names the hold, not the password, offers no other
// files, ends, and keeps the stored paths.
TEST_F(StartTest, GehalteneDateiIstKeinFalschesKennwort)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    hauptAnlegen(datei("Kalvora.mdb"));
    lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("Kalvora.mdb"), datei("Zentral.mdb"));
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    db::Workspace::instance().closeAll();
    const db::RestoreHold wiederherstellung({datei("Zentral.mdb")}, databasePassword());

    TestAnswers answers;
    EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
    ASSERT_EQ(answers.shown().size(), 1) << answers.shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(answers.shown()[0].text,
              QStringLiteral("Die Datei '%1' wird gerade von einer Wiederherstellung oder einem anderen Programm "
                             "gehalten (zum Beispiel beim Komprimieren). Bitte warten Sie, bis der Vorgang beendet "
                             "ist, und starten Sie den Kalvora dann erneut.")
                  .arg(datei("Zentral.mdb")));
    EXPECT_TRUE(Prog().Programmende);
    EXPECT_EQ(geladen, 0);
    EXPECT_EQ(wert(QStringLiteral("Pfad")), datei("Kalvora.mdb"));
    EXPECT_EQ(wert(QStringLiteral("Zentral")), datei("Zentral.mdb"));
}

// The data paths dialog asks the same probes: a held file is named as held,
// not as a wrong password, and its path is kept.
TEST_F(StartTest, GehalteneDateiImPfaddialog)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    db::Workspace::instance().closeAll();
    const db::RestoreHold wiederherstellung({datei("Zentral.mdb")}, databasePassword());
    const db::OpenStatus status = ZentralDatenbankStatus(datei("Zentral.mdb"));
    EXPECT_EQ(status, db::OpenStatus::Held);
    EXPECT_TRUE(DateiVorhandenAberUnbrauchbar(status));
    EXPECT_EQ(DatenbankFehlertext(datei("Zentral.mdb"), status), DateiGehaltenText(datei("Zentral.mdb")));
}

namespace {

// Runs as the user "nobody" while it lives when the tests run as root (the
// owner of every file may write it): read-only files and folders then behave
// as for a user. The program folder and settings move to a folder that user
// can reach.
// Run as an ordinary user and, when the tests run as root, as root too:
// root may write whatever the mode says, yet a file or folder nobody may
// write is refused to root the same way.
class SchreibschutzTest : public StartTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && ::geteuid() != 0)
            GTEST_SKIP() << "nur als root";
        ASSERT_TRUE(basis.isValid());
        for (const QString& d : {basis.path(), daten.path()})
            QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        altesHome = qgetenv("KALVORA_HOME");
        alteKonfiguration = qgetenv("XDG_CONFIG_HOME");
        qputenv("KALVORA_HOME", (basis.path() + QStringLiteral("/programm")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (basis.path() + QStringLiteral("/config")).toUtf8());
        if (::geteuid() == 0 && !GetParam()) {
            ASSERT_EQ(::setresgid(65534, 65534, 0), 0);
            ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
            gewechselt = true;
        }
        StartTest::SetUp();
        eingerichtet = true;
    }
    void TearDown() override
    {
        if (!eingerichtet)
            return;  // skipped before anything was set up
        StartTest::TearDown();
        for (const QString& d : {programFolder(), daten.path(), daten.path() + QStringLiteral("/nur")})
            QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        if (gewechselt) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
            EXPECT_EQ(::setresgid(0, 0, 0), 0);
        }
        qputenv("KALVORA_HOME", altesHome);
        qputenv("XDG_CONFIG_HOME", alteKonfiguration);
    }

    static QByteArray dateiinhalt(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void nurLesen(const QString& pfad)
    {
        QFile::setPermissions(pfad, QFileInfo(pfad).isDir()
                                        ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                        : QFileDevice::ReadOwner);
    }

    QTemporaryDir basis;
    QByteArray altesHome, alteKonfiguration;
    bool gewechselt = false;
    bool eingerichtet = false;
};

} // namespace

// An empty or set-up program folder that cannot be written, or a file this
// workstation writes there (link database, workstation store): one German
// message naming it, then the end.
TEST_P(SchreibschutzTest, ProgrammordnerNichtBeschreibbar)
{
    const struct {
        const char* was;
        bool eingerichtet;
        const char* datei;  // the read-only file; none: the folder
    } faelle[] = {{"empty folder", false, nullptr},
                  {"set-up folder", true, nullptr},
                  {"link database", true, "Lokal.mdb"},
                  {"workstation store", true, "Beispiel.mdb"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        StartTest::SetUp();
        QString gesperrt = programFolder();
        if (f.eingerichtet) {
            const QString zentral = datei(QString::fromUtf8(f.was) + QStringLiteral("/Zentral.mdb"));
            const QString haupt = datei(QString::fromUtf8(f.was) + QStringLiteral("/Kalvora.mdb"));
            zentraleAnlegen(zentral);
            hauptAnlegen(haupt);
            lokalAnlegen(QStringLiteral("Lokal.mdb"), haupt, zentral);
            hauptAnlegen(programFolder() + QStringLiteral("/Beispiel.mdb"));
            setze(QStringLiteral("Zentral"), zentral);
            setze(QStringLiteral("Pfad"), haupt);
            if (f.datei)
                gesperrt = programFolder() + u'/' + QString::fromLatin1(f.datei);
        }
        nurLesen(gesperrt);
        TestAnswers answers;
        EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
        ASSERT_EQ(answers.shown().size(), 1);
        const QString text = answers.shown()[0].text;
        EXPECT_TRUE(text.startsWith(f.datei ? QStringLiteral("Die Datei '%1' ist schreibgeschützt").arg(gesperrt)
                                               : QStringLiteral("Der Ordner '%1' kann nicht beschrieben werden.")
                                                     .arg(gesperrt)))
            << text.toStdString();
        EXPECT_EQ(answers.shown()[0].style.icon, MsgIcon::Critical);
        EXPECT_TRUE(Prog().Programmende);
        EXPECT_EQ(geladen, 0);
        QFile::setPermissions(gesperrt, QFileDevice::Permissions(0x7700));
        StartTest::TearDown();
    }
}

// A main database that can be read but not written, or whose folder cannot
// be written: refused in the dialog with its name; at start it is named and
// the stored paths stay.
TEST_P(SchreibschutzTest, SchreibgeschuetzteDatenbank)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    hauptAnlegen(datei("Kalvora.mdb"));
    hauptAnlegen(datei("nur/Kalvora.mdb"));
    lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("Kalvora.mdb"), datei("Zentral.mdb"));
    nurLesen(datei("Kalvora.mdb"));
    nurLesen(datei("nur"));
    InstanzNamenSetzen(0);
    {
        frmDatenbank dlg;
        TestAnswers answers;
        answers.replyFile(datei("Kalvora.mdb")).replyFile(datei("nur/Kalvora.mdb"));
        dlg.cmdAendern_Click();
        dlg.cmdAendern_Click();
        EXPECT_EQ(dlg.txtDatenbankAktuell->text(), "");
        ASSERT_EQ(answers.shown().size(), 4);
        EXPECT_EQ(answers.shown()[1].text, QStringLiteral("Die Datei '%1' ist schreibgeschützt und kann nicht "
                                                          "beschrieben werden.")
                                               .arg(datei("Kalvora.mdb")));
        EXPECT_TRUE(answers.shown()[3].text.startsWith(
            QStringLiteral("Der Ordner '%1' kann nicht beschrieben werden").arg(datei("nur"))))
            << answers.shown()[3].text.toStdString();
    }

    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    const QByteArray inhalt = dateiinhalt(datei("Kalvora.mdb"));
    // "Programm beenden", "Abbrechen" and closing the window all end the
    // start there: the stored links still lead to the read-only file.
    const std::function<void(QDialog&)> wege[] = {
        [](QDialog& d) { qobject_cast<frmDatenbank*>(&d)->cmdEnde_Click(); },
        [](QDialog& d) { qobject_cast<frmDatenbank*>(&d)->cmdAbbrechen_Click(); },
        [](QDialog& d) { d.reject(); },
    };
    for (const auto& weg : wege) {
        TestAnswers answers;
        answers.replyDialog(
            [&weg](QDialog& d) {
                weg(d);
                return int(QDialog::Rejected);
            },
            QStringLiteral("frmDatenbank"));
        EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_TRUE(answers.shown()[0].text.contains(datei("Kalvora.mdb") + QStringLiteral("' ist schreibgeschützt")))
            << answers.shown()[0].text.toStdString();
        EXPECT_TRUE(Prog().Programmende);
        EXPECT_EQ(geladen, 0);
        EXPECT_EQ(wert(QStringLiteral("Pfad")), datei("Kalvora.mdb"));
        db::Workspace::instance().closeAll();
        EXPECT_EQ(dateiinhalt(datei("Kalvora.mdb")), inhalt);
    }

    // A write through the open links fails instead of changing the file,
    // also for root.
    {
        auto lokal = db::Workspace::instance().openLinkDatabase(programFolder() + QStringLiteral("/Lokal.mdb"),
                                                                databasePassword());
        EXPECT_THROW(lokal->execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES ('neu')")), db::DbError);
        auto haupt = db::Workspace::instance().openDatabase(datei("Kalvora.mdb"), databasePassword());
        EXPECT_THROW(haupt->execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES ('neu')")), db::DbError);
        db::Workspace::instance().closeAll();
        EXPECT_EQ(dateiinhalt(datei("Kalvora.mdb")), inhalt);
    }
    QFile::setPermissions(datei("Kalvora.mdb"), QFileDevice::Permissions(0x6600));
}

// Tabwandel checks each of the four files of a run before it changes any:
// the first read-only one is named and no file changes, also when run by
// root; the workstation's own files (link database, workstation store)
// as well as the shared ones.
TEST_P(SchreibschutzTest, TabwandelLaesstSchreibgeschuetzteDateiUnveraendert)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    hauptAnlegen(datei("Kalvora.mdb"));
    lokalAnlegen(QStringLiteral("Lokal.mdb"), datei("Kalvora.mdb"), datei("Zentral.mdb"));
    hauptAnlegen(programFolder() + QStringLiteral("/Beispiel.mdb"));
    db::Workspace::instance().closeAll();
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    setze(QStringLiteral("LokalDB"), programFolder() + QStringLiteral("/Lokal.mdb"));
    const QStringList dateien = {datei("Zentral.mdb"), datei("Kalvora.mdb"),
                                 programFolder() + QStringLiteral("/Lokal.mdb"),
                                 programFolder() + QStringLiteral("/Beispiel.mdb")};
    for (const QString& gesperrt : dateien) {
        SCOPED_TRACE(gesperrt.toStdString());
        QList<QByteArray> inhalt;
        for (const QString& d : dateien)
            inhalt << dateiinhalt(d);
        nurLesen(gesperrt);
        tabwandel::Tw() = tabwandel::Zustand{};
        tabwandel::PfadeLesen(0);
        ASSERT_EQ(QStringList({tabwandel::Tw().PfadZentral, tabwandel::Tw().PfadHaupt, tabwandel::Tw().PfadLokal,
                               tabwandel::Tw().PfadBeispiel}),
                  dateien);
        tabwandel::EigeneSchrittliste() = false;
        tabwandel::clsTabFelder tf;
        {
            TestAnswers answers;
            tabwandel::UpdateLauf(tf, false);
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_TRUE(answers.shown()[0].text.startsWith(QStringLiteral("Die Datei '%1' ist schreibgeschützt").arg(gesperrt)))
                << answers.shown()[0].text.toStdString();
        }
        db::Workspace::instance().closeAll();
        for (int i = 0; i < dateien.size(); ++i)
            EXPECT_EQ(dateiinhalt(dateien[i]), inhalt[i]) << dateien[i].toStdString();
        QFile::setPermissions(gesperrt, QFileDevice::Permissions(0x6600));
    }
}

// After a move, the new main file or its folder cannot be written: named
// as ever, and the links and stored paths stay as they were.
TEST_P(SchreibschutzTest, VerschobeneDateiSchreibgeschuetzt)
{
    for (const bool ordner : {false, true}) {
        SCOPED_TRACE(ordner ? "folder" : "file");
        StartTest::SetUp();
        const QString zentral = datei(ordner ? "neu2/Zentral.mdb" : "neu/Zentral.mdb");
        const QString haupt = datei(ordner ? "nur/Kalvora.mdb" : "neu/Kalvora.mdb");
        zentraleAnlegen(zentral);
        hauptAnlegen(haupt);
        const Verschoben vorher = verschobenAnlegen(zentral, haupt);
        nurLesen(ordner ? datei("nur") : haupt);

        {
            TestAnswers answers;
            pfadeDialogBeenden(answers);
            EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
            ASSERT_GE(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text,
                      ordner ? QStringLiteral("Der Ordner '%1' kann nicht beschrieben werden (die Datenbank "
                                              "'Kalvora.mdb' braucht dort Schreibrechte).")
                                   .arg(datei("nur"))
                             : QStringLiteral("Die Datei '%1' ist schreibgeschützt und kann nicht beschrieben "
                                              "werden.")
                                   .arg(haupt));
        }
        unveraendert(vorher);
        QFile::setPermissions(ordner ? datei("nur") : haupt, QFileDevice::Permissions(0x7700));
        StartTest::TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Benutzer, SchreibschutzTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "root" : "benutzer"; });

// An empty main database (0 bytes, as a failed copy leaves it) is named as
// a damaged file is, the stored paths stay, and the file stays empty.
TEST_F(StartTest, LeereDatenbankdateiWirdGenanntUndBleibtLeer)
{
    zentraleAnlegen(datei("Zentral.mdb"));
    {
        QFile leer(datei("Kalvora.mdb"));
        ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    }
    setze(QStringLiteral("Zentral"), datei("Zentral.mdb"));
    setze(QStringLiteral("Pfad"), datei("Kalvora.mdb"));
    TestAnswers answers;
    pfadeDialogBeenden(answers);
    EXPECT_FALSE(Main(QStringLiteral("Kalvora")));
    ASSERT_GE(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text,
              QStringLiteral("Die Datei '%1' lässt sich nicht öffnen: Sie ist leer (0 Byte) und damit keine Datenbank.")
                  .arg(datei("Kalvora.mdb")));
    EXPECT_EQ(QFileInfo(datei("Kalvora.mdb")).size(), 0);
    EXPECT_EQ(wert(QStringLiteral("Pfad")), datei("Kalvora.mdb"));
    EXPECT_EQ(geladen, 0);
}

// Instances 1 and 2 get their link database and workstation store from the
// delivered files, as instance 0 finds them in the program folder.
TEST_F(StartTest, InstanzenBekommenIhrenArbeitsplatzspeicher)
{
    if (!QFile::exists(deliveryFolder() + QStringLiteral("/Beispiel.mdb")))
        GTEST_SKIP() << "delivered files not built";
    for (const auto& [programm, lokal, beispiel] :
         {std::tuple{"1Kalvora", "Loka1.mdb", "Beispie1.mdb"}, std::tuple{"2Kalvora", "Loka2.mdb", "Beispie2.mdb"}}) {
        SetUp();
        TestAnswers answers;
        answers.reply(MsgResult::Cancel);  // the repair question: no paths yet
        EXPECT_FALSE(Main(QString::fromUtf8(programm)));
        for (const char* name : {lokal, beispiel}) {
            const QString pfad = programFolder() + u'/' + QString::fromUtf8(name);
            EXPECT_TRUE(QFile::exists(pfad)) << name;
            EXPECT_EQ(db::Workspace::instance().probe(pfad, databasePassword(), QString()),
                      db::OpenStatus::Ok)
                << name;
        }
        TearDown();
    }
}

// The dialog the loader opened in place of the main window (broken links,
// main window gone): saving loads the main window again, so the program never
// stays without a window.
TEST_F(DatenbankDialogTest, VomLaderGezeigterDialogLaedtNachDemSpeichern)
{
    Prog().HauptfensterGeladen = false;
    frmDatenbank::Zeigen();
    frmDatenbank* dlg = frmDatenbank::Instanz();
    ASSERT_NE(dlg, nullptr);
    dlg->txtDatenbankAktuell->setText(datei("Kalvora.mdb"));
    dlg->txtZentrale->setText(datei("Zentral.mdb"));
    TestAnswers answers;
    dlg->cmdSchliessen_Click();
    EXPECT_EQ(geladen, 1);
    EXPECT_TRUE(Prog().HauptfensterGeladen);
    EXPECT_FALSE(Prog().DatenbankMaskeGeladen);
    EXPECT_FALSE(Prog().Programmende);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
