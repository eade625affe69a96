#pragma once
// The public variables of the reservation editor frmReservierung that a
// caller sets before showing it (the program-wide presets VorgabeVon,
// VorgabeBis and NeueReservierung are in Prog()).
#include <QString>
#include <QtGlobal>

namespace kv {

struct ReservierungsAufruf {
    qint32 IDAdresseVorgabe = 0;   // preset guest address, 0 none
    qint32 lnIdBelegung = 0;       // reservation to load, 0 a new one
    qint32 lnIDzimmer = 0;         // preset room number, 0 none
    QString sUeberhang;            // further reservations to browse, "17,23"
};

// Opens the reservation editor (through PlanFenster().Reservierung) on a new
// reservation from today to tomorrow, without a preset room row, after the
// waiting painting is done.
void NeueReservierungOeffnen(const ReservierungsAufruf& aufruf = {});

} // namespace kv
