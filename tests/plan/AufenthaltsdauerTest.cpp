// The stay length kept beside each reservation: true after every write,
// whoever writes, and the plan finds long stays through it in windows far
// from their arrival.
#include "PlanFixture.h"

#include "common/Aufenthaltsdauer.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>

using namespace kv;
using namespace kv::test;

namespace {

QDate Maerz(int tag) { return QDate(2024, 3, tag); }

// The second process: writes one stay on the central file named in the
// environment and commits, or ends itself in the middle of the transaction.
constexpr char kZentral[] = "KV_TEST_ZWEITER_PROZESS_ZENTRAL";
constexpr char kAuftrag[] = "KV_TEST_ZWEITER_PROZESS_AUFTRAG";

void StayEintragen(db::Database& d, int id, int zimmer, const QDate& von, const QDate& bis)
{
    d.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, AnzahlGäste, "
                             "Belegungsart, Gelöscht, Checked) VALUES (?, ?, ?, ?, 1, ?, 2, 1, 0, 0)"),
              {id, zimmer, von, bis, QStringLiteral("K%1").arg(id)});
}

class Aufenthaltsdauer : public testing::Test {
protected:
    void SetUp() override
    {
        ProgrammFuellen(3, 35, 10, 320);
        // The start opens files with the password of the settings store.
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                    QStringLiteral("Datenbankkennwort"), Datenbanksatz::Kennwort);
        db = satz.link;
        Prog().DBBelegung = db;
        zentral = db::Workspace::instance().openDatabase(satz.pfade.central, Datenbanksatz::Kennwort);
        for (int i = 1; i <= 4; ++i)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, AnzahlGästeDefault) "
                                       "VALUES (?, ?, 2)"),
                        {i, QString::number(100 + i)});
        db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (1, 'Einzel')"));
        db->execute(QStringLiteral("INSERT INTO Address (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')"));
        a.Bauen();
    }

    void TearDown() override
    {
        DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                      QStringLiteral("Datenbankkennwort"));
    }

    int Gezeichnet(int zeile, int spalte)
    {
        a.plan.subReservierungen(Prog().PlanAnfang.date(), Prog().PlanTage);
        return int(a.raster->ZellenListe[std::size_t(a.Zelle(zeile, spalte))].ID);
    }
    QVariant Tage(int id)
    {
        return zentral->scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE ID = ?"), {id});
    }
    // Runs this test program again as the second process.
    int ZweiterProzess(const QString& auftrag)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kZentral), satz.pfade.central);
        env.insert(QString::fromLatin1(kAuftrag), auftrag);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KindprozessAufenthaltsdauer.SchreibtAufDieZentraleDatei")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    }

    Datenbanksatz satz;
    db::DatabasePtr db, zentral;
    PlanAufbau a;
};

} // namespace

