/*
 * Judges the texts of a reservation before saving and picks the creation date to store, keeping no
 * state. A message function reports its objection as text and agreement as an empty QString. The
 * two date comparisons run only after DatumPruefen has accepted both texts.
 */
#include "reservation/Speicherpruefung.h"

#include "common/DatumPruefen.h"
#include "masterdata/Zahleingabe.h"

#include <algorithm>

namespace kv {

QString DatumsfolgeMeldung(QString von, QString bis)
{
    if (DatumPruefen(von) && DatumPruefen(bis) && DatumLesen(von) > DatumLesen(bis))
        return QStringLiteral("Die Abreise liegt vor der Anreise. Bitte prüfen Sie die Felder 'Anreise' und "
                              "'Abreise'.");
    return QString();
}

QString GleicheDatenText()
{
    return QStringLiteral("Das Anfangs- und Enddatum sind gleich. Bitte korrigieren Sie die Eingaben.");
}

QString GleicheDatenMeldung(QString von, QString bis)
{
    if (DatumPruefen(von) && DatumPruefen(bis) && DatumLesen(von) == DatumLesen(bis))
        return GleicheDatenText();
    return QString();
}

QString KinderMeldung(const QString& gaeste, const QString& kinder)
{
    // A count without a value becomes 0 and the guest side then at least 1, so with empty guests 1
    // child passes and 2 give the message.
    const double g = std::max(1.0, ZahlLesen(gaeste, Anzahlfeld16(QString())).value_or(0));
    const double k = ZahlLesen(kinder, Anzahlfeld32(QString())).value_or(0);
    if (k <= g)
        return QString();
    return QStringLiteral("Im Feld 'davon Kinder' stehen mehr Kinder (%1), als die Gästezahl (%2) Gäste nennt. "
                          "Bitte prüfen Sie die beiden Felder.")
        .arg(qint64(k))
        .arg(qint64(g));
}

QDate Erstelldatum(const QString& text, const QDate& behalten, bool neu, const QDate& heute)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return neu ? heute : QDate();
    // Has to come before DatumLesen: a kept 05.03.1925 shows as 05.03.25, and parsing that text
    // could give another century.
    if (behalten.isValid() && t == behalten.toString(QStringLiteral("dd.MM.yy")))
        return behalten;
    if (const QDate getippt = DatumLesen(t); getippt.isValid())
        return getippt;
    return behalten.isValid() ? behalten : (neu ? heute : QDate());
}

} // namespace kv
