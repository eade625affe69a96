#pragma once
// The starter set of a new database: rooms, booking kinds, text blocks and
// settings rows, written into the working database Prog().DBBelegung.
#include "platform/db/Database.h"

namespace kv {

// Appends the default text blocks (sender lines, letter texts, print count,
// Word switch) in their order, so that readers taking them by ID see that order.
void StandardTexteSchreiben(db::Database& d);

// Empties the extra columns, rooms, text blocks, booking kinds and every
// settings row and writes the default rows. With zimmerzahlBehalten the room
// count of the previous 'Räumlichkeiten' row is kept (the current count, or
// 9, when that row is missing or holds no count). Prog().AnzahlZimmer becomes
// the room count written. All of it is one transaction; a failure is shown
// and leaves the tables as they were.
void StandardwerteEinrichten(bool zimmerzahlBehalten);

// Whether documents use Word mail-merge templates: text block 'WordProgramm'
// missing or exactly "Ja". A failure is shown and gives False.
bool WordProgrammBenutzen();

} // namespace kv