TEST_F(Aufenthaltsdauer, BleibtBeiJedemSchreibwegWahr)
{
    StayEintragen(*db, 1, 1, Maerz(1), Maerz(5));                  // through the link file
    StayEintragen(*zentral, 2, 2, Maerz(1), Maerz(2));              // through the central file
    EXPECT_DOUBLE_EQ(Tage(1).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(Tage(2).toDouble(), 1.0);
    // A stay always has its departure (the schema refuses a row without).
    EXPECT_THROW(StayEintragen(*zentral, 5, 2, Maerz(1), QDate()), db::DbError);

    db->execute(QStringLiteral("UPDATE tblBelegung SET Bis = ? WHERE ID = 1"), {Maerz(20)});
    zentral->execute(QStringLiteral("UPDATE tblBelegung SET Bis = ?, Von = ? WHERE ID = 2"),
                     {QDateTime(Maerz(9), QTime(18, 0)), Maerz(3)});
    // A writer that sets the length itself does not get its way.
    zentral->execute(QStringLiteral("UPDATE tblBelegung SET Aufenthaltstage = 1 WHERE ID = 1"));
    EXPECT_DOUBLE_EQ(Tage(1).toDouble(), 19.0);
    EXPECT_DOUBLE_EQ(Tage(2).toDouble(), 6.75);

    // A table rebuilt without the triggers (a field change) and rows written
    // meanwhile: the next start, asking through the link database, finds
    // the central file short of a trigger and computes every row again.
    zentral->execute(QStringLiteral("DROP TRIGGER tblBelegung_Aufenthaltstage_neu"));
    StayEintragen(*zentral, 3, 3, Maerz(1), Maerz(2));
    EXPECT_TRUE(Tage(3).isNull());
    AufenthaltsdauerAnlegen();
    EXPECT_DOUBLE_EQ(Tage(3).toDouble(), 1.0);
    StayEintragen(*zentral, 4, 3, Maerz(10), Maerz(12));
    EXPECT_DOUBLE_EQ(Tage(4).toDouble(), 2.0);
}

TEST_F(Aufenthaltsdauer, LangeAufenthalteFernVonIhrerAnkunft)
{
    const QDate anfang = Prog().PlanAnfang.date();
    StayEintragen(*db, 1, 1, anfang.addDays(-3), anfang.addDays(2));
    EXPECT_EQ(Gezeichnet(1, 1), 1);

    // Longer than any before, arrived years before the window: drawn.
    StayEintragen(*db, 2, 2, anfang.addYears(-30), anfang.addYears(70));
    EXPECT_EQ(Gezeichnet(2, 20), 2);
    EXPECT_EQ(a.plan.LaengsterAufenthalt(), int(anfang.addYears(-30).daysTo(anfang.addYears(70))));

    // Deleting the longest stay hides no other long one.
    StayEintragen(*db, 3, 3, anfang.addDays(-400), anfang.addDays(10));
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = 2"));
    EXPECT_EQ(Gezeichnet(2, 20), 0);
    EXPECT_EQ(Gezeichnet(3, 5), 3);
    EXPECT_EQ(Gezeichnet(1, 1), 1);
    EXPECT_EQ(a.plan.LaengsterAufenthalt(), 410);

    // A stay of exactly the short-stay bound and one just above it.
    StayEintragen(*db, 4, 1, anfang.addDays(-31), anfang.addDays(10));
    StayEintragen(*db, 5, 2, anfang.addDays(-26), anfang.addDays(5));
    EXPECT_EQ(Gezeichnet(1, 8), 4);
    EXPECT_EQ(Gezeichnet(2, 3), 5);
}

TEST_F(Aufenthaltsdauer, GescrollterPlanZeichnetSeineZeilenUndDieWarteposition)
{
    // One row shown, scrolled to room 3: row 1 is room 3, row 2 the
    // waiting position.
    const QDate anfang = Prog().PlanAnfang.date();
    Prog().ZimmerSichtbar = 1;
    a.plan.txtZimmer1 = 3;
    StayEintragen(*db, 1, 3, anfang, anfang.addDays(4));
    StayEintragen(*db, 2, 1, anfang.addDays(5), anfang.addDays(9));
    StayEintragen(*db, 3, 1, anfang.addYears(-1), anfang.addDays(3));  // long, deleted
    db->execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = 3"));
    EXPECT_EQ(Gezeichnet(1, 1), 1);
    EXPECT_EQ(Gezeichnet(2, 1), 3);
    EXPECT_EQ(Gezeichnet(1, 6), 0);
}

TEST_F(Aufenthaltsdauer, StayEinesAnderenProzessesImNaechstenNeuzeichnen)
{
    const QDate anfang = Prog().PlanAnfang.date();
    EXPECT_EQ(Gezeichnet(2, 10), 0);
    EXPECT_EQ(a.plan.LaengsterAufenthalt(), 0);

    // The other process ends in the middle of its transaction: nothing of
    // the stay or its length remains.
    EXPECT_EQ(ZweiterProzess(QStringLiteral("abbrechen")), 3);
    EXPECT_EQ(Gezeichnet(2, 10), 0);
    EXPECT_EQ(a.plan.LaengsterAufenthalt(), 0);
    EXPECT_EQ(zentral->scalar(QStringLiteral("SELECT count(*) FROM tblBelegung")).toInt(), 0);

    // It commits: the next redraw here draws the stay, which arrived
    // long before the window.
    EXPECT_EQ(ZweiterProzess(QStringLiteral("schreiben")), 0);
    EXPECT_EQ(Gezeichnet(2, 10), 77);
    EXPECT_EQ(a.plan.LaengsterAufenthalt(), int(anfang.addYears(-2).daysTo(anfang.addDays(30))));
}

TEST(KindprozessAufenthaltsdauer, SchreibtAufDieZentraleDatei)
{
    const QString pfad = qEnvironmentVariable(kZentral);
    if (pfad.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    db::DatabasePtr d = db::Workspace::instance().openDatabase(pfad, Datenbanksatz::Kennwort);
    const QDate anfang = Fensteranfang().date();
    d->beginTrans();
    StayEintragen(*d, 77, 2, anfang.addYears(-2), anfang.addDays(30));
    if (qEnvironmentVariable(kAuftrag) == QLatin1String("abbrechen"))
        std::_Exit(3);  // no commit, no rollback: the journal stays behind
    d->commitTrans();
}
