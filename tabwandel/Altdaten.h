#pragma once
// Settling old reservations: every reservation that ended before a cut-off
// and every item of a stay that began before it count as settled, so the
// invoice management's control displays of the main program no longer show
// old stays as open.
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv::tabwandel {

struct Abrechnungsstand {
    qint64 reservierungen = 0;  // tblBelegung rows with Bis before the cut-off
    qint64 zusatzposten = 0;    // tbRePosten rows of stays with Von before it
};

// Both updates in one transaction: Abgerechnet = 1 for every reservation
// that ended before the cut-off (whatever its state), AbgerechnetPo = 'Ja'
// for every item whose reservation began before it. A failure undoes both
// and passes to the caller.
Abrechnungsstand AlteReservierungenAbrechnen(db::Database& d, const QDate& stichtag);

// The typed number of days: a whole number from 0 to kHoechstTage, read by
// the program's one number reader; nullopt otherwise (the question is asked
// again after the field's message).
inline constexpr int kHoechstTage = 36500;
Zahlfeld Tagefeld();
std::optional<int> TageLesen(const QString& eingabe);

// The report of a settling, by its counts.
QString AbrechnungsMeldung(const Abrechnungsstand& s);

} // namespace kv::tabwandel
