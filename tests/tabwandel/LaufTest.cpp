// Tabwandel: the command line, the paths of an instance, the window's start
// words, the run with its log and result, the restart hint and the printing
// of the log.
#include "tests/tabwandel/AlterSatz.h"
#include "tests/tabwandel/TabwandelFixture.h"

#include "tabwandel/Schrittlisten.h"
#include "tabwandel/frmHaupt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <new>

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;

namespace {

// The start words are matched exactly: "KEINWORD", "install" and "Install " with a trailing blank
// fall back to waiting with instance 0, just as "abc" and the empty line do. Text that is no
// number is thus no error; a number out of range is one.
TEST(TabwandelBefehlszeile, WoerterUndInstanzen)
{
    using A = Befehlszeile::Art;
    // Fractions are rounded before the range is checked, and a half goes to the even neighbour:
    // "2.5" gives 2 and "1.5" gives 2 as well, while "2.6" gives 3 and is refused like a plain
    // "3". Negative numbers are not refused as such: -1 is an instance, -40000 is not.
    const struct {
        const char* zeile;
        A art;
        int instanz;
    } faelle[] = {
        {"", A::Warten, 0},          {"0", A::Warten, 0},           {"1", A::Warten, 1},
        {"2", A::Warten, 2},         {"2.5", A::Warten, 2},         {"1.5", A::Warten, 2},
        {"-1", A::Warten, -1},       {"abc", A::Warten, 0},         {"install", A::Warten, 0},
        {"KEINWORD", A::Warten, 0},  {"Install", A::Install, 0},    {"KeinWord", A::KeinWord, 0},
        {"Install ", A::Warten, 0},  {"3", A::Unzulaessig, 0},      {"17", A::Unzulaessig, 0},
        {"70000", A::Unzulaessig, 0}, {"-40000", A::Unzulaessig, 0}, {"2.6", A::Unzulaessig, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const Befehlszeile b = BefehlszeileLesen(QString::fromUtf8(f.zeile));
        EXPECT_EQ(b.art, f.art);
        // A refused line has no instance worth comparing; the 0 in those rows of the table is a
        // filler.
        if (f.art != A::Unzulaessig) {
            EXPECT_EQ(b.instanz, f.instanz);
        }
    }
    // Arguments are joined by one blank.
    EXPECT_EQ(BefehlszeileLesen(QStringList{QStringLiteral("Kein"), QStringLiteral("Word")}).art, A::Warten);
    EXPECT_EQ(BefehlszeileLesen(QStringList{QStringLiteral("KeinWord")}).art, A::KeinWord);
}

// Adds nothing to the fixture. It gives the tests that go through TabwandelStarten and the window
// a suite name of their own, apart from those that call UpdateLauf directly.
class TabwandelStart : public TabwandelFixture {};

TEST_F(TabwandelStart, UnzulaessigeInstanzZeigtKeinFenster)
{
    for (const char* zeile : {"3", "17", "70000"}) {
        SCOPED_TRACE(zeile);
        // Made anew for each line, so the count of one message below belongs to this line alone
        // and does not add up over the loop.
        TestAnswers antworten;
        EXPECT_EQ(TabwandelStarten(QString::fromLatin1(zeile)), nullptr);
        ASSERT_EQ(antworten.shown().size(), 1);
        EXPECT_EQ(antworten.shown()[0].text, "Unzulässiger Dateiname");
        EXPECT_EQ(antworten.shown()[0].caption.value_or(QString()), Programmname());
        EXPECT_EQ(antworten.shown()[0].style, MsgStyle(MsgButtons::OK));
    }
}

// The four settings are stored with mixed capitals on purpose, so PfadeLesen has to find them
// whatever their case. The 1 at the end of each name is the instance; the set's own paths belong
// to instance 0.
TEST_F(TabwandelStart, PfadeDerInstanzInJederSchreibweise)
{
    einstellen(QStringLiteral("ZENTRA1"), QStringLiteral("/z/Zentra1.mdb"));
    einstellen(QStringLiteral("beispielpfa1"), QStringLiteral("/z/Beispie1.mdb"));
    einstellen(QStringLiteral("LOKALD1"), QStringLiteral("/z/Loka1.mdb"));
    einstellen(QStringLiteral("pfa1"), QStringLiteral("/z/Kalvor1.mdb"));
    PfadeLesen(1);
    EXPECT_EQ(Tw().PfadZentral, "/z/Zentra1.mdb");
    EXPECT_EQ(Tw().PfadBeispiel, "/z/Beispie1.mdb");
    EXPECT_EQ(Tw().PfadLokal, "/z/Loka1.mdb");
    EXPECT_EQ(Tw().PfadHaupt, "/z/Kalvor1.mdb");
    // An instance whose values are missing has empty paths.
    PfadeLesen(-1);
    // The paths of instance 1 were in Tw() a moment ago. Reading an instance without values has to
    // overwrite them with empty text; if the old ones stayed, a run would change another
    // instance's files.
    EXPECT_EQ(Tw().PfadZentral, "");
    EXPECT_EQ(Tw().PfadLokal, "");
}

// "install" in small letters is not the start word "Install", so the window only opens and waits:
// no message, an empty log, the start button enabled and the paths of instance 0 read already.
TEST_F(TabwandelStart, FensterWartetOhneStartwort)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QStringLiteral("install"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Tw().aufruf.instanz, 0);
    EXPECT_FALSE(f->beendet());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->chWord->isChecked());
    EXPECT_TRUE(f->cmdStart->isEnabled());
    EXPECT_EQ(f->windowTitle(), "Update der Datenbank Version 3.6");
    EXPECT_EQ(f->txtFortschritt->toPlainText(), "");
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(Tw().PfadZentral, pfade.central);
    EXPECT_EQ(Tw().PfadBeispiel, pfade.sample);
}

