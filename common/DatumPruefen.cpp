#include "common/DatumPruefen.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/Messages.h"
#include "platform/GermanFormat.h"

#include <QLineEdit>
#include <algorithm>

namespace kv {

namespace {

// Trims blanks only (tabs and other white space stay and fail the check).
QString blankGetrimmt(const QString& text)
{
    qsizetype a = 0;
    qsizetype e = text.size();
    while (a < e && text.at(a) == u' ')
        ++a;
    while (e > a && text.at(e - 1) == u' ')
        --e;
    return text.mid(a, e - a);
}

// The number formed by the leading digits of a part (Val); 0 without digits.
int fuehrendeZahl(const QString& teil)
{
    // A part holds digits only up to the first character Val stops at, so
    // the value is a whole number; beyond every limit the part fails anyway.
    return int(std::min(Val(teil), 100001.0));
}

bool schaltjahr(int jahr)
{
    return jahr % 4 == 0;
}

// The date of an already trimmed text, or an invalid date.
QDate datumAusText(const QString& text, const QDate& heute)
{
    QString teile[3];
    int punkte = 0;
    for (QChar c : text) {
        const bool ziffer = c >= u'0' && c <= u'9';
        if (c == u'.') {
            ++punkte;
            continue;
        }
        if (!ziffer && c.unicode() != 8 && c.unicode() != 160)
            return {};
        teile[std::min(punkte, 2)] += c;
    }
    if (punkte != 2)
        return {};
    const QString& tagTeil = teile[0];
    const QString& monatTeil = teile[1];
    const QString& jahrTeil = teile[2];
    if ((jahrTeil.size() != 2 && jahrTeil.size() != 4) || monatTeil.size() > 2 || tagTeil.size() > 2)
        return {};

    int jahr = fuehrendeZahl(jahrTeil);
    if (jahrTeil.size() == 2)
        jahr = JahrErgaenzen(jahr, heute);
    const int monat = fuehrendeZahl(monatTeil);
    const int tag = fuehrendeZahl(tagTeil);

    if (tag < 1 || tag > 31 || monat < 1 || monat > 12)
        return {};
    if (jahr < 1931 || jahr > 2500)
        return {};
    if (monat == 2 && (tag > 29 || (tag == 29 && !schaltjahr(jahr))))
        return {};
    if ((monat == 4 || monat == 6 || monat == 9 || monat == 11) && tag == 31)
        return {};

    // Finally the text must be a real date: recognised by the date reader,
    // and a day of the calendar (the year rule above knows no century years).
    if (!parseGermanDate(text).isValid())
        return {};
    return QDate(jahr, monat, tag);  // invalid for 29.02.2100
}

} // namespace

int JahrErgaenzen(int zweistellig, const QDate& heute)
{
    const int ende = std::max(2030, heute.year() + 5);
    int jahr = ende / 100 * 100 + zweistellig;
    if (jahr > ende)
        jahr -= 100;
    return jahr;
}

bool DatumPruefen(QString& wert)
{
    wert = blankGetrimmt(wert);
    return datumAusText(wert, Heute()).isValid();
}

bool DatumPruefen(QLineEdit& feld)
{
    QString text = feld.text();
    const bool gut = DatumPruefen(text);
    if (text != feld.text())
        feld.setText(text);
    return gut;
}

bool DatumOderLeerPruefen(const QString& text)
{
    QString wert = text;
    if (wert.trimmed().isEmpty() || DatumPruefen(wert))
        return true;
    MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation,
           Prog().Programmtitel);
    return false;
}

QDate DatumLesen(const QString& text)
{
    return datumAusText(blankGetrimmt(text), Heute());
}

} // namespace kv
