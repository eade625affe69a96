#pragma once
// The stay block of the reservation editor without its widgets: nights
// between two typed dates, amounts as the editor shows them, the date
// stepping by "+" and "-", the key filters of its fields, the guest count a
// booking kind's name stands for, the rate list tblTarife and the reads of
// the room lists. The editor's handlers call these; tests reach them here.
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// The days from `von` to `bis` (date texts as DatumPruefen accepts them);
// nullopt when either is no date.
std::optional<qint64> NaechteZwischen(const QString& von, const QString& bis);

// An amount as the editor shows it: "1.234,50", "55,00", "0,00".
QString Betragstext(double betrag);
// The stay's amount fields, the nightly rate 'Einzelpreis' and the total
// 'Gesamt': their keys hold no minus sign, so they take 0 and up.
Zahlfeld Einzelpreisfeld();
Zahlfeld Gesamtpreisfeld();
// A typed amount of the stay ("1234,5", "1.234,50", " 55 "); nullopt when it
// is none or negative ("-50").
std::optional<double> BetragLesen(const QString& text);

// The date of a valid date text moved by `tage` days, written "dd.mm.yyyy";
// nullopt when the text is no date (the key then changes nothing).
std::optional<QString> DatumVerschieben(const QString& text, int tage);

// Key filters of the editor's fields (control characters are the caller's).
// Date fields: digits and '.'.
bool Datumszeichen(QChar c);
// Count fields: digits.
bool Ziffer(QChar c);

// The guest count a booking kind's whole name stands for ("eins"/"eine" 1
// .. "zwölf" 12, "13" .. "20"; letter case ignored); nullopt for any other
// name, also one that only contains such a word.
std::optional<int> PersonenAusArt(const QString& art);

// --- the rate list tblTarife (amount texts "###,##0.00", no key) ---

// Adds a row for the amount unless a row already holds it (compared as
// amounts); true when a row was written. The test and the insert are one
// write transaction, so two workstations adding the same rate write one row.
bool TarifAnfuegen(db::Database& db, double betrag);
// Deletes the first row that holds the amount; true when one was deleted.
bool TarifLoeschen(db::Database& db, double betrag);

// --- room lists and the stored period ---

// The display numbers of every room in room-number order, the waiting
// position (the last) left out.
QStringList AlleZimmerLesen(db::Database& db);

struct GespeicherterZeitraum {
    QDate Von;
    QDate Bis;
    qint32 Zimmernummer = 0;
};
// The stored dates and room of a reservation; nullopt when no row has the ID.
std::optional<GespeicherterZeitraum> ZeitraumLesen(db::Database& db, qint32 id);

} // namespace kv
