#pragma once
// Moving a room to another position of the plan: the rooms between the old
// and the new position close up by one, and every reservation follows its
// room. A room's position is its key (tbZimmernummern.Zimmernummer, 1 to N
// without gaps, N + 1 the waiting position) and the reservations name their
// room by it (tblBelegung.Zimmernummer).
#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <optional>

namespace kv {

// The target position typed by the user: a plain whole number from 1 to
// `anzahlZimmer` (blanks around it allowed, digits only: no sign, no
// separator, no exponent); nullopt for anything else. The waiting position
// is never a target.
std::optional<int> ZielpositionLesen(const QString& eingabe, int anzahlZimmer);

// The position the moving room and its reservations are parked at while the
// others shift; never a real position (at most 70 rooms and the waiting
// position).
inline constexpr int kParkposition = 99;

// Moves the room at position `von` to `nach` (both 1 .. anzahlZimmer, not
// equal) in one transaction on `datenbank`, which holds the write locks of
// the rooms' and the stays' files only: the room is parked at 99, the rooms
// between shift one by one towards the free position, the parked one takes
// `nach`, then every stay of the rooms from `von` to `nach` follows its room
// in one statement (a move of most stays builds the stays' room index and
// partial indexes anew inside the same transaction, as the engine would
// rewrite them row by row). Reihenfolge_Hilf equals Zimmernummer in every row
// afterwards. `zwischendurch` runs after the target is set, after the rooms
// have moved and after the stays have followed (the dialog repaints there);
// whatever it throws ends the move like a failing statement. Any failure
// rolls the whole move back and is passed on.
void ZimmerVerschiebenSchreiben(db::Database& datenbank, int von, int nach, int anzahlZimmer,
                                const std::function<void()>& zwischendurch = {});

} // namespace kv
