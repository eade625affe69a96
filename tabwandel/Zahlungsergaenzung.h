#pragma once
// The payments of older databases name their invoice only: the update run
// gives each payment that names no reservation the reservation of its
// invoice.
#include "platform/db/Database.h"

#include <QHash>
#include <QString>

namespace kv::tabwandel {

// The reservation of each invoice that has payments without a reservation,
// worked out in one pass: the reservation clsRechnungAbrechnen's
// AlleIDBelegungenEinerRechnung gives as MasterID (lines outside block
// bookings first, then the block's master, then its other lines), else the
// reservation of the invoice's first item line, else 0.
QHash<qint64, qint64> ReservierungenDerRechnungen(db::Database& d);

// Writes the reservation of its invoice into every payment on an invoice
// that names no reservation (Null or 0), all in one transaction; payments
// that already name one, and those without an invoice, stay as they are.
// An invoice without any reservation gives 0, so its payments are taken up
// again by the next run. Returns the number of payments written. Failures
// pass to the caller.
qint64 ZahlungenBelegungErgaenzen(db::Database& d);

} // namespace kv::tabwandel
