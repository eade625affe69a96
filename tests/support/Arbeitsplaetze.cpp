#include "tests/support/Arbeitsplaetze.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace kv::test {

std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen, qint64 start)
{
    if (start < 0)
        start = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (const Umgebung& eigene : umgebungen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_TEST_LOKALDB"), linkDb);
        env.insert(QStringLiteral("KV_TEST_START"), QString::number(start));
        for (const auto& [name, wert] : eigene)
            env.insert(name, wert);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        prozesse.push_back(std::move(p));
    }
    return prozesse;
}

QString Ausgabe(QProcess& p, int ms)
{
    if (!p.waitForFinished(ms)) {
        ADD_FAILURE() << "workstation process did not end";
        p.kill();
        p.waitForFinished();
    }
    const QString aus = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "workstation process failed: " << aus.toStdString()
                      << p.readAllStandardError().toStdString();
    return aus;
}

QString Wert(const QString& ausgabe, const QString& name)
{
    const QRegularExpression muster(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(name)
                                        + QStringLiteral("=([^\\n]*)"));
    const QRegularExpressionMatch m = muster.match(ausgabe);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool NachMarkeAbbrechen(QProcess& p, const QByteArray& marke)
{
    QByteArray aus;
    for (int i = 0; i < 600 && !aus.contains(marke); ++i) {
        p.waitForReadyRead(100);
        aus += p.readAllStandardOutput();
    }
    if (!aus.contains(marke)) {
        ADD_FAILURE() << "workstation process never reached its mark: " << p.readAllStandardError().toStdString();
        return false;
    }
    ::kill(pid_t(p.processId()), SIGKILL);
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "workstation process did not end after SIGKILL";
        return false;
    }
    return true;
}

void GemeinsamerStart()
{
    const qint64 start = qgetenv("KV_TEST_START").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
}

} // namespace kv::test
