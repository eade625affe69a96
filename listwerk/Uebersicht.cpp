/*
 * Builds the occupancy overview as one text and writes it as a merge data file.
 * UebersichtErstellen opens the database, and UebersichtText joins the header, the caption record
 * and one record per room. Each room is a list of half-day cells that UebersichtMarkieren fills
 * stay by stay, a later stay overwriting an earlier one in a shared cell. The instance number is
 * shared by the whole program and selects the database, so it must be set before
 * UebersichtDatenbank is called. Database errors travel up as db::DbError and are shown by
 * UebersichtErstellen.
 */
#include "listwerk/Uebersicht.h"

#include "common/Begleitprogramm.h"
#include "common/Uhr.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/word/MergeData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Returns a reference, so the getter and the setter work on the same number; it is 0 until set.
int& Instanz()
{
    static int n = 0;
    return n;
}

QString Kurzdatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

void Setzen(QStringList& felder, int position, const QString& marke)
{
    // Positions beyond the kept ones (only a stay whose data are reversed
    // reaches them) are left out.
    if (position >= 1 && position <= felder.size())
        felder[position - 1] = marke;
}

} // namespace

int ListwerkInstanzLesen(const QString& befehlszeile)
{
    // The range is tested before the conversion, because turning a NaN or a huge double into an
    // int is undefined. A fraction is cut off: 2.5 gives 2.
    const double v = Val(befehlszeile);
    if (!std::isfinite(v) || v < 0 || v > 9999)
        return 0;
    return int(v);
}

int ListwerkInstanz() { return Instanz(); }
void ListwerkInstanzSetzen(int instanz) { Instanz() = instanz; }

db::DatabasePtr UebersichtDatenbank()
{
    return BegleitDatenbankOeffnen(QStringLiteral("LokalDB"), ListwerkInstanz(), true);
}

int ZimmeranzahlLesen(db::Database& d)
{
    // MAX over an empty table yields NULL, which is how "no rooms" is recognised. A highest number
    // of 21 gives 20 rooms; a single room number 1 gives 0.
    const QVariant hoechste = d.scalar(QStringLiteral("SELECT MAX(Zimmernummer) FROM tbZimmernummern"));
    if (!hoechste.isValid() || hoechste.isNull())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Es sind keine Zimmer eingerichtet."));
    return std::max(0, hoechste.toInt() - 1);
}

// Returns exactly anzahl entries, blank ones once the rows run out. Rows are taken in order
// without looking at their number, so entry k belongs to room k only while the numbers run from 1
// without gaps.
QList<ZimmerBeschriftung> ZimmerBeschriftungenLaden(db::Database& d, int anzahl)
{
    QList<ZimmerBeschriftung> liste;
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT z.Zimmernummer, z.NeueNummer, a.Beschriftung AS Zusatz1, b.Beschriftung AS Zusatz2 "
                       "FROM (tbZimmernummern z LEFT JOIN tbZusätze a ON z.Zusatz1 = a.ZusatzFeld) "
                       "LEFT JOIN tbZusätze b ON z.Zusatz2 = b.ZusatzFeld ORDER BY z.Zimmernummer"));
    for (int k = 1; k <= anzahl; ++k) {
        ZimmerBeschriftung z;
        if (!rs.eof()) {
            z.NeueNummer = rs.field(1).toString();
            z.Zusatz1 = rs.field(2).toString();
            z.Zusatz2 = rs.field(3).toString();
            rs.moveNext();
        }
        liste.append(z);
    }
    return liste;
}

void UebersichtMarkieren(QStringList& felder, const QDate& von, const QDate& bis, const QDate& anfang, int L,
                         bool angebot)
{
    const QString a = angebot ? QStringLiteral("[") : QStringLiteral("/");
    const QString n = angebot ? QStringLiteral("A") : QStringLiteral("X");
    const QString e = angebot ? QStringLiteral("]") : QStringLiteral("\\");
    // For a stay beginning in the period, d is the arrival day and N the number of nights. With a
    // start on the 1st, a stay from the 3rd to the 5th has d = 2 and N = 2: "/" at 6, "X" at 7 and
    // 8, "\" at 9.
    if (von >= anfang) {
        const qint64 d = anfang.daysTo(von);
        Setzen(felder, int(2 * d + 2), a);
        const qint64 N = von.daysTo(bis);
        // A stay without a night has its arrival and nothing more.
        if (N <= 0)
            return;
        for (qint64 p = 2 * d + 3;;) {
            if (p == 2 * d + 2 * N + 1 || p > 63) {
                Setzen(felder, int(p), e);
                return;
            }
            Setzen(felder, int(p), n);
            ++p;
            // Past L the stay is cut off without a departure mark. With L = 14 (seven days), d = 5
            // and ten nights, "/" stands at 12 and "X" at 13 and 14.
            if (p > L)
                return;
        }
    }
    // A stay from before the period has no arrival mark and is occupied from position 1. Leaving
    // three days after the start (M = 3) gives "X" at 1 to 6 and "\" at 7; leaving on the start
    // date gives only "\" at 1.
    const qint64 M = anfang.daysTo(bis);
    for (qint64 p = 1;;) {
        if (p == 2 * M + 1 || p > 63) {
            Setzen(felder, int(p), e);
            return;
        }
        Setzen(felder, int(p), n);
        ++p;
    }
}

