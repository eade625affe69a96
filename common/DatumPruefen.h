#pragma once
// The date check every typed date passes before it is used: the German
// day-first form with two points ("24.12.2023", "1.1.31"), day, month and
// year limits, and a real calendar date.
#include <QDate>
#include <QString>

class QLineEdit;

namespace kv {

// True when the text is an acceptable date. The text is trimmed of leading
// and trailing blanks first, and the caller's variable holds the trimmed
// text afterwards (also when the check fails).
//
// Rules, in order: only digits, '.', backspace (8) and the non-breaking space
// (160); exactly two points; a year of 2 or 4 characters, day and month of at
// most 2; day 1..31, month 1..12, year 1931..2500; February up to the 29th,
// the 29th only in a year divisible by 4; no 31st in April, June, September,
// November; and the text must be a real calendar date (29.02.2100 is not).
//
// A two-digit year lies in the hundred years that end five years after the
// current year, but never earlier than in 1931..2030: until 2025 "30" is
// 2030 and "31" is 1931; later the window moves on with the clock (in 2031
// "31" is 2031 and "37" is 1937), so that a stay typed for this or one of
// the next years never lands a century back.
bool DatumPruefen(QString& wert);
// The same for a text box: its text is tested and replaced by the trimmed text.
bool DatumPruefen(QLineEdit& feld);

// The check of a typed date box on leaving: an empty box or an acceptable
// date passes; otherwise "Bitte überprüfen Sie das Datum" (exclamation, the
// program title as caption) and false.
bool DatumOderLeerPruefen(const QString& text);

// The date a text stands for under the rules of DatumPruefen (the two-digit
// year as the check widens it); an invalid date when the check refuses it.
// Callers read accepted texts with this, not with the general date reader,
// so that "1.1.30" means the same year here and there.
QDate DatumLesen(const QString& text);

// The four-digit year of a two-digit year (0..99) on the given day.
int JahrErgaenzen(int zweistellig, const QDate& heute);

} // namespace kv
