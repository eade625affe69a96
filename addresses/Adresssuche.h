#pragma once
// Reads of the quick address search (frmAdrSuchen): the hits for a typed word
// one page at a time, the reservations of the chosen address around today,
// and the stored default of the search boxes.
//
// The search runs at every keystroke, so each ticked field is read as a range
// of the field's own index: from the word's prefix (up to the first * or ?)
// to the prefix followed by U+FFFF, which the column's collation orders after
// every text that begins with the prefix. Inside the range the LIKE test
// keeps the result exact (letter case ignored, accents kept: "mü" finds
// "Müller", not "Muller"). The hits come ordered by last name, a page at a
// time. Few hits are read through the ranges and sorted; when the ranges
// hold many (a word of two letters over four fields), the last-name index is
// walked in order instead and the walk stops when the page is full, so a
// keystroke never sorts every hit of a large file.
//
// The typed word reaches the database only as bound values. In it, * stands
// for any run of characters and ? for any one character; every other
// character, % and _ included, stands for itself.
//
// All reads run on the working database connection DBBelegung and throw
// db::DbError on a failure.
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

// One hit of the search.
struct AdressTreffer {
    qint32 ID = 0;
    QString Nachname;
    QString Vorname;
    QString Strasse;
    QString Ort;
};

// The LIKE pattern (ESCAPE '\') of a typed word: the word followed by any
// run; * and ? become % and _, while % _ and \ of the word are escaped.
QString SuchwortMuster(const QString& Wort);
// The part of the word before its first * or ? (the whole word without one).
QString SuchwortAnfang(const QString& Wort);

// The statement of AdressenSuchen for the word and the ticked fields, with
// its bound values up to the two of "LIMIT ? OFFSET ?"; an empty statement
// when no field is ticked. With Namensfolge the form that walks the
// last-name index in order. The statement may read in parts; each part's
// "LIMIT ?" is an invalid QVariant among the values, to be set to the page's
// end (Ab + Anzahl).
struct AdressSucheAbfrage {
    QString sql;
    db::Params werte;
};
AdressSucheAbfrage AdressSucheBauen(const QString& Wort, const Suchoptionen& Felder, bool Namensfolge = false);

// Whether the first Zeilen hits are read cheaper by walking the last-name
// index in order (many hits) than by reading every hit through the fields'
// ranges and sorting them (few hits); decided by counting the ranges' index
// entries up to a bound. Also true for a word that bounds no range.
bool AdressSucheInNamensfolge(const QString& Wort, const Suchoptionen& Felder, int Zeilen);

// Hits of the word in the ticked fields of Felder (1 = searched), ordered by
// last name (then ID), the rows Ab .. Ab + Anzahl - 1 of that order. No
// ticked field gives no hit.
QList<AdressTreffer> AdressenSuchen(const QString& Wort, const Suchoptionen& Felder, int Ab, int Anzahl);

// Reads done ahead so that the first search after the start finds the pages
// it needs decrypted in the connection's cache (addresses/
// AdressSucheVorwaermen.h runs them in idle time). Each is one short
// statement; none keeps a read open.
//
// A place in the index of an address field: the entries after it are read
// next.
struct Indexstelle {
    bool begonnen = false;
    QVariant Wert;   // the field's value in the last entry read
    qint32 ID = 0;   // and its address
};
// Reads up to Zeilen entries of the index of a field (0 last name, 1 first
// name, 2 street, 3 town, as in Suchoptionen) after Stelle, from the index
// alone or, with mitZeilen, each entry's row as well, and moves Stelle
// behind them; the number of entries read, 0 when none was left. Entries
// without a value are left out (no search reads them in order).
int AdressindexVorlesen(int Feld, Indexstelle& Stelle, int Zeilen, bool mitZeilen = false);
// How far the walk in last-name order reads at most for a first page of
// Zeilen hits: beyond it the ranges are read instead (twice the bound
// AdressSucheInNamensfolge compares with).
int AdressSucheWeglaenge(int Zeilen);

// IDs of the reservations that have the address as guest or as billing
// address and whose arrival day lies at most 31 days before or after Heute,
// the earliest arrival first (the waiting position counts as well).
QList<qint32> ReservierungenUmHeute(qint32 IDAdresse, const QDate& Heute);

// True when any reservation has the address as guest or billing address.
bool AdresseHatReservierungen(qint32 IDAdresse);

// Stores the four boxes (1 ticked, 0 not) in the settings rows
// "Such_Nachname", "Such_Vorname", "Such_Strasse" and "Such_Ort" and in
// Prog().Suche. Failures are reported by the rows' own store.
void SuchoptionenSpeichern(const Suchoptionen& Felder);

} // namespace kv
