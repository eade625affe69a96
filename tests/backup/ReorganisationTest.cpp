// Departures of a day and the reorganisation of old reservations, on a real
// database set through the link database, with scripted answers and a fixed
// clock (1 February 2024).
#include "plan/Reorganisation.h"

#include "common/Datensicherung.h"
#include "common/Fensterdienste.h"
#include "tests/backup/Bestand.h"
#include "tests/backup/Uhrtest.h"
#include "tests/support/TestAnswers.h"

using namespace kv;

namespace {

// Each test queues the answers first, calls Reorganisation or AbreiseSuche, and then compares the
// messages shown in order, the row counts of seven tables and the number of plan refreshes. SetUp
// builds three stays around the fixed date, two of which fall under an answer of one month, and
// hangs guests, block rows and invoice rows on them. It also replaces global service hooks with
// lambdas that write into the fixture, so TearDown has to take them out again before the fixture
// is destroyed.
class Reorg : public Bestand {
protected:
    void SetUp() override
    {
        Bestand::SetUp();
        ASSERT_TRUE(createDocumentFolders());
        // Starting from a fresh set of services keeps a hook from an earlier test from acting
        // here.
        Sicherungsdienste() = Sicherungsumgebung{};
        Sicherungsdienste().Archivar = [] { return QString(); };
        // The date handed over is collected in listen, so a test can see both whether the list was
        // asked for and for which day.
        ReorganisationsDienste().AbreiselisteZeigen = [this](const QString& d) { listen << d; };
        // This hook has a previous value that is kept and put back, while the other two service
        // sets are reset to their defaults in TearDown.
        vorigeAktualisierung = Fenster().PlanAktualisieren;
        Fenster().PlanAktualisieren = [this] { ++aktualisiert; };

        for (qint32 id : {40000, 40001, 40002})
            adresse(id);
        // All three guests carry the mark. After a deletion the first test expects it gone from
        // two of them, 40000 and 40001.
        db().execute(QStringLiteral("UPDATE Address SET BenutztVon1 = 'Pension Test'"));
        // This stay ended one day before the clock's date and still counts as older than one
        // month, so the answer 1 does not ask for a full month's distance.
        links = belegung(40000, QDate(2024, 1, 20), QDate(2024, 1, 31));  // left on 31 January
        // A stay without any dependent rows, so the deletion is also tried where there is nothing
        // further to remove.
        alt = belegung(40001, QDate(2023, 12, 1), QDate(2023, 12, 15));
        // Ends on the clock's own day, 1 February, and must survive the answer 1.
        bleibt = belegung(40002, QDate(2024, 1, 28), QDate(2024, 2, 1));
        // One stay that goes and one that remains get the same kinds of rows. Both share block
        // booking 7, so deleting by that number instead of by stay would wrongly take the
        // remaining stay's row too.
        for (qint64 id : {links, bleibt}) {
            db().execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name) VALUES (?, 'Mitreisend')"),
                         {id});
            db().execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (7, ?)"),
                         {id});
        }
        // Invoice, link row, item and payment belong to the stay that will be deleted, which is
        // what shows that accounting rows outlive their reservation.
        db().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe) VALUES (1, 40000)"));
        db().execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe, IDBelegung) "
                                    "VALUES (1, 0, ?)"), {links});
        db().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, 'Ja')"), {links});
        db().execute(QStringLiteral("INSERT INTO tbZahlung (IdBelegung, IdRechnung, Betrag) VALUES (?, 1, 80)"),
                     {links});
    }
    void TearDown() override
    {
        // The lambdas hold a pointer to this fixture, so leaving them in the global services would
        // let a later test call into a destroyed object.
        ReorganisationsDienste() = Reorganisationsdienste{};
        Fenster().PlanAktualisieren = vorigeAktualisierung;
        Sicherungsdienste() = Sicherungsumgebung{};
        Bestand::TearDown();
    }

    // Everything the reorganisation must keep or may delete, as counts.
    struct Stand {
        // The order matters: stand() and the literals in the tests fill these fields by position.
        qint64 belegungen, weitere, block, rechnungen, verknuepfungen, posten, zahlungen;
        bool operator==(const Stand&) const = default;
    };
    Stand stand()
    {
        return {anzahl(QStringLiteral("tblBelegung")), anzahl(QStringLiteral("WeitereGäste")),
                anzahl(QStringLiteral("tbBlockbuchung")), anzahl(QStringLiteral("tbRechnungen")),
                anzahl(QStringLiteral("tbRechnungen_zu_Posten")), anzahl(QStringLiteral("tbRePosten")),
                anzahl(QStringLiteral("tbZahlung"))};
    }
    // The counts SetUp leaves behind. Whoever adds rows there has to change this line as well.
    const Stand vorher{3, 2, 2, 1, 1, 1, 1};
    QString sicherungenOrdner() const
    {
        // The folder name carries the fixed clock's time, 1 February 2024 at 09:30:00.
        return ordner + QStringLiteral("/Sicherungen/DB2024_02_01_09_30_00/");
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the clock stands
    // still during both.
    const FesteUhr uhr{QDateTime(QDate(2024, 2, 1), QTime(9, 30))};
    TestAnswers antworten;
    QStringList listen;
    int aktualisiert = 0;
    std::function<void()> vorigeAktualisierung;
    qint64 links = 0, alt = 0, bleibt = 0;
};

} // namespace

