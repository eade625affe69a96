#pragma once
// Several workstations at the same moment: the test program starts itself
// again, once per workstation, each child running one test against the
// shared link database. Parent and child meet through environment variables
// (KV_TEST_LOKALDB, the link database, and whatever the test adds) and a
// rendezvous: each child prepares (opens its files, reads what it will
// write), says it is ready on its standard output and waits for a line on
// its standard input; the parent sends that line to every child at once,
// and only when all of them are ready. No child depends on the clock: a
// child that starts late (sanitizers, a busy machine) still begins together
// with the others.
#include <QList>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv::test {

using Umgebung = QList<std::pair<QString, QString>>;

// Starts one child per entry of `umgebungen`, each running the tests of
// `filter` with its own variables, waits until every child has called
// GemeinsamerStart() (or ended before it), then releases them all together.
// A child that is not ready within `bereitMs` fails the calling test; the
// others are released all the same. `start` is kept for existing callers and
// no longer used: children never meet by the clock.
std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen,
                                                             qint64 start = -1, int bereitMs = 300000);

// As above; once every child is ready and before any is released, runs
// `vorDemStart` in the calling process, which thereby acts as one more
// workstation whose work every child finds done when it goes on.
std::vector<std::unique_ptr<QProcess>> ArbeitsplaetzeStarten(const QString& filter, const QString& linkDb,
                                                             const QList<Umgebung>& umgebungen,
                                                             const std::function<void()>& vorDemStart,
                                                             int bereitMs = 300000);

// Waits for a child (at most `ms`, -1: no limit) and gives its standard
// output; a child that does not end in time or ends with an exit code other
// than 0 fails the calling test.
QString Ausgabe(QProcess& p, int ms = 120000);

// The text after "name=" (at a line's start or after a blank) up to the
// end of its line; null when missing.
QString Wert(const QString& ausgabe, const QString& name);

// Waits until the child printed `marke` (a child stopped inside its write
// transaction says so), then ends it with SIGKILL, as a crash or a switched
// off workstation would. False (and a failure) when the mark did not come.
bool NachMarkeAbbrechen(QProcess& p, const QByteArray& marke = "halte");

// Child side: reports ready and waits until the parent releases all children
// together. Call it once, after the preparation and right before the work
// that must meet the other workstations'. Outside a child started by
// ArbeitsplaetzeStarten it returns at once.
void GemeinsamerStart();

} // namespace kv::test
