// Zaehlwerk's start: the command line, the instance's settings values, the
// country codes of the statistics office, the fix-up of the reservations and
// the menu.
#include "tests/zaehlwerk/ZaehlwerkFixture.h"

#include "tests/support/Arbeitsplaetze.h"
#include "zaehlwerk/frmStart.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QKeyEvent>

using namespace kv;
using namespace kvtest;

namespace {

// The tests that start the program against two databases: reservations are put in and checked
// through lokal, while the country table is read back from the main file through haupt().
class ZaehlwerkStart : public ZaehlwerkFixture {
protected:
    // Sorting by ID gives the rows in the order they were inserted, so a position in the result
    // names a certain row. The key stays a QVariant so that a Null can still be told from a text.
    QList<std::pair<QString, QVariant>> laender(db::Database& d)
    {
        QList<std::pair<QString, QVariant>> z;
        db::Recordset rs = d.openRecordset(QStringLiteral("SELECT Länder, LänderSchlüssel FROM tbLänder ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext())
            z.append({rs.field(0).toString(), rs.field(1).value()});
        return z;
    }
    // Used as a temporary in laender(*haupt()), the pointer lives until the end of the full
    // expression. That is long enough, because laender() copies the rows out before it returns.
    db::DatabasePtr haupt() { return db::Workspace::instance().openDatabase(pfade.main, databasePassword()); }
};

// The rows pin the rule down: a digit as the last character is the instance, anything else gives
// 0, and an empty or blank line ends the program. "Instanz:2 " ends in a blank and so gives 0, not
// 2. "x Rechnung 7" gives 7 and the invoice mode, so the word need not stand at the front.
TEST(ZaehlwerkBefehlszeile, InstanzAusDemLetztenZeichenRechnungMitGrossschreibung)
{
    struct Fall {
        const char* zeile;
        bool beenden;
        int instanz;
        bool rechnung;
    } faelle[] = {
        {"", true, 0, false},
        {"   ", true, 0, false},
        {"Instanz:0", false, 0, false},
        {"Instanz:1", false, 1, false},
        {"Instanz:", false, 0, false},
        {"Instanz:2 ", false, 0, false},
        {"RechnungInstanz2", false, 2, true},
        {"rechnungInstanz0", false, 0, false},
        {"x Rechnung 7", false, 7, true},
    };
    for (const Fall& f : faelle) {
        const Aufruf a = BefehlszeileLesen(QString::fromUtf8(f.zeile));
        EXPECT_EQ(a.beenden, f.beenden) << f.zeile;
        EXPECT_EQ(a.instanz, f.instanz) << f.zeile;
        EXPECT_EQ(a.rechnung, f.rechnung) << f.zeile;
    }
    // The arguments are joined by a blank.
    EXPECT_EQ(BefehlszeileLesen(QStringList{QStringLiteral("Instanz:"), QStringLiteral("1")}).instanz, 1);
}

TEST_F(ZaehlwerkStart, LeereBefehlszeileOeffnetNichts)
{
    TestAnswers antworten;
    EXPECT_EQ(ZaehlwerkStarten(QString()), nullptr);
    EXPECT_EQ(ZaehlwerkStarten(QStringLiteral("   ")), nullptr);
    EXPECT_TRUE(antworten.shown().isEmpty());
    // The empty table shows that the start stopped before the country check, which would have
    // written 42 rows.
    EXPECT_TRUE(laender(*haupt()).isEmpty());
}

TEST_F(ZaehlwerkStart, InstanzEinsLiestLokaldEinsUndPfaEins)
{
    // For instance 1 the last letter of a key gives way to the digit: "Lokaldb" becomes "Lokald1"
    // and "Pfad" becomes "Pfa1". "Lokaldb" no longer holds the link path here, so a start that
    // reads the plain key does not get it.
    einstellen(QStringLiteral("Lokaldb"), QString());
    einstellen(QStringLiteral("Lokald1"), pfade.link);
    einstellen(QStringLiteral("Pfa1"), pfade.main);
    const qint64 gast = adresse(QStringLiteral("Deutschland"));
    // IDAdressRechnung is left out for the start to fill with the guest's id, which is compared
    // further down. The row must exist before the start, because the fix-up runs inside it.
    lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID) VALUES (1, ?, ?, ?)"),
                   {QDate(2005, 3, 1), QDate(2005, 3, 2), gast});
    TestAnswers antworten;
    auto menue = ZaehlwerkStarten(QStringLiteral("Instanz:1"));
    ASSERT_NE(menue, nullptr);
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(InstanzNummer(), 1);
    EXPECT_EQ(laender(*haupt()).size(), 42);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung")).toLongLong(), gast);
    EXPECT_EQ(menue->windowTitle(), QStringLiteral("Kalvora Auswertungen Version 2.9"));
}

TEST_F(ZaehlwerkStart, RechnungsmodusOeffnetDasRechnungsfensterUeberDemMenue)
{
    TestAnswers antworten;
    bool menueSichtbar = false;
    // The reply has to be queued before the start, since the invoice window opens inside it. The
    // flag notes that this dialog carried the expected title; the menu's own visibility is checked
    // after the start has returned.
    antworten.replyDialog(
        [&](QDialog& d) {
            menueSichtbar = d.windowTitle() == QStringLiteral("Rechnungen/Zahlungen");
            return int(QDialog::Accepted);
        },
        QStringLiteral("frmRechnungen"));
    auto menue = ZaehlwerkStarten(QStringLiteral("RechnungInstanz0"));
    ASSERT_NE(menue, nullptr);
    EXPECT_TRUE(menueSichtbar);
    EXPECT_TRUE(menue->isVisible());
    // No reply left over means that the invoice window really opened and took the queued answer.
    EXPECT_EQ(antworten.pendingReplies(), 0);

    // In small letters the word does not count.
    auto zweites = ZaehlwerkStarten(QStringLiteral("rechnungInstanz0"));
    ASSERT_NE(zweites, nullptr);
}

TEST_F(ZaehlwerkStart, MenueKnoepfeUndEscBeenden)
{
    TestAnswers antworten;
    auto menue = ZaehlwerkStarten(QStringLiteral("Instanz:0"));
    ASSERT_NE(menue, nullptr);
    EXPECT_EQ(menue->cmdBeherbergung->text(), QStringLiteral("&Beherbergungsstatistik für das statistische Landesamt"));
    EXPECT_EQ(menue->cmdAnderes->text(), QStringLiteral("&Allgemeine Statistiken"));
    EXPECT_EQ(menue->cmdRechnungen->text(), QStringLiteral("&Rechnungen / Zahlungen"));
    EXPECT_FALSE(menue->cmdSchliessen->icon().isNull());
    // The tab order is followed link by link from the window through its four buttons, so a widget
    // slipped in between breaks one of these lines.
    EXPECT_EQ(menue->nextInFocusChain(), menue->cmdBeherbergung);
    EXPECT_EQ(menue->cmdBeherbergung->nextInFocusChain(), menue->cmdAnderes);
    EXPECT_EQ(menue->cmdAnderes->nextInFocusChain(), menue->cmdRechnungen);
    EXPECT_EQ(menue->cmdRechnungen->nextInFocusChain(), menue->cmdSchliessen);
    // The queued answer closes the window that the click opens. That beendet is still 0 afterwards
    // shows that coming back from frmAnderes does not end the program.
    antworten.replyDialog([](QDialog&) { return int(QDialog::Accepted); }, QStringLiteral("frmAnderes"));
    menue->cmdAnderes->click();
    EXPECT_EQ(beendet, 0);
    // sendEvent delivers the key before it returns, so the count can be checked right after it
    // without running an event loop.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menue.get(), &esc);
    EXPECT_EQ(beendet, 1);
}

TEST_F(ZaehlwerkStart, LeereLaendertabelleBekommtDie42SchluesselInIhrerReihenfolge)
{
    LaenderTabellePruefen();
    const auto z = laender(*haupt());
    // A wrong count must stop the test here, as the loop below would otherwise index past the end
    // of the list.
    ASSERT_EQ(z.size(), 42);
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(z.at(i).first, QString::fromUtf8(Laendercodes().at(i).land));
        EXPECT_EQ(z.at(i).second.toString(), QString::fromUtf8(Laendercodes().at(i).schluessel));
    }
    EXPECT_EQ(z.last().first, QStringLiteral("Deutschland"));
    // The fill writes the name and the key and leaves Abkürzung Null.
    EXPECT_EQ(haupt()->scalar(QStringLiteral("SELECT COUNT(*) FROM tbLänder WHERE Abkürzung IS NOT NULL")).toInt(), 0);
}

