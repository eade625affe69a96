#pragma once
// The public holidays as rules: a fixed day of the year ("03.10.") or a
// number of days from Easter Sunday ("Ostersonntag +50"), over a range of
// years. The delivered holiday file Feiertag.mdb is made at build time from
// such a list (data/feiertage.txt); the default data of a new database uses
// the nationwide list below.
//
// The text form, one entry a line; blank lines and lines starting with '#'
// are comments:
//
//   Jahre 2026-2036
//   Neujahr; 01.01.
//   Karfreitag; Ostersonntag -2
//
// A holiday's name is 1 to 50 characters without '"' and ';'.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

// Easter Sunday of the Gregorian calendar (years 1583 to 9999).
QDate Ostersonntag(int jahr);

struct Feiertagsregel {
    QString Bezeichnung;
    int Monat = 0;        // a fixed day: month and day; 0 for an Easter day
    int Tag = 0;
    int OsterAbstand = 0; // an Easter day: days from Easter Sunday
};

struct Feiertagsliste {
    int VonJahr = 0;
    int BisJahr = 0;
    QList<Feiertagsregel> Regeln;
};

struct Feiertag {
    QString Bezeichnung;
    QDate Datum;
};

// Reads the text form. A line that is no entry, a missing or second year
// line, a year outside 1583..9999 or a range of more than 200 years, a day
// that no year has (31.04.) or an Easter offset beyond ±200 days gives
// nullopt and, in `fehler`, the line number and what is wrong.
std::optional<Feiertagsliste> FeiertagsregelnLesen(const QString& text, QString* fehler = nullptr);

// The holidays of every year of the list, each year's in the order of their
// dates (rules of the same day in the list's order). A fixed day that a year
// lacks (29.02.) is left out in that year, and so is a day counted from
// Easter that falls into the year before.
QList<Feiertag> FeiertageBerechnen(const Feiertagsliste& liste);

// The public holidays of all German states: New Year, Good Friday, Easter
// Monday, Labour Day, Ascension, Whit Monday, German Unity Day, Christmas
// Day and Boxing Day, for the years vonJahr to bisJahr.
Feiertagsliste BundesweiteFeiertagsregeln(int vonJahr, int bisJahr);

} // namespace kv
