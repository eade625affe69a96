#pragma once
// The starter set of a new database: rooms, booking kinds, text blocks and
// settings rows, written into the working database Prog().DBBelegung.
#include "common/Feiertagsregeln.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

// Appends the default text blocks (sender lines, letter texts, print count,
// Word switch) in their order, so that readers taking them by ID see that order.
// The sender, address, telephone, fax, mail, web and bank blocks hold the
// sample house's lines (the sample database) or the empty text (a real house,
// which fills in its own).
enum class Absendertexte { Beispielhaus, Leer };
void StandardTexteSchreiben(db::Database& d, Absendertexte absender = Absendertexte::Beispielhaus);

// The public holidays of all German states for the years vonJahr to
// bisJahr: New Year, Good Friday, Easter Monday, Labour Day, Ascension,
// Whit Monday, German Unity Day, Christmas Day and Boxing Day.
QList<Feiertag> BundesweiteFeiertage(int vonJahr, int bisJahr);
// Writes them into tbFeiertage.
void StandardFeiertageSchreiben(db::Database& d, int vonJahr, int bisJahr);
// The VAT rates a new house starts with (tbSteuerschluessel of the central
// database): 19 % (key 1) and 7 % (key 2), both valid since 01.01.2007; 7 %
// is the standard rate, the one stays are billed at.
void StandardSteuersaetzeSchreiben(db::Database& d);
// Writes the holidays into tbFeiertage in their order, keys from 1, in one
// transaction.
void FeiertageSchreiben(db::Database& d, const QList<Feiertag>& feiertage);

// The default captions of the reservation list's columns 1 to 28 (settings
// row 'Spaltenbeschriftung' F1 to F28), with the plan's room heading for
// column 6 and its booking-kind heading for column 17.
QList<QVariant> ListenStandardUeberschriften(const QString& Zimmerueberschrift,
                                             const QString& Belegungsartueberschrift);
// The default widths of the reservation list's columns as the starter set
// writes them ('Spaltenbreiten' F1 to F28, twips as text): 1200, the room
// column 660, the first name 1275, the postcode 1650; F22 to F28 Null.
QList<QVariant> ListenStandardbreiten();

// Empties the extra columns, rooms, text blocks and booking kinds and writes
// the default rows, the text blocks with empty sender lines. Settings rows:
// on the first run of a new database (zimmerzahlBehalten false) only the rows
// the defaults write are replaced and every other row stays; the reset of the
// settings (zimmerzahlBehalten true) deletes every row but the house name
// ('titel') and keeps the room count of the previous 'Räumlichkeiten' row
// (the current count, or 9, when that row is missing or holds no count).
// Prog().AnzahlZimmer becomes the room count written. All of it is one
// transaction; a failure is shown and leaves the tables as they were.
void StandardwerteEinrichten(bool zimmerzahlBehalten);

// Whether documents use Word mail-merge templates: text block 'WordProgramm'
// missing or exactly "Ja". A failure is shown and gives False.
bool WordProgrammBenutzen();

} // namespace kv
