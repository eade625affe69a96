// Splitting a stay from two processes at once, and a process ended inside
// the split: the transaction and its second look at the stay keep a stay
// from being split twice or half.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Programm.h"
#include "invoices/Aufteilung.h"

#include "tests/support/Arbeitsplaetze.h"

#include <QThread>

#include <cstdio>

namespace kv::test {
namespace {

// Run by the tests below in a process of their own.
TEST(KindprozessAufteilung, Teilen)
{
    // The path of the link database arrives through the environment. In an ordinary test run the
    // variable is not set, so this test skips itself and does its work only when started as a
    // child process.
    const QByteArray link = qgetenv("KV_TEST_LOKALDB");
    if (link.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(link), databasePassword());
    // The hook stops the process in the middle of the split. It never returns, so the process can
    // only be ended from outside. The flush matters because output to a pipe is buffered, and the
    // parent would otherwise not see the mark.
    if (qEnvironmentVariableIsSet("KV_TEST_HALTEN"))
        AufteilungHaken() = [] {
            std::printf("halte\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        };
    GemeinsamerStart();
    const Teilungsergebnis e = AufteilungSchreiben(10, 2, 0);
    std::printf("ergebnis=%s\n", e == Teilungsergebnis::Geteilt ? "geteilt" : "nicht");
    // The program state holds a handle to the database, so it is dropped before the workspace
    // closes its connections.
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

// Prepares one unsplit stay of 3 nights at 60, 180 in total, then lets go of the database so that
// the child processes do the work. Both tests call oeffnen() before they read the result with
// stand().
class AufteilungZweiProzesse : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1)"));
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "Abgerechnet, AnzahlÜbernachtungen, PreisProNacht, Preis) "
                                   "VALUES (10, 1, ?, ?, 1, 'K10', 1, 0, 3, 60, 180)"),
                    {QDate(2024, 2, 1), QDate(2024, 2, 4)});
        // The fixture's handle and the one in the program state both have to go before closeAll(),
        // or this process would still refer to the database while the children write.
        link.reset();
        Prog().DBBelegung.reset();
        db::Workspace::instance().closeAll();
    }
    std::vector<std::unique_ptr<QProcess>> starten(const QList<Umgebung>& umgebungen, qint64 start = -1)
    {
        return ArbeitsplaetzeStarten(QStringLiteral("KindprozessAufteilung.Teilen"), pfade.link, umgebungen, start);
    }
    void oeffnen()
    {
        link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        Prog().DBBelegung = link;
    }
    QString stand()
    {
        // Packs the outcome into one text: split mark, settled flag, slash, number of items. An
        // unsplit stay reads '0/0', a split one 'Y1/2'. COALESCE is needed because joining a NULL
        // mark would make the whole text NULL.
        return d().scalar(QStringLiteral("SELECT COALESCE(IST_Geteilt, '') || Abgerechnet || '/' || "
                                         "(SELECT COUNT(*) FROM tbRePosten) FROM tblBelegung WHERE ID = 10"))
            .toString();
    }
};

TEST_F(AufteilungZweiProzesse, EinStayWirdNurEinmalGeteilt)
{
    QString aus;
    // Both children are already started when the loop begins to collect output. Which of them wins
    // is open, so the test counts the results over both outputs instead of looking at one process.
    for (const auto& p : starten({{}, {}}))
        aus += Ausgabe(*p);
    EXPECT_EQ(aus.count(QStringLiteral("ergebnis=geteilt")), 1) << aus.toStdString();
    EXPECT_EQ(aus.count(QStringLiteral("ergebnis=nicht")), 1) << aus.toStdString();
    oeffnen();
    EXPECT_EQ(stand(), "Y1/2");
}

TEST_F(AufteilungZweiProzesse, EinAbgebrochenerProzessHinterlaesstNichts)
{
    const auto p = starten({{{QStringLiteral("KV_TEST_HALTEN"), QStringLiteral("1")}}}, 0);
    ASSERT_TRUE(NachMarkeAbbrechen(*p.front()));
    oeffnen();
    // Neither the mark, the flag nor an item may remain from the killed process. The split that
    // follows shows that no lock or half-written state blocks the next attempt.
    EXPECT_EQ(stand(), "0/0");
    EXPECT_EQ(AufteilungSchreiben(10, 2, 0), Teilungsergebnis::Geteilt);
}

} // namespace
} // namespace kv::test
