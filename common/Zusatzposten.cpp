#include "common/Zusatzposten.h"

#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

namespace kv {

Dokumentwerte& DokumentGlobal()
{
    static Dokumentwerte w;
    return w;
}

void ZusatzpostenSummen(Zusatzposten& z, double gesamt, double mwstSatz)
{
    // Each figure is taken as printed (to the cent) before the next is
    // computed from it.
    const double brutto = db::money::round2(gesamt);
    const double euro = db::money::round2(brutto * kEuroFaktor);
    // The VAT contained in a gross amount; a rate of -100 would divide by 0.
    auto anteil = [mwstSatz](double brutto) {
        return mwstSatz == -100.0 ? 0.0 : brutto / (100.0 + mwstSatz) * mwstSatz;
    };
    z.GesamtDM = germanNumber(brutto);
    z.GesamtEuro = germanNumber(euro);
    z.MWSTDM = germanNumber(db::money::round2(anteil(brutto)));
    z.MWSTEuro = germanNumber(db::money::round2(anteil(euro)));
}

void ZusatzpostenLeeren(Zusatzposten& z)
{
    for (QString* f : {&z.TelefonBetrag, &z.Telefon, &z.GetraenkeBetrag, &z.Getraenke, &z.RestaurantBetrag,
                       &z.Restaurant, &z.MiniBarBetrag, &z.MiniBar, &z.SonstigesBetrag, &z.Sonstiges, &z.GastName})
        f->clear();
}

} // namespace kv
