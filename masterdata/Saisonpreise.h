#pragma once
// The four season prices of one room (columns of tbZimmernummern): read and
// written for the season prices dialog. A price that is not set is Null: the
// season price calculation then takes the room's default price.
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <array>
#include <optional>

namespace kv {

// In the order Hauptsaison, Zwischensaison, Nebensaison, Sondersaison;
// nullopt for Null.
using Saisonpreise = std::array<std::optional<double>, 4>;

// The prices of the room; nullopt when no row has the room number.
std::optional<Saisonpreise> SaisonpreiseLesen(db::Database& db, qint32 zimmernummer);
// The prices as the dialog showed them: the values a save would have written
// right after the load, and the stored row read before the fields were
// filled (a change between the two reads counts as another workstation's).
struct Saisonpreisstand {
    Saisonpreise Gezeigt;
    db::Zeilenstand Zeile;
};
// The stored prices of the room as they are now.
db::Zeilenstand SaisonpreisstandLesen(db::Database& db, qint32 zimmernummer);
// Writes the four prices into the room's row in one write transaction. A
// room without a row is a failure (db::DbError "Kein aktueller
// Datensatz."), and nothing is written.
// With `geladen` (the state of the same room), only the prices the user
// changed against geladen->Gezeigt are written; a price another workstation
// changed since and the user left alone keeps the stored value, one changed
// on both sides to different values, or a row deleted since, throws a
// db::DbError (nothing written). After the write *geladen is the new state,
// read inside the transaction.
void SaisonpreiseSpeichern(db::Database& db, qint32 zimmernummer, const Saisonpreise& preise,
                           Saisonpreisstand* geladen = nullptr);

} // namespace kv
