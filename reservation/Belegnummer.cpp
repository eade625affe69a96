#include "reservation/Belegnummer.h"

#include "platform/db/Database.h"

namespace kv {

namespace {

int WocheVonSonntag(const QDate& d)
{
    const QDate neujahr(d.year(), 1, 1);
    const int versatz = neujahr.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
    return (d.dayOfYear() - 1 + versatz) / 7 + 1;
}

} // namespace

QString NummernDatum(const QString& muster, const QDate& datum)
{
    static const char* const monate[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    QString aus;
    if (!datum.isValid())
        return aus;
    auto zwei = [](int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < muster.size();) {
        const QStringView rest = QStringView(muster).mid(i);
        auto beginnt = [&](const char* t) { return rest.startsWith(QLatin1String(t), Qt::CaseInsensitive); };
        if (beginnt("yyyy")) {
            aus += QStringLiteral("%1").arg(datum.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (beginnt("yy")) {
            aus += zwei(datum.year());
            i += 2;
        } else if (beginnt("mmm")) {
            aus += QString::fromLatin1(monate[datum.month() - 1]);
            i += 3;
        } else if (beginnt("mm")) {
            aus += zwei(datum.month());
            i += 2;
        } else if (beginnt("dd")) {
            aus += zwei(datum.day());
            i += 2;
        } else if (beginnt("ww")) {
            aus += QString::number(WocheVonSonntag(datum));
            i += 2;
        } else {
            aus += muster.at(i);
            ++i;
        }
    }
    return aus;
}

QString BelegNummerText(const QString& vorsatz, qint32 zaehler, const QString& muster, const QDate& datum)
{
    QString text = vorsatz + QLatin1Char(' ') + QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0'))
                   + QLatin1Char(' ');
    if (!muster.isEmpty())
        text += NummernDatum(muster, datum);
    return text;
}

qint32 NaechsterBelegZaehler(db::Database& d, const QString& luecken)
{
    // Highest counter and number of distinct counters, both from the index.
    const db::Recordset r = d.openRecordset(
        QStringLiteral("SELECT MAX(BelegNummer), COUNT(DISTINCT BelegNummer) FROM tblBelegung WHERE BelegNummer > 0"));
    const qint64 hoechster = r.field(0).toLongLong();
    const qint64 anzahl = r.field(1).toLongLong();
    if (hoechster <= 0)
        return 1;
    if (luecken != QLatin1String("Alle") || anzahl >= hoechster)
        return qint32(hoechster + 1);
    // There is a gap: walk the counters in index order up to the first one
    // whose successor is missing.
    if (!d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE BelegNummer = 1")).isValid())
        return 1;
    const QVariant v = d.scalar(QStringLiteral(
        "SELECT a.BelegNummer + 1 FROM tblBelegung a WHERE a.BelegNummer >= 1 "
        "AND NOT EXISTS (SELECT 1 FROM tblBelegung b WHERE b.BelegNummer = a.BelegNummer + 1) "
        "ORDER BY a.BelegNummer LIMIT 1"));
    return qint32(v.toLongLong());
}

bool BelegZaehlerVergeben(db::Database& d, qint32 zaehler, qint32 idBelegung)
{
    return d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE BelegNummer = ? AND ID <> ?"),
                    {zaehler, idBelegung})
        .isValid();
}

} // namespace kv
