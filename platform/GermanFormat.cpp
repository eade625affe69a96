/*
 * Turns dates and numbers into German text and back, and reads the leading number of a text in the
 * old system's way. Formatting goes through one fixed German locale. Both number readers first
 * bring their input into a plain form with a decimal point and hand that to the C locale, so the
 * machine's own settings play no part. parseGermanNumber takes the whole text or nothing, while
 * Val takes what fits from the front and falls back to 0.
 */
#include "platform/GermanFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

} // namespace

QString germanDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate parseGermanDate(const QString& text)
{
    // The pattern checks only the shape; whether the day exists is left to QDate, so 31.02.2024
    // matches here and still comes back invalid.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    // The length of the year text decides, not its value: "29" becomes 2029 and "30" becomes 1930,
    // but "0029" stays the year 29.
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString germanNumber(double value, int decimals, bool grouping)
{
    // A copy, because the grouping option changes with each call and the shared locale must stay
    // as it is.
    QLocale l = german();
    l.setNumberOptions(grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString s = l.toString(value, 'f', decimals);
    // A value that rounds to zero shows without a minus sign.
    if (s.startsWith(u'-') && l.toDouble(s) == 0.0)
        s.remove(0, 1);
    return s;
}

std::optional<double> parseGermanNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.count(u',') > 1 || !std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // A dot is never a decimal point here: "1.250,5" becomes "1250.5", and "1.5" reads as 15,
    // unlike in Val.
    t.remove(u'.');
    t.replace(u',', u'.');
    if (t.endsWith(u'.'))
        t += u'0';
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s += c;

    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar kind = s.at(1).toUpper();
        const int base = kind == u'H' ? 16 : (kind == u'O' ? 8 : 0);
        if (base == 0)
            return 0;
        qint64 v = 0;
        int digits = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int d = s.at(i).isDigit() || s.at(i).isLetter()
                ? QString(s.at(i)).toInt(nullptr, 36)
                : -1;
            // The bound is tested before the next digit goes in, so v passes 32 bits by one digit
            // at most and cannot overflow its 64 bits.
            if (d < 0 || d >= base || v > 0xFFFFFFFFLL)
                break;
            v = v * base + d;
            ++digits;
        }
        if (digits == 0)
            return 0;
        // Like the old system: up to 16 bits read as a 16-bit signed number,
        // up to 32 bits as a 32-bit signed number.
        if (v <= 0xFFFF)
            return double(qint16(quint16(v)));
        // &HFFFF has already given -1 above; &H10000 gives 65536, and &HFFFFFFFF gives -1 here.
        if (v <= 0xFFFFFFFFLL)
            return double(qint32(quint32(v)));
        return double(v);
    }

    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num += s.at(i++);
    bool digits = false;
    // isDigit also accepts the digits of other scripts; the ASCII limit ends the number there.
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        num += s.at(i++);
        digits = true;
    }
    if (i < s.size() && s.at(i) == u'.') {
        num += s.at(i++);
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            num += s.at(i++);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (num.endsWith(u'.'))
        num += u'0';
    // The exponent is collected apart and added only if it has a digit: "1D3" gives 1000, while
    // "12E" and "12E+" give 12.
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exp += s.at(j++);
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exp += s.at(j++);
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    // A number too large for a double, such as 1E999, fails the conversion and gives 0.
    return ok ? v : 0;
}

} // namespace kv
