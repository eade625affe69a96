#pragma once
// Several workstations at the same moment: the test program starts itself
// again, once per workstation, each child running one test against the
// shared link database. Parent and child meet through environment variables:
// KV_TEST_LOKALDB (the link database), KV_TEST_START (the common start, ms
// since the epoch) and whatever the test adds.
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kv::test {

using Umgebung = QList<std::pair<QString, QString>>;

// Starts one child per entry of `umgebungen`, each running the tests of
// `filter` with its own variables. They begin together 3 s from now, or at
// `start` when it is given (0: at once).
std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen,
                                                             qint64 start = -1);

// Waits for a child (at most `ms`) and gives its standard output; a child
// that does not end in time or ends with an exit code other than 0 fails the
// calling test.
QString Ausgabe(QProcess& p, int ms = 120000);

// The text after "name=" (at a line's start or after a blank) up to the
// end of its line; null when missing.
QString Wert(const QString& ausgabe, const QString& name);

// Waits until the child printed `marke` (a child stopped inside its write
// transaction says so), then ends it with SIGKILL, as a crash or a switched
// off workstation would. False (and a failure) when the mark did not come.
bool NachMarkeAbbrechen(QProcess& p, const QByteArray& marke = "halte");

// Child side: waits for the common start.
void GemeinsamerStart();

} // namespace kv::test