// With this start word the run takes place inside TabwandelStarten, so its message, log and
// folders can be checked without a click. The window stays open afterwards with its buttons
// enabled, which is where it differs from "Install".
TEST_F(TabwandelStart, KeinWordLaeuftUndFensterBleibt)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QStringLiteral("KeinWord"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->beendet());
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(f->chWord->isChecked());
    EXPECT_FALSE(Fortschritt().text().contains(QStringLiteral("Word-Dokument")));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Alle Tabellen und Felder wurden angelegt.");
    // The success message carries no caption of its own, unlike the error messages, whose caption
    // is "Datenbank-Update".
    EXPECT_FALSE(antworten.shown()[0].caption.has_value());
    EXPECT_TRUE(f->cmdStart->isEnabled());
    EXPECT_TRUE(f->cmdSchliessen->isEnabled());
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/WordAusdrucke")).isDir());
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/DatenQuellen")).isDir());
}

// Each log line is written with its line break in front of it, not behind it. The log therefore
// starts with an empty line, and the last line has no break after it. The folder holds none of the
// eight templates here, so each of them logs that it could not be edited.
TEST_F(TabwandelStart, LogBeginntMitZeilenumbruchUndSteht)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QString());
    ASSERT_NE(f, nullptr);
    f->cmdStart_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    const QString log = Fortschritt().text();
    EXPECT_TRUE(log.startsWith(QStringLiteral("\r\n    Word-Dokument Waschdru.doc konnte nicht bearbeitet werden. \r\n")));
    EXPECT_EQ(logzeilen(), QStringList({
                               "    Word-Dokument Waschdru.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument frühdru.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument allgdru.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument Rechnung.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument Bestät.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument VarAngebot.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument ReTab.doc konnte nicht bearbeitet werden. ",
                               "    Word-Dokument tages.doc konnte nicht bearbeitet werden. ",
                           }));
    EXPECT_TRUE(f->txtFortschritt->toPlainText().startsWith(u'\n'));
    // Eight lines with one break in front of each make eight breaks; breaks put between the lines
    // would make seven.
    EXPECT_EQ(f->txtFortschritt->toPlainText().count(u'\n'), 8);
    // A second run clears the log first.
    f->cmdStart_Click();
    // If the second run added to the log of the first, there would be 16 lines here.
    EXPECT_EQ(logzeilen().size(), 8);
}

