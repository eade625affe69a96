#include "plan/PlanBildlauf.h"

#include "common/Programm.h"
#include "platform/GermanFormat.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kv {

using namespace plan;

PlanBildlauf::PlanBildlauf(PlanRaster& raster, int& txtZimmer1, QString& txtLetztesZimmer)
    : m_raster(raster), m_zimmer1(txtZimmer1), m_letztesZimmer(txtLetztesZimmer)
{
}

void PlanBildlauf::Einrichten(int AnzahlTrennlinien, double ErsteZeileOben)
{
    m_anzahlTrennlinien = AnzahlTrennlinien;
    m_ersteZeileOben = ErsteZeileOben;
    m_eingerichtet = true;
}

int PlanBildlauf::Zaehler(int Wert, int Maximum, int AnzahlZimmer, int ZimmerSichtbar)
{
    const int letzterSchritt = std::max(0, AnzahlZimmer - ZimmerSichtbar + 1);
    if (Wert <= 0)
        return 0;
    if (Wert >= Maximum)
        return letzterSchritt;
    // One row step of the value; rounded, so that a few values below the
    // maximum may lie beyond the last whole step: they count as the last.
    const int stufen = AnzahlZimmer - (ZimmerSichtbar - 1);
    const int schritt = stufen > 0 ? std::max(1, int(std::nearbyint(double(Maximum) / stufen))) : 1;
    const int i = (Wert + schritt - 1) / schritt;
    return std::min(i, letzterSchritt);
}

bool PlanBildlauf::Aendern(int Wert, int Maximum)
{
    if (!m_eingerichtet || Val(txtValueMerken) == Wert)
        return false;  // not built yet, or this value was handled already
    const Programmzustand& P = Prog();
    const int alt = int(Val(txtZaehlerScrollBar));
    txtValueMerken = QString::number(Wert);
    const int neu = Zaehler(Wert, Maximum, P.AnzahlZimmer, P.ZimmerSichtbar);
    txtZaehlerScrollBar = QString::number(neu);
    // The counter's change gives both the direction and the amount, also
    // for a drag of a few units across a step boundary.
    if (neu == alt)
        return false;
    if (neu > alt)
        subZeilenNachOben(neu - alt);
    else
        subZeilenNachUnten(alt - neu);
    return true;
}

bool PlanBildlauf::Ausserhalb(double Top) const
{
    // The band of the shown rows: positions 0 .. ZimmerSichtbar - 1 counted
    // in whole rows from the first row's place.
    const Programmzustand& P = Prog();
    const double K = P.Kastenhoehe > 0 ? P.Kastenhoehe : 1;
    const double position = std::nearbyint((Top - m_ersteZeileOben) / K);
    return position < 0 || position > P.ZimmerSichtbar - 1;
}

void PlanBildlauf::TrennlinienVerbergen()
{
    for (std::size_t k = 1; k < m_raster.linTeilung.size(); ++k)
        m_raster.linTeilung[k].Visible = false;
}

void PlanBildlauf::Trennlinie(int Zeile, double LabelOben, bool zeigen)
{
    if (Zeile % 5 != 0 || m_raster.linTeilung.size() < 2)
        return;
    Linie& l = PlanRaster::Laden(m_raster.linTeilung, std::size_t(Zeile / 5), 1);
    l.Y1 = l.Y2 = LabelOben + Prog().Kastenhoehe - 60;
    if (zeigen)
        l.Visible = true;
}

void PlanBildlauf::subZeilenNachOben(int Anzahl)
{
    Verschieben(Anzahl, true);
}

void PlanBildlauf::subZeilenNachUnten(int Anzahl)
{
    Verschieben(Anzahl, false);
}

void PlanBildlauf::Verschieben(int Anzahl, bool nachOben)
{
    const Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    const int modus = ZusatzspaltenModus ? ZusatzspaltenModus() : 0;
    const bool spalte1 = modus == 1 || modus == 3;
    const bool spalte2 = modus == 2 || modus == 3;
    const int W = P.AnzahlZimmer + 1;   // the waiting position

    TrennlinienVerbergen();
    if (!nachOben && !(W > P.ZimmerSichtbar && m_zimmer1 != 1))
        return;   // the first room is shown already
    if (std::size_t(W) >= R.lblZimmerNr.size())
        throw std::runtime_error("Index außerhalb des gültigen Bereichs");

    const double weg = double(Anzahl) * P.Kastenhoehe * (nachOben ? -1 : 1);
    for (int r = W; r >= 1; --r) {
        Beschriftung& label = R.lblZimmerNr[std::size_t(r)];
        if (!label.Geladen)
            throw std::runtime_error("Index außerhalb des gültigen Bereichs");
        label.Top += weg;
        std::vector<Beschriftung*> felder;
        for (auto [inGebrauch, set] : {std::pair{spalte1, &R.txtSpalte1}, std::pair{spalte2, &R.txtSpalte2}})
            if (inGebrauch && PlanRaster::FeldGeladen(*set, std::size_t(r)))
                felder.push_back(&(*set)[std::size_t(r)]);
        for (Beschriftung* f : felder)
            f->Top += weg;

        const bool draussen = Ausserhalb(label.Top);
        label.Visible = !draussen;
        if (r == W) {
            // The waiting position has no extra columns.
            for (Beschriftung* f : felder)
                f->Visible = false;
            if (!draussen && !nachOben)
                Trennlinie(r, label.Top, true);
            continue;
        }
        if (!draussen)
            Trennlinie(r, label.Top, !nachOben || P.ZimmerSichtbar >= 6);
        for (Beschriftung* f : felder)
            f->Visible = !draussen;
    }

    const int d = nachOben ? Anzahl : -Anzahl;
    m_zimmer1 += d;
    m_letztesZimmer = QString::number(int(Val(m_letztesZimmer)) + d);
    R.Neuzeichnen();
}

} // namespace kv
