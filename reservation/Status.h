#pragma once
// The state row of the reservation editor without its widgets: the
// check-in/check-out toggle as a rule over the three date texts, the writes
// that happen at once (check-in state, the window size default) and the
// lookups of the invoice and payment buttons.
#include <QString>
#include <optional>

namespace kv {

namespace db {
class Database;
}

// What one press of the check-in/check-out toggle does with the date texts.
struct Checkwechsel {
    // True: the move would make the stay end on or before its start; the
    // toggle changes nothing but CheckDatum (back to the date it belongs to).
    bool Verweigert = false;
    bool Eingecheckt = false;   // the state after the press
    QString Von;                // the arrival text after the press
    QString Bis;                // the departure text after the press
    QString CheckDatum;         // the date the next press writes
};

// The toggle from the state `eingecheckt`: checking in moves the arrival to
// CheckDatum and leaves the departure as the next CheckDatum; checking out
// moves the departure and leaves the arrival. When all three texts are dates
// (as DatumPruefen reads them), a check-in on or after the departure and a
// check-out on or before the arrival are refused; otherwise the texts are
// moved as they stand.
Checkwechsel CheckUmschalten(bool eingecheckt, const QString& CheckDatum, const QString& Von, const QString& Bis);

// Writes Checked of a stored reservation at once (no other column); an ID
// of 0 (a reservation never saved) writes nothing. Throws db::DbError.
void CheckedSpeichern(db::Database& d, qint32 IDBelegung, bool Checked);

// True when document lines (tbRechnungen_zu_Posten) name the reservation.
bool RechnungszeilenVorhanden(db::Database& d, qint32 IDBelegung);

// The billing address stored with the reservation; nullopt when the row is
// missing or has none.
std::optional<qint32> RechnungsadresseLesen(db::Database& d, qint32 IDBelegung);

} // namespace kv