// Runs the update without a window. The one clsTabFelder lives as long as the test, so a second
// lauf() in the same test works on with the object that the first one used.
class TabwandelLauf : public TabwandelFixture {
protected:
    // Sets the call back to a default command line, so a start word left in Tw() has no say in the
    // run. The false leaves the Word templates out, which is why the tests below can compare a log
    // without template lines. A test that needs a start word has to call UpdateLauf itself.
    void lauf()
    {
        Tw().aufruf = Befehlszeile{};
        UpdateLauf(tf, false);
    }
    clsTabFelder tf;
};

TEST_F(TabwandelLauf, FehlerMeldungDannErfolgImNaechstenLauf)
{
    // The step stays in the list after a run, so the second lauf() repeats the very same step. In
    // the first run tbNeu does not exist and the step reports 3078; once the table is created
    // below, the step succeeds.
    Schrittliste() << [this](clsTabFelder& t) {
        t.Anfuegen(pfade.central, QStringLiteral("tbNeu"), QStringLiteral("Foo"), typ::Long, 0, true,
                   databasePassword());
    };
    {
        TestAnswers antworten;
        lauf();
        ASSERT_EQ(antworten.shown().size(), 2);
        EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3078")));
        EXPECT_EQ(antworten.shown()[1].text,
                  "Beim Datenbank-Update sind Fehler aufgetreten. Bitte drucken Sie eine Kontrolle aus.");
        EXPECT_EQ(antworten.shown()[1].caption.value_or(QString()), "Datenbank-Update");
        // A failed step is reported by the two messages, but ErfolgLos is false again when the run
        // is over, so the next run does not start out as a failed one.
        EXPECT_FALSE(tf.ErfolgLos);
    }
    // Creating the missing table is all that changes between the two runs. The second then ends
    // with the success message, and its log holds just the new field and the file's path: nothing
    // of the first run is left in it.
    zentral().execute(QStringLiteral("CREATE TABLE tbNeu (ID INTEGER)"));
    TestAnswers antworten;
    lauf();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Alle Tabellen und Felder wurden angelegt.");
    EXPECT_EQ(logzeilen(), QStringList({"    Feld Foo wurde neu angelegt. ", pfade.central}));
}

// An exception that leaves a step ends the list, so the second step does not run, but it does not
// end the run. The message shows the description and the number joined by a comma, then the
// summary follows, and the folders made after the lists are there.
TEST_F(TabwandelLauf, FehlerDerListeBeendetSieUndZaehltAlsFehler)
{
    bool danach = false;
    Schrittliste() << [](clsTabFelder&) {
        throw db::DbError(db::ErrorKind::FieldMissing, QStringLiteral("Das Feld fehlt."));
    } << [&](clsTabFelder&) { danach = true; };
    TestAnswers antworten;
    // Set directly and not through lauf(), which would replace the start word by a default one.
    Tw().aufruf.art = Befehlszeile::Art::Install;
    UpdateLauf(tf, false);
    EXPECT_FALSE(danach);
    // "Install" does not end the program there; the run goes on.
    EXPECT_EQ(beendet, 0);
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_EQ(antworten.shown()[0].text, "Das Feld fehlt., 3265");
    EXPECT_EQ(antworten.shown()[0].caption.value_or(QString()), "Datenbank-Update");
    EXPECT_EQ(antworten.shown()[1].caption.value_or(QString()), "Datenbank-Update");
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/DatenQuellen")).isDir());
}

