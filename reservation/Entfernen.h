#pragma once
// Ending a reservation's place in the plan: its deletion with the rows that
// depend on it, and its block-booking membership.
#include <QString>

namespace kv {

namespace db {
class Database;
}

// Deletes the reservation, its invoice items (tbRePosten) and its document
// lines (tbRechnungen_zu_Posten) in one transaction: all or nothing. Invoice
// documents, payments and further guests stay. Throws db::DbError (nothing
// deleted then).
void BelegungLoeschen(db::Database& d, qint32 idBelegung);

// Takes the reservation out of its block booking (deletes its tbBlockbuchung
// row). Throws db::DbError.
void AusBlockbuchungNehmen(db::Database& d, qint32 idBelegung);

// True when a reservation with exactly this Kürzel (letter case ignored, as
// the column compares) is a member of a block booking. The key is compared
// with "=", never as a LIKE pattern: every built key holds "_". Throws
// db::DbError.
bool Blockbuchung(db::Database& d, const QString& kuerzel);

} // namespace kv
