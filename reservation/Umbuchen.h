#pragma once
// Booking the moves of the overlap correction dialog: the reservations that
// collide with a new stay go to other rooms or into the waiting position,
// all of them or none.
#include <QString>
#include <functional>
#include <vector>

namespace kv {

namespace db {
class Database;
}

// One colliding reservation and where it goes.
struct Umbuchung {
    qint32 ID = 0;
    QString Kuerzel;
    qint32 Zimmer = 0;           // target room; 0: it keeps its room
    bool Warteposition = false;  // into the waiting position
};

enum class Umbuchungsgrund {
    Verbucht,     // every move is written
    Abgerechnet,  // a row is settled or split for invoicing
    Eingecheckt,  // a checked-in row was to go into the waiting position
    KeinZimmer,   // no target room, or the target room is taken (meanwhile)
};

struct Umbuchungsergebnis {
    Umbuchungsgrund Grund = Umbuchungsgrund::Verbucht;
    QString Kuerzel;  // the refused row's key
};

// Writes every move in one write transaction, or none: each row is read
// anew, a settled or split row refuses, and a target room is tested with
// the shared overlap rule against the rows as they stand inside the
// transaction (earlier moves of the same list included). A row that no
// longer exists needs no move. Throws db::DbError (nothing written).
Umbuchungsergebnis UmbuchungenVerbuchen(db::Database& d, const std::vector<Umbuchung>& liste);

// The text shown for a refusal ("" for Verbucht).
QString UmbuchungsMeldung(const Umbuchungsergebnis& e);

// Test hook: runs inside the transaction after each written move. Empty in
// the program.
std::function<void(db::Database&, qint32 id)>& NachDerUmbuchung();

} // namespace kv
