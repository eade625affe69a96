/*
 * Works out what an invoice still owes by comparing whole cents, and reads typed amounts and dates
 * through the shared number and date readers.
 */
#include "invoices/Abrechnendaten.h"

#include "masterdata/Zahleingabe.h"

#include "invoices/clsRechnungAbrechnen.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>

namespace kv {

Abrechnungsstand AbrechnungsstandLesen(qint32 idRechnung, double SummeVergl)
{
    clsRechnungAbrechnen a;
    Abrechnungsstand s;
    s.Zahlart = a.RechnungZahlart(idRechnung);
    a.BisHerigeZahlungenProRechnung(idRechnung);
    const double summe = db::money::cents(SummeVergl) == 0 ? a.RechnungBrutto(idRechnung) : SummeVergl;
    // Both sides become whole cents before the subtraction, so no binary fraction survives: 100.10
    // less 30.05 is 10010 - 3005 = 7005 cents, thus 70.05.
    s.Rest = double(db::money::cents(summe) - db::money::cents(a.dblSumme)) / 100.0;
    return s;
}

Zahlfeld AbrechnenBetragsfeld()
{
    return Betragsfeld(QStringLiteral("Betrag"), Vorzeichen::Mit);
}

std::optional<double> AbrechnenBetragLesen(const QString& text)
{
    const std::optional<double> wert = ZahlLesen(text, AbrechnenBetragsfeld());
    if (!wert)
        return std::nullopt;
    return db::money::round2(*wert);
}

QDate AbrechnenDatumLesen(const QString& text)
{
    return parseGermanDate(text);
}

} // namespace kv
