/*
 * Counts the arrivals and guest nights of one month per country and turns them into a merge data
 * file. MonatLesen fetches the month's rows once, and the other counting functions work on that
 * list. Guests without a country can be listed by AdressenOhneLand and filled in by Wertsetzen,
 * which has to run before Laenderdaten if they are to appear under a country. Laenderdaten sums
 * the rows through AnkuenfteIm and NaechteIm, and its result goes through LandamtDatenquelle into
 * the file. No state is kept between calls, so the functions that take a Monatszeitraum must get
 * the one used for reading.
 */
#include "zaehlwerk/Landesamt.h"

#include "platform/ProgramFolder.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace kv {

namespace {

// The guest count of a row: empty is one guest, 0 none.
qint64 Gaeste(const db::Row& r, int spalte)
{
    return r.isNull(spalte) ? 1 : r.integer(spalte);
}

} // namespace

Monatszeitraum MonatsZeitraum(int jahr, int monat)
{
    // Counting on from the first day lets QDate settle the month's length: February 2024 gives 1 +
    // 28 days, so 29 February. A month outside 1 to 12 gives two invalid dates.
    const QDate erster(jahr, monat, 1);
    return {erster, erster.addDays(erster.daysInMonth() - 1)};
}

QList<Monatszeile> MonatLesen(db::Database& d, const Monatszeitraum& z)
{
    const QDate vortag = z.erster.addDays(-1);
    // Wide bounds on the stored dates (a stored time of day must not drop a
    // row); the exact rules are AnkuenfteIm and NaechteIm.
    const db::Params p{z.letzter.addDays(1), z.erster, vortag};
    QList<Monatszeile> zeilen;
    // Both queries share this reader, so they must select the same five columns in the same order:
    // address ID, country, start, end, guests. Both also bind p by position.
    auto lesen = [&](const db::Row& r) {
        Monatszeile m;
        m.adresse = r.integer(0);
        m.landLeer = r.isNull(1) || r.text(1).isEmpty();
        m.land = r.text(1);
        m.von = r.date(2);
        m.bis = r.date(3);
        m.gaeste = Gaeste(r, 4);
        // NaechteIm clamps and subtracts both dates, so a row with an invalid one could not be
        // counted sensibly.
        if (m.von.isValid() && m.bis.isValid())
            zeilen.append(m);
    };
    // Reservations that are neither in the waiting position nor split.
    d.forEachRow(QStringLiteral("SELECT a.ID, a.Country, b.Von, b.Bis, b.AnzahlGäste "
                                "FROM tblBelegung b INNER JOIN Address a ON a.ID = b.GastID "
                                "WHERE COALESCE(b.Gelöscht, 0) = 0 "
                                "AND (b.IST_Geteilt IS NULL OR b.IST_Geteilt <> 'Y') "
                                "AND b.Von < ? AND (b.Von >= ? OR b.Bis > ?)"),
                 p, lesen);
    // Overnight shares of split stays, whatever the marks of their reservation.
    d.forEachRow(QStringLiteral("SELECT a.ID, a.Country, p.DatumPo, p.DatumPoBis, p.AnzGästepo "
                                "FROM (tbRePosten p INNER JOIN tblBelegung b ON b.ID = p.IDBelegung) "
                                "INNER JOIN Address a ON a.ID = b.GastID "
                                "WHERE p.IST_Belegung = 'Y' "
                                "AND p.DatumPo < ? AND (p.DatumPo >= ? OR p.DatumPoBis > ?)"),
                 p, lesen);
    // Keep only rows that count something in the month.
    zeilen.erase(std::remove_if(zeilen.begin(), zeilen.end(),
                                [&](const Monatszeile& m) {
                                    // The start date is tested, not the result of AnkuenfteIm, so
                                    // a row with 0 guests that starts in the month stays in the
                                    // list and its address can still turn up in AdressenOhneLand.
                                    const bool ankunft = m.von >= z.erster && m.von <= z.letzter;
                                    return !ankunft && NaechteIm(m, z) == 0;
                                }),
                 zeilen.end());
    return zeilen;
}

qint64 AnkuenfteIm(const Monatszeile& r, const Monatszeitraum& z)
{
    return (r.von >= z.erster && r.von <= z.letzter) ? r.gaeste : 0;
}

qint64 NaechteIm(const Monatszeile& r, const Monatszeitraum& z)
{
    // For April, a stay from 29 March to 3 April is clamped to 31 March to 3 April, 3 nights. One
    // from 29 April to 2 May ends at 30 April with 1 night, and May counts the other 2. An arrival
    // on the last day has no night in this month.
    const QDate vortag = z.erster.addDays(-1);
    const QDate von = std::max(r.von, vortag);
    const QDate bis = std::min(r.bis, z.letzter);
    const qint64 naechte = von.daysTo(bis);
    // A stay whose departure lies before its arrival has no night.
    return naechte > 0 ? naechte * r.gaeste : 0;
}

