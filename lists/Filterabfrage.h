#pragma once
// The filtered query of the reservation list: the 28 texts of the filter
// row, the quick-filter word with its day or customer number, and the
// display range, built into one condition with bound values. No typed text
// ever becomes part of the statement's text.
//
// Typed texts select the values that begin with them ("%" stands for any
// characters, "_" and "\" match themselves; letter case does not count).
// Column 2 finds the text anywhere, columns 3 and 5 take "n"/"j" for
// "Nein"/"Ja", columns 18 and 19 take a day with "<", ">" or alone (a text
// that is no day compares with the date written "dd.mm.yyyy"), number columns
// compare their German text ("45,5").
#include "lists/Reservierungsliste.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <utility>

namespace kv {

struct Filterangaben {
    QStringList Texte;        // grid columns 1 to 28 (missing entries count as empty)
    QString Wort = QStringLiteral("Alle");   // quick filter: "AlleMitChecked", "Anreise", ...
    QString Datum;            // its day ("Anreise", "Abreise") or customer number ("Kundennummer")
    int Anzeige = 0;          // index of the display range
    int Spalte = 0;           // sort column (0: arrival)
};

// The filtered query for today.
Listenabfrage FilterAbfrageBauen(const Filterangaben& Angaben, const QDate& Heute);

// A typed text as LIKE pattern (with ESCAPE '\'): "%" kept as wildcard,
// "_" and "\" escaped, "%" appended.
QString Praefixmuster(const QString& Text);
// The stretch of the case-blind German order (the text fields' collation
// and their indexes' order) that every text Praefixmuster(Text) finds lies
// in: from the first value (inclusive) to the second (exclusive; empty: no
// end). None when the text's beginning gives no such stretch.
std::optional<std::pair<QString, QString>> Anfangsbereich(const QString& Text);
// A typed customer number as LIKE pattern: "*" and "%" wildcards, "_" and
// "\" match themselves, nothing appended.
QString Kundennummermuster(const QString& Text);

// True when the query yields no reservation (one cheap existence test).
bool ListeLeer(db::Database& Datenbank, const Listenabfrage& Abfrage);

} // namespace kv