TEST_F(Reorg, StayThatLeftOnThe31stGoesWithOneMonthAndTakesItsGuestsAndBlockRows)
{
    // The replies must stand in the order of the questions. The closing message is the fifth one
    // shown and needs no scripted reply.
    antworten.replyInput(QStringLiteral("1"))
        .reply(MsgResult::No)    // no backup
        .reply(MsgResult::Yes)   // go on
        .reply(MsgResult::OK);   // the count
    Reorganisation();

    // An assertion that stops the test, because the accesses up to at(4) would otherwise run past
    // a shorter list.
    ASSERT_EQ(antworten.shown().size(), 5);
    const auto& monate = antworten.shown().at(0);
    EXPECT_EQ(monate.text, QStringLiteral("Welche Reservierungen sollen gelöscht werden?\n(Älter als x Monate):"));
    EXPECT_EQ(monate.caption, Caption(QStringLiteral("Löschen von alten Reservierungen")));
    EXPECT_EQ(monate.defaultText, QStringLiteral("6"));
    EXPECT_EQ(antworten.shown().at(1).style, MsgStyle(MsgButtons::YesNoCancel, MsgIcon::Question));
    EXPECT_EQ(antworten.shown().at(1).caption, Caption());
    EXPECT_EQ(antworten.shown().at(2).text,
              QStringLiteral("Es werden nun alle Reservierungen und dazugehörige Daten gelöscht, die älter als 1 "
                             "Monate sind. Fortfahren?"));
    EXPECT_EQ(antworten.shown().at(2).style, MsgStyle(MsgButtons::YesNo, MsgIcon::Question, MsgDefault::Button2));
    // The 2 counts stays, not the guest and block rows that go with them.
    EXPECT_EQ(antworten.shown().at(3).text, QStringLiteral("Es werden 2 Datensätze gelöscht. Vorgang fortsetzen?"));
    EXPECT_EQ(antworten.shown().at(3).style,
              MsgStyle(MsgButtons::OKCancel, MsgIcon::Question, MsgDefault::Button2));
    EXPECT_EQ(antworten.shown().at(3).caption, Caption(QStringLiteral("Datenpflege")));
    EXPECT_EQ(antworten.shown().at(4).text, QStringLiteral("Vorgang abgeschlossen"));
    EXPECT_EQ(antworten.shown().at(4).caption, Caption(QStringLiteral("Pension Test")));

    EXPECT_EQ(wert(QStringLiteral("SELECT ID FROM tblBelegung")).toLongLong(), bleibt);
    // Further guests and block rows of the deleted stays went with them;
    // invoices, their link rows, items and payments stay.
    EXPECT_EQ(stand(), (Stand{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(wert(QStringLiteral("SELECT ID_Belegung FROM WeitereGäste")).toLongLong(), bleibt);
    EXPECT_EQ(wert(QStringLiteral("SELECT IDBelegung FROM tbBlockbuchung")).toLongLong(), bleibt);
    // Guests without a reservation lost this instance's mark.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Address WHERE BenutztVon1 IS NULL")).toInt(), 2);
    EXPECT_EQ(aktualisiert, 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Reorg, MonthAnswers)
{
    struct Fall {
        std::optional<QString> antwort;  // nullopt: Cancel
        int monate;                      // 0: nothing happens
    };
    // A leading number is enough, and halves go to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4. Text without a number, zero, negative values and Cancel end after the first box.
    const Fall faelle[] = {
        {std::nullopt, 0}, {QStringLiteral(""), 0}, {QStringLiteral("0"), 0}, {QStringLiteral("-2"), 0},
        {QStringLiteral("Monate"), 0}, {QStringLiteral("3 Monate"), 3}, {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4},
    };
    for (const Fall& f : faelle) {
        // A new object in each pass, so that shown() holds the messages of this case alone.
        TestAnswers a;
        if (f.antwort)
            a.replyInput(*f.antwort);
        else
            a.cancelInput();
        // No to the backup and No to going on, which together with the month box makes the three
        // messages expected below.
        if (f.monate > 0)
            a.reply(MsgResult::No).reply(MsgResult::No);
        aktualisiert = 0;
        Reorganisation();
        const QString text = f.antwort.value_or(QStringLiteral("Abbrechen"));
        // Once a usable number is given the plan is refreshed, even though the user then declines
        // to delete.
        EXPECT_EQ(aktualisiert, f.monate > 0 ? 1 : 0) << qPrintable(text);
        if (f.monate > 0) {
            ASSERT_EQ(a.shown().size(), 3) << qPrintable(text);
            EXPECT_TRUE(a.shown().at(2).text.contains(QStringLiteral("älter als %1 Monate").arg(f.monate)))
                << qPrintable(text);
        } else {
            EXPECT_EQ(a.shown().size(), 1) << qPrintable(text);
        }
    }
    EXPECT_EQ(stand(), vorher);
}

TEST_F(Reorg, CancelAtTheCountDeletesNothing)
{
    antworten.replyInput(QStringLiteral("1")).reply(MsgResult::No).reply(MsgResult::Yes).reply(MsgResult::Cancel);
    Reorganisation();
    EXPECT_EQ(antworten.shown().size(), 4);
    EXPECT_EQ(stand(), vorher);
    // Cancel at the count still refreshes the plan, unlike a failure inside the delete.
    EXPECT_EQ(aktualisiert, 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Reorg, FailureInsideTheDeleteRollsEverythingBack)
{
    // The block-booking table is gone from the main file: the second delete
    // fails after the further guests were deleted.
    db::Workspace::instance().openDatabase(pfade.main, databasePassword())
        ->execute(QStringLiteral("ALTER TABLE tbBlockbuchung RENAME TO tbBlockWeg"));
    antworten.replyInput(QStringLiteral("1")).reply(MsgResult::No).reply(MsgResult::Yes).reply(MsgResult::OK);
    Reorganisation();
    ASSERT_EQ(antworten.shown().size(), 5);
    EXPECT_EQ(antworten.shown().at(4).style.icon, MsgIcon::Information);  // the failure
    // Counted table by table, because stand() would also query tbBlockbuchung, which no longer
    // exists under that name.
    EXPECT_EQ(anzahl(QStringLiteral("tblBelegung")), 3);
    // The guest row was already deleted when the next statement failed, so 2 proves the rollback.
    EXPECT_EQ(anzahl(QStringLiteral("WeitereGäste")), 2);
    EXPECT_EQ(aktualisiert, 0);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Reorg, FailedBackupAndNoDeletesNothingAndTheConnectionWorks)
{
    // The backup folder of the settings does not exist.
    einstellen(Prog().SchluesselSicherung, ordner + QStringLiteral("/fehlt/Kalvora.mdb"));
    // Yes starts the backup and No answers the question after its failure. The path message
    // between them uses up no reply.
    antworten.replyInput(QStringLiteral("1")).reply(MsgResult::Yes).reply(MsgResult::No);
    Reorganisation();
    ASSERT_EQ(antworten.shown().size(), 4);
    EXPECT_TRUE(antworten.shown().at(2).text.startsWith(QStringLiteral("Der Pfad für die Datensicherung")));
    EXPECT_EQ(antworten.shown().at(3).text,
              QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden. Möchten Sie den Vorgang "
                             "trotzdem fortsetzen?"));
    EXPECT_EQ(antworten.shown().at(3).caption, Caption(QStringLiteral("Datenpflege")));
    // The connection must be open again after the failed backup, before the counts are read.
    ASSERT_TRUE(Prog().DBBelegung);
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(aktualisiert, 1);
}

TEST_F(Reorg, SuccessfulBackupReopensTheWorkingConnection)
{
    // Both modes are run because each has its own working file to return to: the link database
    // normally, the sample file in sample mode.
    for (const bool beispiel : {false, true}) {
        SCOPED_TRACE(beispiel);
        Prog().Beispielmodus = beispiel;
        TestAnswers a;
        a.replyInput(QStringLiteral("1")).reply(MsgResult::Yes).reply(MsgResult::No);  // No: delete nothing
        const QString ordnerDerSicherung = sicherungenOrdner();
        Reorganisation();
        ASSERT_EQ(a.shown().size(), 4);
        EXPECT_EQ(a.shown().at(2).text,
                  QStringLiteral("Die Daten wurden in folgendes Verzeichnis gesichert: ") + ordnerDerSicherung);
        EXPECT_EQ(a.shown().at(2).style, MsgStyle());
        ASSERT_TRUE(Prog().DBBelegung);
        const QString erwartet = beispiel ? pfade.sample : pfade.link;
        EXPECT_EQ(Prog().PfadLokalDB, erwartet);
        // Canonical paths are compared so that two spellings of the same file count as equal.
        EXPECT_EQ(QFileInfo(Prog().DBBelegung->path()).canonicalFilePath(), QFileInfo(erwartet).canonicalFilePath());
        EXPECT_EQ(Prog().DBBelegung->isLinkDatabase(), !beispiel);
        // The sample file has no stays and the real set has three, so the count also tells which
        // file is being read.
        EXPECT_EQ(anzahl(QStringLiteral("tblBelegung")), beispiel ? 0 : 3);
        // The clock stands still, so the second pass would use the same folder name. Removing it
        // gives that pass a fresh start.
        QDir(ordnerDerSicherung).removeRecursively();
    }
}

TEST_F(Reorg, DeparturesOfADay)
{
    // An impossible date is refused and asked again; the answer is trimmed.
    antworten.replyInput(QStringLiteral("31.02.2024"))
        .reply(MsgResult::OK)
        .replyInput(QStringLiteral(" 24.12.2023 "));
    AbreiseSuche();
    // Box, refusal and box again. The refused date never reaches the list.
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Für welchen Tag sollen die Abreisedaten angezeigt bzw. gedruckt werden?"));
    EXPECT_EQ(antworten.shown().at(0).caption,
              Caption(QStringLiteral("Alle Reservierungen, die an einem bestimmten Tag enden.")));
    EXPECT_EQ(antworten.shown().at(0).defaultText, QStringLiteral("01.02.2024"));
    EXPECT_EQ(antworten.shown().at(1).text, QStringLiteral("Bitte wiederholen Sie die Eingabe."));
    EXPECT_EQ(antworten.shown().at(1).style, MsgStyle(MsgButtons::OKCancel, MsgIcon::Exclamation));
    EXPECT_EQ(antworten.shown().at(1).caption, Caption());
    EXPECT_EQ(listen, QStringList{QStringLiteral("24.12.2023")});

    // Cancel at the message, and Cancel at the box, end without the list.
    TestAnswers a;
    // The first call below uses the date and the Cancel at the message, the second the Cancel at
    // the box.
    a.replyInput(QStringLiteral("24-12-2023")).reply(MsgResult::Cancel).cancelInput();
    AbreiseSuche();
    AbreiseSuche();
    // The single entry is the one from the first search above.
    EXPECT_EQ(listen.size(), 1);
}
