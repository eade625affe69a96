// Webkurier's start, its settings row and the readers of its values, the main
// window's menus and resize rule.
#include "tests/webkurier/WebkurierFixture.h"

#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>

using namespace kv;
using namespace kvtest;

namespace {

// Adds nothing to the fixture; the subclass only gives these tests a suite name of their own.
class WebkurierStart : public WebkurierFixture {};

// Compared as a whole text. The start shows it while the settings row is incomplete, which is so
// for a fresh default row.
const QString kUnvollstaendig = QStringLiteral(
    "Bitte überprüfen Sie zunächst die Richtigkeit der Interneteinstellungen im entsprechenden Menü.");

TEST_F(WebkurierStart, LeereTabelleBekommtDieVorgabezeileUndBeideOrdner)
{
    // Has to exist before the start, because the message about the settings already appears during
    // it.
    TestAnswers antworten;
    auto fenster = WebkurierStarten();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(antworten.shownTexts(), QStringList{kUnvollstaendig});
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/framed")).isDir());
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/single")).isDir());
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM inetEinstellungen")).toInt(), 1);
    EXPECT_EQ(spalte("FtpServer"), QStringLiteral("DEFAULT"));
    // 1111-01-01 stands for a date that was not entered; a row holding it counts as incomplete.
    EXPECT_EQ(spalte("Anfangsdatum"), QStringLiteral("1111-01-01"));
    EXPECT_EQ(spalte("roomreservedcolor"), QStringLiteral("4227327"));
    EXPECT_EQ(spalte("sitelayout"), QStringLiteral("SINGLE"));
    EXPECT_EQ(spalte("permanentInternet"), QStringLiteral("FALSE"));
    EXPECT_EQ(spalte("zimmerdarstellen"), QStringLiteral("1"));
    const Webkurierzustand& I = Inet();
    EXPECT_FALSE(I.EinstellungenKomplett);
    EXPECT_EQ(I.InetAnfangsdatum, QDate(1111, 1, 1));
    EXPECT_EQ(I.InetZimmerdarstellen, 1);
    // Two separate numbers: 12 rooms are managed, while the default row asks for only 1 to be
    // shown.
    EXPECT_EQ(I.RaeumeVerwaltet, 12);
    EXPECT_EQ(I.FramedOrdner, ordner + QStringLiteral("/framed/"));
    EXPECT_EQ(I.NameInnerFrame, QStringLiteral("inner_frame"));
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_TRUE(fenster->mnuInternetInfoDateien->isEnabled());
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Webkurier Version 1.2"));
    EXPECT_EQ(fenster->WebBrowser1->source().toLocalFile(), ordner + QStringLiteral("/init.html"));
    EXPECT_EQ(beendet, 0);

    // A second start finds the row and the folders: nothing is made again.
    fenster.reset();
    // Inet() is global and outlives the window. Without a blank state the second start could pass
    // on values left by the first.
    Inet() = Webkurierzustand{};
    auto zweites = WebkurierStarten();
    ASSERT_NE(zweites, nullptr);
    EXPECT_EQ(antworten.shownTexts(), (QStringList{kUnvollstaendig, kUnvollstaendig}));
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM inetEinstellungen")).toInt(), 1);
}

TEST_F(WebkurierStart, OrdnerDerNichtAngelegtWerdenKannBeendetDasProgramm)
{
    // A plain file takes the folder's name, so the folder cannot be made.
    QFile datei(ordner + QStringLiteral("/single"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    TestAnswers antworten;
    EXPECT_EQ(WebkurierStarten(), nullptr);
    EXPECT_EQ(antworten.shownTexts(),
              QStringList{QStringLiteral("Fehler beim Anlegen des Systemordners ") + ordner
                          + QStringLiteral("/single. Bitte wenden Sie sich an den Hersteller der Software.")});
    EXPECT_EQ(beendet, 1);
    // The folder "framed" stays although the start failed: it is made before "single" and is not
    // taken back.
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/framed")).isDir());
}

TEST_F(WebkurierStart, OhneLinkdatenbankEineMeldungUndDasEnde)
{
    // Each case breaks one thing the link database needs; the loop restores the rest beforehand.
    // The capture of `this` in the second case is for `ordner`.
    struct Fall {
        const char* name;
        std::function<void()> vorbereiten;
    } faelle[] = {
        {"kein Wert LokalDB", [] { einstellen(QStringLiteral("LokalDB"), QString()); }},
        {"keine Datenbank",
         [this] {
             QFile f(ordner + QStringLiteral("/kaputt.mdb"));
             // Inside a lambda ASSERT_TRUE leaves only the lambda; the test itself would go on and
             // fail at its own checks.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("kein SQLite");
             f.close();
             einstellen(QStringLiteral("LokalDB"), f.fileName());
         }},
        {"falsches Kennwort",
         [] {
             // Connections that are still open are closed first, so that the start has to open the
             // database with the changed password.
             db::Workspace::instance().closeAll();
             einstellen(QStringLiteral("Datenbankkennwort"), QStringLiteral("falsch"));
         }},
    };
    // Read before the loop, since the last case overwrites the setting.
    const QString kennwort = databasePassword();
    for (Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Both settings go back to working values before each case, so that a failure comes from
        // that case's own preparation and not from the one before.
        einstellen(QStringLiteral("LokalDB"), pfade.link);
        einstellen(QStringLiteral("Datenbankkennwort"), kennwort);
        beendet = 0;
        f.vorbereiten();
        TestAnswers antworten;
        EXPECT_EQ(WebkurierStarten(), nullptr);
        ASSERT_EQ(antworten.shown().size(), 1);
        // Only the beginning is compared, as what follows may differ with the cause.
        EXPECT_TRUE(antworten.shown().at(0).text.startsWith(
            QStringLiteral("Webkurier kann ohne seine Datenbank nicht arbeiten und wird beendet.")));
        EXPECT_EQ(beendet, 1);
        // A failed start may leave widgets behind, but none of them may be visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    // The last case leaves the wrong password set, so the right one is put back for whatever runs
    // next.
    einstellen(QStringLiteral("Datenbankkennwort"), kennwort);
}

TEST_F(WebkurierStart, ZimmerdarstellenNullUndDieRaeume)
{
    vollstaendigeZeile();
    // A Null here is read as 0 and does not make the settings incomplete, unlike the Null in
    // "email" further down.
    setzen("zimmerdarstellen", QVariant());
    // The first and the last managed room. Zimmernummer counts from 1, so room 1 is AppInfo.at(0)
    // and room 12 is AppInfo.at(11).
    lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, 'Eins'), "
                                  "(12, 'Zwölf')"));
    // appnum counts from 0 instead: this row belongs to the same entry as Zimmernummer 1.
    lokal->execute(QStringLiteral("INSERT INTO inetApp (appnum, link, picturepath, picturename, title, info) "
                                  "VALUES (0, 'https://a.example/', 'DEFAULT', 'DEFAULT', 'Titel', 'Text')"));
    laden();
    const Webkurierzustand& I = Inet();
    EXPECT_EQ(I.InetZimmerdarstellen, 0);
    EXPECT_EQ(I.RaeumeVerwaltet, 12);
    ASSERT_EQ(I.AppInfo.size(), 12);
    EXPECT_EQ(I.AppInfo.at(0).NeueNummer, QStringLiteral("Eins"));
    EXPECT_TRUE(I.AppInfo.at(0).HatInfo);
    EXPECT_EQ(I.AppInfo.at(0).link, QStringLiteral("https://a.example/"));
    EXPECT_EQ(I.AppInfo.at(0).title, QStringLiteral("Titel"));
    EXPECT_EQ(I.AppInfo.at(0).info, QStringLiteral("Text"));
    // A room without rows still gets its entry, filled with DEFAULT and marked as having no info.
    EXPECT_EQ(I.AppInfo.at(1).NeueNummer, QStringLiteral("DEFAULT"));
    EXPECT_FALSE(I.AppInfo.at(1).HatInfo);
    EXPECT_EQ(I.AppInfo.at(1).picturename, QStringLiteral("DEFAULT"));
    EXPECT_EQ(I.AppInfo.at(11).NeueNummer, QStringLiteral("Zwölf"));
    EXPECT_TRUE(I.EinstellungenKomplett);

    // The reset writes the default row but keeps the room count.
    setzen("zimmerdarstellen", QStringLiteral("4"));
    InetEinstellungenZuruecksetzen();
    EXPECT_EQ(spalte("zimmerdarstellen"), QStringLiteral("4"));
    EXPECT_EQ(spalte("FtpServer"), QStringLiteral("DEFAULT"));
    EXPECT_EQ(spalte("Enddatum"), QStringLiteral("1111-01-01"));
    EXPECT_EQ(spalte("permanentInternet"), QStringLiteral("FALSE"));
    setzen("zimmerdarstellen", QVariant());
    InetEinstellungenZuruecksetzen();
    // `spalte` gives "<Null>" for a Null. The reset keeps even that and does not turn it into the
    // default row's 1.
    EXPECT_EQ(spalte("zimmerdarstellen"), QStringLiteral("<Null>"));
}

TEST_F(WebkurierStart, VollstaendigkeitJeEinFehlenderWert)
{
    // One column of an otherwise complete row is changed per case. A missing password is allowed
    // because the upload asks for it; an unset date counts as missing both as a QDate and as
    // German text.
    struct Fall {
        const char* spalte;
        QVariant wert;
        bool komplett;
    } faelle[] = {
        {"passwort", QStringLiteral("DEFAULT"), true},
        {"title", QStringLiteral("DEFAULT"), true},
        {"FtpServer", QStringLiteral("DEFAULT"), false},
        {"LokaleDatei", QStringLiteral("DEFAULT"), false},
        {"Zielverzeichnis", QStringLiteral("DEFAULT"), false},
        {"username", QStringLiteral("DEFAULT"), false},
        {"sitelayout", QStringLiteral("DEFAULT"), false},
        {"Anfangsdatum", QDate(1111, 1, 1), false},
        {"Enddatum", QDate(1111, 1, 1), false},
        {"Enddatum", QStringLiteral("1.1.1111"), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.spalte);
        // Writes the whole row anew, which undoes the column changed by the previous case.
        vollstaendigeZeile();
        setzen(f.spalte, f.wert);
        Inet() = Webkurierzustand{};
        laden();
        EXPECT_EQ(Inet().EinstellungenKomplett, f.komplett);
    }
}

TEST_F(WebkurierStart, EinNullTextBeendetDasLadenDortUndDerStartGehtWeiter)
{
    vollstaendigeZeile();
    setzen("email", QVariant());
    TestAnswers antworten;
    auto fenster = WebkurierStarten();
    ASSERT_NE(fenster, nullptr);
    // Read before the Null: kept; after it: not read; incomplete.
    EXPECT_EQ(Inet().InetFtpServer, QStringLiteral("ftp.example.org"));
    EXPECT_TRUE(Inet().InetLogo.isEmpty());
    EXPECT_FALSE(Inet().EinstellungenKomplett);
    // The Null brings no message of its own, only the usual one about incomplete settings.
    EXPECT_EQ(antworten.shownTexts(), QStringList{kUnvollstaendig});
}

TEST(WebkurierWerte, WahrheitswerteDatenZahlenUndFelder)
{
    // Three outcomes in one table: true, false or a DbError. True and False are accepted in the
    // spellings listed, numbers are true unless they are 0, so "2,5" with a decimal comma gives
    // true. German words and the empty text are refused.
    struct Wahr {
        const char* text;
        int erwartet;  // -1: refused
    } wahr[] = {{"True", 1}, {"false", 0}, {"TRUE", 1}, {"FALSE", 0}, {"-1", 1}, {"0", 0},
                {"1", 1},    {"2,5", 1},   {"Ja", -1},  {"", -1},     {"wahr", -1}};
    for (const Wahr& w : wahr) {
        if (w.erwartet < 0) {
            EXPECT_THROW(InetWahrheitswert(QString::fromUtf8(w.text)), db::DbError) << w.text;
        } else {
            EXPECT_EQ(InetWahrheitswert(QString::fromUtf8(w.text)), w.erwartet == 1) << w.text;
        }
    }
    EXPECT_THROW(InetWahrheitswert(db::Field()), db::DbError);
    // Both notations are read, day.month.year and year-month-day. A day that does not exist, such
    // as 31.2.2024, is refused and not moved on into March.
    EXPECT_EQ(InetDatum(db::Field(QStringLiteral("1.1.1111"))), QDate(1111, 1, 1));
    EXPECT_EQ(InetDatum(db::Field(QStringLiteral("2024-03-11"))), QDate(2024, 3, 11));
    EXPECT_THROW(InetDatum(db::Field(QStringLiteral("31.2.2024"))), db::DbError);
    EXPECT_THROW(InetDatum(db::Field()), db::DbError);
    EXPECT_EQ(InetGanzeZahl(QStringLiteral("12")), 12);
    EXPECT_THROW(InetGanzeZahl(QStringLiteral("zwölf")), db::DbError);

    // A host name, an IPv4 address or an IPv6 address in brackets, with an optional port. Port 0
    // and 70000 lie outside 1 to 65535. The last two cases end in a newline, which a pattern
    // closed with "$" alone would let through.
    struct Server {
        const char* text;
        bool gut;
    } server[] = {{"ftp.example.org", true},  {"ftp.example.org:21", true}, {"localhost", true},
                  {"127.0.0.1:2121", true},   {"[::1]:21", true},           {"[2001:db8::1]", true},
                  {"a/b", false},             {"ftp.example.org:", false},  {"ftp.example.org:0", false},
                  {"ftp.example.org:70000", false}, {"-ftp.org", false},    {"ftp..org", false},
                  {"ftp://example.org", false}, {"user@example.org", false}, {"300.1.1.1", false},
                  {"", false},                {"a b", false},               {"[::1", false},
                  {"ftp.example.org\n", false}, {"[::1]\n", false}};
    for (const Server& s : server)
        EXPECT_EQ(ServerGueltig(QString::fromUtf8(s.text)), s.gut) << s.text;

    EXPECT_TRUE(HatSteuerzeichen(QStringLiteral("a\nb")));
    EXPECT_TRUE(HatSteuerzeichen(QStringLiteral("a\tb")));
    // 0x7f is a control character too, although it lies above the printable ASCII range; umlauts
    // and blanks are not.
    EXPECT_TRUE(HatSteuerzeichen(QStringLiteral("a") + QChar(0x7f)));
    EXPECT_FALSE(HatSteuerzeichen(QStringLiteral("/pub/Zimmer äöü/")));

    EXPECT_EQ(ZimmerzahlLesen(QStringLiteral("12"), 12), 12);
    EXPECT_EQ(ZimmerzahlLesen(QStringLiteral(" 1 "), 12), 1);
    // Whole numbers from 1 to the given maximum are accepted, with blanks around them. "1e1" would
    // be 10 to a floating point reader, and "3a" would be 3 to one that stops at the first letter.
    for (const char* falsch : {"3a", "-2", "0", "13", "", "1,5", "1e1"})
        EXPECT_FALSE(ZimmerzahlLesen(QString::fromUtf8(falsch), 12)) << falsch;
}

TEST(WebkurierFenster, BrowserFolgtDerFenstergroesse)
{
    // The position stays. Width becomes the window's less 870 (3000 gives 2130) and height the
    // window's less 2000 (6000 gives 4000), each only once the window is large enough: 700 and
    // 1500 change nothing, 751 and 2001 already do. There is no lower bound, so 751 gives a width
    // of -119.
    const QRect alt(360, 960, 5000, 4000);
    EXPECT_EQ(BrowserGeometrie(alt, 700, 1500), QRect(360, 960, 5000, 4000));
    EXPECT_EQ(BrowserGeometrie(alt, 3000, 1500), QRect(360, 960, 2130, 4000));
    EXPECT_EQ(BrowserGeometrie(alt, 3000, 6000), QRect(360, 960, 2130, 4000));
    EXPECT_EQ(BrowserGeometrie(alt, 751, 2001).size(), QSize(-119, 1));
}

TEST_F(WebkurierStart, MenuesOeffnenHilfeHandbuchErsteSchritte)
{
    TestAnswers antworten;
    auto fenster = WebkurierStarten();
    ASSERT_NE(fenster, nullptr);
    // The window follows its size.
    fenster->resize(twipsToPixelsX(6000), twipsToPixelsY(5000));
    // Sizes in twips are rounded to whole pixels on the way, hence the tolerance of 30.
    EXPECT_NEAR(fenster->BrowserTwips().width(), fenster->BreiteTwips() - 870, 30);
    EXPECT_NEAR(fenster->BrowserTwips().height(), fenster->HoeheTwips() - 2000, 30);

    fenster->mnuHilfeInfo->trigger();
    fenster->mnuErsteSchritte->trigger();
    fenster->mnuHandbuch->trigger();  // missing: the message
    QFile handbuch(ordner + QStringLiteral("/KVHandbuch.pdf"));
    ASSERT_TRUE(handbuch.open(QIODevice::WriteOnly));
    handbuch.close();
    fenster->mnuHandbuch->trigger();  // there and shown: nothing
    oeffnenGelingt = false;
    fenster->mnuHandbuch->trigger();  // no program for it: the message
    // Five triggers, five entries: the attempt is recorded even when the manual is missing or no
    // program opens it.
    EXPECT_EQ(geoeffnet, (QStringList{ordner + QStringLiteral("/webkurier-hilfe.html"),
                                      ordner + QStringLiteral("/index.html"), handbuch.fileName(),
                                      handbuch.fileName(), handbuch.fileName()}));
    const QString pdf = QStringLiteral("Das Handbuch benötigt ein Programm zum Anzeigen von PDF-Dateien.");
    // The place of the manual is named only when the file exists, so the first of the two messages
    // ends without it.
    EXPECT_EQ(antworten.shownTexts(),
              (QStringList{kUnvollstaendig, pdf,
                           pdf + QStringLiteral(" Es liegt unter %1.").arg(handbuch.fileName())}));
    // Index 0 is the start's message, index 1 the first one about the manual.
    EXPECT_EQ(antworten.shown().at(1).style.icon, MsgIcon::Exclamation);

    // "Webkurier &Beenden" closes the window and ends the program.
    fenster->mnuInternetBeenden->trigger();
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(beendet, 1);
}

} // namespace
