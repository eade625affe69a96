#pragma once
// Small shared lookups that read one value from the database: towns of a
// postal code, duplicate tests of reservation numbers, the guest and the block
// booking of a reservation, booking-kind names, countries, a generic key
// lookup and the billing address a guest used last.
//
// All except OrteZurPLZ run on the working database connection DBBelegung.
// Every value typed by the user reaches the database as a bound parameter.
// None has an error handler of its own: a database error (db::DbError)
// reaches the caller's. A lookup that finds nothing, or finds a Null, gives
// 0 or the empty text.
#include <QString>
#include <vector>

namespace kv {

struct OrtEintrag {
    QString Ort;
    QString PLZ;
};

// Filled by OrteZurPLZ: at least one entry; a single empty entry when no
// postal code matches.
std::vector<OrtEintrag>& OrteListe();

// Towns of the postal codes that begin with PLZAnfang (tbPLZ of the holiday
// database Feiertag.mdb in the program folder), in town order, into
// OrteListe. % and _ in the text are ordinary characters.
void OrteZurPLZ(const QString& PLZAnfang);

// Another reservation (other ID) has this own reservation number text.
bool BelegNummerEigenVorhanden(const QString& BelegNummerEigen, qint32 IDBelegung);
// GastID of the reservation; 0 when there is none.
qint32 GastIDVonBelegung(qint32 IDBelegung);
// IDBlockbuchung of the block booking that contains the reservation; 0 when none.
qint32 BlockbuchungVonBelegung(qint32 IDBelegung);
// Name of booking kind p (field F(p+1) of the settings row 'Belegungsarten');
// "" when the row is missing.
QString BelegungsartenLesen(int Position);
// tbLänder.ID of the country named exactly so (letter case ignored); 0 when none.
qint32 LandIDVonName(const QString& Land);

// The key field's value of an entry of table Tabelle, as text; "" when none.
// Without the numeric flag and with a key value, the key value is first
// reduced to its leading number (written back) and looked up by key; when
// that finds nothing, or with the numeric flag, the entry is looked up by its
// name. With the numeric flag, commas in the name value after its first
// character become points (written back); a name value that is then not a
// number gives "" at once. Tabelle, Namensfeld and Schluesselfeld are names
// from the program's code, never user input.
QString FeldWertSuchen(const QString& Tabelle, const QString& Namensfeld, const QString& Schluesselfeld,
                       QString& Namenswert, QString& Schluesselwert, bool Numerisch);

// The billing address of the guest's latest stay that ended before today and
// was billed to another address; 0 when none.
qint32 LetzteRechnungsadresse(qint32 GastID);

} // namespace kv
