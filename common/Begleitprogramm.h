#pragma once
// What the companion programs Zaehlwerk and Listwerk share: finding and
// opening the database files of their instance through the settings store,
// and showing a main document of the program folder merged with the data
// file the program has just written.
#include "platform/db/Database.h"

#include <QString>

namespace kv {

// The settings value of a database path for an instance: the name as given
// for instance 0 ("Lokaldb", "Pfad"), for instance n the name without its
// last letter followed by n ("Lokald1", "Pfa2"). Negative instances count as 0.
QString BegleitWertname(const QString& nameInstanz0, int instanz);

// The stored path of that value (section "Startup"); empty when missing.
QString BegleitPfad(const QString& nameInstanz0, int instanz);

// Opens the database at the stored path of the value, shared, for reading
// and writing, with the database password: as a link database (its linked
// tables attached) or as a plain file. Throws db::DbError with a German
// description that names the file or the missing settings value.
db::DatabasePtr BegleitDatenbankOeffnen(const QString& nameInstanz0, int instanz, bool verknuepft);

// The message when a document cannot be shown.
QString DateiNichtGeoeffnetMeldung();

// Merges the main document of the program folder with the merge data file
// of the program folder and shows the merged copy: a new file in the
// folder of AuswertungsOrdner() under a name never used before, the earlier
// copies of that document removed. Without a word processor or without the
// main document: DateiNichtGeoeffnetMeldung() (OK, no icon, the program's
// caption); when showing fails, where the copy lies; when the data do not
// fit the main document, the merge's own description. True when the
// document was shown.
bool HauptdokumentZeigen(const QString& hauptdokument, const QString& datenquelle);

// The folder the merged copies of the companion programs are written to:
// a folder of the system's temporary files, of this user only (0700; each
// copy 0600). Only the newest copy of a main document stays there.
QString AuswertungsOrdner();

// Makes the folder (0700) or takes an existing one when it is a folder (no
// link) of this user, and sets it to 0700. False otherwise.
bool PrivatenOrdnerBereitstellen(const QString& ordner);

} // namespace kv
