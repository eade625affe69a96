#include "masterdata/Zahleingabe.h"

#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include <QLocale>

namespace kv {

std::optional<double> ZahlAusEingabe(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        ++i;
    auto ziffer = [&](qsizetype k) { return k < s.size() && s.at(k) >= u'0' && s.at(k) <= u'9'; };
    // The same walk as val_de: it ends where val_de stops reading.
    bool zahl = false, dezimal = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (ziffer(i)) {
            zahl = true;
            ++i;
        } else if (c == u',' && !dezimal && ziffer(i + 1)) {
            dezimal = true;
            ++i;
        } else if (c == u'.' && !dezimal && ziffer(i + 1)) {
            const bool gruppe = zahl && ziffer(i + 2) && ziffer(i + 3) && !ziffer(i + 4);
            if (!gruppe)
                dezimal = true;
            ++i;
        } else {
            break;
        }
    }
    if (!zahl && !dezimal)
        return std::nullopt;
    if (i != s.size())
        return std::nullopt;
    return db::valDe(s);
}

double ZahlAusEingabeOderFehler(const QString& text)
{
    const std::optional<double> z = ZahlAusEingabe(text);
    if (!z)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
    return *z;
}

QString SatzText(double satz)
{
    QLocale deutsch(QLocale::German);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(satz, 'g', 15);
}

} // namespace kv
