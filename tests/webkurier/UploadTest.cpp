// The upload: every file of the layout's folder to a local FTP server
// (tests/webkurier/ftpserver.py on pyftpdlib), published whole, its
// failures, the password prompt, and the window closed during a transfer.
#include "tests/webkurier/WebkurierFixture.h"

#include "platform/Ftp.h"
#include "tests/support/Arbeitsplaetze.h"
#include "webkurier/Seiten.h"
#include "webkurier/Uebertragung.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace kv;
using namespace kvtest;

namespace {

const QString kNutzer = QStringLiteral("web");
// The '|' and the blank must reach the server unchanged, or the login fails.
const QString kKennwort = QStringLiteral("Ge|heim 77");
const QString kVeroeffentlicht =
    QStringLiteral("Die Seiten wurden übertragen und sind jetzt im Internet veröffentlicht.");

// The test server with a folder of its own.
class Ftpserver {
public:
    // Only notes the folder to serve; nothing runs, and server() has no usable port, until
    // starten() has returned true.
    explicit Ftpserver(const QString& wurzel) : m_wurzel(wurzel) {}
    ~Ftpserver() { stoppen(); }

    // Starts the server anew in the given mode and returns once it accepts a port, or false if it
    // cannot. The served folder is kept, so a site survives a restart, while the log begins empty.
    // Callers must copy server() into the settings again afterwards, as the port may have changed.
    bool starten(const QString& modus = QStringLiteral("normal"), const QString& kennwort = kKennwort)
    {
        stoppen();
        QDir().mkpath(m_wurzel);
        const QString portdatei = m_ordner.filePath(QStringLiteral("port"));
        // A port file left by the previous run would end the wait below at once and give the old
        // port.
        QFile::remove(portdatei);
        // Counts taken from the log therefore cover only the commands since the last start.
        QFile::remove(protokollpfad());
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The server's error output appears among the test's own.
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.start(python, {QStringLiteral(KV_SOURCE_DIR "/tests/webkurier/ftpserver.py"), m_wurzel, portdatei,
                                 protokollpfad(), kNutzer, kennwort, modus});
        if (!m_prozess.waitForStarted(10000))
            return false;
        // Ready once it has written its port.
        for (int i = 0; i < 1000 && !QFile::exists(portdatei); ++i) {
            // A server that has already ended will write no port, so the wait of about ten seconds
            // (1000 times 10 ms) is cut short.
            if (m_prozess.state() != QProcess::Running)
                return false;
            QThread::msleep(10);
        }
        QFile f(portdatei);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // An empty or unreadable port file gives 0 and counts as a failed start.
        m_port = f.readAll().toInt();
        return m_port > 0;
    }
    // Kills the process outright and waits for its end, so that the same QProcess can be started
    // again. Does nothing if no server runs.
    void stoppen()
    {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.kill();
            m_prozess.waitForFinished(5000);
        }
    }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString protokollpfad() const { return m_ordner.filePath(QStringLiteral("befehle.log")); }
    // Empty when there is no log, so a test that expects a command to be absent also passes if the
    // server was never started.
    QString protokoll() const
    {
        QFile f(protokollpfad());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString wurzel() const { return m_wurzel; }

private:
    QString m_wurzel;
    // Port file and log lie in a folder apart from the served one and so do not show up when a
    // test lists the site.
    QTemporaryDir m_ordner;
    QProcess m_prozess;
    int m_port = 0;
};

class Upload : public WebkurierFixture {
protected:
    void SetUp() override
    {
        WebkurierFixture::SetUp();
        for (const char* skript : {"link.js", "link2.js"}) {
            // QFile::copy does not overwrite, so an existing script has to go first.
            QFile::remove(ordner + u'/' + QLatin1String(skript));
            QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/webkurier/") + QLatin1String(skript),
                        ordner + u'/' + QLatin1String(skript));
        }
        QDir().mkpath(ordner + QStringLiteral("/framed"));
        QDir().mkpath(ordner + QStringLiteral("/single"));
        // Global times, shared by whatever uploads in this process; TearDown sets the defaults
        // again.
        UebertragungsZeiten() = Uebertragungszeiten{5000, 5000, 0};
        // Not started yet: each test chooses the mode and calls starten() itself.
        server = std::make_unique<Ftpserver>(serverordner.path() + QStringLiteral("/site"));
    }
    void TearDown() override
    {
        // Ends the server process before the base class clears up.
        server.reset();
        UebertragungsZeiten() = Uebertragungszeiten{};
        WebkurierFixture::TearDown();
    }

