#pragma once
// The accommodation statistics for the state statistics office: arrivals and
// guest nights of one calendar month per row of the country table, written
// as the merge data file "zaehlwerk.rtf" of the program folder.
//
// What counts: reservations not in the waiting position and not split into
// overnight shares, and the overnight shares of split stays, each through
// the country of the reservation's guest. A row's start in the month is an
// arrival of its guests (an empty guest count is one guest, 0 none); a
// night counts in the month in which the morning after it falls.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

// One entry of the result: a row of the country table.
struct LandStatistik {
    QString Landname;
    qint64 Landcode = 0;   // the office's code; 999 for a row without one
    qint64 Ankuenfte = 0;
    qint64 Naechte = 0;
};

// A counted row of the month (a reservation or an overnight share).
struct Monatszeile {
    qint64 adresse = 0;   // the guest, Address.ID
    bool landLeer = false; // the guest's country is empty or Null
    QString land;
    QDate von, bis;
    qint64 gaeste = 1;
};

// The period of a month: first and last day; the day before is first − 1.
struct Monatszeitraum {
    QDate erster, letzter;
};
Monatszeitraum MonatsZeitraum(int jahr, int monat);

// The rows of the month, read once through the database: every reservation
// and share that brings an arrival or a guest night into the month.
QList<Monatszeile> MonatLesen(db::Database& d, const Monatszeitraum& z);

// Arrivals and guest nights of one row in the month.
qint64 AnkuenfteIm(const Monatszeile& r, const Monatszeitraum& z);
qint64 NaechteIm(const Monatszeile& r, const Monatszeitraum& z);

// The guests of the month whose address has no country, each once, in the
// order of the rows.
QList<qint64> AdressenOhneLand(const QList<Monatszeile>& zeilen);

// Writes the country into the addresses (one UPDATE per address, all in one
// transaction) and into the rows read.
void Wertsetzen(db::Database& d, const QList<qint64>& adressen, const QString& land,
                QList<Monatszeile>& zeilen);

// The entries per row of the country table (by code as text, rows without a
// code first): the countries of the rows matched to the table's names
// without regard to case. Throws db::DbError when a code is no number.
QList<LandStatistik> Laenderdaten(db::Database& d, const QList<Monatszeile>& zeilen,
                                   const Monatszeitraum& z);

// Arrivals and nights of guests without a country (counted nowhere else).
struct OhneLandSumme {
    qint64 Ankuenfte = 0;
    qint64 Naechte = 0;
};
OhneLandSumme OhneLandGezaehlt(const QList<Monatszeile>& zeilen, const Monatszeitraum& z);

// The German name of a month (1..12), whatever the machine's language.
QString MonatsName(int monat);

// The text of the data file (CR LF lines): field names, caption line, a line
// per entry and the total line.
QString LandamtDatenquelle(const QList<LandStatistik>& daten, const QDate& ersterTag);

// The file name in the program folder.
QString LandamtDateipfad();

// Writes the file (replaced as a whole). False with a German description.
bool TextdateiSchreiben(const QList<LandStatistik>& daten, const QDate& ersterTag, QString* fehler);

} // namespace kv
