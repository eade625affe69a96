#pragma once
// The own reservation number: a prefix, the counter (tblBelegung.BelegNummer)
// formatted "0000" and a date part, e.g. "R 0007 2026". The counter is the
// next free one under the numbering settings (BeNummerLuecken "Alle": the
// smallest free counter from 1; any other value: the highest + 1).
#include "common/Nummernmuster.h"

#include <QDate>
#include <QString>

namespace kv {

namespace db {
class Database;
}

// Prefix, blank, counter "0000", blank, date part (NummernDatum; nothing when
// the pattern is empty); the blanks stand also when prefix or date part are empty.
QString ReservierungsnummerText(const QString& vorsatz, qint32 zaehler, const QString& muster, const QDate& datum);

// The next counter: with "Alle" the smallest counter from 1 up that no
// reservation carries, else the highest + 1; 1 when none is set. Reads
// through the index of BelegNummer (never every row). Throws db::DbError.
qint32 NaechsterBelegZaehler(db::Database& d, const QString& luecken);

// Another reservation (ID other than idBelegung) carries this counter.
bool BelegZaehlerVergeben(db::Database& d, qint32 zaehler, qint32 idBelegung);

} // namespace kv