// std::bad_alloc is handled apart from other errors: the run notes it in Tw().SpeicherFehler and
// ends with the long hint in place of the usual summary. The answer Yes goes to the hint's
// question and prints it on one page.
TEST_F(TabwandelLauf, SpeichermangelGibtDenLangenHinweisZumDrucken)
{
    Schrittliste() << [](clsTabFelder&) { throw std::bad_alloc(); };
    TestAnswers antworten;
    antworten.reply(MsgResult::Yes);
    lauf();
    EXPECT_EQ(Tw().SpeicherFehler, kSpeicherFehler);
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_EQ(antworten.shown()[0].text, "Nicht genügend Speicher., -2147024882");
    const QStringList hinweis = antworten.shown()[1].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(hinweis.size(), 7);
    EXPECT_EQ(hinweis[0], "Starten Sie den Computer neu. ");
    EXPECT_EQ(hinweis[1], QStringLiteral("Öffnen Sie die Datei (") + QCoreApplication::applicationFilePath() + u')');
    EXPECT_EQ(hinweis[2], "Entfernen Sie das Häkchen bei 'Word-Dokumente bearbeiten'");
    EXPECT_EQ(hinweis[3], "Klicken Sie auf 'Update der Datenbank starten'.");
    EXPECT_EQ(hinweis[4], "Falls das Datenbank-Update in Zusammenhang mit einem Update des Kalvora benutzt wird, ");
    EXPECT_EQ(hinweis[5], "wird der Rest des Updates zunächst zu Ende geführt.");
    EXPECT_EQ(hinweis[6], " Möchten Sie den Hinweis drucken?");
    EXPECT_EQ(antworten.shown()[1].style, MsgStyle(MsgButtons::YesNo));
    EXPECT_EQ(pdfSeiten(), 1);
    // Every later run ends with the hint as well.
    Schrittliste().clear();
    // The list is empty now, so this run has no failure of its own. The hint comes from the
    // SpeicherFehler kept in Tw(), and it is the run's one message: the count goes from two to
    // three and no success message is added.
    antworten.reply(MsgResult::No);
    lauf();
    EXPECT_EQ(antworten.shown().size(), 3);
    EXPECT_TRUE(antworten.shown()[2].text.startsWith(QStringLiteral("Starten Sie den Computer neu. ")));
}

TEST_F(TabwandelLauf, LinkdatenbankFehltBeiDerAdressaufbereitung)
{
    // lauf() does not read the settings again, so the path set here in Tw() is the one the run
    // uses. The file does not exist.
    Tw().PfadLokal = ordner + QStringLiteral("/Fehlt.mdb");
    TestAnswers antworten;
    lauf();
    // The payments report their own failure and the run goes on.
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_EQ(antworten.shown()[0].caption.value_or(QString()), "Zahlungen ergänzen");
    EXPECT_TRUE(antworten.shown()[1].text.contains(QStringLiteral("Fehlt.mdb")));
    EXPECT_TRUE(antworten.shown()[1].text.endsWith(QStringLiteral(", 3024")));
    // This is a third kind of ending, beside success and "with errors": the link database could
    // not be opened, so the run counts as not successful at all, and the message has no caption.
    EXPECT_EQ(antworten.shown()[2].text, "Das Datenbank-Update war nicht erfolgreich. Schließen Sie alle Anwendungen "
                                         "und versuchen es dann noch einmal.");
    EXPECT_FALSE(antworten.shown()[2].caption.has_value());
}

// Address 2 names address 1 as the one above it, which becomes a row in tbAdress_zu_Adress.
// Address 3 names 99, which does not exist. The texts 'Pension' and 'Frau' become entries in the
// category and salutation tables.
TEST_F(TabwandelLauf, AdressaufbereitungLaeuftAufDerLinkdatenbank)
{
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, IDÜberAdresse, BenutztVon2) "
                                  "VALUES (1, 'Ober', NULL, 'Pension')"));
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, IDÜberAdresse, Anrede) "
                                  "VALUES (2, 'Unter', 1, 'Frau')"));
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, IDÜberAdresse) VALUES (3, 'Waise', 99)"));
    TestAnswers antworten;
    lauf();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM tbAdress_zu_Adress WHERE IDAdresseOber = 1 AND "
                                           "idAdresseUnter = 2")).toInt(),
              1);
    // Zero rows also covers address 3: its reference to the missing address 99 is cleared too, not
    // left behind for want of a partner.
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM Address WHERE IDÜberAdresse IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM tbAdresskategorie WHERE AdressKatName = 'Pension'"))
                  .toInt(),
              1);
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM tbAnreden WHERE Anrede = 'Frau'")).toInt(), 1);
}

