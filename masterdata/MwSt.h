#pragma once
// The VAT rates (table tbSteuerschluessel): the reads and writes of the VAT
// rate editor and of the VAT-rate combo, as plain functions.
//
// A change of the legal rate is a new row: the old row gets its last valid
// day (GUeltigBis) and the new row as its successor (IDNachfolger); saving
// the old row makes the successor start on the following day (GUeltigseit)
// and hands it the old row's standard flag. Keys are assigned here, not by
// the engine: the highest key plus 1, 0 in an empty table.
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct MwStSatz {
    std::optional<qint32> IDSteuerschluessel;   // none: a row without key
    std::optional<double> Steuersatz;
    QDate GueltigSeit;                          // invalid: since always
    QDate GueltigBis;                           // invalid: without end
    std::optional<qint32> IDNachfolger;
    bool Standard = false;
};

// A row of the editor's grid: the rate and its successor's rate.
struct MwStZeile {
    MwStSatz satz;
    std::optional<double> NachfolgerSatz;
};

// A rate of the combo's list: key and rate.
struct MwStEintrag {
    qint32 id = 0;
    double satz = 0;
};

// Every rate with its successor's rate, lowest rate first.
QList<MwStZeile> MwStZeilenLesen(db::Database& db);
// The combo's list: every rate with a key, highest rate first.
QList<MwStEintrag> MwStListeLesen(db::Database& db);
// One rate; nullopt when no row has the key.
std::optional<MwStSatz> MwStSatzLesen(db::Database& db, qint32 id);
// The key of the first rate (lowest key) whose Steuersatz is `satz`.
std::optional<qint32> MwStSchluesselZuSatz(db::Database& db, double satz);

// True when making `nachfolger` the successor of `id` closes a circle: it is
// the rate itself, or following the successors from it leads back to `id`.
bool MwStNachfolgerKreis(db::Database& db, qint32 id, qint32 nachfolger);

// A rate as the editor showed it: the values a save would have written right
// after the load, and the stored row read before the fields were filled (a
// change between the two reads counts as another workstation's).
struct MwStStand {
    MwStSatz Gezeigt;
    db::Zeilenstand Zeile;
};
// The stored row of the rate with the key as it is now.
db::Zeilenstand MwStStandLesen(db::Database& db, qint32 id);
// Saves the rate in one write transaction: a new row (`neu`: with the
// highest key plus 1, 0 in an empty table; also when the row of its key has
// gone meanwhile) or the row of its key; then, when it names a successor,
// the successor's standard flag becomes the rate's and its first day the
// day after the rate's last valid day. Returns the key written. Throws
// db::DbError; nothing is written then.
// With `geladen` (the state of the same key), only the fields the user
// changed against geladen->Gezeigt are written; a field another workstation
// changed since and the user left alone keeps the stored value (and the
// successor follows the row as stored then), one changed on both sides to
// different values, or a row deleted since, throws a db::DbError (nothing
// written). After the write *geladen is the new state, read inside the
// transaction.
qint32 MwStSatzSpeichern(db::Database& db, const MwStSatz& s, bool neu, MwStStand* geladen = nullptr);
// Adds a rate typed into the combo: key LetzteNummer + 1, nothing but the
// rate, in one write transaction (two workstations adding at once get two
// keys). Returns the key.
qint32 MwStSatzAnfuegen(db::Database& db, double satz);
// Changes the rate of a stored key in place; false when the key is gone.
bool MwStSatzAendern(db::Database& db, qint32 id, double satz);
// Deletes the rate with the key (nothing when there is none).
void MwStSatzLoeschen(db::Database& db, qint32 id);
// Gives rates without key the lowest free keys from 1; the number completed.
int MwStdatenErgaenzen(db::Database& db);

} // namespace kv