    // Settings for the server, 12 rooms over 6 weeks, the password known.
    std::unique_ptr<Form1> starten(const char* layout, const QString& ziel)
    {
        vollstaendigeZeile();
        setzen("sitelayout", QLatin1String(layout));
        setzen("FtpServer", server->server());
        setzen("username", kNutzer);
        setzen("Zielverzeichnis", ziel);
        setzen("zimmerdarstellen", QStringLiteral("12"));
        auto fenster = WebkurierStarten();
        // Set only after the start, which fills Inet() from the settings row and would replace it.
        Inet().InetFtpPasswort = kKennwort;
        return fenster;
    }

    // The upload of a folder of its own without a window (single layout).
    void direktEinstellen(const QString& lokal)
    {
        Inet() = Webkurierzustand{};
        Inet().InetSitelayout = QStringLiteral("SINGLE");
        Inet().SingleOrdner = lokal + u'/';
        Inet().InetFtpServer = server->server();
        Inet().InetUsername = kNutzer;
        Inet().InetFtpPasswort = kKennwort;
        Inet().InetZielverzeichnis = QStringLiteral("BelDaten/");
    }

    // Pages seite1..5.html: the old versions on the server (nothing else
    // there), the new ones in `lokal`.
    void altUndNeu(const QString& site, const QString& lokal)
    {
        // Also clears ".neu" and ".alt" files left by an earlier case.
        QDir(site).removeRecursively();
        QDir().mkpath(site);
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("seite%1.html").arg(i);
            for (const auto& [o, text] : {std::pair{site, QByteArray("alt ") + QByteArray::number(i)},
                                          std::pair{lokal, QByteArray("neu ") + QByteArray::number(i)}}) {
                QFile f(o + u'/' + name);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // Five bytes such as "alt 1", 2000 times, make 10000 bytes per page. Old and new
                // have the same length and differ only in content, so only the hash tells them
                // apart.
                f.write(text.repeated(2000));
            }
        }
    }

    // name -> SHA-256 of every file below a folder (relative names).
    static QMap<QString, QString> inhalt(const QString& ordnerPfad)
    {
        QMap<QString, QString> m;
        // Hidden files are included, so leftovers whose names begin with a dot are found as well.
        QDirIterator it(ordnerPfad, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            QFile f(pfad);
            f.open(QIODevice::ReadOnly);
            // The first 12 hex digits, 48 bits, are enough to tell the pages apart.
            m.insert(QDir(ordnerPfad).relativeFilePath(pfad),
                     QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().left(12)));
        }
        return m;
    }

    // Declared before `server` and so destroyed after it: the folder outlasts the process that
    // serves it.
    QTemporaryDir serverordner;
    std::unique_ptr<Ftpserver> server;
};

