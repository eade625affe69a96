#pragma once
// The rooms free in a period: every room without a firm reservation that
// collides with the stay under the one overlap rule (reservation/
// Ueberschneidung.h). The waiting position occupies no room.
//
// The read is bounded by the period's dates, so the engine ranges over the
// date index: short stays through the index on Von (a stay of at most
// kKurzeAufenthalte days that still lasts at the period's start arrived at
// most that many days before it), the few long stays through the index on
// their length (Aufenthaltstage). The bounds follow from the rule, so they
// change no result. A file without the length column reads every stay that
// arrived before the period's end.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

struct FreiesZimmer {
    qint32 Zimmernummer = 0;
    QString NeueNummer;
};

// Every room of tbZimmernummern that holds no firm reservation colliding
// with the stay von..bis, in room-number order (the waiting position
// included: the caller leaves it out). Throws db::DbError.
QList<FreiesZimmer> FreieZimmerLesen(db::Database& db, const QDate& von, const QDate& bis);

} // namespace kv
