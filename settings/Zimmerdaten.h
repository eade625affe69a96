#pragma once
// The reads and writes behind the rooms tab ("Bezeichnungen") and the
// extra-columns tab ("Zusatzspalten") of the settings dialog: one room of
// tbZimmernummern, the check that keeps the room positions without gaps,
// and the values of the plan's two extra columns (tbZusätze). Database
// failures are thrown as db::DbError for the dialog to report.
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"
#include "settings/Parameterdaten.h"
#include "settings/Speichern.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

// A room's default price 'Preis': its keys hold no minus sign, so it takes
// 0 and up.
Zahlfeld Zimmerpreisfeld();

// ---- rooms ----

// One row of tbZimmernummern as the rooms tab shows it; nullopt: Null.
struct Zimmerzeile {
    int Zimmernummer = 0;
    QString NeueNummer, Bemerkungen, KatBlockbuchung;
    std::optional<qint32> Zusatz1, Zusatz2;
    std::optional<int> AnzahlGaeste;
    std::optional<double> Preis;
    std::optional<int> Raucher;
};
std::optional<Zimmerzeile> ZimmerLesen(db::Database& datenbank, int position);
// Every room in position order.
std::vector<Zimmerzeile> ZimmerAlleLesen(db::Database& datenbank);

// What saving the shown room writes.
struct Zimmerwerte {
    QString NeueNummer;          // as typed, not trimmed
    int Raucher = 2;
    int AnzahlGaeste = 1;
    double Preis = 0;
    QString Bemerkungen, KatBlockbuchung;
    std::optional<qint32> Zusatz1, Zusatz2;   // nullopt: Null
};
// The columns of tbZimmernummern a save writes, with the values of `werte`.
QMap<QString, QVariant> Zimmerfelder(const Zimmerwerte& werte);
// The room row at `position` as stored now (read before the room is shown).
db::Zeilenstand ZimmerstandLesen(db::Database& datenbank, int position);
// Writes the room at `position` (false, nothing written, when there is no
// such room) and then closes gaps in the positions (ZimmernummernSchliessen),
// all in one transaction. A display name another room holds is refused by
// the database (db::ErrorKind::DuplicateKey) and nothing is written. With
// `geladen` (this room as the tab showed it), a field another workstation
// changed since and the user left alone keeps the other's value, and one
// changed on both sides throws a DbError naming the fields (nothing written).
bool ZimmerSchreiben(db::Database& datenbank, int position, const Zimmerwerte& werte, int anzahlZimmer,
                     const Zeilengezeigt* geladen = nullptr);

// The position check: when the last room's position is not anzahlZimmer + 1,
// the rooms get the positions 1, 2, 3 ... in their order, and the
// reservations of every renumbered room move along with it. Opens no
// transaction of its own (the caller's write is one).
void ZimmernummernSchliessen(db::Database& datenbank, int anzahlZimmer);

// ---- extra-column values ----

// Every value in key order (the order previous, next and last walk).
std::vector<Zusatzwert> ZusatzwerteNachSchluessel(db::Database& datenbank);
// The columns of tbZusätze a save writes, with the values of `wert`.
QMap<QString, QVariant> Zusatzfelder(const Zusatzwert& wert);
// The value's row as stored now.
db::Zeilenstand ZusatzstandLesen(db::Database& datenbank, qint32 schluessel);
// Edits the value with key `schluessel`, or adds one when no value has it
// (0: a new value); returns the key of the written row. The same colour,
// column and caption as another value is refused (DuplicateKey). With
// `geladen`, as ZimmerSchreiben.
qint32 ZusatzSchreiben(db::Database& datenbank, qint32 schluessel, const Zusatzwert& wert,
                       const Zeilengezeigt* geladen = nullptr);
// True when no room uses the value, in either column.
bool ZusatzUnbenutzt(db::Database& datenbank, qint32 schluessel);
// Deletes the value; false when there was none.
bool ZusatzLoeschen(db::Database& datenbank, qint32 schluessel);

} // namespace kv
