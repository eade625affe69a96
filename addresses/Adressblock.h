#pragma once
// The reads and writes of the address block of the reservation editor
// (guest combo, billing combo, address fields, country combo): one address
// read into the block, the type-ahead search by last name, the billing
// lookup, the write of the block into Address, its deletion, the letter data
// file adresse.doc, the country list's additions and removals and the
// regular-customer default.
//
// Everything runs on the working database connection DBBelegung
// (Arbeitsdatenbank()); typed text reaches SQL only as bound values, and in
// the prefix searches % and _ stand only for themselves. None catches a
// database failure: db::DbError reaches the calling handler.
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

// The values of the address block, as the form shows them.
struct Adressfelder {
    QString Nachname;   // the guest combo's text (LastName)
    QString Vorname;
    QString Anrede;
    QString Firma;      // CompanyName
    QString Strasse;    // Address
    QString PLZ;
    QString Ort;        // City
    QString Land;       // Country: the country combo's text
    QString IDLand;     // the country combo's bound value (tbLänder.ID as text), "" for none
    QString Telefon;
    QString Fax;        // Tele-Fax
    QString Email;
    QString Bemerkung;  // BemerkAdr
    bool Stammkunde = false;   // OwnerID 0
};

// One address for the block: the salutation row's text wins over the row's
// own Anrede, the name of the country row (IDLand) over Country. nullopt when
// no address has the ID (deleted meanwhile).
std::optional<Adressfelder> AdresseLesen(qint32 id);

// The first address, in last-name order, whose last name begins with the
// text (letter case ignored); ID 0 when none or the text is empty.
struct Namenstreffer {
    qint32 ID = 0;
    QString Nachname;
};
Namenstreffer NachnameSuchen(const QString& anfang);

// An address as a window loaded it: the block as the window showed it and
// the stored row as read before (see platform/db/Zeilenstand.h).
struct Adressstand {
    qint32 ID = 0;
    Adressfelder Felder;
    db::Zeilenstand Zeile;
};

// The stored row of address `id` as a later save compares it (read before
// the window fills its block; Felder stays for the window to set).
Adressstand AdressstandLesen(qint32 id);

// Writes the block into Address: id 0 inserts a new row (WerErstellt and
// WannErstellt too), any other id updates that row; every column of the
// block plus WerGeändert and WannGeändert (the date without time). An empty
// IDLand is resolved by the country's name; a name without a country row is
// stored with IDLand Null. One write transaction; the ID of the written row.
// An id whose row no longer exists throws (nothing written).
// geladen: the address as the window loaded it (same id). Then only the
// columns the user changed against geladen->Felder are written (with the
// two audit columns); a column another workstation changed since is kept,
// and one changed on both sides throws a DbError whose message names the
// fields (nothing written).
qint32 AdresseSchreiben(qint32 id, const Adressfelder& f, const QString& wer, const QDate& heute,
                        const Adressstand* geladen = nullptr);
// The number of that DbError (the engine's own for "changed by another user").
constexpr int kAndersGeaendert = 3197;

// Deletes the address (nothing when no row has the ID); the caller has
// tested first that nothing refers to it.
void AdresseEntfernen(qint32 id);

// The one line of adresse.doc for the saved block: the header ended by "~",
// the twelve values separated by ";", "~", CR LF. The remark is always in
// double quotes; every other value holding ";", a line break or a double
// quote is quoted too (inner quotes doubled), so that a pasted ";" cannot
// shift the later fields.
QString Adressdateizeile(const Adressfelder& f);

// The regular-customer default: the settings row "Stammkunden" (missing or F1
// "Ja": True). Speichern writes the row (adding it when missing) and
// Prog().StammkundenAktiv.
bool StammkundenVorgabe();
void StammkundenVorgabeSpeichern(bool ja);

// The countries. LandHinzufuegen adds a row with this name and gives its ID;
// LandName the name of a row ("" when none). LandInGebrauch: True when an
// address names the country by its ID (IDLand) or by its name (Country,
// letter case ignored), or a further guest by its name; throws on a failure,
// so that a failing test never counts as "unused". LandEntfernen deletes the
// row of this ID.
qint32 LandHinzufuegen(const QString& name);
QString LandName(qint32 id);
bool LandInGebrauch(qint32 id, const QString& name);
void LandEntfernen(qint32 id);

// The login name of the user for the audit columns.
QString NameDesUsers();

} // namespace kv
