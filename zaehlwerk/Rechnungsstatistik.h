#pragma once
// The invoice and payment statistics: the invoices of a period, the
// payments of invoices, the payments without invoice (deposits), or all
// payments, written as the merge data file "ReStat.rtf" (field names,
// caption record, a record per row, a totals record), which "staRech.doc"
// or "staZahl.doc" merges.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace kv {

// The fixed entries of the payment-kind list.
QString ZahlartAlleNachDatum();        // index 0
QString ZahlartAlleMitZwischensummen(); // index 1

// The distinct payment kinds of the payments, sorted, without Null or
// empty ones.
QStringList GezahlteZahlartenLesen(db::Database& d);

// What a run evaluates.
struct Statistikauftrag {
    QString anfang, ende;    // the texts of the two date fields
    int zahlartIndex = 0;    // the list's index
    QString zahlartText;     // the list's text
    QString modus;           // "RechnungReservierung", "Rechnung" or "Reservierung"
};

enum class Statistikart {
    Rechnungen,      // invoices by invoice date
    Rechnungszahlungen,
    Anzahlungen,     // payments without invoice
    AlleZahlungen,
};

// The file text (CR LF lines) and whether a data record was written.
struct Statistikdatei {
    QString text;
    int datensaetze = 0;
};

// Reads and builds the file. Dates that are no valid dates and database
// failures throw db::DbError.
Statistikdatei RechnungsstatistikBauen(db::Database& d, Statistikart art, const Statistikauftrag& a);

// A payment kind of the list as a LIKE pattern ('*' any text, '?' one
// character; '%', '_' and '\' match only themselves; ESCAPE '\').
QString ZahlartMuster(const QString& zahlart);

QString ReStatDateipfad();

// The main document of an evaluation.
QString StatistikHauptdokument(Statistikart art);

} // namespace kv
