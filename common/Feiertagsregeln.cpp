/*
 * Turns a text of holiday rules into dated holidays. FeiertagsregelnLesen checks the text line by
 * line and stops at the first bad one, giving its number and no list. FeiertageBerechnen then
 * applies each rule to every year of the list's range, either as a fixed day and month or as a
 * distance from the Easter Sunday that Ostersonntag computes. BundesweiteFeiertagsregeln supplies
 * a built-in rule list that needs no text and goes through the same calculation.
 */
#include "common/Feiertagsregeln.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace kv {

// For 2024: a = 10, h = 4, l = 5 and m = 0, so the sum is 123; 123 / 31 = 3 and 123 % 31 + 1 = 31
// give 31 March.
QDate Ostersonntag(int jahr)
{
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = jahr % 19;
    const int b = jahr / 100;
    const int c = jahr % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(jahr, monat, tag);
}

namespace {

// 1583 is the first full Gregorian year, the calendar the Easter formula is made for.
constexpr int kErstesJahr = 1583;
constexpr int kLetztesJahr = 9999;
constexpr int kHoechstensJahre = 200;
constexpr int kHoechstensAbstand = 200;

// Returns the empty result so that a caller can report and leave in one statement; fehler may be
// null.
std::optional<Feiertagsliste> fehlerhaft(QString* fehler, int zeile, const QString& was)
{
    if (fehler)
        *fehler = QStringLiteral("Zeile %1: %2").arg(zeile).arg(was);
    return std::nullopt;
}

} // namespace

