/*
 * Turns two kinds of text, a stored command line and a typed invoice number, into checked values
 * without touching any program state.
 */
#include "plan/Hauptmenue.h"

#include <limits>

namespace kv {

Programmaufruf InternetAufrufZerlegen(const QString& Aufruf,
                                      const std::function<bool(const QString&)>& DateiVorhanden)
{
    const QString text = Aufruf.trimmed();
    if (text.isEmpty() || (DateiVorhanden && DateiVorhanden(text)))
        return {text, {}};
    // The trimmed text cannot end in a blank, so the argument is never empty; "prog a b" gives
    // program "prog a" and argument "b".
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return {text, {}};
    return {text.left(blank).trimmed(), {text.mid(blank + 1)}};
}

std::optional<qint64> RechnungsnummerLesen(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Leading zeros count for nothing; a longer number is past every counter.
    qsizetype erste = 0;
    // Stops before the last digit, so "000" still yields 0.
    while (erste < t.size() - 1 && t[erste] == u'0')
        ++erste;
    const QString ziffern = t.mid(erste);
    // Any 18 digits fit a qint64, so the conversion below cannot overflow.
    if (ziffern.size() > 18)
        return std::numeric_limits<qint64>::max();
    return ziffern.toLongLong();
}

} // namespace kv
