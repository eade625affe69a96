#pragma once
// Key completion of the master-data editors whose table key the program
// assigns (articles, VAT rates): rows without a key get the lowest free
// whole numbers from 1 upward.
#include "platform/db/Database.h"

#include <QString>

namespace kv {

// Gives every row of `tabelle` whose `schluesselFeld` is empty the lowest
// whole number from 1 that no row holds at that moment, row by row in the
// order the rows were stored, all in one write transaction. Returns the
// number of rows completed. Table and field names come from the code and
// must be plain names (letters, digits, '_'); another name throws DbError.
int SchluesselErgaenzen(db::Database& db, const QString& tabelle, const QString& schluesselFeld);

} // namespace kv
