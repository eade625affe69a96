/*
 * Answers time queries from one stored time while it is valid, otherwise from the system clock, as
 * at start.
 */
#include "common/Uhr.h"

namespace kv {

namespace {
QDateTime& festeZeit()
{
    static QDateTime zeit;
    return zeit;
}
} // namespace

QDateTime Jetzt()
{
    const QDateTime& fest = festeZeit();
    return fest.isValid() ? fest : QDateTime::currentDateTime();
}

QDate Heute()
{
    return Jetzt().date();
}

void UhrStellen(const QDateTime& fest)
{
    festeZeit() = fest;
}

} // namespace kv