QString UebersichtZeileBilden(const QDate& anfang, const QDate& heute)
{
    QString s = QStringLiteral("Name;Z1; Z2;");
    // Each day's number whole in the first of its two cells.
    for (int k = 0; k < UebersichtTage; ++k)
        s += QStringLiteral("%1;;").arg(anfang.addDays(k).day());
    return Kurzdatum(anfang) + u';' + Kurzdatum(anfang.addDays(UebersichtTage - 1)) + u';' + Kurzdatum(heute)
           + u';' + s + u'~';
}

// 3 dates, 3 room fields and 62 cells make 68 names, the last two cells being Z1 and Z2. The
// caption and room records must keep the same count and order, or values land under the wrong
// name.
QString UebersichtKopf()
{
    QString kopf = QStringLiteral("Anfang;Ende;AktDatum;Zimmer;Zus.1;Zus.2;");
    for (int i = 1; i <= 60; ++i)
        kopf += QStringLiteral("FEld%1;").arg(i);
    return kopf + QStringLiteral("Z1;Z2;");
}

QString UebersichtText(db::Database& d, const QDate& anfang, const QDate& ende, int anzahl, const QDate& heute)
{
    if (anzahl > UebersichtMaxZimmer)
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("Die Übersicht kann höchstens %1 Zimmer zeigen; eingerichtet sind %2.")
                              .arg(UebersichtMaxZimmer)
                              .arg(anzahl));
    // Every day of the period, its last day included, as far as the cells
    // reach.
    const int L = int(std::min<qint64>(2 * (anfang.daysTo(ende) + 1), 2 * UebersichtTage));
    QString text = UebersichtKopf() + u'~' + UebersichtZeileBilden(anfang, heute);
    const QList<ZimmerBeschriftung> namen = ZimmerBeschriftungenLaden(d, anzahl);

    // Starts with empty cells, so a room without stays still gets its full record.
    QList<QStringList> felder(anzahl, QStringList(UebersichtPositionen, QString()));
    // The stays of the period that are not in the waiting position: arriving
    // on the start date, between start and end or on the end date (the
    // period's last day), covering the period,
    // departing on the end date or between start and end. Equal rows once.
    if (anzahl > 0)
        d.forEachRow(
            QStringLiteral(
                "SELECT DISTINCT b.Von, b.Bis, b.Zimmernummer, k.BelegungsArt "
                "FROM tblBelegung b INNER JOIN tbBelegArten k ON b.Belegungsart = k.BelegungsID "
                "WHERE COALESCE(b.Gelöscht, 0) = 0 AND b.Zimmernummer BETWEEN 1 AND ? "
                "AND (b.Von = ? OR (b.Von > ? AND b.Von <= ?) OR (b.Von <= ? AND b.Bis >= ?) "
                "OR b.Bis = ? OR (b.Bis >= ? AND b.Bis < ?)) "
                "ORDER BY b.Zimmernummer, b.Von, b.Bis"),
            {anzahl, anfang, anfang, ende, anfang, ende, ende, anfang, ende}, [&](const db::Row& r) {
                // The query limits the room to 1 to anzahl, which keeps the index zimmer - 1
                // inside felder.
                const int zimmer = int(r.integer(2));
                const bool angebot = !r.isNull(3) && r.text(3) == QLatin1String("Angebot");
                UebersichtMarkieren(felder[zimmer - 1], r.date(0), r.date(1), anfang, L, angebot);
            });

    for (int z = 0; z < anzahl; ++z) {
        const ZimmerBeschriftung& b = namen.at(z);
        text += Kurzdatum(anfang) + u';' + Kurzdatum(ende) + u';' + Kurzdatum(heute) + u';' + mergeValue(b.NeueNummer)
                + u';' + mergeValue(b.Zusatz1) + u';' + mergeValue(b.Zusatz2) + u';';
        // Only the first 62 of the 65 kept cells are written, matching the header.
        for (int p = 0; p < 62; ++p)
            text += felder.at(z).at(p) + u';';
        text += u'~';
    }
    return mergeTildeRecords(text, false);
}

QString UebersichtDateipfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("USicht.doc"));
}

bool UebersichtErstellen(int anzahl, const QDate& anfang, const QDate& ende)
{
    QString text;
    // The whole text is ready before the file is written, so a database error cannot leave half an
    // overview. Only db::DbError is caught here.
    try {
        db::DatabasePtr d = UebersichtDatenbank();
        text = UebersichtText(*d, anfang, ende, anzahl, Heute());
    } catch (const db::DbError& e) {
        QFile::remove(UebersichtDateipfad());
        ListwerkFehler(e.description());
        return false;
    }
    QString fehler;
    if (!writeMergeDataFile(UebersichtDateipfad(), text, &fehler)) {
        // The writer has removed the earlier file.
        ListwerkFehler(fehler);
        return false;
    }
    return true;
}

void ListwerkFehler(const QString& beschreibung)
{
    MsgBox(beschreibung, MsgButtons::OK);
}

// Returns a reference to the stored function, so a caller can put another in its place. The
// default asks all windows to close and then ends the event loop, even if a window stays open.
std::function<void()>& ListwerkBeenden()
{
    static std::function<void()> beenden = [] {
        QApplication::closeAllWindows();
        QApplication::exit(0);
    };
    return beenden;
}

} // namespace kv
