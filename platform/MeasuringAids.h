#pragma once
// Aids for timing the program from outside, as `kalvora-bench xtime` does:
// a driver sends real X input events and watches the screen for the last
// paint. Active only when the environment variable KALVORA_XTIME names a
// file; without it nothing here changes the program.
//
// When active, the program
//   - writes into that file where its windows and named controls are on the
//     screen ("window" and "widget" lines, and the lines of the point
//     sources below), rewritten a moment after a window is shown, hidden,
//     moved or resized, each version numbered by a "seq" line;
//   - shows no tool tips and lets no text cursor blink, so that the screen
//     changes only through what the driver's input causes.
#include <QStringList>
#include <functional>

class QObject;

namespace kv {

// True when KALVORA_XTIME is set.
bool MeasuringAidsOn();

// Installs the aids on the application when MeasuringAidsOn(); call once
// after the QApplication exists.
void InstallMeasuringAids();

// Adds a source of further lines for the file (e.g. the plan's cells with
// their reservations: "cell <id> <x> <y>" in screen pixels), asked while
// owner lives; the source goes with owner.
void AddMeasuringPoints(const QObject* owner, std::function<QStringList()> points);

} // namespace kv
