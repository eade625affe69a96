#pragma once
// Turning one further guest of a reservation (a row of the further-guests
// dialog) into an address of the address table, so that the person can be
// chosen as guest or billing address later.
//
// Runs on the working database connection DBBelegung; the row's texts reach
// SQL only as bound values. A database failure (db::DbError) reaches the
// caller, and then nothing of the address is written.
#include <QString>

namespace kv {

// The texts of one row of the further-guests dialog.
struct WeitererGastZeile {
    QString Anrede;
    QString Name;        // last name
    QString Vorname;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Land;        // the country's name
    QString ID_Adresse;  // the linked Address.ID as text, empty when none
    QString ID_Gast;     // WeitereGäste.ID_Gast as text, empty for a row not stored
};

// Finds the address of the row and writes the row into it; returns its ID.
// The address is the linked one (ID_Adresse) when it still exists, else the
// first one equal to the row in salutation, last and first name, street,
// postcode and town (letter case ignored; a Null column never equals a text,
// not even the empty one), else a new one. Only LastName, FirstName, Address,
// PostalCode, City, Anrede (the texts as typed) and IDLand (the country's ID,
// that of "Deutschland" for an unknown country, Null when neither is known)
// are written; every other column stays as it is or at its default.
qint32 GastAdresseFinden(const WeitererGastZeile& zeile);

} // namespace kv
