/*
 * Builds a correlated subquery whose Null, for no row or an empty text, triggers the fallback.
 */
#include "addresses/Anrede.h"

namespace kv {

QString AnredeAusdruck(const QString& adresse)
{
    return QStringLiteral("COALESCE((SELECT NULLIF(anr.Anrede, '') FROM tbAnreden anr WHERE anr.IDAnrede = %1.IDAnrede), "
                          "%1.Anrede)")
        .arg(adresse);
}

} // namespace kv
