/*
 * Turns a numbering pattern into text in one pass from left to right, replacing date codes and
 * copying everything else.
 */
#include "common/Nummernmuster.h"

namespace kv {

namespace {

int WocheVonSonntag(const QDate& d)
{
    const QDate neujahr(d.year(), 1, 1);
    // Shifts the day count so that weeks break on Sunday. In 2026, 1 January is a Thursday (4):
    // Saturday the 3rd gives (2 + 4) / 7 + 1 = 1, Sunday the 4th (3 + 4) / 7 + 1 = 2.
    const int versatz = neujahr.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
    return (d.dayOfYear() - 1 + versatz) / 7 + 1;
}

} // namespace

QString NummernDatum(const QString& muster, const QDate& datum)
{
    static const char16_t* const monate[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                             u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
    QString aus;
    if (!datum.isValid())
        return aus;
    auto zwei = [](int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < muster.size();) {
        const QStringView rest = QStringView(muster).mid(i);
        auto beginnt = [&](const char* t) { return rest.startsWith(QLatin1String(t), Qt::CaseInsensitive); };
        // Longer codes must be tested before their shorter beginnings; with "yy" first, "yyyy"
        // would give "2626" for 2026.
        if (beginnt("yyyy")) {
            aus += QStringLiteral("%1").arg(datum.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (beginnt("yy")) {
            aus += zwei(datum.year());
            i += 2;
        } else if (beginnt("mmm")) {
            aus += QString::fromUtf16(monate[datum.month() - 1]);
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
            // A single "m" or "d" also lands here and is copied.
            aus += muster.at(i);
            ++i;
        }
    }
    return aus;
}

} // namespace kv
