#pragma once
// The settings loader, run at every load of the main window before the plan
// is built: chooses the working database, opens the working database and the
// workstation store, brings every settings row into Prog(), turns recorded
// paid dates of invoices into payments and conducts the first run of an
// empty main database.
#include <QDate>

namespace kv {

// True: the settings are loaded and the caller builds the main window.
// False: the caller stops loading the main window (after a broken link, a
// failure before the databases are open, or Cancel on the first run).
// From the opening of the databases on, a failure is not shown here: it is
// thrown (db::DbError or another std::exception) for the main window's loading
// to report. Windows are reached through Fenster().
bool EinstellungenLaden();

// Turns the paid dates recorded in invoices into "Gesamtzahlung" payments,
// each invoice in its own transaction and only when this call cleared the
// date, so that workstations loading at the same moment add one payment
// between them. Returns the number of payments added.
int BezahltdatenUebernehmen();

} // namespace kv
