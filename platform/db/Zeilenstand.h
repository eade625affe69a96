#pragma once
// A row as a window read it, for saves that write only what its user changed.
//
// A window loads a row, its user edits it, and it saves later; meanwhile
// another workstation may have written the same row. The window then must
// neither write back the values it loaded over the other's work nor lose its
// user's input silently. Three states of each column decide:
//   geladen  - what the window showed when it loaded the row,
//   jetzt    - what the file holds now (read inside the save's transaction),
//   bearbeitet - what the window holds now.
// A column the user did not change is not written. A column only the user
// changed is written. A column both changed to different values is a
// conflict, and the save writes nothing.
//
// Zeilenstand keeps the stored values as the engine's own literal text
// (quote()), so "changed in the file since it was read" is exact whatever
// the column's type or affinity. Table and column names are the program's
// own constants; values are bound parameters only.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kv::db {

class Database;

struct Zeilenstand {
    QString Tabelle;
    QString Schluessel;      // the key column
    QVariant ID;             // the key value
    QStringList Spalten;
    QStringList Werte;       // quote() of each column; empty: the row was missing
    bool gefunden() const { return !Werte.isEmpty(); }
};

// Reads the columns of one row (by its key) as they are stored now. Throws DbError.
Zeilenstand ZeilenstandLesen(Database& d, const QString& tabelle, const QString& schluessel, const QVariant& id,
                             const QStringList& spalten);

// The columns of `stand` whose stored value differs now from the one read
// then; nullopt when the row is gone (or was missing then). Call it inside
// the save's write transaction. Throws DbError.
std::optional<QStringList> SeitdemGeaendert(Database& d, const Zeilenstand& stand);

// One column of a window's save: the value shown at load, the value to
// write now, whether a Null in `bearbeitet` means "keep what is stored", and
// whether the column holds an amount of money. Amounts are compared in whole
// cents (money::), as everywhere in the program: the same price reached by
// two sums (0,1 + 0,2 and 0,3) is the same price, no change and no
// conflict; its stored double is not compared.
struct Spaltenwert {
    QString Spalte;
    QVariant Geladen;
    QVariant Bearbeitet;
    bool NullBehaelt = false;
    bool Geld = false;
};

struct Abgleich {
    QStringList Schreiben;   // columns to write (only the user changed them)
    QStringList Konflikte;   // changed here and there, to different values
    QStringList Behalten;    // changed there only: the file's value stays
};

// Decides, inside the save's write transaction, which columns to write:
// `seitdem` are the columns another workstation changed since the load (from
// SeitdemGeaendert). A column changed on both sides to the same value (the
// engine compares as it stores, texts exactly, amounts of money in cents) is
// no conflict and needs no write; an amount the other workstation wrote back
// with the same cents counts as unchanged there. Throws DbError.
Abgleich Abgleichen(Database& d, const Zeilenstand& stand, const QStringList& seitdem,
                    const std::vector<Spaltenwert>& werte);

// True when the user changed the value against the one shown at load: both
// compared as the window holds them (Null and an invalid value are alike;
// amounts of money in cents).
bool VomBenutzerGeaendert(const Spaltenwert& w);

// The message of a save refused by a conflict: `betreff` begins it ("Die
// Reservierung wurde"), `felder` are the labels the user sees (each named
// once, in order), `weiter` says how to see the new state.
QString KonfliktText(const QString& betreff, const QStringList& felder, const QString& weiter);

// A save of a row a window loaded, inside the save's write transaction:
// compares `werte` (each with its loaded value) with the row as `stand`
// read it and writes only the columns the user changed (UPDATE of
// stand.Tabelle by stand.Schluessel). A column changed on both sides throws
// a DbError with KonfliktText(betreff, the columns labelled by `feldname`,
// weiter); a row gone since throws a DbError with the message `geloescht`;
// nothing is written then. Returns the
// decision (Behalten: the columns whose stored value stays).
Abgleich GegenGeladenSchreiben(Database& d, const Zeilenstand& stand, const std::vector<Spaltenwert>& werte,
                               const std::function<QString(const QString&)>& feldname, const QString& betreff,
                               const QString& weiter, const QString& geloescht);

} // namespace kv::db
