/*
 * Finds the lowest unused number with at most two queries.
 */
#include "common/Nummernluecke.h"

#include "platform/db/Database.h"

namespace kv {

qint64 NiedrigsteFreieNummer(db::Database& d, const QString& tabelle, const QString& feld, qint64 ab)
{
    // The walk below yields only successors of existing numbers, so `ab` itself must be probed
    // first.
    if (!d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabelle, feld), {ab}).isValid())
        return ab;
    // With 1, 2 and 5 stored, 2 is the first without a successor, giving 3.
    const QVariant v = d.scalar(QStringLiteral("SELECT a.%2 + 1 FROM %1 a WHERE a.%2 >= ? AND NOT EXISTS "
                                               "(SELECT 1 FROM %1 b WHERE b.%2 = a.%2 + 1) "
                                               "ORDER BY a.%2 LIMIT 1")
                                    .arg(tabelle, feld),
                                {ab});
    return v.isValid() && !v.isNull() ? v.toLongLong() : ab;
}

} // namespace kv
