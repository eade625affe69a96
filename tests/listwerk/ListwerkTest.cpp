// Listwerk: the overview window, the half-day marks and the data file
// "USicht.doc".
#include "tests/support/Begleitprogrammtest.h"
#include "tests/support/TestAnswers.h"

#include "common/Uhr.h"
#include "listwerk/Uebersicht.h"
#include "listwerk/frmListwerk.h"
#include "platform/Settings.h"
#include "platform/word/DocumentOutput.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using namespace kvtest;

namespace {

// Drives the Listwerk window and its free functions against a small local database and checks the
// semicolon-separated text they write to USicht.doc. The fixture seeds booking kinds and twelve
// rooms, tests add stays, and fenster builds a window whose cmdDrucken_Click writes the file and
// shows a merged document. The helpers datei, zimmer and feld read the result back from disk, so
// the checks see the written file and not the window's state. The clock and the instance number
// outlive a window, so SetUp sets both before a test builds one.
QDate D(int t, int m, int j = 2005) { return QDate(j, m, t); }

class Listwerk : public Begleitprogrammtest {
protected:
    void SetUp() override
    {
        begleitprogrammEinrichten(false, QStringLiteral("LokalDB"), ListwerkBeenden());
        // One test switches to instance 2; going back to 0 here keeps that choice from reaching
        // the next test.
        ListwerkInstanzSetzen(0);
        // The date of printing goes into the file and the window takes its first dates from the
        // clock, so without a fixed day the golden file could not match.
        UhrStellen(QDateTime(QDate(2005, 1, 20), QTime(10, 0)));
        // With the old output gone, an empty datei() later means that the test itself left nothing
        // written.
        QFile::remove(ordner + QStringLiteral("/USicht.doc"));
        QFile::remove(ordner + QStringLiteral("/KVDaten.doc"));
        QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/KVDaten.doc"), ordner + QStringLiteral("/KVDaten.doc"));
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (1, 'Einzel')"));
        // Kinds 2 and 3 differ only in the capital letter. The January test expects brackets and A
        // for kind 2 but the plain marks for kind 3, so the name is compared with regard to case.
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (2, 'Angebot')"));
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (3, 'angebot')"));
        lokal->execute(QStringLiteral("INSERT INTO tbZusätze (ZusatzFeld, Beschriftung) VALUES (1, 'Bd')"));
        // Rooms 1 to 11 get the numbers 101 to 111 and room 12 the name Vorläufig;
        // ZimmeranzahlLesen is expected to return 11 for these twelve rows. Room 1 alone refers to
        // an extra, whose label Bd then stands in its line.
        for (int z = 1; z <= 12; ++z)
            lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Zusatz1) VALUES (?, ?, ?)"),
                           {z, z == 12 ? QStringLiteral("Vorläufig") : QString::number(100 + z),
                            z == 1 ? QVariant(1) : QVariant()});
    }
    // Inserts straight into the table, past the program's own booking code. A row with geloescht
    // set must leave no marks, as the second stay of room 10 shows.
    void stay(int zimmer, const QDate& von, const QDate& bis, int art = 1, bool geloescht = false)
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Gelöscht) "
                                      "VALUES (?, ?, ?, 1, ?, ?)"),
                       {zimmer, von, bis, art, geloescht});
    }

    // The stays of the acceptance list, one room each, January 2005.
    void januar()
    {
        stay(1, D(3, 1), D(5, 1));
        stay(2, D(3, 1), D(5, 1), 2);
        stay(3, D(3, 1), D(5, 1), 3);
        // Rooms 4, 5, 7, 8 and 10 set stays against the borders of January: begun in December,
        // leaving on the 1st, running on into February, covering the whole month, and arriving on
        // the 31st.
        stay(4, D(28, 12, 2004), D(3, 1));
        stay(5, D(30, 12, 2004), D(1, 1));
        stay(6, D(2, 1), D(6, 1));
        stay(6, D(6, 1), D(8, 1));
        stay(7, D(26, 1), D(5, 2));
        stay(8, D(20, 12, 2004), D(10, 2));
        stay(9, D(30, 1), D(31, 1));
        stay(10, D(31, 1), D(2, 2));
        stay(10, D(10, 1), D(12, 1), 1, true);
        stay(12, D(10, 1), D(12, 1), 1, true);
    }

    // Gives the same empty array for a missing, an unreadable and an empty file, so isEmpty()
    // covers all three.
    QByteArray datei()
    {
        QFile f(ordner + QStringLiteral("/USicht.doc"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Line 3 + r - 1 of the file, split at ";" (the last, empty piece removed).
    QStringList zimmer(const QByteArray& inhalt, int r)
    {
        // Index 0 is the header and index 1 the line of day numbers, so room 1 is at index 2. For
        // a line that does not exist value() gives an empty string, which splits into one empty
        // piece, so removeLast still has something to remove.
        QStringList f = QString::fromUtf8(inhalt).split(QStringLiteral("\r\n")).value(1 + r).split(u';');
        f.removeLast();
        return f;
    }
    // FEld n (1..60), Z1 = 61, Z2 = 62.
    static QString feld(const QStringList& z, int n) { return z.value(5 + n); }

    // Setting the text does not run txtAnfang_LostFocus, so the dates stay as given, even
    // impossible ones, until a test calls a handler.
    std::unique_ptr<frmListwerk> fenster(const QString& anfang, const QString& ende)
    {
        auto f = std::make_unique<frmListwerk>();
        f->txtAnfang->setText(anfang);
        f->txtEnde->setText(ende);
        return f;
    }

    // Keeps the paths of the documents shown during one test. The files stay on disk, so tests
    // that print remove them themselves.
    RecordingDocumentOutput ausgabe;
};

// A departure takes the first half of its day and an arrival the second, so two stays can share a
// day of change. The golden file fixes the bytes; the checks after it spell out which cell carries
// which mark.
TEST_F(Listwerk, GoldeneUebersichtJanuar2005)
{
    januar();
    TestAnswers antworten;
    fenster(QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"))->cmdDrucken_Click();
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    const QByteArray inhalt = datei();
    QFile g(QStringLiteral(KV_SOURCE_DIR "/tests/listwerk/golden/USicht-januar-2005.doc"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(inhalt, g.readAll());

    const QStringList kopf = QString::fromUtf8(inhalt).split(QStringLiteral("\r\n")).first().split(u';');
    EXPECT_EQ(kopf.value(6), QStringLiteral("FEld1"));
    EXPECT_EQ(kopf.value(66), QStringLiteral("Z1"));

    // Builds all 62 cells and fills in only the listed ones, so a mark in any other cell fails
    // too. Cell numbers start at 1, hence n - 1. The ASSERT leaves only the lambda; the test goes
    // on with the next room.
    auto marken = [&](int r, std::initializer_list<std::pair<int, const char*>> erwartet) {
        const QStringList z = zimmer(inhalt, r);
        ASSERT_EQ(z.size(), 68) << r;
        QStringList soll(62, QString());
        for (const auto& [n, m] : erwartet)
            soll[n - 1] = QString::fromUtf8(m);
        EXPECT_EQ(z.mid(6), soll) << "Zimmer " << r;
    };
    // Arrival on the 3rd marks its second half, cell 6; the 4th fills 7 and 8; departure on the
    // 5th marks its first half, cell 9.
    marken(1, {{6, "/"}, {7, "X"}, {8, "X"}, {9, "\\"}});
    marken(2, {{6, "["}, {7, "A"}, {8, "A"}, {9, "]"}});
    marken(3, {{6, "/"}, {7, "X"}, {8, "X"}, {9, "\\"}});
    marken(4, {{1, "X"}, {2, "X"}, {3, "X"}, {4, "X"}, {5, "\\"}});
    marken(5, {{1, "\\"}});
    // Both stays meet on the 6th: the departure takes cell 11 and the arrival cell 12, so neither
    // overwrites the other.
    marken(6, {{4, "/"}, {5, "X"}, {6, "X"}, {7, "X"}, {8, "X"}, {9, "X"}, {10, "X"}, {11, "\\"},
               {12, "/"}, {13, "X"}, {14, "X"}, {15, "\\"}});
    {
        // A stay that goes on past the period fills its last day, the 31st.
        const QStringList z = zimmer(inhalt, 7);
        EXPECT_EQ(feld(z, 52), QStringLiteral("/"));
        for (int n = 53; n <= 62; ++n)
            EXPECT_EQ(feld(z, n), QStringLiteral("X")) << n;
    }
    EXPECT_EQ(zimmer(inhalt, 8).mid(6), QStringList(62, QStringLiteral("X")));
    marken(9, {{60, "/"}, {61, "\\"}});
    // An arrival on the last day of the period.
    marken(10, {{62, "/"}});
    marken(11, {});
    const QStringList erstes = zimmer(inhalt, 1);
    EXPECT_EQ(erstes.mid(0, 6), (QStringList{QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"),
                                            QStringLiteral("20.01.2005"), QStringLiteral("101"),
                                            QStringLiteral("Bd"), QString()}));
    // The overview is shown merged into KVDaten.doc; the program ends.
    ASSERT_EQ(ausgabe.shown().size(), 1);
    QFile::remove(ausgabe.shown().at(0));
    EXPECT_EQ(beendet, 1);
}

TEST_F(Listwerk, KopfzeileUndZimmerzahl)
{
    // The end is 30 days after the start, which makes 31 days in all: three days lead to 31
    // January and 27 more to 27 February.
    const QString zeile = UebersichtZeileBilden(D(28, 1, 2002), D(20, 1, 2005));
    const QStringList f = zeile.split(u';');
    EXPECT_EQ(f.value(1), QStringLiteral("27.02.2002"));
    // Each day's number whole in the first of its two cells, all 31 days.
    EXPECT_EQ(f.mid(6, 12), (QStringList{"28", "", "29", "", "30", "", "31", "", "1", "", "2", ""}));
    // Indexes 64 to 67 are the cells of the 30th and 31st day of the period, here 26 and 27
    // February.
    EXPECT_EQ(f.mid(64, 4), (QStringList{"26", "", "27", ""}));
    EXPECT_EQ(zeile.count(u';'), 68);
    EXPECT_TRUE(zeile.endsWith(QStringLiteral(";~")));
    EXPECT_EQ(UebersichtKopf().count(u';'), 68);

    EXPECT_EQ(ZimmeranzahlLesen(*lokal), 11);
    const QString text = UebersichtText(*lokal, D(28, 1, 2002), D(27, 2, 2002), 11, D(20, 1, 2005));
    const QStringList zeilen = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header, the day numbers and eleven rooms make 13 lines; with a room count of 0 only the
    // first two remain.
    ASSERT_EQ(zeilen.size(), 13);
    for (const QString& z : zeilen)
        EXPECT_EQ(z.count(u';'), 68) << z.toStdString();
    EXPECT_EQ(UebersichtText(*lokal, D(28, 1, 2002), D(27, 2, 2002), 0, D(20, 1, 2005))
                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                  .size(),
              2);
}

TEST_F(Listwerk, StartfeldBeimVerlassenUndMitEnter)
{
    TestAnswers antworten;
    auto f = fenster(QStringLiteral("1.2.2002"), QString());
    f->txtAnfang_LostFocus();
    EXPECT_EQ(f->txtAnfang->text(), QStringLiteral("01.02.2002"));
    // 1 February plus 30 days is 3 March, as February 2002 has 28 days.
    EXPECT_EQ(f->txtEnde->text(), QStringLiteral("03.03.2002"));

    f->txtAnfang->setText(QStringLiteral("31.2.2002"));
    // Key 13 is Enter. For a day that does not exist it only reports the error; nothing is printed
    // and the program goes on.
    f->txtAnfang_KeyPress(13);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Bitte überprüfen Sie das Datum"));
    EXPECT_EQ(antworten.shown().at(0).style, MsgButtons::OK | MsgIcon::Exclamation);
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Anfangsdatum"));
    EXPECT_EQ(beendet, 0);

    // Enter with a valid date prints without reformatting the field.
    f->txtAnfang->setText(QStringLiteral("1.2.2002"));
    f->txtAnfang_KeyPress(13);
    EXPECT_EQ(f->txtAnfang->text(), QStringLiteral("1.2.2002"));
    EXPECT_EQ(f->txtEnde->text(), QStringLiteral("03.03.2002"));
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(datei().isEmpty());
    QFile::remove(ausgabe.shown().value(0));
}

TEST_F(Listwerk, EnddatumWirdBegrenztUndGetauscht)
{
    struct Fall {
        const char *anfang, *ende, *anfangDanach, *endeDanach;
    } faelle[] = {
        {"01.01.2005", "01.02.2005", "01.01.2005", "01.02.2005"},  // 31 days on: kept
        {"01.01.2005", "02.02.2005", "01.01.2005", "31.01.2005"},  // 32: start + 30
        {"31.01.2005", "01.01.2005", "01.01.2005", "31.01.2005"},  // swapped
    };
    // The recorder belongs to the fixture, so its list grows from case to case and the clean-up
    // meets paths already removed, which does no harm.
    for (const Fall& fall : faelle) {
        TestAnswers antworten;
        auto f = fenster(QString::fromUtf8(fall.anfang), QString::fromUtf8(fall.ende));
        f->cmdDrucken_Click();
        EXPECT_EQ(f->txtAnfang->text(), QString::fromUtf8(fall.anfangDanach)) << fall.ende;
        EXPECT_EQ(f->txtEnde->text(), QString::fromUtf8(fall.endeDanach)) << fall.ende;
        // The corrected end must reach the file as well as the field.
        EXPECT_EQ(zimmer(datei(), 1).value(1), QString::fromUtf8(fall.endeDanach));
        for (const QString& p : ausgabe.shown())
            QFile::remove(p);
    }
}

TEST_F(Listwerk, FalschesAnfangsdatumBeimDruckenGibtDenKnopfFrei)
{
    TestAnswers antworten;
    auto f = fenster(QStringLiteral("32.01.2005"), QStringLiteral("01.02.2005"));
    f->cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Bitte überprüfen Sie das Anfangsdatum"));
    // After the error the button must work again, so that the user can correct the date and print
    // once more.
    EXPECT_TRUE(f->cmdDrucken->isEnabled());
    EXPECT_EQ(beendet, 0);
    EXPECT_TRUE(datei().isEmpty());
}

TEST_F(Listwerk, BefehlszeileZweiLiestLokalDZwei)
{
    EXPECT_EQ(ListwerkInstanzLesen(QString()), 0);
    EXPECT_EQ(ListwerkInstanzLesen(QStringLiteral("2")), 2);
    EXPECT_EQ(ListwerkInstanzLesen(QStringLiteral("x")), 0);
    // With LokalDB empty, the run can find its data only through LokalD2.
    einstellen(QStringLiteral("LokalDB"), QString());
    einstellen(QStringLiteral("LokalD2"), pfade.link);
    ListwerkInstanzSetzen(ListwerkInstanzLesen(QStringLiteral("2")));
    stay(1, D(3, 1), D(5, 1));
    TestAnswers antworten;
    fenster(QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"))->cmdDrucken_Click();
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(feld(zimmer(datei(), 1), 6), QStringLiteral("/"));
    EXPECT_EQ(QString::fromUtf8(datei()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 13);
    QFile::remove(ausgabe.shown().value(0));
}

TEST_F(Listwerk, FehlendeDatenbankMeldetZeigtNichtsUndEndet)
{
    {
        QFile alt(ordner + QStringLiteral("/USicht.doc"));
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt\r\n");
    }
    // The first path does not exist; the second gets a file of 4096 bytes that is no database. In
    // both cases the message must name the file, and the old overview must not remain to be taken
    // for a new one.
    for (const QString& pfad : {ordner + QStringLiteral("/fehlt.mdb"), ordner + QStringLiteral("/keine.mdb")}) {
        if (pfad.endsWith(QStringLiteral("keine.mdb"))) {
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        einstellen(QStringLiteral("LokalDB"), pfad);
        TestAnswers antworten;
        beendet = 0;
        fenster(QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"))->cmdDrucken_Click();
        ASSERT_FALSE(antworten.shown().isEmpty());
        for (const auto& s : antworten.shown())
            EXPECT_TRUE(s.text.contains(pfad.section(u'/', -1))) << s.text.toStdString();
        EXPECT_TRUE(ausgabe.shown().isEmpty());
        EXPECT_TRUE(datei().isEmpty());
        EXPECT_EQ(beendet, 1);
    }
}

TEST_F(Listwerk, MehrAls70ZimmerSchreibenNichts)
{
    // These 60 rows bring the table to 72. If the count leaves out one row, as it does with
    // twelve, it comes to 71, just past the limit of 70.
    for (int z = 13; z <= 72; ++z)
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                       {z, QString::number(100 + z)});
    TestAnswers antworten;
    fenster(QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"))->cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("70")));
    EXPECT_TRUE(datei().isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

TEST_F(Listwerk, OffeneAlteDateiIstKeinHindernis)
{
    {
        QFile alt(ordner + QStringLiteral("/USicht.doc"));
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt\r\n");
    }
    // This handle stays open during the print, and the new content must still appear under the
    // same name.
    QFile offen(ordner + QStringLiteral("/USicht.doc"));
    ASSERT_TRUE(offen.open(QIODevice::ReadOnly));
    TestAnswers antworten;
    fenster(QStringLiteral("01.01.2005"), QStringLiteral("31.01.2005"))->cmdDrucken_Click();
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_TRUE(datei().startsWith("Anfang;Ende;"));
    EXPECT_EQ(ausgabe.shown().size(), 1);
    QFile::remove(ausgabe.shown().value(0));
}

TEST_F(Listwerk, FensterWieEntworfen)
{
    frmListwerk f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Übersicht ausdrucken"));
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("20.01.2005"));
    // One month after the start, 31 days on, which is the longest distance cmdDrucken_Click keeps.
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("20.02.2005"));
    // The window is never shown, so isVisible() would be false for each field; isVisibleTo tells
    // whether this one is hidden by itself.
    EXPECT_FALSE(f.txtEnde->isVisibleTo(&f));
    EXPECT_TRUE(f.Label1->font().bold());
    EXPECT_TRUE(f.cmdDrucken->font().bold());
    EXPECT_EQ(f.txtAnfang->nextInFocusChain(), f.txtEnde);
    EXPECT_EQ(f.cmdDrucken->nextInFocusChain(), f.cmdAbbrechen);
    f.cmdAbbrechen->click();
    EXPECT_EQ(beendet, 1);
}

} // namespace
