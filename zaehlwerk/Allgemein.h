#pragma once
// The general statistics: for a period, per room or per booking kind, the
// occupied nights, person-nights and turnover with their averages, and a
// totals row; written as "stat2.rtf", which "eigstat.doc" merges.
//
// The period runs from S (the first night counted) to E (the day after the
// last night counted). What counts: reservations neither waiting nor split,
// and the overnight shares of split stays in the room and kind of their
// reservation, each with its own dates, guests and prices.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv {

struct ZeilenText {
    QString Zimmer;
    QString Zusatz1;
    QString Zusatz2;
};

struct ZeilenWert {
    qint64 GesamtTage = 0;
    qint64 BelegteTage = 0;
    qint64 Personen = 0;
    double BelegungProzent = 0;
    double PersonenProZimmer = 0;
    double GesamtUmsatz = 0;
    double PreisProPerson = 0;
    double PreisProNacht = 0;
    double PreisProNachtAlles = 0;
};

// The user's captions for rooms and booking kinds (row 'Beschriftungen'
// F2 and F1), "Zimmer" and "Belegungsart" when missing.
QString ZimmerbezAuslesen(db::Database& d);
QString BelegungbezAuslesen(db::Database& d);

// The rooms, the waiting position last: their number N, and with mitWert
// their display numbers and extra-column captions into texte (entries 1..N
// at index 0..N−1).
int ZimmerInfoEinlesen(db::Database& d, bool mitWert, QList<ZeilenText>& texte);

// The booking kinds 1 to 8 of row 'Belegungsarten' (F2 untrimmed, then up to
// the first empty field): their number K; texte gets K entries and one for
// the totals row.
int BelegungInfoEinlesen(db::Database& d, QList<ZeilenText>& texte);

// The figures: room mode ("Zimmer") rows 1..anzahl−1 are rooms and row
// anzahl the totals; kind mode ("Belegung") rows 1..anzahl are kinds and row
// anzahl+1 the totals. texte must hold the matching loader's rows; its totals
// entry is written here. Throws db::DbError.
QList<ZeilenWert> DatenZuordnen(db::Database& d, const QDate& S, const QDate& E, int anzahl, const QString& art,
                                QList<ZeilenText>& texte);

// A double in the general German form: up to 15 significant digits, a comma,
// no grouping.
QString AllgemeineZahl(double wert);

// The text of "stat2.rtf" (CR LF lines) from rows 1..anzahl (the last the
// totals row).
QString StatistikDatenquelle(const QList<ZeilenText>& texte, const QList<ZeilenWert>& werte, int anzahl,
                             const QString& beginn, const QString& ende, const QString& art,
                             const QString& beschriftung);

QString StatistikDateipfad();

} // namespace kv