TEST_F(TabwandelLauf, FehlerEinerAdressroutineZeigtSeineBeschreibung)
{
    // Without this table the routine for the categories must fail, as address 1 has the value 'X'
    // to be entered there. The salutation 'Herr' gives the next routine something to do, so that
    // its work can be seen.
    zentral().execute(QStringLiteral("DROP TABLE tbAdresskategorie"));
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, BenutztVon1, Anrede) VALUES (1, 'A', 'X', 'Herr')"));
    TestAnswers antworten;
    lauf();
    ASSERT_EQ(antworten.shown().size(), 2);
    // Errors from the steps end in a number such as ", 3078" or ", 3265". An address routine shows
    // its description alone, so no such ending may appear.
    EXPECT_FALSE(antworten.shown()[0].text.contains(QStringLiteral(", 3")));
    EXPECT_EQ(antworten.shown()[0].style, MsgStyle(MsgButtons::OK));
    // The routine after it ran.
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM tbAnreden")).toInt(), 1);
}

// Closing during a run is only noted: the window is still visible within the step, the step
// finishes, the next one is not begun, and then the program ends once. A result message would be
// out of place by then, so none is shown.
TEST_F(TabwandelStart, SchliessenWaehrendDesLaufsEndetNachDemSchritt)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QString());
    int schritte = 0;
    Schrittliste() << [&](clsTabFelder&) {
        ++schritte;
        f->close();  // the close box while the step runs
        EXPECT_TRUE(f->isVisible());
    } << [&](clsTabFelder&) { ++schritte; };
    // Leaves the Word templates out, so the run consists of the step list and what follows it.
    f->chWord->setChecked(false);
    f->cmdStart_Click();
    EXPECT_EQ(schritte, 1);
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(f->beendet());
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// Closing with no run under way takes effect at once. The window object outlives it, held by f, so
// its other menu entry can still be triggered afterwards; the test looks at the last message shown
// and does not fix how many there are.
TEST_F(TabwandelStart, SchliessenOhneLaufEndetDasProgramm)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QString());
    f->mnuEnde->trigger();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(beendet, 1);
    antworten.reply(MsgResult::Cancel);
    f->mnuReservierungen->trigger();
    ASSERT_FALSE(antworten.shown().isEmpty());
    EXPECT_EQ(antworten.shown().back().caption.value_or(QString()), "Datenpflege");
}

// Works in twips with a margin of 1000 at the left, the top and the bottom. The text starts with a
// break, so its first line is empty but takes up its place: it stands at 1000, "A" at 1240 and "B"
// at 1480.
TEST(TabwandelDruck, ZeilenAb1000Twips)
{
    const QList<Druckzeile> z = Drucklayout(QStringLiteral("\r\nA\r\nB"), 16838, 240);
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[0].links, 1000);
    EXPECT_EQ(z[0].oben, 1000);
    EXPECT_EQ(z[0].text, "");
    EXPECT_EQ(z[2].oben, 1480);
    EXPECT_EQ(z[2].text, "B");
    // A page holds (16838 - 2000) / 240 = 61 lines; the next starts at 1000.
    QStringList viele;
    for (int i = 0; i < 130; ++i)
        viele << QString::number(i);
    const QList<Druckzeile> lang = Drucklayout(viele.join(QStringLiteral("\r\n")), 16838, 240);
    EXPECT_EQ(lang[60].seite, 0);
    EXPECT_EQ(lang[61].seite, 1);
    EXPECT_EQ(lang[61].oben, 1000);
    EXPECT_EQ(lang.back().seite, 2);
}

TEST_F(TabwandelStart, KontrolleDruckenLangesLogUndOhneDrucker)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QString());
    // At 61 lines a page, 150 lines fill two pages and begin a third (61 + 61 + 28).
    for (int i = 0; i < 150; ++i)
        Fortschritt().zeile(QStringLiteral("    Feld F%1 war schon vorhanden.").arg(i));
    const QString log = Fortschritt().text();
    f->cmdPrint_Click();
    EXPECT_GE(pdfSeiten(), 3);
    EXPECT_TRUE(antworten.shown().isEmpty());

    // A null printer stands for a computer without a default printer. Printing then shows a
    // message with the number 482, and the log must be the same as before both attempts: neither
    // printing nor its failure writes into it.
    Standarddrucker() = [] { return std::unique_ptr<QPrinter>(); };
    f->cmdPrint_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Es ist kein Standarddrucker eingerichtet., 482");
    EXPECT_EQ(Fortschritt().text(), log);
}

