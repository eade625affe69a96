#include "invoices/Belegsummen.h"

#include "platform/db/Database.h"

#include <cmath>

namespace kv {

namespace {

double euro(qint64 cent)
{
    return double(cent) / 100.0;
}

// Exact amounts rounded to whole cents so that the rounded amounts add up to
// `ziel` cents: each is rounded to the nearest cent (halves away from zero);
// when their sum misses the target, the amounts whose rounding lost (or
// gained) the most move by one cent each. Only the positions in `mit` take
// part; the others stay 0.
std::vector<qint64> aufgeteilt(const std::vector<double>& exakt, const std::vector<bool>& mit, qint64 ziel)
{
    std::vector<qint64> cent(exakt.size(), 0);
    std::vector<std::size_t> teil;
    qint64 summe = 0;
    for (std::size_t j = 0; j < exakt.size(); ++j) {
        if (!mit[j])
            continue;
        cent[j] = db::money::cents(exakt[j]);
        summe += cent[j];
        teil.push_back(j);
    }
    if (teil.empty())
        return cent;
    // rest: what rounding took away, in cents (positive when rounded down)
    const auto rest = [&](std::size_t j) { return exakt[j] * 100.0 - double(cent[j]); };
    // rounding each to the nearest cent misses the target by at most half a
    // cent per amount; anything further (absurd amounts) goes to the last one
    for (std::size_t runde = 0; summe != ziel && runde < teil.size(); ++runde) {
        const bool mehr = summe < ziel;
        std::size_t best = teil.front();
        for (std::size_t j : teil)
            if (mehr ? rest(j) > rest(best) : rest(j) < rest(best))
                best = j;
        cent[best] += mehr ? 1 : -1;
        summe += mehr ? 1 : -1;
    }
    cent[teil.back()] += ziel - summe;
    return cent;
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
        // Each rate's exact net and VAT (not yet rounded); the discount is
        // taken from the exact net and every printed amount is rounded once.
        std::vector<double> exaktNetto(brutto.size()), exaktMwSt(brutto.size());
        std::vector<bool> mitBetrag(brutto.size());
        double nettoExakt = 0;
        for (std::size_t j = 0; j < brutto.size(); ++j) {
            const double r = s.Gruppen[j].Satz;
            exaktNetto[j] = euro(brutto[j]) * 100.0 / (100.0 + r);
            exaktMwSt[j] = euro(brutto[j]) - exaktNetto[j];
            mitBetrag[j] = brutto[j] != 0;
            nettoExakt += exaktNetto[j];
        }
        netto = db::money::cents(nettoExakt);
        s.Netto = euro(netto);
        double p = 0;
        qint64 rabattNetto = 0;
        if (s.Art == Rabattart::Prozent) {
            p = rabatt.Rabatt_betrag;
            rabattNetto = -db::money::cents(nettoExakt * p / 100.0);
        } else {
            p = nettoExakt != 0 ? rabatt.Rabatt_betrag * 100.0 / nettoExakt : 0.0;
            rabattNetto = -db::money::cents(rabatt.Rabatt_betrag);
        }
        nettoNach = netto + rabattNetto;
        // Each rate's base and VAT reduced to (100 - p) %. The VAT total is
        // the exact sum rounded once; the printed rate lines are balanced to
        // it the way the bases are balanced to the reduced net, so a reader
        // adding the lines finds the printed totals.
        double mwstExakt = 0;
        for (std::size_t j = 0; j < brutto.size(); ++j) {
            exaktNetto[j] = exaktNetto[j] * (100.0 - p) / 100.0;
            exaktMwSt[j] = exaktMwSt[j] * (100.0 - p) / 100.0;
            mwstExakt += exaktMwSt[j];
        }
        mwst = db::money::cents(mwstExakt);
        gruppeNetto = aufgeteilt(exaktNetto, mitBetrag, nettoNach);
        // a rate of 0 % never takes a balancing cent of VAT
        std::vector<bool> mitMwSt(brutto.size());
        for (std::size_t j = 0; j < brutto.size(); ++j)
            mitMwSt[j] = mitBetrag[j] && s.Gruppen[j].Satz != 0;
        gruppeMwSt = aufgeteilt(exaktMwSt, mitMwSt, mwst);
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
