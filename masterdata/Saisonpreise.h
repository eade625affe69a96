#pragma once
// The four season prices of one room (columns of tbZimmernummern): read and
// written for the season prices dialog. A price that is not set is Null: the
// season price calculation then takes the room's default price.
#include "platform/db/Database.h"

#include <array>
#include <optional>

namespace kv {

// In the order Hauptsaison, Zwischensaison, Nebensaison, Sondersaison;
// nullopt for Null.
using Saisonpreise = std::array<std::optional<double>, 4>;

// The prices of the room; nullopt when no row has the room number.
std::optional<Saisonpreise> SaisonpreiseLesen(db::Database& db, qint32 zimmernummer);
// Writes the four prices into the room's row. A room without a row is a
// failure (db::DbError "Kein aktueller Datensatz."), and nothing is written.
void SaisonpreiseSpeichern(db::Database& db, qint32 zimmernummer, const Saisonpreise& preise);

} // namespace kv