QList<qint64> AdressenOhneLand(const QList<Monatszeile>& zeilen)
{
    QList<qint64> adressen;
    QSet<qint64> gesehen;
    for (const Monatszeile& m : zeilen)
        if (m.landLeer && !gesehen.contains(m.adresse)) {
            gesehen.insert(m.adresse);
            adressen.append(m.adresse);
        }
    return adressen;
}

void Wertsetzen(db::Database& d, const QList<qint64>& adressen, const QString& land,
                QList<Monatszeile>& zeilen)
{
    db::Transaction t(d);
    for (qint64 id : adressen)
        d.execute(QStringLiteral("UPDATE Address SET Country = ? WHERE ID = ?"), {land, id});
    t.commit();
    // The rows change only after the commit, so an exception before it leaves them as they were
    // read. A guest with several stays gets the country in all of them.
    const QSet<qint64> gesetzt(adressen.cbegin(), adressen.cend());
    for (Monatszeile& m : zeilen)
        if (gesetzt.contains(m.adresse)) {
            m.land = land;
            m.landLeer = false;
        }
}

QList<LandStatistik> Laenderdaten(db::Database& d, const QList<Monatszeile>& zeilen,
                                   const Monatszeitraum& z)
{
    // Sums per country of the rows, the name folded to compare without case.
    QHash<QString, std::pair<qint64, qint64>> proLand;
    for (const Monatszeile& m : zeilen) {
        if (m.landLeer)
            continue;
        // The first access creates the pair with 0 and 0. The lookup per table row below must fold
        // the name in the same way to find it.
        auto& s = proLand[m.land.toCaseFolded()];
        s.first += AnkuenfteIm(m, z);
        s.second += NaechteIm(m, z);
    }
    QList<LandStatistik> daten;
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT Länder, LänderSchlüssel FROM tbLänder ORDER BY LänderSchlüssel, ID"));
    for (; !rs.eof(); rs.moveNext()) {
        LandStatistik e;
        e.Landname = rs.field(0).toString();
        const db::Field code = rs.field(1);
        const QString text = code.toString().trimmed();
        if (code.isNull() || text.isEmpty()) {
            e.Landcode = 999;
        } else {
            bool ok = false;
            // Leading zeros vanish here, "04" becomes 4, while the order of the list still follows
            // the code as text. A code such as "4a" ends the whole evaluation.
            e.Landcode = text.toLongLong(&ok);
            if (!ok)
                throw db::DbError(db::ErrorKind::Other,
                                  QStringLiteral("Der Länderschlüssel '%1' des Landes '%2' ist keine Zahl.")
                                      .arg(code.toString(), e.Landname));
        }
        // A country without guests is not in the hash; value() then gives 0 and 0, so it still
        // gets its entry.
        const auto s = proLand.value(e.Landname.toCaseFolded());
        e.Ankuenfte = s.first;
        e.Naechte = s.second;
        daten.append(e);
    }
    return daten;
}

OhneLandSumme OhneLandGezaehlt(const QList<Monatszeile>& zeilen, const Monatszeitraum& z)
{
    // These are exactly the rows Laenderdaten skips, so no row is counted in both results.
    OhneLandSumme s;
    for (const Monatszeile& m : zeilen)
        if (m.landLeer) {
            s.Ankuenfte += AnkuenfteIm(m, z);
            s.Naechte += NaechteIm(m, z);
        }
    return s;
}

QString MonatsName(int monat)
{
    static const char* const namen[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // An invalid date has month 0 and so gives an empty name too.
    return (monat >= 1 && monat <= 12) ? QString::fromUtf8(namen[monat - 1]) : QString();
}

QString LandamtDatenquelle(const QList<LandStatistik>& daten, const QDate& ersterTag)
{
    // Each record has six fields. Month and year stand only in the second one, so the country and
    // total records begin with two empty fields.
    QString text = QStringLiteral("Monat;Jahr;Land;Länderschlüssel;Ankünft;Übernachtungen~");
    text += MonatsName(ersterTag.month()) + u';' + QString::number(ersterTag.year())
            + QStringLiteral(";Land;Schlüssel;Ankünfte;Nächte~");
    qint64 ankuenfte = 0, naechte = 0;
    for (const LandStatistik& e : daten) {
        // Concatenated, not by arg(): a name may hold "%1".
        text += QStringLiteral(";;") + mergeValue(e.Landname) + u';' + QString::number(e.Landcode) + u';'
                + QString::number(e.Ankuenfte) + u';' + QString::number(e.Naechte) + u'~';
        ankuenfte += e.Ankuenfte;
        naechte += e.Naechte;
    }
    // Entries with 3 and 5, and with 1 and 2, give the total ";;Gesamt;99;4;7".
    text += QStringLiteral(";;Gesamt;99;%1;%2~").arg(ankuenfte).arg(naechte);
    return mergeTildeRecords(text, false);
}

QString LandamtDateipfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("zaehlwerk.rtf"));
}

bool TextdateiSchreiben(const QList<LandStatistik>& daten, const QDate& ersterTag, QString* fehler)
{
    return writeMergeDataFile(LandamtDateipfad(), LandamtDatenquelle(daten, ersterTag), fehler);
}

} // namespace kv