// The old set of the step lists (the items' remark still Text(255)) with
// what an older version wrote: reservations, a block booking, invoices with
// their payment tables as their steps make them and every payment without
// its reservation, an address with its salutation as text; three Word
// templates in the program folder.
class AlterSatzLauf : public TabwandelFixture {
protected:
    // The order matters: the base fixture creates the folder and the files, the leftovers of an
    // earlier run go, and the connections are closed before the old set replaces the files. Only
    // then can rows be written. A failed ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        TabwandelFixture::SetUp();
        // Makes the run use the real step lists in place of a list put together by the test;
        // TearDown sets it back for the tests that follow.
        EigeneSchrittliste() = false;
        aufraeumen();
        db::Workspace::instance().closeAll();
        // With true, tbRePosten and tbArtKategorie stay, so an item can be inserted below and the
        // run has an old remark field to change.
        AlterSatz::herstellen(pfade, databasePassword(), true);
        clsTabFelder vorher;
        // The steps that make the three invoice tables are picked out of the central list in its
        // own order and run beforehand, since the rows below need the tables. The index steps are
        // left for the run under test. This is also why its log says that tbZahlung was there
        // already.
        QList<Schrittdaten> rechnungstabellen;
        for (const Schrittdaten& st : ZentraleSchritte())
            for (const char* t : {"tbRechnungen", "tbRechnungen_zu_Posten", "tbZahlung"})
                if (qstrcmp(st.tabelle, t) == 0 && st.art != Art::CreateIndexX)
                    rechnungstabellen << st;
        ListeAusfuehren(vorher, rechnungstabellen);
        ASSERT_FALSE(vorher.ErfolgLos);