TEST_F(ZaehlwerkStart, VorhandeneZeilenWerdenOhneGrossschreibungGefundenUndKorrigiert)
{
    auto h = haupt();
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES ('deutschland', '99')"));
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES ('Polen', '1')"));
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES ('Polen', '2')"));
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES ('Großbritannien/Nordirland', '7')"));
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES ('Atlantis', NULL)"));
    LaenderTabellePruefen();
    auto z = laender(*h);
    // Two of the 42 codes, Deutschland and Polen, already have a row, so 42 - 2 = 40 are added to
    // the 5 rows. The names in the fourth and fifth row match no code and keep their values.
    EXPECT_EQ(z.size(), 5 + 40);
    // The row keeps its own spelling; just the key changes, from 99 to 13.
    EXPECT_EQ(z.at(0), std::make_pair(QStringLiteral("deutschland"), QVariant(QStringLiteral("13"))));
    EXPECT_EQ(z.at(1).second.toString(), QStringLiteral("34"));
    // Of two rows with the same name the first is corrected, from 1 to 34, and the second stays at
    // 2.
    EXPECT_EQ(z.at(2).second.toString(), QStringLiteral("2"));
    EXPECT_EQ(z.at(3).second.toString(), QStringLiteral("7"));
    EXPECT_TRUE(z.at(4).second.isNull());

    // A code changed by hand is back after the next start; a further start
    // changes nothing.
    h->execute(QStringLiteral("UPDATE tbLänder SET LänderSchlüssel = '77' WHERE Länder = 'Japan'"));
    LaenderTabellePruefen();
    // Taken after the repair, so the comparison at the end covers names, keys and order across one
    // more run.
    const auto nachher = laender(*h);
    EXPECT_EQ(h->scalar(QStringLiteral("SELECT LänderSchlüssel FROM tbLänder WHERE Länder = 'Japan'")).toString(),
              QStringLiteral("63"));
    LaenderTabellePruefen();
    EXPECT_EQ(laender(*h), nachher);
}

