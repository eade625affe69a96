#pragma once
// Two items of the main window's menu, as plain routines that the window's
// handlers call: the departures of a day ("Suche nach Abreisedatum") and the
// reorganisation that deletes old reservations ("Reorganisation").
// ArbeitsverbindungOeffnen, used by the reorganisation and the plan, lives in
// common/ (the settings dialog opens the connection again too).
#include "common/Arbeitsverbindung.h"

#include <QString>
#include <functional>

namespace kv {

// The stand-in of the reservation list window until that window is built: a
// small modal window that names the day.
void AbreiselistePlatzhalter(const QString& AbreisedatumMerken);

// The reservation list window, which these routines open but do not own. It
// starts as the stand-in; tests set a recording one.
// (The plan is refreshed through Fenster().PlanAktualisieren.)
struct Reorganisationsdienste {
    // Shows the reservation list window modally, filtered on the reservations
    // that end on the given day (its AbreisedatumMerken; the text as typed,
    // trimmed).
    std::function<void(const QString& AbreisedatumMerken)> AbreiselisteZeigen = &AbreiselistePlatzhalter;
};
Reorganisationsdienste& ReorganisationsDienste();

// Asks for a day (today as the default) until the date check accepts the
// answer or the user gives up, then opens the reservation list on the
// departures of that day.
void AbreiseSuche();

// Deletes the reservations whose departure lies the asked number of months
// back (calendar-month boundaries up to now), after an optional backup, a
// confirmation and a count question. The count question comes before the
// delete begins; the reservations are deleted together with their further
// guests and block-booking rows in one transaction. Invoices, their link
// rows, items and payments are kept. Afterwards the usage marks of addresses
// that no reservation uses any more are cleared. After a backup (whatever
// its outcome) the working connection is opened again.
void Reorganisation();

} // namespace kv
