#pragma once
// The length of every stay, kept beside the reservation so that the plan
// finds the longest stay and the long stays through an index instead of
// reading every reservation. The column tblBelegung.Aufenthaltstage holds
// julianday(Bis) - julianday(Von) (NULL when a date is missing); triggers of
// the file (schema::triggers) write it on every insert and every change of
// Von or Bis, so it stays true whichever program or workstation writes, and
// a crash takes the value back with the row it belongs to. New files get
// column, index and triggers from the schema; older files here, together
// with the other schema objects of the central file (schema::schemaObjects:
// the partial index of the start's payment fix-up).
#include "platform/db/Database.h"

#include <QString>

namespace kv {

inline const QString AufenthaltstageFeld = QStringLiteral("Aufenthaltstage");

// Brings the reservation table of a file holding it (central or sample
// database, opened directly) up to the column, its triggers and its index,
// and the file up to the central file's other schema objects.
// Where the triggers were missing (an older file, or a table rebuilt without
// them) every row's value is computed again. Runs any number of times; a
// file that has everything costs one schema read. Throws db::DbError.
void AufenthaltsdauerEinrichten(db::Database& datei);

// The same for the file behind the working database (Prog().DBBelegung):
// the linked central file, or the sample file in sample mode. Asked through
// the open connection first, so a file that has everything is not opened
// again. A file that cannot be brought up (read-only) is left as it is: the
// plan then finds the longest stay by reading the table.
void AufenthaltsdauerAnlegen();

} // namespace kv
