#pragma once
// What every guest list of the list window shares: the data file allgdat.doc
// in the program folder, its two header records (the merge field names and
// the column captions, which also carry the list's title, date text and
// summary), the date prompt, and the end of a run: printing (the list's main
// document merged with the data file, saved as the list's result document
// and shown) or exporting (only the message where the file lies).
//
// A list is built as one text of records, each ended by '~'; the data file
// gets one line per record, blank records left out.
#include <QDate>
#include <QString>
#include <optional>

namespace kv {

// The two captions of the plan window that head the room and booking-kind
// columns of the lists (the user may rename both).
struct PlanUeberschriften {
    QString zimmer = QStringLiteral("Einheiten");
    QString belegart = QStringLiteral("Belegungsart");
};
// The captions as the plan window shows them now (the defaults when no plan
// window answers).
PlanUeberschriften PlanUeberschriftenLesen();

// The field-name record and the caption record, each ended by '~'. The title
// chooses the layout: "Frühstücksliste", "Tagesliste" (with the lunch and
// dinner columns), "Abendessen" and "Mittagessen" (the room after the
// departure), any other title the general one. Title, date text and summary
// stand in the caption record's columns WasDrucken, VonWann and BisWann.
QString ListenKopfBilden(const QString& titel, const QString& datumText, const QString& summe,
                         const PlanUeberschriften& u);
QString ListenKopfBilden(const QString& titel, const QString& datumText, const QString& summe);

// The data file: the program folder's allgdat.doc.
QString ListenDateiPfad();

// Writes a text of '~'-ended records into allgdat.doc: one line per record,
// records made only of blanks left out, the file replaced as a whole. False
// (after the standard failure message) when it could not be written; an
// older file is then gone too, so no stale list is merged in its place.
bool DatenquelleSchreiben(const QString& text);

// Asks for a list's day: prompt "Datum:", the list's title as caption, the
// proposal as "dd.mm.yyyy". A date the date check refuses brings the same
// prompt with the proposal again. nullopt for an empty answer or Cancel.
std::optional<QDate> ListenDatumFragen(const QString& titel, const QDate& vorschlag);

// The word-processor test of the print entries: true when one is present,
// else the program's message about it (OK, no icon, no caption) and false.
bool ListenWordPruefen();

// The end of a list's run, once allgdat.doc is written. Printing merges the
// main document `vorlage` of the program folder with the data file, saves the
// result as `ergebnis` in the program folder (replaced as a whole) and shows
// it; a failure is reported with the standard message. Exporting says
// "Die Daten wurden exportiert nach <path>." True when done.
bool ListeAusgeben(bool drucken, const QString& vorlage, const QString& ergebnis);

// Value forms of the list records: a date of a stay "dd.mm.yy", an amount
// with two decimals in the German form; Null (an invalid date, no value)
// gives the empty text.
QString ListenDatum(const QDate& d);
QString ListenBetrag(const std::optional<double>& betrag);

} // namespace kv