TEST_F(ZaehlwerkStart, FehlendesSchluesselfeldWirdAngelegt)
{
    auto h = haupt();
    h->execute(QStringLiteral("DROP TABLE tbLänder"));
    h->execute(QStringLiteral("CREATE TABLE tbLänder (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Länder VARCHAR(255) COLLATE DE, Abkürzung VARCHAR(10) COLLATE DE)"));
    h->execute(QStringLiteral("INSERT INTO tbLänder (Länder) VALUES ('Schweiz')"));
    LaenderTabellePruefen();
    ASSERT_TRUE(h->fieldExists(QStringLiteral("tbLänder"), QStringLiteral("LänderSchlüssel")));
    EXPECT_EQ(h->fieldInfo(QStringLiteral("tbLänder"), QStringLiteral("LänderSchlüssel")).size, 50);
    // Schweiz is found and not added again, so 1 + 41 rows make 42. It has the lowest ID and
    // therefore comes first, with its key filled in.
    EXPECT_EQ(laender(*h).size(), 42);
    EXPECT_EQ(laender(*h).at(0).second.toString(), QStringLiteral("38"));
}

TEST_F(ZaehlwerkStart, FixupFuelltNurLeereFelder)
{
    const qint64 gast = adresse(QStringLiteral("Deutschland"));
    // lastInsertId belongs to the insert right before it, so no other insert may come between the
    // two.
    auto neu = [&](const QVariant& rechnung, const QVariant& geteilt) {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, IDAdressRechnung, "
                                      "IST_Geteilt) VALUES (1, ?, ?, ?, ?, ?)"),
                       {QDate(2005, 3, 1), QDate(2005, 3, 2), gast, rechnung, geteilt});
        return lokal->lastInsertId();
    };
    // Null counts as empty, 0 does not: a gets the guest's id and "N", while b keeps its 0 and "Y"
    // and c keeps its 5.
    const qint64 a = neu(QVariant(), QVariant()), b = neu(0, QStringLiteral("Y")), c = neu(5, QStringLiteral("N"));
    BelegungsdatenErgaenzenDaten();
    // A column name cannot be a bound parameter, so it is put into the text; the id is bound.
    auto wert = [&](qint64 id, const char* feld) {
        return lokal->scalar(QStringLiteral("SELECT %1 FROM tblBelegung WHERE ID = ?").arg(QLatin1String(feld)), {id})
            .toString();
    };
    EXPECT_EQ(wert(a, "IDAdressRechnung"), QString::number(gast));
    EXPECT_EQ(wert(a, "IST_Geteilt"), QStringLiteral("N"));
    EXPECT_EQ(wert(b, "IDAdressRechnung"), QStringLiteral("0"));
    EXPECT_EQ(wert(b, "IST_Geteilt"), QStringLiteral("Y"));
    EXPECT_EQ(wert(c, "IDAdressRechnung"), QStringLiteral("5"));
}

