#include "invoices/Belegnummern.h"

#include "common/Nummernluecke.h"
#include "common/Nummernmuster.h"

namespace kv {

namespace {

qint64 zahl(const QVariant& v, qint64 sonst)
{
    return v.isValid() && !v.isNull() ? v.toLongLong() : sonst;
}

qint64 hoechster(db::Database& d, const char* feld)
{
    return zahl(d.scalar(QStringLiteral("SELECT MAX(%1) FROM tbRechnungen").arg(QLatin1String(feld))), 0);
}

// The lowest value from 1 that no document carries in the field.
qint64 niedrigsteLuecke(db::Database& d, const char* feld)
{
    return NiedrigsteFreieNummer(d, QStringLiteral("tbRechnungen"), QLatin1String(feld));
}

} // namespace

qint64 NaechsterBelegSchluessel(db::Database& d, bool lueckenFuellen)
{
    if (lueckenFuellen) {
        // The key is unique: as many keys from 1 on as the highest one means
        // no gap, told from the key index without the search for one.
        const db::Recordset n = d.openRecordset(
            QStringLiteral("SELECT MAX(ReNummer), COUNT(*) FROM tbRechnungen WHERE ReNummer >= 1"));
        if (!n.eof() && !n.field(0).isNull() && n.field(0).toLongLong() == n.field(1).toLongLong())
            return n.field(0).toLongLong() + 1;
    }
    return lueckenFuellen ? niedrigsteLuecke(d, "ReNummer") : hoechster(d, "ReNummer") + 1;
}

qint64 NaechsterReZaehler(db::Database& d, bool lueckenFuellen)
{
    if (lueckenFuellen) {
        // Counters may repeat. As many different counters as the span from
        // the lowest to the highest means no free one between them: told
        // from one pass over the counter index, without a probe per row.
        const db::Recordset n = d.openRecordset(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM (SELECT DISTINCT ReZaehler FROM tbRechnungen WHERE ReZaehler IS NOT NULL)), "
            "(SELECT MIN(ReZaehler) FROM tbRechnungen), (SELECT MAX(ReZaehler) FROM tbRechnungen)"));
        const bool luecken = !n.eof() && !n.field(1).isNull()
                             && n.field(0).toLongLong() < n.field(2).toLongLong() - n.field(1).toLongLong() + 1;
        const qint64 niedrigster = luecken ? n.field(1).toLongLong() : 0;
        if (luecken) {
            // The highest c below a used counter c + 1 that is itself free
            // and above the lowest counter in use: walked down the index,
            // the first one found.
            const QVariant luecke = d.scalar(
                QStringLiteral("SELECT r.ReZaehler - 1 FROM tbRechnungen r WHERE r.ReZaehler > ? AND NOT EXISTS "
                               "(SELECT 1 FROM tbRechnungen n WHERE n.ReZaehler = r.ReZaehler - 1) "
                               "ORDER BY r.ReZaehler DESC LIMIT 1"),
                {niedrigster});
            if (luecke.isValid() && !luecke.isNull())
                return luecke.toLongLong();
        }
    }
    return hoechster(d, "ReZaehler") + 1;
}

qint64 NaechsterBesZaehler(db::Database& d, bool lueckenFuellen)
{
    return lueckenFuellen ? niedrigsteLuecke(d, "BesZaehler") : hoechster(d, "BesZaehler") + 1;
}

QString DokumentnummerText(const QString& art, const QString& vorNummer, qint64 zaehler, const QString& nachNummer,
                        const QDate& datum)
{
    const QString datumsteil =
        nachNummer.isEmpty() || !datum.isValid() ? QString() : NummernDatum(nachNummer, datum);
    return art + QLatin1Char(' ') + vorNummer + QLatin1Char(' ') +
           QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + datumsteil;
}

std::function<void(const char*)>& BelegSpeichernHaken()
{
    static std::function<void(const char*)> haken;
    return haken;
}

} // namespace kv