TEST_F(Upload, JedeDateiKommtUnterIhremNamenAnEinLogin)
{
    ASSERT_TRUE(server->starten());
    TestAnswers antworten;
    auto fenster = starten("FRAMED", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    fenster->cmdKhz_Click();
    // Said once it is done.
    EXPECT_EQ(antworten.shownTexts(), QStringList{kVeroeffentlicht});
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgButtons::OK, MsgIcon::Information));
    const auto lokal = inhalt(ordner + QStringLiteral("/framed"));
    EXPECT_EQ(lokal.size(), 15);
    // Equal maps also mean that no ".neu" or ".alt" file is left beside the 15 pages.
    EXPECT_EQ(inhalt(server->wurzel() + QStringLiteral("/BelDaten")), lokal);
    const QString log = server->protokoll();
    // All 15 files go over one login; a new connection for each file would give 15.
    EXPECT_EQ(log.count(QStringLiteral("USER ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("PASS")), 1);
    EXPECT_FALSE(log.contains(kKennwort));
    // Each file's status, in order.
    const QStringList& v = fenster->UebertragungsVerlauf;
    // Two entries per file, so 30 for 15 files: first the name with " ...", then the same text
    // with " beendet." added.
    ASSERT_EQ(v.size(), 2 * lokal.size());
    for (int i = 0; i < v.size(); i += 2) {
        EXPECT_TRUE(v.at(i).endsWith(QStringLiteral(" ...")));
        EXPECT_EQ(v.at(i + 1), v.at(i) + QStringLiteral(" beendet."));
    }
    EXPECT_TRUE(fenster->cmdKhz->isEnabled());
    EXPECT_TRUE(geoeffnet.isEmpty());  // an upload shows nothing

    // Target folders with and without their last '/': the single layout
    // sends its one file into the folder; the progress bar ends full.
    Inet().InetSitelayout = QStringLiteral("SINGLE");
    // A leading '/' is taken from the server's root, the others from the login folder, which is
    // the same place on this server. Closing slashes are dropped, even two of them.
    const struct {
        const char* ziel;
        const char* ordnerAufServer;
    } ziele[] = {{"/pub/x/", "/pub/x"}, {"/belegung", "/belegung"}, {"Seiten", "/Seiten"}, {"Tief//", "/Tief"}};
    for (const auto& z : ziele) {
        SCOPED_TRACE(z.ziel);
        Inet().InetZielverzeichnis = QString::fromUtf8(z.ziel);
        // The messages so far, so that mid() below yields only those of this run.
        const qsizetype vorher = antworten.shownTexts().size();
        fenster->cmdKhz_Click();
        EXPECT_EQ(inhalt(server->wurzel() + QLatin1String(z.ordnerAufServer)),
                  inhalt(ordner + QStringLiteral("/single")));
        EXPECT_EQ(antworten.shownTexts().mid(vorher), QStringList{kVeroeffentlicht});
        EXPECT_EQ(fenster->Picture1->position(), 3000);
    }
    // Nothing beside the folders.
    EXPECT_EQ(QDir(server->wurzel()).entryList(QDir::Files), QStringList{});
}

TEST_F(Upload, LeererOrdnerUndFremdesLayoutSendenNichts)
{
    ASSERT_TRUE(server->starten());
    auto fenster = starten("FRAMED", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    TestAnswers antworten;
    // Hochladen is called directly, because the button would write the pages first and the folder
    // would no longer be empty.
    EXPECT_EQ(Hochladen(fenster.get()), Hochladeergebnis::NichtsZuSenden);
    // An unknown layout selects no folder, so the file put into "framed" now must not be sent.
    Inet().InetSitelayout = QStringLiteral("XYZ");
    QFile f(ordner + QStringLiteral("/framed/a.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Hochladen(fenster.get()), Hochladeergebnis::NichtsZuSenden);
    // With nothing to send there is not even a login.
    EXPECT_FALSE(server->protokoll().contains(QStringLiteral("USER")));
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Upload, OhnePasswortFragtDasPromptEinmal)
{
    // The server expects an empty password, so that the run with the empty field can log in.
    ASSERT_TRUE(server->starten(QStringLiteral("normal"), QString()));
    auto fenster = starten("FRAMED", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    // kDefault means no password is known and brings up the prompt; an empty password counts as
    // one given.
    Inet().InetFtpPasswort = kDefault;
    TestAnswers antworten;
    // "&Abbrechen": nothing written, nothing sent.
    antworten.replyDialog(
        [](QDialog& d) {
            // The cast relies on the dialog name passed along with this reply.
            auto& p = static_cast<inetPasswort&>(d);
            EXPECT_EQ(p.Label4->text(), kNutzer);
            EXPECT_EQ(p.Text1->echoMode(), QLineEdit::Password);
            p.Command2_Click();
            return int(QDialog::Rejected);
        },
        QStringLiteral("inetPasswort"));
    fenster->cmdKhz_Click();
    // The prompt comes before the pages are written: after a cancel the folder is still empty.
    EXPECT_TRUE(QDir(ordner + QStringLiteral("/framed")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(server->protokoll().contains(QStringLiteral("USER")));

    // OK with an empty field: the question, then the upload with it.
    antworten
        .replyDialog(
            [](QDialog& d) {
                // With an empty field this raises the question about the missing password, which
                // the message reply queued below answers with OK.
                static_cast<inetPasswort&>(d).Command1_Click();
                return int(QDialog::Accepted);
            },
            QStringLiteral("inetPasswort"))
        .reply(MsgResult::OK);
    fenster->cmdKhz_Click();
    EXPECT_EQ(antworten.shownTexts(),
              (QStringList{QStringLiteral("Achtung, Sie haben kein Passwort angegeben."), kVeroeffentlicht}));
    // shown() counts dialogs as well, shownTexts() does not: the two prompts have index 0 and 1,
    // the question index 2.
    EXPECT_EQ(antworten.shown().at(2).style.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(inhalt(server->wurzel() + QStringLiteral("/BelDaten")).size(), 15);
    // A second run asks no more.
    fenster->cmdKhz_Click();
    EXPECT_EQ(antworten.shown().size(), 5);  // two prompts, the question and two runs' ends
    // One login for each of the two uploads; the cancelled run made none.
    EXPECT_EQ(server->protokoll().count(QStringLiteral("USER ")), 2) << server->protokoll().toStdString();
}

TEST_F(Upload, FehlerZeigenDieAntwortDesServersUndLassenDieSeite)
{
    // A null `kennwort` stands for the right password. An empty `beginn` marks the one case that
    // succeeds. A leading 0 in place of an FTP code means that the server gave no final reply.
    struct Fall {
        const char* modus;
        const char* kennwort;
        const char* beginn;  // the message's second line starts so
    } faelle[] = {
        {"normal", "falsch", "530 : "},
        {"refuse:index.html", nullptr, "553 : Datei nicht erlaubt."},
        {"drop-after:3", nullptr, "0 : "},
        {"drop-within:index.html", nullptr, "0 : "},
        {"no-rename-over", nullptr, ""},
        {"hang", nullptr, "0 : Der FTP-Server hat nicht rechtzeitig geantwortet."},
    };
    ASSERT_TRUE(server->starten());
    auto fenster = starten("FRAMED", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    {
        // The scope ends this recorder before the cases create their own.
        TestAnswers antworten;
        fenster->cmdKhz_Click();  // the site as it stands
        ASSERT_EQ(antworten.shownTexts(), QStringList{kVeroeffentlicht});
    }
    // Shortened only after the good run, so that the server that hangs is given up after 1.5
    // seconds.
    UebertragungsZeiten().antwortMs = 1500;
    UebertragungsZeiten().verbindenMs = 1500;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modus);
        // Another run writes other pages ("Stand" moves on).
        UhrStellen(Jetzt().addSecs(60));
        auto vorher = inhalt(server->wurzel() + QStringLiteral("/BelDaten"));
        // A case before may have left ".neu" files. The next run may remove or replace them, so
        // they are not part of the state to be preserved.
        vorher.removeIf([](auto e) { return e.key().endsWith(QStringLiteral(".neu")); });
        ASSERT_TRUE(server->starten(QString::fromUtf8(f.modus)));
        Inet().InetFtpPasswort = f.kennwort ? QString::fromUtf8(f.kennwort) : kKennwort;
        Inet().InetFtpServer = server->server();
        TestAnswers antworten;
        fenster->cmdKhz_Click();
        auto nachher = inhalt(server->wurzel() + QStringLiteral("/BelDaten"));
        // This server refuses to rename onto an existing name, which the upload avoids, so the
        // case has to end in success.
        if (QLatin1String(f.modus) == QLatin1String("no-rename-over")) {
            // Each live page renamed aside first: published.
            EXPECT_EQ(antworten.shownTexts(), QStringList{kVeroeffentlicht});
            EXPECT_EQ(nachher, inhalt(ordner + QStringLiteral("/framed")));
            continue;
        }
        ASSERT_EQ(antworten.shown().size(), 1);
        const QString text = antworten.shown().at(0).text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Übertragungsfehler! Meldung vom Internet Steuerelement:\n")
                                    + QString::fromUtf8(f.beginn)))
            << text.toStdString() << "\n" << server->protokoll().toStdString();
        // Neither the library's name nor the password may reach the user through the error text.
        EXPECT_FALSE(text.contains(QStringLiteral("curl"), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(kKennwort));
        EXPECT_TRUE(fenster->UebertragungsVerlauf.contains(
            QStringLiteral("Fehler aufgetreten! Warte auf Meldung vom Internet Steuerelement...")));
        // Every file under its final name as before; leftovers only ".neu".
        for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
            EXPECT_EQ(nachher.value(it.key()), it.value()) << it.key().toStdString() << "\n"
                                                          << server->protokoll().toStdString();
        // Refused while the connection stands: what was sent is removed.
        if (QLatin1String(f.modus).startsWith(QLatin1String("refuse:"))) {
            for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
                EXPECT_FALSE(it.key().endsWith(QStringLiteral(".neu"))) << it.key().toStdString();
        }
        nachher.removeIf([](auto e) { return e.key().endsWith(QStringLiteral(".neu")); });
        // No page gone, none added and no ".alt" left behind; joined to one string so that a
        // failure prints the names.
        EXPECT_EQ(nachher.keys().join(u' ').toStdString(), vorher.keys().join(u' ').toStdString());
    }
    // The next run on a working server publishes and leaves no ".neu".
    ASSERT_TRUE(server->starten());
    Inet().InetFtpServer = server->server();
    Inet().InetFtpPasswort = kKennwort;
    TestAnswers antworten;
    fenster->cmdKhz_Click();
    EXPECT_EQ(antworten.shownTexts(), QStringList{kVeroeffentlicht});
    EXPECT_EQ(inhalt(server->wurzel() + QStringLiteral("/BelDaten")), inhalt(ordner + QStringLiteral("/framed")));
}

TEST_F(Upload, AbbrechenNachDerLaufendenDateiVeroeffentlichtNichts)
{
    ASSERT_TRUE(server->starten());
    auto fenster = starten("SINGLE", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    // A second file, so that the cancel falls between two.
    QFile f(ordner + QStringLiteral("/single/zweite.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<!DOCTYPE html>");
    f.close();
    TestAnswers antworten;
    QTimer beobachter;
    // Presses the cancel button of the progress window as soon as its list holds two entries, that
    // is, when the first file is done. It runs while the upload handles events, because
    // cmdKhz_Click does not return before the end.
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Form3*>(w); d && d->isVisible() && d->verlauf.size() >= 2)
                d->Command1_Click();
    });
    beobachter.start(0);
    fenster->cmdKhz_Click();
    // A timer still running would cancel the second run too.
    beobachter.stop();
    EXPECT_TRUE(antworten.shown().isEmpty());
    // Sent so far under the temporary names only.
    const auto site = inhalt(server->wurzel() + QStringLiteral("/BelDaten"));
    // Without this the loop below would pass on an empty folder and prove nothing about the
    // temporary names.
    EXPECT_FALSE(site.isEmpty());
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        EXPECT_TRUE(it.key().endsWith(QStringLiteral(".neu"))) << it.key().toStdString();
    // The flag is cleared at the next run, which publishes both.
    fenster->cmdKhz_Click();
    EXPECT_EQ(inhalt(server->wurzel() + QStringLiteral("/BelDaten")).keys(),
              (QStringList{QStringLiteral("index.html"), QStringLiteral("zweite.html")}));
}

TEST_F(Upload, FensterSchliessenWaehrendDerUebertragungBeendet)
{
    // The server stops answering in the middle of this file, so the close surely falls into a
    // running transfer.
    ASSERT_TRUE(server->starten(QStringLiteral("stall:left_frame0.html")));
    auto fenster = starten("FRAMED", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    TestAnswers antworten;
    // Closed once the server holds the transfer.
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        // Checking for a visible window keeps later ticks from closing it a second time.
        if (server->protokoll().contains(QStringLiteral("STOR left_frame0.html.neu")) && fenster->isVisible())
            fenster->close();
    });
    beobachter.start(5);
    // Returns although the server still holds the transfer: closing the window breaks it off.
    fenster->cmdKhz_Click();
    beobachter.stop();
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    const auto site = inhalt(server->wurzel() + QStringLiteral("/BelDaten"));
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        EXPECT_TRUE(it.key().endsWith(QStringLiteral(".neu"))) << it.key().toStdString();
    // RNTO is the command that gives a file its new name. Without one, no live page can have been
    // touched, even if the folder above is empty.
    EXPECT_FALSE(server->protokoll().contains(QStringLiteral("RNTO")));
}

// Run by the test below in a process of its own: uploads the folder of
// KV_UPLOAD_ORDNER and stops for good after the step KV_UPLOAD_HALT
// ("gesendet:2", "umbenannt:2"), saying "halte".
TEST(KindprozessUpload, Hochladen)
{
    // In a normal run of all tests this one is skipped; without the check it would upload with
    // empty settings.
    if (qEnvironmentVariable("KV_UPLOAD_KIND") != QLatin1String("1"))
        GTEST_SKIP() << "nur als zweiter Prozess";
    Webkurierzustand& I = Inet();
    I.InetSitelayout = QStringLiteral("SINGLE");
    I.SingleOrdner = qEnvironmentVariable("KV_UPLOAD_ORDNER") + u'/';
    I.InetFtpServer = qEnvironmentVariable("KV_UPLOAD_SERVER");
    I.InetUsername = kNutzer;
    I.InetFtpPasswort = kKennwort;
    I.InetZielverzeichnis = QStringLiteral("BelDaten/");
    const QStringList halt = qEnvironmentVariable("KV_UPLOAD_HALT").split(u':');
    // Called with the name of a step and its running number. For "umbenannt:2" it halts at the
    // second page renamed. `halt` is captured by value, since the hook is global and can outlive
    // this function.
    UploadHaken() = [halt](const char* schritt, int n) {
        if (QLatin1String(schritt) == halt.value(0) && n == halt.value(1).toInt()) {
            std::printf("halte\n");
            // stdout into a pipe is buffered, so without the flush the parent would wait for the
            // mark in vain.
            std::fflush(stdout);
            // Never returns, so the process stays at exactly this step until the parent kills it.
            for (;;)
                QThread::sleep(1);
        }
    };
    TestAnswers antworten;
    kv::test::GemeinsamerStart();
    Hochladen(nullptr);
}

TEST_F(Upload, AbgeschossenBeimSendenUndBeimUmbenennen)
{
    // The site holds the old versions; the child sends new ones.
    QTemporaryDir neu;
    const QString site = server->wurzel() + QStringLiteral("/BelDaten");
    QMap<QString, QString> alt, neuInhalt;
    altUndNeu(site, neu.path());
    alt = inhalt(site);
    neuInhalt = inhalt(neu.path());
    // The site is not set up again in between: the second case begins with the old pages and
    // whatever the first child left behind.
    for (const char* halt : {"gesendet:2", "umbenannt:2"}) {
        SCOPED_TRACE(halt);
        ASSERT_TRUE(server->starten());
        auto kinder = kv::test::ArbeitsplaetzeStarten(
            QStringLiteral("KindprozessUpload.Hochladen"), pfade.link,
            {{{QStringLiteral("KV_UPLOAD_KIND"), QStringLiteral("1")},
              {QStringLiteral("KV_UPLOAD_ORDNER"), neu.path()},
              {QStringLiteral("KV_UPLOAD_SERVER"), server->server()},
              {QStringLiteral("KV_UPLOAD_HALT"), QString::fromLatin1(halt)}}});
        ASSERT_EQ(kinder.size(), 1u);
        // Waits for the child's mark and then ends it, so nothing can be tidied up on its side.
        ASSERT_TRUE(kv::test::NachMarkeAbbrechen(*kinder.front()));
        const auto jetzt = inhalt(site);
        int neuGenannt = 0;
        for (auto it = alt.cbegin(); it != alt.cend(); ++it) {
            const QString wert = jetzt.value(it.key());
            // Old or new as a whole. A half written page has neither hash, and a missing one gives
            // an empty string, which matches neither.
            EXPECT_TRUE(wert == it.value() || wert == neuInhalt.value(it.key())) << it.key().toStdString();
            neuGenannt += wert == neuInhalt.value(it.key()) ? 1 : 0;
        }
        // Sending alone changes no live page; halted after the second rename, exactly two of the
        // five are new.
        EXPECT_EQ(neuGenannt, QLatin1String(halt) == QLatin1String("umbenannt:2") ? 2 : 0);
    }
    // The next run publishes all and leaves no ".neu".
    ASSERT_TRUE(server->starten());
    direktEinstellen(neu.path());
    TestAnswers antworten;
    EXPECT_EQ(Hochladen(nullptr), Hochladeergebnis::Gesendet);
    EXPECT_EQ(inhalt(site), neuInhalt);
}

// Five pages, each live on the server: the n-th RNTO of a run is the page
// (n+1)/2 renamed aside (odd n) or its new version taking its name (even n).
TEST_F(Upload, UmbenennenScheitertAlterOderNeuerStandGanzSonstBenannt)
{
    // Traced for page 3: RNTO 1 to 4 make pages 1 and 2 new, the 5th moves page 3 aside, the 6th
    // gives its new version the name. So a connection dropped at the 5th leaves 2 new and none
    // missing, at the 6th 2 new and page 3 missing. A single refusal can be undone, and all pages
    // are old again.
    struct Fall {
        const char* modus;
        int neu, fehlt;       // pages new / missing afterwards; the rest old
        const char* meldung;  // in the message after the server's reply
        bool reste;           // ".neu"/".alt" files left
    } faelle[] = {
        {"rnto-once:6", 0, 0, "auf dem Server stehen weiter die bisherigen Seiten.", false},
        {"rnto-once:5", 0, 0, "auf dem Server stehen weiter die bisherigen Seiten.", false},
        {"rnto-once:1", 0, 0, "auf dem Server stehen weiter die bisherigen Seiten.", false},
        // Nothing can be put back: the page in the middle gets its new
        // version sent under its name, none is missing.
        {"rnto-from:6", 3, 0, "Der FTP-Server hat es abgelehnt, die bisherigen Seiten wiederherzustellen.", false},
        // ... and it refuses that store too: the page is missing, its old
        // version stays aside (never deleted) and the message names it.
        {"no-put-back:6", 2, 1, "Der FTP-Server hat es abgelehnt, die bisherigen Seiten wiederherzustellen.", true},
        {"drop-rnto:5", 2, 0, "Die Verbindung zum FTP-Server ist abgebrochen", true},
        {"drop-rnto:6", 2, 1, "Die Verbindung zum FTP-Server ist abgebrochen", true},
    };
    QTemporaryDir lokal;
    const QString site = server->wurzel() + QStringLiteral("/BelDaten");
    // No live page is ever deleted.
    const QRegularExpression seiteGeloescht(QStringLiteral("DELE seite[0-9].html\n"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modus);
        altUndNeu(site, lokal.path());
        const auto alt = inhalt(site);
        const auto neu = inhalt(lokal.path());
        ASSERT_TRUE(server->starten(QString::fromLatin1(f.modus)));
        direktEinstellen(lokal.path());
        TestAnswers antworten;
        EXPECT_EQ(Hochladen(nullptr), Hochladeergebnis::Fehler);
        const auto jetzt = inhalt(site);
        int neuGenannt = 0, fehlend = 0, reste = 0;
        QStringList neueNamen;
        for (auto it = alt.cbegin(); it != alt.cend(); ++it) {
            if (!jetzt.contains(it.key())) {
                ++fehlend;
                // A page may be missing under its name only if its old version still lies whole
                // beside it.
                EXPECT_EQ(jetzt.value(it.key() + QStringLiteral(".alt")), it.value());  // kept aside
                continue;
            }
            EXPECT_TRUE(jetzt.value(it.key()) == it.value() || jetzt.value(it.key()) == neu.value(it.key()))
                << it.key().toStdString();
            if (jetzt.value(it.key()) == neu.value(it.key())) {
                ++neuGenannt;
                neueNamen << it.key();
            }
        }
        // Counts what is not one of the five page names, that is, the ".neu" and ".alt" files.
        for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it)
            reste += alt.contains(it.key()) ? 0 : 1;
        EXPECT_EQ(neuGenannt, f.neu) << server->protokoll().toStdString();
        EXPECT_EQ(fehlend, f.fehlt);
        EXPECT_EQ(reste > 0, f.reste) << QStringList(jetzt.keys()).join(u' ').toStdString();
        EXPECT_FALSE(seiteGeloescht.match(server->protokoll()).hasMatch());
        ASSERT_EQ(antworten.shown().size(), 1);
        const QString text = antworten.shown().at(0).text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Übertragungsfehler! Meldung vom Internet Steuerelement:\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.meldung))) << text.toStdString();
        // A mixed site is named page by page.
        for (const QString& n : std::as_const(neueNamen))
            EXPECT_TRUE(text.contains(n)) << text.toStdString();
        // The heading for missing pages appears only when there are some.
        EXPECT_EQ(text.contains(QStringLiteral("Fehlt: ")), f.fehlt > 0) << text.toStdString();
        for (auto it = alt.cbegin(); it != alt.cend(); ++it) {
            if (!jetzt.contains(it.key())) {
                // One arg() fills both places of %1: "seite3.html (liegt als seite3.html.alt auf
                // dem Server)".
                EXPECT_TRUE(text.contains(QStringLiteral("%1 (liegt als %1.alt auf dem Server)").arg(it.key())))
                    << text.toStdString();
            }
        }

        // The next run on a working server publishes the new set whole and
        // clears what was left.
        ASSERT_TRUE(server->starten());
        // Takes over the port of the server just started; the pages in `lokal` are still those of
        // the failed run.
        direktEinstellen(lokal.path());
        EXPECT_EQ(Hochladen(nullptr), Hochladeergebnis::Gesendet);
        EXPECT_EQ(inhalt(site), neu);
        // starten() has emptied the log, so this covers the second run alone; the first was
        // checked above.
        EXPECT_FALSE(seiteGeloescht.match(server->protokoll()).hasMatch());
    }
}

// A wrong password typed at the prompt is asked again once the server has
// refused it.
TEST_F(Upload, AbgewiesenesPasswortWirdNeuErfragt)
{
    ASSERT_TRUE(server->starten());
    auto fenster = starten("SINGLE", QStringLiteral("BelDaten/"));
    ASSERT_NE(fenster, nullptr);
    Inet().InetFtpPasswort = kDefault;
    TestAnswers antworten;
    // Taken from the front, one per prompt: first the wrong password, then the right one.
    QStringList getippt{QStringLiteral("falsch"), kKennwort};
    const auto eingeben = [&](QDialog& d) {
        auto& p = static_cast<inetPasswort&>(d);
        p.Text1->setText(getippt.takeFirst());
        p.Command1_Click();
        return int(QDialog::Accepted);
    };
    antworten.replyDialog(eingeben, QStringLiteral("inetPasswort"));
    fenster->cmdKhz_Click();
    // The prompt and the error message, and no second prompt within the same run.
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_TRUE(antworten.shown().at(1).text.contains(QStringLiteral("530 : ")))
        << antworten.shown().at(1).text.toStdString();
    // The refused password has been forgotten, so the next run asks again and needs a reply of its
    // own.
    antworten.replyDialog(eingeben, QStringLiteral("inetPasswort"));
    fenster->cmdKhz_Click();
    // Both entries used up means that the prompt really came twice.
    EXPECT_TRUE(getippt.isEmpty());
    EXPECT_TRUE(QFile::exists(server->wurzel() + QStringLiteral("/BelDaten/index.html")));
    // The right one is kept for the run: no prompt.
    const qsizetype gezeigt = antworten.shownTexts().size();
    fenster->cmdKhz_Click();
    EXPECT_EQ(antworten.shownTexts().mid(gezeigt), QStringList{kVeroeffentlicht});
    // One PASS for the refused run, one for the corrected run and one for the run without a
    // prompt.
    EXPECT_EQ(server->protokoll().count(QStringLiteral("PASS")), 3);
}

TEST(FtpPfade, SegmenteKodiertAbsolutMarkiert)
{
    EXPECT_EQ(FtpSession::urlPath(QStringLiteral("BelDaten/index.html")), QStringLiteral("/BelDaten/index.html"));
    // In an FTP URL a path is relative to the login folder, so an absolute one carries its first
    // '/' as %2F. '#' and '?' have to be encoded, or the URL would end its path there.
    EXPECT_EQ(FtpSession::urlPath(QStringLiteral("/pub/x/a b#?.html")), QStringLiteral("/%2Fpub/x/a%20b%23%3F.html"));
    // Names are encoded as UTF-8, which makes two bytes of Ä, and ';' is encoded because it can
    // introduce a type in FTP URLs.
    EXPECT_EQ(FtpSession::urlPath(QStringLiteral("Zimmer/Ä;x")), QStringLiteral("/Zimmer/%C3%84%3Bx"));
}

TEST(FtpPfade, NamenslisteDesServers)
{
    EXPECT_EQ(FtpSession::nameList("index.html\r\nseite1.html.alt\r\n"),
              (QStringList{QStringLiteral("index.html"), QStringLiteral("seite1.html.alt")}));
    // Some servers list names with their folder: it is cut off, blanks around a name are trimmed
    // and empty lines skipped. A single CR separates names just as LF does, while the blank inside
    // "a b.html" stays.
    EXPECT_EQ(FtpSession::nameList("BelDaten/a b.html\n\n  c.html \rx"),
              (QStringList{QStringLiteral("a b.html"), QStringLiteral("c.html"), QStringLiteral("x")}));
    EXPECT_TRUE(FtpSession::nameList("").isEmpty());
}

} // namespace
