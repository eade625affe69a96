#include "masterdata/Zahleingabe.h"

#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include "platform/GermanFormat.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace kv {

std::optional<double> ZahlAusEingabe(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        ++i;
    auto ziffer = [&](qsizetype k) { return k < s.size() && s.at(k) >= u'0' && s.at(k) <= u'9'; };
    // The same walk as val_de: it ends where val_de stops reading.
    // wert: a digit other than 0 stands before the point, so a point may
    // group thousands; after only zeros it is the decimal point.
    bool zahl = false, wert = false, dezimal = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (ziffer(i)) {
            zahl = true;
            wert = wert || c != u'0';
            ++i;
        } else if (c == u',' && !dezimal && ziffer(i + 1)) {
            dezimal = true;
            ++i;
        } else if (c == u'.' && !dezimal && ziffer(i + 1)) {
            const bool gruppe = wert && ziffer(i + 2) && ziffer(i + 3) && !ziffer(i + 4);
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

bool ZahlAnfang(const QString& text, bool vorzeichen)
{
    // A prefix of a readable number either reads already or reads with one
    // more digit: a ',' or '.' at the end waits for its digit, a sign for
    // the number; every other character the reader refuses stays refused
    // whatever follows.
    const QString kern = text.trimmed();
    if (!vorzeichen && kern.startsWith(u'-'))
        return false;
    return kern.isEmpty() || ZahlAusEingabe(text) || ZahlAusEingabe(text + u'0');
}

Zahlfeld Betragsfeld(const QString& Bezeichnung, Vorzeichen vorzeichen)
{
    return {Bezeichnung, vorzeichen == Vorzeichen::Mit ? -kHoechstbetrag : 0.0, kHoechstbetrag, false};
}

Zahlfeld Anzahlfeld16(const QString& Bezeichnung)
{
    return {Bezeichnung, 0, double(std::numeric_limits<qint16>::max()), true};
}

Zahlfeld Anzahlfeld32(const QString& Bezeichnung)
{
    return {Bezeichnung, 0, double(std::numeric_limits<qint32>::max()), true};
}

Zahlfeld Ganzzahlfeld(const QString& Bezeichnung, double kleinste, double groesste)
{
    return {Bezeichnung, kleinste, groesste, true};
}

Zahlfeld Prozentfeld(const QString& Bezeichnung)
{
    return {Bezeichnung, 0, 100, false};
}

Zahlfeld MwStSatzfeld()
{
    return Prozentfeld(QStringLiteral("MwSt-Satz"));
}

std::optional<double> ZahlLesen(const QString& text, const Zahlfeld& feld)
{
    const std::optional<double> z = ZahlAusEingabe(text);
    if (!z || !std::isfinite(*z))
        return std::nullopt;
    // A field without a sign takes no negative number, not even one that
    // rounds to 0 cents.
    if (!feld.Vorzeichen() && *z < 0)
        return std::nullopt;
    if (feld.Ganzzahl) {
        if (*z != std::trunc(*z) || *z < feld.Kleinste || *z > feld.Groesste)
            return std::nullopt;
        return *z + 0.0;  // no negative zero
    }
    // Amounts are compared in cents: 99.999.999,994 is still 99.999.999,99.
    if (db::money::compare(*z, feld.Kleinste) < 0 || db::money::compare(*z, feld.Groesste) > 0)
        return std::nullopt;
    return *z + 0.0;
}

QString ZahlfeldMeldung(const Zahlfeld& feld)
{
    if (feld.Ganzzahl)
        return QStringLiteral("Bitte geben Sie in das Feld '%1' eine ganze Zahl von %2 bis %3 ein.")
            .arg(feld.Bezeichnung, germanNumber(feld.Kleinste, 0, true), germanNumber(feld.Groesste, 0, true));
    // Whole limits (a percentage from 0 to 100) show without decimals.
    auto grenze = [](double g) { return germanNumber(g, g == std::trunc(g) ? 0 : 2, true); };
    return QStringLiteral("Bitte geben Sie in das Feld '%1' eine Zahl von %2 bis %3 ein.")
        .arg(feld.Bezeichnung, grenze(feld.Kleinste), grenze(feld.Groesste));
}

Eingabefehler::Eingabefehler(const Zahlfeld& feld)
    : std::runtime_error(ZahlfeldMeldung(feld).toStdString()), Feld(feld), Meldung(ZahlfeldMeldung(feld))
{
}

double ZahlOderFehler(const QString& text, const Zahlfeld& feld)
{
    const std::optional<double> z = ZahlLesen(text, feld);
    if (!z)
        throw Eingabefehler(feld);
    return *z;
}

QString Feldtext(double wert, const Zahlfeld& feld)
{
    if (feld.Ganzzahl)
        return QString::number(qint64(wert));
    return SatzText(db::money::round2(wert));
}

QString SatzText(double satz)
{
    QLocale deutsch(QLocale::German);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(satz, 'g', 15);
}

} // namespace kv
