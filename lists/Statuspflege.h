#pragma once
// The settled mark "Abg." of the reservations (tblBelegung.Abg_Temp) and the
// three bulk commands of the reservation list that change the state of old
// reservations. Each runs in one write transaction.
#include "platform/db/Database.h"

#include <QDate>
#include <utility>

namespace kv {

// Recomputes the mark of every reservation: "Nein" when something is still
// to be settled (open, not in the waiting position and not an offer, or an
// extra item not settled; only reservations whose booking kind has a row),
// else "Ja". Only the reservations whose mark can be out of date are looked
// at (open, not marked "Ja", or with an unsettled item); when none is, it
// reads and writes nothing else. Otherwise one statement in one write
// transaction writes only the rows whose mark changes, so readers never see
// a missing mark. Returns the rows changed.
qint64 AbgTempAktualisieren(db::Database& Datenbank);

// Checks out the checked-in stays that departed before the day.
qint64 GaesteAuschecken(db::Database& Datenbank, const QDate& Stichtag);
// Settles the open stays that departed before the day and the unsettled
// ("Nein") items of stays that arrived before it: (stays, items).
std::pair<qint64, qint64> AlteAbrechnen(db::Database& Datenbank, const QDate& Stichtag);
// Gives items and stays back the state the stored documents justify: items
// marked settled that no document line names become unsettled; settled,
// unsplit stays that no document names become open. Returns the rows changed.
qint64 StatusAusRechnungen(db::Database& Datenbank);

} // namespace kv
