#include "invoices/Belegsummen.h"

#include "platform/db/Database.h"

#include <cmath>

namespace kv {

namespace {

double euro(qint64 cent)
{
    return double(cent) / 100.0;
}

// A whole-cent amount reduced to (100 - p) percent, rounded to the cent
// (halves away from zero).
qint64 vermindert(qint64 cent, double p)
{
    return db::money::cents(euro(cent) * (100.0 - p) / 100.0);
}

} // namespace

Rabattart RabattartVon(const Rabattangabe& rabatt)
{
    if (db::money::cents(rabatt.Rabatt_betrag) == 0)
        return Rabattart::Keiner;
    if (rabatt.Rabatt == QLatin1String("Prozent") && rabatt.Rabatt_Text != QLatin1String("Skonto"))
        return Rabattart::Prozent;
    if (rabatt.Rabatt == QLatin1String("Betrag"))
        return Rabattart::Betrag;
    if (rabatt.Rabatt == QLatin1String("Prozent"))
        return Rabattart::Skonto;
    return Rabattart::Keiner;
}

Belegsummen SummenRechnen(const std::vector<Summenzeile>& zeilen, const Rabattangabe& rabatt)
{
    Belegsummen s;
    std::vector<qint64> brutto;  // per group, cents
    for (const Summenzeile& z : zeilen) {
        std::size_t j = 0;
        while (j < s.Gruppen.size() && s.Gruppen[j].Satz != z.MwSt)
            ++j;
        if (j == s.Gruppen.size()) {
            s.Gruppen.push_back(MwStGruppe{z.MwSt, 0, 0, 0});
            brutto.push_back(0);
        }
        brutto[j] += db::money::cents(z.Brutto);
    }

    qint64 zwischen = 0, netto = 0, mwst = 0;
    std::vector<qint64> gruppeNetto(brutto.size()), gruppeMwSt(brutto.size());
    for (std::size_t j = 0; j < brutto.size(); ++j) {
        const double r = s.Gruppen[j].Satz;
        gruppeMwSt[j] = db::money::cents(euro(brutto[j]) * r / (100.0 + r));
        gruppeNetto[j] = brutto[j] - gruppeMwSt[j];
        zwischen += brutto[j];
        netto += gruppeNetto[j];
        mwst += gruppeMwSt[j];
    }
    s.Art = RabattartVon(rabatt);
    s.Zwischensumme = euro(zwischen);
    s.Netto = euro(netto);

    qint64 nettoNach = netto, gesamt = zwischen;
    if (s.Art == Rabattart::Prozent || s.Art == Rabattart::Betrag) {
        double p = 0;
        qint64 rabattNetto = 0;
        if (s.Art == Rabattart::Prozent) {
            p = rabatt.Rabatt_betrag;
            rabattNetto = -db::money::cents(euro(netto) * p / 100.0);
        } else {
            p = netto != 0 ? rabatt.Rabatt_betrag * 100.0 / euro(netto) : 0.0;
            rabattNetto = -db::money::cents(rabatt.Rabatt_betrag);
        }
        nettoNach = netto + rabattNetto;
        // The reduced bases add up to the reduced net: the last rate that has
        // an amount takes what the rounding of the others left.
        std::size_t letzte = gruppeNetto.size();
        for (std::size_t j = 0; j < brutto.size(); ++j)
            if (brutto[j] != 0)
                letzte = j;
        qint64 basen = 0;
        mwst = 0;
        for (std::size_t j = 0; j < brutto.size(); ++j) {
            gruppeMwSt[j] = vermindert(gruppeMwSt[j], p);
            if (j != letzte) {
                gruppeNetto[j] = vermindert(gruppeNetto[j], p);
                basen += gruppeNetto[j];
            }
            mwst += gruppeMwSt[j];
        }
        if (letzte < gruppeNetto.size())
            gruppeNetto[letzte] = nettoNach - basen;
        gesamt = nettoNach + mwst;
        s.Prozent = p;
        s.RabattNetto = euro(rabattNetto);
    } else if (s.Art == Rabattart::Skonto) {
        const qint64 skonto = -db::money::cents(euro(zwischen) * rabatt.Rabatt_betrag / 100.0);
        s.Skonto = euro(skonto);
        s.GesamtInclSkonto = euro(zwischen + skonto);
    }
    for (std::size_t j = 0; j < brutto.size(); ++j) {
        s.Gruppen[j].Brutto = euro(brutto[j]);
        s.Gruppen[j].Netto = euro(gruppeNetto[j]);
        s.Gruppen[j].MwSt = euro(gruppeMwSt[j]);
    }
    s.NettoNachRabatt = euro(nettoNach);
    s.MwStGesamt = euro(mwst);
    s.Gesamt = euro(gesamt);
    s.RabattBrutto = euro(gesamt - zwischen);
    if (s.Art != Rabattart::Skonto)
        s.GesamtInclSkonto = s.Gesamt;
    return s;
}

} // namespace kv
