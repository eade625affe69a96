#pragma once
// The program's clock: today's date and the current time as every routine
// that works with "today" or "now" reads them. Tests set a fixed time so that
// date rules (two-digit years, ages of reservations, dated backup folders)
// give the same results on any day.
#include <QDate>
#include <QDateTime>

namespace kv {

// The current local date and time (or the fixed time while one is set).
QDateTime Jetzt();
// The date part of Jetzt().
QDate Heute();

// Fixes the clock at a time; an invalid QDateTime lets it run again.
void UhrStellen(const QDateTime& fest);

} // namespace kv
