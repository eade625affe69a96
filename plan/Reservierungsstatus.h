#pragma once
// The two reservation helpers of the plan's context menu: whether a
// reservation is an offer or waits in the waiting position, and writing its
// check-in state. Both run on Prog().DBBelegung and pass database failures
// (db::DbError) to the calling command.
#include <QtGlobal>

namespace kv {

// True when the reservation is in the waiting position or its booking kind
// is named "angebot" (any letter case). A reservation whose booking kind has
// no row gives False, also in the waiting position.
bool fktIstAngebot(qint32 ID);

// Writes Checked of the reservation (no other field); an ID without a row
// changes nothing.
void subCheckedSetzen(bool Checked, qint32 ID);

} // namespace kv
