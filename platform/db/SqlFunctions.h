#pragma once
// Jet's text and date behaviour as SQLite collation and functions.
//
// Registered on every connection by registerFunctions(sqlite3*) (Database.h):
//   collation DE          case-blind (also beyond ASCII), German dictionary
//                         order (QCollator of German): ä sorts with a (after it
//                         when the rest is equal), ß as ss, Æ Ø Ł with A O L;
//                         "räumlichkeiten" = "RÄUMLICHKEITEN", "Müller" <> "Muller"
//   like(P, T[, E])       LIKE with % and _, ESCAPE E, case-blind beyond ASCII
//   upper(X), lower(X)    Unicode upper/lower case
//   datediff_d(A, B)      calendar days from A to B (times of day ignored)
//   datediff_m(A, B)      month boundaries from A to B (31.01. -> 01.02. = 1)
//   datediff_y(A, B)      year boundaries from A to B
//   dateadd_d(D, N)       D plus N days, time of day kept, canonical text
//   dateadd_m(D, N)       D plus N months (day clamped to the month's end)
//   val_de(X)             numeric value of a German number text (see valDe)
//   zahltext(X)           1 when X as text is a plain German number (a digit
//                         first, then digits and commas only), else 0; NULL
//                         for NULL: X GLOB '[0-9]*' AND X NOT GLOB '*[^0-9,]*'
//                         in one look at the text
// Dates are read from the canonical text "YYYY-MM-DD[ HH:MM:SS]"; NULL or an
// unreadable date gives NULL.
//
// The same additions are built as the loadable extension kalvorasql.so
// (sqlext/), so that the sqlcipher shell can check, query and compact the
// program's files (README).
#include <QString>
#include <QStringView>

struct sqlite3;

namespace kv::db {

// The comparison of the collation DE: <0, 0, >0.
int compareGerman(QStringView a, QStringView b);
// The same for two texts of UTF-8 (as the collation receives them), with
// the same answer, without allocations for most texts.
int compareGermanUtf8(const char* a, int na, const char* b, int nb);

// LIKE as registered: pattern with % (any run) and _ (one character); escape
// (when not null) makes the next pattern character literal.
bool likeMatch(QStringView text, QStringView pattern, QChar escape = QChar());
// The same on UTF-8 as the registered function receives it (escape: null
// for none, else one character), with the same answer: texts and patterns
// of Latin-1 alone are matched on their bytes.
bool likeMatchUtf8(const char* text, int n, const char* pattern, int np, const char* escape = nullptr, int ne = 0);

// Numeric value of a German number text. Leading blanks are skipped, then an
// optional sign and the longest number at the start is read; whatever follows
// is ignored (like VB's Val), no number at the start gives 0.
//   ","  is the decimal separator ("120,5" -> 120.5);
//   "."  followed by exactly three digits is a thousands separator
//        ("1.250,00" -> 1250, "1.250" -> 1250) when a digit other than 0
//        stands before it; any other "." is taken as a decimal point when no
//        "," came before ("45.5" -> 45.5, "0.125" -> 0.125).
double valDe(QStringView text);
// The same on a text's UTF-8 bytes (the SQL function's road: no copy).
double valDeUtf8(const char* text, qsizetype bytes);
// Whether a text of UTF-8 is a plain German number as the SQL function
// zahltext tells it: a digit first, then digits and commas only, up to the
// first NUL.
bool zahltextUtf8(const char* text, qsizetype bytes);

} // namespace kv::db