std::optional<Feiertagsliste> FeiertagsregelnLesen(const QString& text, QString* fehler)
{
    static const QRegularExpression jahre(QStringLiteral("^Jahre\\s+(\\d{4})\\s*-\\s*(\\d{4})$"));
    static const QRegularExpression fest(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.$"));
    static const QRegularExpression ostern(QStringLiteral("^Ostersonntag(?:\\s*([+-])\\s*(\\d{1,3}))?$"));

    Feiertagsliste liste;
    bool jahreGelesen = false;
    const QStringList zeilen = text.split(u'\n');
    for (int n = 0; n < zeilen.size(); ++n) {
        // Trimming also removes the carriage return of Windows line ends, which would defeat the
        // patterns' end anchors.
        const QString zeile = zeilen.at(n).trimmed();
        const int nummer = n + 1;
        if (zeile.isEmpty() || zeile.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch j = jahre.match(zeile);
        if (j.hasMatch()) {
            if (jahreGelesen)
                return fehlerhaft(fehler, nummer, QStringLiteral("zweite Jahreszeile"));
            liste.VonJahr = j.captured(1).toInt();
            liste.BisJahr = j.captured(2).toInt();
            // Both ends count: 2000-2199 is 200 years and passes, 2000-2200 does not.
            if (liste.VonJahr < kErstesJahr || liste.BisJahr > kLetztesJahr || liste.VonJahr > liste.BisJahr
                || liste.BisJahr - liste.VonJahr >= kHoechstensJahre)
                return fehlerhaft(fehler, nummer, QStringLiteral("Jahre außerhalb des Bereichs"));
            jahreGelesen = true;
            continue;
        }
        // The first ';' separates, so a name cannot contain one. A malformed year line also gets
        // here and fails for want of it.
        const qsizetype trenner = zeile.indexOf(u';');
        if (trenner < 0)
            return fehlerhaft(fehler, nummer, QStringLiteral("kein ';' zwischen Bezeichnung und Tag"));
        Feiertagsregel r;
        r.Bezeichnung = zeile.left(trenner).trimmed();
        const QString tag = zeile.mid(trenner + 1).trimmed();
        if (r.Bezeichnung.isEmpty() || r.Bezeichnung.size() > 50 || r.Bezeichnung.contains(u'"'))
            return fehlerhaft(fehler, nummer, QStringLiteral("Bezeichnung leer, zu lang oder mit '\"'"));
        if (const QRegularExpressionMatch f = fest.match(tag); f.hasMatch()) {
            r.Monat = f.captured(2).toInt();
            r.Tag = f.captured(1).toInt();
            // A leap year has every day of the calendar.
            if (!QDate(2000, r.Monat, r.Tag).isValid())
                return fehlerhaft(fehler, nummer, QStringLiteral("kein Tag des Jahres: ") + tag);
        } else if (const QRegularExpressionMatch o = ostern.match(tag); o.hasMatch()) {
            const int abstand = o.captured(2).isEmpty() ? 0 : o.captured(2).toInt();
            if (abstand > kHoechstensAbstand)
                return fehlerhaft(fehler, nummer, QStringLiteral("Abstand zu Ostern zu groß"));
            // Monat is not set on this path; FeiertageBerechnen tells the two kinds of rule apart
            // by Monat being 0 or not.
            r.OsterAbstand = o.captured(1) == QLatin1String("-") ? -abstand : abstand;
        } else {
            return fehlerhaft(fehler, nummer, QStringLiteral("unbekannter Tag: ") + tag);
        }
        liste.Regeln << r;
    }
    // The year line may stand anywhere, even after the rules, so its absence shows only at the
    // end.
    if (!jahreGelesen)
        return fehlerhaft(fehler, int(zeilen.size()), QStringLiteral("keine Zeile 'Jahre VON-BIS'"));
    return liste;
}

QList<Feiertag> FeiertageBerechnen(const Feiertagsliste& liste)
{
    QList<Feiertag> alle;
    for (int jahr = liste.VonJahr; jahr <= liste.BisJahr; ++jahr) {
        const QDate ostern = Ostersonntag(jahr);
        QList<Feiertag> jahresliste;
        for (const Feiertagsregel& r : liste.Regeln) {
            // A rule for 29.2. gives an invalid date outside leap years and is dropped for those
            // years by the check below.
            const QDate d = r.Monat != 0 ? QDate(jahr, r.Monat, r.Tag) : ostern.addDays(r.OsterAbstand);
            // A day counted from Easter far enough back lands in the year
            // before; it belongs to that year's list, not to this one.
            if (d.isValid() && d.year() == jahr)
                jahresliste << Feiertag{r.Bezeichnung, d};
        }
        // Stable, so holidays on the same date keep the order of their rules, as on 1 May 2008,
        // when Ascension Day met Tag der Arbeit. Sorting year by year is enough, since the years
        // are appended in ascending order.
        std::stable_sort(jahresliste.begin(), jahresliste.end(),
                         [](const Feiertag& a, const Feiertag& b) { return a.Datum < b.Datum; });
        alle << jahresliste;
    }
    return alle;
}

Feiertagsliste BundesweiteFeiertagsregeln(int vonJahr, int bisJahr)
{
    Feiertagsliste l;
    l.VonJahr = vonJahr;
    l.BisJahr = bisJahr;
    // The numbers are month, day and distance from Easter. With Easter on 31 March 2024, -2 gives
    // 29 March, 39 gives 9 May and 50 gives 20 May.
    l.Regeln = {
        {QStringLiteral("Neujahr"), 1, 1, 0},
        {QStringLiteral("Karfreitag"), 0, 0, -2},
        {QStringLiteral("Ostermontag"), 0, 0, 1},
        {QStringLiteral("Tag der Arbeit"), 5, 1, 0},
        {QStringLiteral("Christi Himmelfahrt"), 0, 0, 39},
        {QStringLiteral("Pfingstmontag"), 0, 0, 50},
        {QStringLiteral("Tag der Deutschen Einheit"), 10, 3, 0},
        {QStringLiteral("1. Weihnachtstag"), 12, 25, 0},
        {QStringLiteral("2. Weihnachtstag"), 12, 26, 0},
    };
    return l;
}

} // namespace kv