        db::Database& z = zentral();
        z.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Von, Bis, Kürzel) VALUES "
                                 "(1, '2020-01-01', '2020-01-03', 'Meier 3'), (2, '2020-02-01', '2020-02-04', 'Gruppe'), "
                                 "(3, '2020-02-01', '2020-02-04', NULL), (4, '2020-03-01', '2020-03-02', '')"));
        // The block booking is kept in the main file, not in the central one. Its master is stay
        // 3, the second of the two, so a repair that simply took the first stay of invoice 2 would
        // give 2 and be noticed.
        datei(pfade.main).execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, Master) "
                                                 "VALUES (7, 2, 0), (7, 3, 1)"));
        z.execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo, BemerkungPo) "
                                 "VALUES (900, 4, 'Sauna', 'am Abend')"));
        z.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer) VALUES (1), (2), (3)"));
        // A stay, a block booking of two, an invoice of items only.
        z.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                                 "VALUES (1, 1, 0, 1), (2, 1, 0, 2), (2, 2, 0, 3), (3, 1, 900, 0)"));
        // None of the payments names a stay. Invoice 3 is the hard case: its position has stay 0
        // and item 900, so stay 4 can be found only by way of tbRePosten. The last payment has no
        // invoice at all.
        z.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, Betrag) VALUES (1, 10), (1, 5), (2, 20), (3, 8), "
                                 "(NULL, 30)"));
        z.execute(QStringLiteral("INSERT INTO Address (ID, LastName, Anrede) VALUES (1, 'Nowak', 'Frau')"));

        // Three of the eight templates exist, one of them in capitals: it has to be found as
        // Waschdru.doc whatever its case, and it is logged under the list's spelling.
        for (const char* name : {"WASCHDRU.DOC", "Rechnung.doc", "ReTab.doc"}) {
            QFile f(QDir(ordner).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                    "{\\*\\mailmerge\\mmmaintypeletters\\mmdatatypefile{\\*\\mmdatasource C:\\\\Kalvora\\\\Rechn.doc}"
                    "{\\*\\mmconnectstr ;PWD=}}\r\n"
                    "\\pard Herr {\\field{\\*\\fldinst MERGEFIELD Nachname}{\\fldrslt x}}\\par\r\n}");
        }
    }
    void TearDown() override
    {
        EigeneSchrittliste() = true;
        aufraeumen();
        TabwandelFixture::TearDown();
    }
    // Called before and after each test. A template left over would change the first eight log
    // lines, and folders left over would break the Install test, which requires that they do not
    // exist. The ending is compared without case, so WASCHDRU.DOC goes too.
    void aufraeumen()
    {
        QDir d(ordner);
        for (const QString& n : d.entryList(QDir::Files))
            if (n.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive))
                d.remove(n);
        for (const char* n : {"WordAusdrucke", "DatenQuellen"})
            QDir(d.filePath(QString::fromLatin1(n))).removeRecursively();
    }

    static QString vorlagenzeile(const char* name, bool bearbeitet)
    {
        return QStringLiteral("    Word-Dokument ") + QString::fromUtf8(name)
               + (bearbeitet ? QStringLiteral(" wurde bearbeitet. ") : QStringLiteral(" konnte nicht bearbeitet werden. "));
    }
    static QString kopfzeile() { return QStringLiteral("    Neue Felder für die Beispieldatenbank:"); }

    // The log of a run on the old set: the eight templates, the central and
    // main list, the sample heading, the sample list (only the sample's
    // paths after the heading); no failure.
    void logInDerReihenfolge(const QStringList& log)
    {
        // The slices and the loop below count on the eight template lines. A failed ASSERT leaves
        // this method only; the calling test goes on with its own checks.
        ASSERT_GT(log.size(), 8);
        EXPECT_EQ(log.mid(0, 8),
                  QStringList({vorlagenzeile("Waschdru.doc", true), vorlagenzeile("frühdru.doc", false),
                               vorlagenzeile("allgdru.doc", false), vorlagenzeile("Rechnung.doc", true),
                               vorlagenzeile("Bestät.doc", false), vorlagenzeile("VarAngebot.doc", false),
                               vorlagenzeile("ReTab.doc", true), vorlagenzeile("tages.doc", false)}));
        // Marks of the steps in the lists' order: 1, 109, 148, 219, the
        // heading, S1, S216.
        int ab = 8;
        // Each mark is searched for behind the one before, which proves the order and lets the
        // same text count twice: tbAdresskategorie is found once in the central list and once
        // after the sample heading. A missing mark leaves the position unchanged, so the later
        // ones are still checked.
        for (const QString& marke :
             {QStringLiteral("    Tabelle tbAdresskategorie wurde neu angelegt."),
              QStringLiteral("    Tabelle tbZahlung war schon vorhanden."),
              QStringLiteral("    Feld BemerkungPo wurde geändert. "), QStringLiteral("    Feld Kürzel wurde geändert. "),
              kopfzeile(), QStringLiteral("    Tabelle tbAdresskategorie wurde neu angelegt."),
              QStringLiteral("    Feld Kürzel wurde geändert. ")}) {
            const auto i = log.indexOf(marke, ab);
            EXPECT_GE(i, ab) << marke.toStdString();
            if (i >= 0)
                ab = int(i) + 1;
        }
        const auto kopf = log.indexOf(kopfzeile());
        // Starts behind the templates, because their lines may rightly say "konnte nicht". A line
        // that starts with a slash is a file's path, and the heading's position decides which
        // files may be named there.
        for (qsizetype i = 8; i < log.size(); ++i) {
            SCOPED_TRACE(log[i].toStdString());
            EXPECT_FALSE(log[i].contains(QStringLiteral("Fehler")) || log[i].contains(QStringLiteral("konnte nicht")));
            if (!log[i].startsWith(u'/'))
                continue;
            if (i < kopf)
                EXPECT_TRUE(log[i] == pfade.central || log[i] == pfade.main);
            else
                EXPECT_EQ(log[i], pfade.sample);
        }
    }

    // One "invoice|stay" text per payment, in the order in which they were inserted. A missing
    // invoice gives empty text and a missing stay "<Null>", so the payment without both reads
    // "|<Null>".
    QStringList zahlungen()
    {
        QStringList out;
        for (db::Recordset rs = link().openRecordset(
                 QStringLiteral("SELECT IdRechnung, IdBelegung FROM tbZahlung ORDER BY IDZahlung"));
             !rs.eof(); rs.moveNext())
            out << rs.field(0).toString() + u'|'
                       + (rs.field(1).isNull() ? QStringLiteral("<Null>") : rs.field(1).toString());
        return out;
    }
};

