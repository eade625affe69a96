#pragma once
// The public holidays of the house (table tbFeiertage): the reads and writes
// of the holiday editor, and the import from the delivered holiday file
// Feiertag.mdb in the program folder.
//
// IDFeiertage is neither a counter nor backed by a unique index: these
// functions keep it unique. A new holiday gets the largest key + 1 (1 for an
// empty table); the test for its date, the new key and the insert run in one
// write transaction, so two workstations adding at once never store one date
// twice nor one key twice.
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct FeiertagZeile {
    qint32 IDFeiertage = 0;   // 0: a new holiday
    QString FTBezeichnung;
    QDate FTDatum;            // invalid when the row holds no date
};

// The list of the editor: every holiday, by name for sort column 1, by date
// for any other column; descending on request.
QList<FeiertagZeile> FeiertageLesen(db::Database& db, int sortSpalte, bool absteigend);
// One holiday; nullopt when no row has the key.
std::optional<FeiertagZeile> FeiertagLesen(db::Database& db, qint32 id);
// True when some holiday lies on the day.
bool DatumVorhanden(db::Database& db, const QDate& datum);
// The largest key + 1, or 1 for an empty table.
qint32 NeueFeiertagID(db::Database& db);

// A holiday as the editor showed it: the values a save would have written
// right after the load, and the stored row read before the fields were
// filled (a change between the two reads counts as another workstation's).
struct Feiertagstand {
    FeiertagZeile Gezeigt;
    db::Zeilenstand Zeile;
};
// The stored row of the holiday with the key as it is now.
db::Zeilenstand FeiertagstandLesen(db::Database& db, qint32 id);
// Saves the holiday in one write transaction. A stored row of its key is
// changed (its date is not compared with other rows). Without such a row it
// is a new holiday: nullopt (nothing written) when a holiday of that date is
// stored, else it is added under a new key. Returns the key written.
// With `geladen` (the state of the same key), only the fields the user
// changed against geladen->Gezeigt are written; a field another workstation
// changed since and the user left alone keeps the stored value, one changed
// on both sides to different values, or a row deleted since, throws a
// db::DbError (nothing written). After the write *geladen is the new state,
// read inside the transaction.
std::optional<qint32> FeiertagSpeichern(db::Database& db, const FeiertagZeile& f,
                                        Feiertagstand* geladen = nullptr);
// Deletes the holiday with the key (nothing when there is none).
void FeiertagLoeschen(db::Database& db, qint32 id);

struct ImportErgebnis {
    int Quellzeilen = 0;   // rows of the source
    int Importiert = 0;    // rows added
};

// Adds every row of the source's tbFeiertage (read by position: key, name,
// date) whose date is not yet in the target's tbFeiertage; a row added
// earlier in the run counts as present. The row keeps the source's key when
// no target row has it, else it gets the largest key + 1. Each row is one
// write transaction: a failure (a source row without a date) ends the run
// with db::DbError, the rows added before it stay. The source is only read.
ImportErgebnis FeiertageUebernehmen(db::Database& ziel, db::Database& quelle);

// The import of the holiday editor: Feiertag.mdb of the program folder into
// the working database, the table made first when missing (in the sample
// database in sample mode), under the hourglass, with the closing message
// ("Es wurden n Feiertage importiert." / "Alle Feiertage waren bereits
// vorhanden."; none for an empty source) or the message of what failed.
void FeiertageImportieren();

// The name of the holiday file in the program folder.
QString FeiertagsdateiPfad();

} // namespace kv
