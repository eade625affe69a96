#pragma once
// The two captions of the main window that every house names its own way:
// the booking-kind frame (settings row 'Beschriftungen' field F1, list
// column F17 of 'Spaltenbeschriftung') and the room header (F2, list column
// F6). A right click on either asks for the new caption.
#include "platform/db/Database.h"

#include <QString>
#include <optional>

namespace kv {

// Where a caption is kept: its field in 'Beschriftungen' and the reservation
// list's column caption field in 'Spaltenbeschriftung'.
struct Beschriftungsfelder {
    const char* Feld;
    const char* ListenFeld;
};
inline constexpr Beschriftungsfelder BelegungsartRahmen{"F1", "F17"};
inline constexpr Beschriftungsfelder ZimmerUeberschrift{"F2", "F6"};

// Asks for a new caption until the answer holds neither ";" nor "~" (both
// separate the program's merge data and list fields); nullopt when it is
// blank or the question was cancelled. The answer is kept as typed.
std::optional<QString> NeueBezeichnungErfragen();

// Writes a caption into the working database in one transaction: field
// Felder.Feld of the row 'Beschriftungen' (added when missing) and, only
// when the reservation list created its row 'Spaltenbeschriftung', that
// row's field Felder.ListenFeld. Throws db::DbError; then nothing is written.
void BeschriftungSpeichern(const Beschriftungsfelder& Felder, const QString& Text);

// Writes Text into field Feld of the row 'Spaltenbeschriftung' when the row
// exists; an empty text writes nothing.
void SpaltenbeschriftungSetzen(db::Database& Datenbank, const QString& Text, const QString& Feld);

// The help line over the booking-kind frame with its current caption.
QString BelegungsartHilfetext(const QString& Rahmenbeschriftung);

} // namespace kv