TEST_F(AlterSatzLauf, GanzerLaufUndZweiterLauf)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QString());
    ASSERT_NE(f, nullptr);
    f->cmdStart_Click();
    EXPECT_EQ(antworten.shownTexts(), QStringList({"Alle Tabellen und Felder wurden angelegt."}));
    const QStringList erster = logzeilen();
    logInDerReihenfolge(erster);
    // Every payment of an invoice names a reservation: the stay, the block's
    // master, the item's stay; the deposit without an invoice stays as it was.
    EXPECT_EQ(zahlungen(), QStringList({"1|1", "1|1", "2|3", "3|4", "|<Null>"}));
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/WordAusdrucke")).isDir());
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("/DatenQuellen")).isDir());
    // The salutation was stored as text; the join succeeds only if the address now points to the
    // entry made for 'Frau'.
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM Address a JOIN tbAnreden n ON a.IDAnrede = n.IDAnrede "
                                           "WHERE n.Anrede = 'Frau'")).toInt(),
              1);

    // The second run logs again only what every run logs: the templates
    // found, what was there already, the links, the drawn key, the paths.
    f->cmdStart_Click();
    EXPECT_EQ(antworten.shownTexts(), QStringList({"Alle Tabellen und Felder wurden angelegt.",
                                                   "Alle Tabellen und Felder wurden angelegt."}));
    const QStringList zweiter = logzeilen();
    EXPECT_EQ(zweiter.mid(0, 8), erster.mid(0, 8));
    QStringList neu;
    // Lines that may come back in every run are filtered out by their endings, and the one for
    // IDArtKategorie by its full text. Whatever is left, such as a field "wurde neu angelegt",
    // means that a step did its work twice. Comparing with an empty list shows the offending lines
    // when the test fails.
    for (const QString& z : zweiter.mid(8))
        if (!(z.isEmpty() || z == pfade.central || z == pfade.main || z == pfade.sample || z == kopfzeile()
              || z.endsWith(QStringLiteral(" war schon vorhanden.")) || z.endsWith(QStringLiteral(" wurde bereits geändert."))
              || z.endsWith(QStringLiteral(" wurde neu verknüpft.")) || z == QStringLiteral("    Feld IDArtKategorie wurde geändert. ")))
            neu << z;
    EXPECT_EQ(neu, QStringList());
    EXPECT_EQ(zahlungen(), QStringList({"1|1", "1|1", "2|3", "3|4", "|<Null>"}));
}

// After a restore the settings may hold no sample path: the run takes the
// sample database of the program folder, as Kalvora does, and completes.
TEST_F(AlterSatzLauf, OhneBeispielPfadDieBeispieldatenbankDesProgrammordners)
{
    // Has to happen before TabwandelStarten, which reads the paths from the settings.
    DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                  QStringLiteral("BeispielPfad"));
    TestAnswers antworten;
    auto f = TabwandelStarten(QStringLiteral("KeinWord"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Tw().PfadBeispiel, pfade.sample);
    EXPECT_EQ(antworten.shownTexts(), QStringList({"Alle Tabellen und Felder wurden angelegt."}));
    const QStringList log = logzeilen();
    EXPECT_TRUE(log.contains(pfade.sample)) << log.join(u'\n').toStdString();
}

// After lists without errors "Install" ends the program by itself within TabwandelStarten, with no
// click and no message. When a list fails, the run goes on instead, as
// FehlerDerListeBeendetSieUndZaehltAlsFehler shows.
TEST_F(AlterSatzLauf, InstallEndetNachDenSchemalisten)
{
    TestAnswers antworten;
    auto f = TabwandelStarten(QStringLiteral("Install"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->beendet());
    EXPECT_EQ(beendet, 1);
    // No result message; the templates (the box stays ticked) and both lists.
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
    logInDerReihenfolge(logzeilen());
    // Nothing after the lists: no payment repair, no folders, no address
    // preparation.
    EXPECT_EQ(zahlungen(), QStringList({"1|<Null>", "1|<Null>", "2|<Null>", "3|<Null>", "|<Null>"}));
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/WordAusdrucke")));
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/DatenQuellen")));
    EXPECT_TRUE(link().scalar(QStringLiteral("SELECT IDAnrede FROM Address WHERE ID = 1")).isNull());
}

} // namespace
