/*
 * Runs copies of the current test program as child processes and lets them start their critical
 * work together. The parent launches them without waiting, polls their output for a ready marker,
 * then writes one line to each. A child reaching GemeinsamerStart() prints that marker and blocks
 * on standard input until the line or end of input arrives. Afterwards the caller collects a
 * child's output and picks values from it, or kills the child at a chosen mark.
 */
#include "tests/support/Arbeitsplaetze.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace kv::test {

namespace {

// What a child prints when it is ready, and the variable that tells a child
// to take part in the rendezvous.
constexpr char kBereit[] = "kv-arbeitsplatz-bereit\n";
constexpr char kTreffen[] = "KV_TEST_TREFFEN";

// Peeking leaves the output buffered for later readers, and a marker that arrives in two pieces is
// still found on the next call.
bool Bereit(QProcess& p)
{
    return p.peek(p.bytesAvailable()).contains(kBereit);
}

} // namespace

std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen, qint64,
                                                             int bereitMs)
{
    // The explicitly typed empty function selects the other overload, which then skips the hook.
    return ArbeitsplaetzeStarten(filter, linkDb, umgebungen, std::function<void()>(), bereitMs);
}

std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen,
                                                             const std::function<void()>& vorDemStart,
                                                             int bereitMs)
{
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (const Umgebung& eigene : umgebungen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_TEST_LOKALDB"), linkDb);
        env.insert(QString::fromLatin1(kTreffen), QStringLiteral("1"));
        // Inserted last, so a test's own entry replaces an inherited or preset variable of the
        // same name.
        for (const auto& [name, wert] : eigene)
            env.insert(name, wert);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        prozesse.push_back(std::move(p));
    }

    // Every child is ready, or has ended without reaching the rendezvous
    // (it skipped, failed or never started: Ausgabe() reports that).
    QElapsedTimer uhr;
    // One clock covers all children: `bereitMs` is a total budget, not an allowance for each.
    uhr.start();
    for (const auto& p : prozesse) {
        // The short waits let state and deadline be checked again about every 100 ms.
        while (p->state() != QProcess::NotRunning && !Bereit(*p)) {
            if (uhr.hasExpired(bereitMs)) {
                ADD_FAILURE() << "workstation process not ready after " << bereitMs << " ms: "
                              << p->peek(p->bytesAvailable()).toStdString();
                // Leaves only the inner loop; the failure is recorded without returning, so the
                // remaining children are still checked and released.
                break;
            }
            p->waitForReadyRead(100);
        }
    }

    if (vorDemStart)
        vorDemStart();

    // All together: one line to each child's standard input.
    // QProcess writes when asked to wait, so each line is pushed out right
    // away: the children start microseconds apart.
    for (const auto& p : prozesse)
        if (p->state() == QProcess::Running)
            p->write("los\n");
    for (const auto& p : prozesse) {
        while (p->state() == QProcess::Running && p->bytesToWrite() > 0 && p->waitForBytesWritten(1000)) {
        }
        p->closeWriteChannel();
    }
    return prozesse;
}

QString Ausgabe(QProcess& p, int ms)
{
    if (!p.waitForFinished(ms)) {
        ADD_FAILURE() << "workstation process did not end";
        p.kill();
        // Once killed, the child counts as a crash exit, so the check below adds a second failure
        // carrying its output.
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
    // Without multiline mode `^` matches only the start of the text; later lines match through the
    // newline as `\s`. From "a=1 b=2", `a` yields "1 b=2" and `b` yields "2".
    const QRegularExpression muster(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(name)
                                        + QStringLiteral("=([^\\n]*)"));
    const QRegularExpressionMatch m = muster.match(ausgabe);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool NachMarkeAbbrechen(QProcess& p, const QByteArray& marke)
{
    QByteArray aus;
    // Output is accumulated because a mark may be split between reads. 600 rounds of at most 100
    // ms give up to about a minute, less when output arrives often. What is read here is gone for
    // Ausgabe().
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
    // One rendezvous per process, as the parent sends a single line.
    static bool gewartet = false;
    if (gewartet || !qEnvironmentVariableIsSet(kTreffen))
        return;
    gewartet = true;
    std::fputs(kBereit, stdout);
    // Standard output is fully buffered on a pipe; unflushed, the marker would stay here while
    // both sides wait.
    std::fflush(stdout);
    // The parent's line, or the end of the input when the parent is gone.
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1 || c == '\n')
            break;
    }
}

} // namespace kv::test
