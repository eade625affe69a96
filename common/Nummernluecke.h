#pragma once
// The gap search of numbering with "Alle" (fill gaps): the lowest number
// from 1 up that no row carries. Invoice keys, offer and confirmation
// counters and reservation counters all search through this one rule.
#include <QString>
#include <QtGlobal>

namespace kv {

namespace db {
class Database;
}

// The lowest value from `ab` up (from 1 unless told) that no row of
// `tabelle` carries in `feld` (`ab` for an empty table). One probe for
// `ab`, then one walk of the field's index up to the first value whose
// successor is missing; never a read of the whole table. `tabelle` and
// `feld` are names from the program, never outside text. Throws
// db::DbError.
qint64 NiedrigsteFreieNummer(db::Database& d, const QString& tabelle, const QString& feld, qint64 ab = 1);

} // namespace kv
