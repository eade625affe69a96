// Splitting a stay from two processes at once, and a process ended inside
// the split: the transaction and its second look at the stay keep a stay
// from being split twice or half.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Programm.h"
#include "invoices/Aufteilung.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace kv::test {
namespace {

// Run by the tests below in a process of their own.
TEST(AufteilungProzess, Teilen)
{
    const QByteArray link = qgetenv("KV_TEST_LINKDB");
    if (link.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(link), databasePassword());
    if (qEnvironmentVariableIsSet("KV_TEST_HALTEN"))
        AufteilungHaken() = [] {
            std::printf("halte\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        };
    const qint64 start = qgetenv("KV_TEST_START").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    const Teilungsergebnis e = AufteilungSchreiben(10, 2, 0);
    std::printf("ergebnis=%s\n", e == Teilungsergebnis::Geteilt ? "geteilt" : "nicht");
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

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
        link.reset();
        Prog().DBBelegung.reset();
        db::Workspace::instance().closeAll();
    }
    std::shared_ptr<QProcess> starten(qint64 start, bool halten = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_TEST_LINKDB"), pfade.link);
        env.insert(QStringLiteral("KV_TEST_START"), QString::number(start));
        if (halten)
            env.insert(QStringLiteral("KV_TEST_HALTEN"), QStringLiteral("1"));
        auto p = std::make_shared<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AufteilungProzess.Teilen")});
        return p;
    }
    void oeffnen()
    {
        link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        Prog().DBBelegung = link;
    }
    QString stand()
    {
        return d().scalar(QStringLiteral("SELECT COALESCE(IST_Geteilt, '') || Abgerechnet || '/' || "
                                         "(SELECT COUNT(*) FROM tbRePosten) FROM tblBelegung WHERE ID = 10"))
            .toString();
    }
};

TEST_F(AufteilungZweiProzesse, EinStayWirdNurEinmalGeteilt)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 2000;
    auto a = starten(start);
    auto b = starten(start);
    QByteArray aus;
    for (const auto& p : {a, b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        aus += p->readAllStandardOutput();
    }
    EXPECT_EQ(aus.count("ergebnis=geteilt"), 1) << aus.toStdString();
    EXPECT_EQ(aus.count("ergebnis=nicht"), 1) << aus.toStdString();
    oeffnen();
    EXPECT_EQ(stand(), "Y1/2");
}

TEST_F(AufteilungZweiProzesse, EinAbgebrochenerProzessHinterlaesstNichts)
{
    auto p = starten(0, true);
    QByteArray aus;
    for (int i = 0; i < 600 && !aus.contains("halte"); ++i) {
        p->waitForReadyRead(100);
        aus += p->readAllStandardOutput();
    }
    ASSERT_TRUE(aus.contains("halte")) << p->readAllStandardError().toStdString();
    ::kill(pid_t(p->processId()), SIGKILL);
    ASSERT_TRUE(p->waitForFinished(30000));
    oeffnen();
    EXPECT_EQ(stand(), "0/0");
    EXPECT_EQ(AufteilungSchreiben(10, 2, 0), Teilungsergebnis::Geteilt);
}

} // namespace
} // namespace kv::test
