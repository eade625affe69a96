#pragma once
// Which rooms firm reservations occupy in a period. A firm reservation
// (Gelöscht False) occupies its room from its arrival up to, not including,
// its departure; the waiting position occupies none.
//
// The reads are bounded by the period's dates, so the engine ranges over the
// date index: short stays through the index on Von (a stay of at most
// kKurzeAufenthalte days that still lasts at the period's start arrived at
// most that many days before it), the few long stays through the index on
// their length (Aufenthaltstage). A file without the length column is read
// through the index on Von alone.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

struct FreiesZimmer {
    qint32 Zimmernummer = 0;
    QString NeueNummer;
};

// Every room of tbZimmernummern that holds no firm reservation sharing a
// night with [von, bis), in room-number order (the waiting position
// included: the caller leaves it out). Throws db::DbError.
QList<FreiesZimmer> FreieZimmerLesen(db::Database& db, const QDate& von, const QDate& bis);

// The identifiers of the firm reservations of `zimmer` that share a night
// with [von, bis): S+1 <= Von <= E-1, or S+1 <= Bis <= E-1, or
// Von <= S < Bis, or Von < E < Bis (S arrival, E departure), so a stored row
// with the same dates is found too. Throws db::DbError.
QList<qint32> BelegungenImZeitraum(db::Database& db, qint32 zimmer, const QDate& von, const QDate& bis);

} // namespace kv
