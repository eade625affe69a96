#pragma once
// Usage marks of shared addresses. The address table is shared with the
// address-management program and with the other instances of this program,
// so each instance marks the addresses it uses with its program title in its
// own pair of fields:
//
//   instance 0: BenutztVon1 / Herkunft1
//   instance 1: BenutztVon3 / Herkunft3
//   instance 2: BenutztVon4 / Herkunft4
//
// BenutztVon2/5 and Herkunft2/5 belong to other programs and are never
// written. Every routine runs on the working connection Prog().DBBelegung,
// takes the instance from Prog().Instanz and reports failures with the
// standard failure message.
#include <QString>

namespace kv::db {
class Database;
}

namespace kv {

// The usage and origin field of an instance (0, 1, 2).
QString BenutztVonFeld(int instanz);
QString HerkunftFeld(int instanz);

// Marks the address as used by this instance (usage field := program title;
// origin field := program title only while it is empty), or clears the usage
// field (the origin stays). Clearing does nothing while a reservation still
// has the address as its guest. An ID that no address has is reported.
void AdresseVerwendungSetzen(qint32 adressId, bool markieren);
// The mark alone on a given connection, for a caller that writes it inside
// its own transaction: false when no address has the ID; a database error
// is thrown, never shown. An address marked so already is not written.
bool AdresseVerwendungSchreiben(db::Database& d, qint32 adressId);

// True when nothing refers to the address any more, so that it may be
// deleted: no reservation as guest or billing address, no invoice, no
// address link (either side), no invoice item, no further guest. False as
// soon as one reference is found, and after a failure.
bool AdresseInGebrauch(qint32 adressId);

// True when some reservation has the address as its guest (False after a
// failure).
bool GastHatBelegung(qint32 adressId);

// Clears this instance's usage field of every address that no reservation
// has as its guest (billing addresses and other references do not count), in
// one statement inside one transaction.
void UnbenutzteAdressenMarkieren();

} // namespace kv