TEST_F(ZaehlwerkStart, FehlendeDateienWerdenGenanntUndDasMenueOeffnet)
{
    const QString fehlt = ordner + QStringLiteral("/gibtsnicht.mdb");
    const QString keineDb = ordner + QStringLiteral("/keine.mdb");
    {
        // The end of the block destroys the QFile and so closes it, which puts the bytes into the
        // file before the start opens it. This file exists but is no database, unlike
        // gibtsnicht.mdb, which is not there.
        QFile f(keineDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    einstellen(QStringLiteral("Pfad"), fehlt);
    einstellen(QStringLiteral("Lokaldb"), keineDb);
    TestAnswers antworten;
    auto menue = ZaehlwerkStarten(QStringLiteral("Instanz:0"));
    ASSERT_NE(menue, nullptr);
    EXPECT_TRUE(menue->isVisible());
    // One message for each file, the main file first. The check must stop the test on another
    // count, because the lines below index the list.
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("gibtsnicht.mdb")));
    EXPECT_TRUE(antworten.shown().at(1).text.contains(QStringLiteral("keine.mdb")));
    EXPECT_EQ(antworten.shown().at(1).style, MsgStyle(MsgButtons::OK));
    EXPECT_FALSE(antworten.shown().at(1).caption.has_value());
}

// Child of the test below: one start's country table check.
TEST(KindprozessZaehlwerk, Laendertabelle)
{
    // ZweiStartsZugleichSchreiben42Zeilen sets the variable for its child processes. In an
    // ordinary run it is empty and the test skips itself.
    const QByteArray haupt = qgetenv("KV_TEST_PFAD");
    if (haupt.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    ZaehlwerkFixture::einstellen(QStringLiteral("Pfad"), QString::fromUtf8(haupt));
    kv::test::GemeinsamerStart();
    LaenderTabellePruefen();
    // Reached after the check has returned, so the line tells the parent that this start came
    // through. The flush sends it out at once, as a piped stdout is buffered.
    printf("fertig=1\n");
    fflush(stdout);
}

TEST_F(ZaehlwerkStart, ZweiStartsZugleichSchreiben42Zeilen)
{
    // The fixture's own set is closed before the two processes work on the same files.
    datenbanksatzSchliessen();
    const kv::test::Umgebung u{{QStringLiteral("KV_TEST_PFAD"), pfade.main}};
    for (const auto& p : kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessZaehlwerk.Laendertabelle"), pfade.link,
                                                         {u, u}))
        EXPECT_EQ(kv::test::Wert(kv::test::Ausgabe(*p), QStringLiteral("fertig")), QStringLiteral("1"));
    // Two fills that took no notice of each other could leave 84 rows; 42 means that one start saw
    // what the other had written.
    EXPECT_EQ(laender(*haupt()).size(), 42);
}

} // namespace
