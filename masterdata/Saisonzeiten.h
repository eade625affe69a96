#pragma once
// The season periods of the house (table tbSaisonzeiten): the reads and
// writes of the season editor, and its checks as plain functions.
//
// A period runs from Start to Ende; the night of the Ende day belongs to the
// following period, so one period's Ende may equal the next one's Start.
// Periods never overlap: the save tests that inside its write transaction.
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// The four season names, in the order of the name list.
const QStringList& Saisonnamen();

struct Saisonzeit {
    qint32 IDSaisonzeiten = 0;   // 0: a new period
    QString Saisonbezeichnung;
    QDate Start;
    QDate Ende;
};

// The grid's rows: every period, ordered by the sort column (1 Start, 2 Ende,
// 3 Saisonbezeichnung, any other number Start), descending on request.
QList<Saisonzeit> SaisonzeitenLesen(db::Database& db, int sortSpalte, bool absteigend);
// One period; nullopt when no row has the key.
std::optional<Saisonzeit> SaisonzeitLesen(db::Database& db, qint32 id);
// The proposed start of a new period: the latest Ende of all periods, or
// today (Heute()) when there is none.
QDate SaisonbeginnVorschlag(db::Database& db);
// True when a period other than `eigeneID` overlaps [start, ende]; periods
// that only touch (Ende = start or Start = ende) do not.
bool SaisonzeitUeberschneidet(db::Database& db, const QDate& start, const QDate& ende, qint32 eigeneID);

// A period as the editor showed it: the values a save would have written
// right after the load, and the stored row read before the fields were
// filled (a change between the two reads counts as another workstation's).
struct Saisonzeitstand {
    Saisonzeit Gezeigt;
    db::Zeilenstand Zeile;
};
// The stored row of the period with the key as it is now.
db::Zeilenstand SaisonzeitstandLesen(db::Database& db, qint32 id);
// Saves the period in one write transaction: the overlap test, then the
// update of its row (an insert when its key is 0 or the row is gone).
// Returns the key of the written row, or nullopt (nothing written) when
// another period overlaps it, also one written meanwhile by another
// workstation. Throws db::DbError.
// With `geladen` (the state of the same key), only the fields the user
// changed against geladen->Gezeigt are written and the overlap test takes
// the period as stored then; a field another workstation changed since and
// the user left alone keeps the stored value, one changed on both sides to
// different values, or a row deleted since, throws a db::DbError (nothing
// written). After the write *geladen is the new state, read inside the
// transaction.
std::optional<qint32> SaisonzeitSpeichern(db::Database& db, const Saisonzeit& s,
                                          Saisonzeitstand* geladen = nullptr);
// Deletes the period with the key (nothing when there is none).
void SaisonzeitLoeschen(db::Database& db, qint32 id);

} // namespace kv

namespace kv {

// The messages of the season check (OK only, no icon, caption "Kalvora").
extern const QString kSaisonUeberschneidung;

// The check before a period is saved: the texts as dates (a text that is no
// date throws db::DbError "Typen unverträglich"), start before end, no
// overlap with another period than `eigeneID`. Shows its message and
// returns false when the period may not be saved.
bool SaisonzeitPruefen(db::Database& db, const QString& von, const QString& bis, qint32 eigeneID);

} // namespace kv
