#include "common/Zusatzposten.h"

#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

namespace kv {

Dokumentwerte& DokumentGlobal()
{
    static Dokumentwerte w;
    return w;
}

void ZusatzpostenSummen(Zusatzposten& z, double aufenthalt, double mwstSatz, double zusatz, double mwstSatzZusatz)
{
    // Each figure is taken as printed (to the cent) before the next is
    // computed from it.
    const double extra = db::money::round2(zusatz);
    const double brutto = db::money::round2(aufenthalt + extra);
    const double euro = db::money::round2(brutto * kEuroFaktor);
    const double euroExtra = db::money::round2(extra * kEuroFaktor);
    // The VAT contained in a gross amount; a rate of -100 would divide by 0.
    auto anteil = [](double brutto, double satz) { return satz == -100.0 ? 0.0 : brutto / (100.0 + satz) * satz; };
    z.GesamtDM = germanNumber(brutto);
    z.GesamtEuro = germanNumber(euro);
    z.MWSTDM = germanNumber(db::money::round2(anteil(brutto - extra, mwstSatz) + anteil(extra, mwstSatzZusatz)));
    z.MWSTEuro =
        germanNumber(db::money::round2(anteil(euro - euroExtra, mwstSatz) + anteil(euroExtra, mwstSatzZusatz)));
}

void ZusatzpostenLeeren(Zusatzposten& z)
{
    for (QString* f : {&z.TelefonBetrag, &z.Telefon, &z.GetraenkeBetrag, &z.Getraenke, &z.RestaurantBetrag,
                       &z.Restaurant, &z.MiniBarBetrag, &z.MiniBar, &z.SonstigesBetrag, &z.Sonstiges, &z.GastName})
        f->clear();
}

} // namespace kv
