#pragma once
// Turning one further guest of a reservation (a row of the further-guests
// dialog) into an address of the address table, so that the person can be
// chosen as guest or billing address later.
//
// Runs on the working database connection DBBelegung; the row's texts reach
// SQL only as bound values. A database failure (db::DbError) reaches the
// caller, and then nothing of the address is written.
#include "platform/db/Zeilenstand.h"

#include <QHash>
#include <QList>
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

// A linked address as the dialog showed it: the row's texts as shown and
// the stored columns the dialog writes, read before it showed them.
struct GastAdressstand {
    WeitererGastZeile Gezeigt;
    db::Zeilenstand Zeile;
};

// The stored columns of address `id` that GastAdresseFinden writes, as a
// later save compares them (see platform/db/Zeilenstand.h).
db::Zeilenstand GastAdresszeileLesen(qint32 id);

// Finds the address of the row and writes the row into it; returns its ID.
// The address is the linked one (ID_Adresse) when it still exists, else the
// first one equal to the row in salutation, last and first name, street,
// postcode and town (letter case ignored; a Null column never equals a text,
// not even the empty one), else a new one. Only LastName, FirstName, Address,
// PostalCode, City, Anrede (the texts as typed) and IDLand (the country's ID,
// that of "Deutschland" for an unknown country, Null when neither is known)
// are written; every other column stays as it is or at its default.
// geladen: the linked address as the dialog loaded it (same ID). Then only
// the columns whose text the user changed against geladen->Gezeigt are
// written; a column another workstation changed since stays as it is, and
// one changed on both sides (to different values) throws a DbError
// (kGastAdresseGeaendert) that names the address and the fields, and
// nothing is written.
qint32 GastAdresseFinden(const WeitererGastZeile& zeile, const GastAdressstand* geladen = nullptr);
constexpr int kGastAdresseGeaendert = 3197;

// The rows' addresses in one write transaction (GastAdresseFinden each, a
// linked one against its entry of `geladen`, by the address's ID): all of
// them or, when one is refused, none. Returns the IDs in the rows' order;
// `geladen` then holds each written address as now stored and shown.
QList<qint32> GastAdressenSpeichern(const QList<WeitererGastZeile>& zeilen, QHash<qint32, GastAdressstand>& geladen);

} // namespace kv
