/*
 * Computes the main window's geometry by changing coordinates in a PlanRaster and a Fensterlayout.
 * The steps build on one another: VorlagenHoehen sets the cell height that VorlagenPlatzieren
 * copies, Zimmerspaltenzusatz must measure before VorlagenPlatzieren widens the templates, and
 * Schlussanordnung needs the plan's final edges and the scroll bar state from ZeilenUndBildlauf.
 * AufDenBildschirm then corrects the width found there. Shifts are added to present positions, so
 * a repeated run has to start from fresh design values.
 */
#include "plan/Hauptfensterlayout.h"

#include "common/Bildlauf.h"
#include "platform/Twips.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Entry 0 of optBelArt stays zero because those buttons count from 1. The nav values follow the
// order of the Navigationsknopf enum, which indexes the array.
Fensterlayout::Fensterlayout()
{
    static constexpr double links[9] = {0, 90, 1305, 2520, 3720, 4920, 6120, 7320, 8520};
    for (int k = 1; k <= 8; ++k)
        optBelArt[std::size_t(k)] = Mass{links[k], 215, 1155, 540};
    static constexpr double nav[AnzahlNavigationsknoepfe] = {1200, 2100, 3000, 3900, 4920,
                                                             5940, 6840, 7740, 8640};
    for (int i = 0; i < AnzahlNavigationsknoepfe; ++i)
        Navigation[std::size_t(i)] = Mass{nav[i], 900, i < cmdHeute ? 900.0 : 912.0, 372};
}

int GanzzahlGerade(double wert)
{
    // nearbyint follows the floating-point rounding mode; in the default one 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(wert));
}

void PlanGroessenBegrenzen(Programmzustand& P)
{
    P.PlanTage = std::clamp(P.PlanTage, 1, HoechstePlanTage);
    // The room count gets no lower bound, so 0 stays 0, while days and shown rows become at least
    // 1.
    P.AnzahlZimmer = std::min(P.AnzahlZimmer, HoechsteZimmerzahl);
    P.ZimmerSichtbar = std::clamp(P.ZimmerSichtbar, 1, HoechsteZimmerzahl);
}

void Fensterplatzierung(Fensterlayout& L, double Bildschirmhoehe)
{
    L.Hoehe = Bildschirmhoehe;
}

void VorlagenHoehen(PlanRaster& R, int K)
{
    // K is the distance from row to row, so 60 twips stay free between cells: K = 300 gives 240.
    R.Tag1[0].Height = K - 60;
    R.txtSpalte1[1].Height = R.txtSpalte2[1].Height = K - 60;
}

double Zimmerspaltenzusatz(const PlanRaster& R, const Fensterlayout& L, const QFontMetrics& fm,
                           const QStringList& Zimmernamen, const QString& Ueberschrift)
{
    // The plan paints a name 4 pixels wider than its text.
    const auto noetig = [&](const QString& text) { return double(pixelsToTwipsX(fm.horizontalAdvance(text) + 4)); };
    const double design = R.lblZimmerNr[1].Width;
    // May be negative until the final clamp. With a design width of 1000, a name needing 1300
    // gives 300, and one needing 3500 gives 2000 instead of 2500.
    double zusatz = noetig(Ueberschrift) - L.lbZimmerUeberschrift.Width;
    for (const QString& name : Zimmernamen)
        zusatz = std::max(zusatz, noetig(name) - design);
    return std::clamp(zusatz, 0.0, 2 * design);
}

void VorlagenPlatzieren(PlanRaster& R, Fensterlayout& L, int K, int m, double Zusatz)
{
    R.Tag1[0].Top = 2200;
    R.lbMonat[0].Top = 2200;
    R.Line1.Y1 = R.Line1.Y2 = R.Tag1[0].Top - 340;
    R.linTag[0].Y1 = R.Line1.Y1;
    R.txtSpalte1[1].Top = R.txtSpalte2[1].Top = R.Tag1[0].Top;
    R.lblZimmerNr[1].Top = R.Tag1[0].Top + 30;
    R.lblTagOben[0].Top = R.Tag1[0].Top - 280;

    // A wider room column moves the extra columns and the plan right.
    R.lblZimmerNr[1].Width += Zusatz;
    L.lbZimmerUeberschrift.Width += Zusatz;
    R.txtSpalte1[1].Left += Zusatz;
    R.txtSpalte2[1].Left += Zusatz;
    // One extra column takes K + 30 twips, both together a fixed 900. With K = 300, m = 1 and
    // Zusatz = 200 the plan moves by 530.
    double d = Zusatz;
    if (m == 1 || m == 2)
        d += K + 30;
    else if (m == 3)
        d += 900;
    if (d != 0) {
        R.Line1.X1 += d;
        R.Tag1[0].Left += d;
        R.linTag[0].X1 += d;
        R.linTag[0].X2 += d;
        R.lblTagOben[0].Left += d;
        R.lblTagUnten[0].Left += d;
        R.linMonday[0].X1 += d;
        R.Line3.X1 += d;
        R.Line2.X1 += d;
        for (Mass& k : L.Navigation)
            k.Left += d;
    }
    // Shown alone, the second column takes the first one's place, already moved by Zusatz.
    if (m == 2)
        R.txtSpalte2[1].Left = R.txtSpalte1[1].Left;
    R.shMonate[0].Left = R.Tag1[0].Left;
    // The cell's mouse target lies on the cell.
    R.lbTagAnzeige[0].Left = R.Tag1[0].Left;
    R.lbTagAnzeige[0].Top = R.Tag1[0].Top;
    R.lbTagAnzeige[0].Height = R.Tag1[0].Height;
}

void ZeilenUndBildlauf(PlanRaster& R, Fensterlayout& L, Programmzustand& P)
{
    if (P.AnzahlZimmer < P.ZimmerSichtbar)
        P.ZimmerSichtbar = P.AnzahlZimmer;
    const bool passtNicht = P.AnzahlZimmer > P.ZimmerSichtbar;
    // When all rooms fit, the waiting row below them is the last row: 12 rooms with 20 rows
    // allowed give ZimmerSichtbar 12 and the text 13.
    L.txtLetztesZimmer = QString::number(passtNicht ? P.ZimmerSichtbar : P.ZimmerSichtbar + 1);
    L.VScroll1.Visible = L.cmdErster.Visible = L.cmdLetzter.Visible = passtNicht;
    if (!passtNicht)
        return;

    const int K = P.Kastenhoehe;
    // Leaves 288 twips for cmdLetzter, which ends level with the column lines. From Y1 = 1860 to
    // Y2 = 6860 the bar ends at 6572. This relies on Line1.Y1 equalling linTag[0].Y1, as
    // VorlagenPlatzieren sets them.
    L.VScroll1.Height = R.linTag[0].Y2 - R.linTag[0].Y1 - 288;
    L.cmdErster.Top = R.Line1.Y1 - 288;
    L.VScroll1.Top = L.cmdErster.Top + 288;
    L.VScroll1.Left = P.Bildlauf.PlanRechterRand + 30;
    L.cmdErster.Left = L.VScroll1.Left;
    L.cmdLetzter.Top = L.VScroll1.Top + L.VScroll1.Height;
    L.cmdLetzter.Left = L.VScroll1.Left;

    BildlaufwerteBerechnen(P.Bildlauf, P.AnzahlZimmer, P.ZimmerSichtbar, K);
}

void Trennlinien(PlanRaster& R, Fensterlayout& L, const Programmzustand& P)
{
    const int K = P.Kastenhoehe;
    // Integer division: 12 shown rows give two lines, below rows 5 and 10; fewer than 5 give none.
    L.AnzahlTrennlinien = P.ZimmerSichtbar / 5;
    R.linTeilung.resize(2);
    R.linTeilung[1].Visible = L.AnzahlTrennlinien > 0;
    for (int i = 1; i <= L.AnzahlTrennlinien; ++i) {
        plan::Linie& l = PlanRaster::Laden(R.linTeilung, std::size_t(i), 1);
        const std::size_t zeile = std::size_t(5 * i);
        l.Visible = true;
        l.X1 = R.lblZimmerNr[1].Left;
        l.X2 = R.Line1.X2;
        const double oben = zeile < R.lblZimmerNr.size() ? R.lblZimmerNr[zeile].Top
                                                          : R.lblZimmerNr[1].Top + double(5 * i - 1) * K;
        // Labels start 30 twips below their cells, so the line lands midway between rows. With K =
        // 300 and row 5's label at 3430 it lies at 3670, between cells ending at 3640 and starting
        // at 3700.
        l.Y1 = l.Y2 = oben + K - 60;
        PlanRaster::Laden(R.linTeilung, std::size_t(i + 1), 1);
    }
    R.Neuzeichnen();
}

void Schlussanordnung(const PlanRaster& R, Fensterlayout& L, const std::array<bool, 9>& Shown,
                      double Bildschirmhoehe)
{
    // The first hidden button among 5 to 8 ends the frame 100 twips past its left edge; without
    // button 5 the width is 5020.
    for (int i = 5; i <= 8; ++i) {
        if (!Shown[std::size_t(i)]) {
            L.fraBelegungsart.Width = L.optBelArt[std::size_t(i)].Left + 100;
            break;
        }
    }
    // Reserves both buttons and the two gaps of 200 used below, so that cmdSchliessen ends at the
    // plan's right edge.
    L.lblHilfe.Width = R.Line1.X2 - L.lblHilfe.Left
                       - GanzzahlGerade(L.cmdSchliessen.Width + L.cmdAktualisieren.Width + 400);
    L.fraBelegungsart.Left = L.sspAktDatum.Left + L.sspAktDatum.Width + 100;
    const plan::Beschriftung& unten = R.lblTagUnten[0];
    L.lblHilfe.Top = unten.Top + unten.Height + 180;
    // The warning sits in the help line's lower right corner and must be placed again whenever
    // lblHilfe moves.
    auto warnungAnordnen = [&] {
        L.lbWarnung.Top = L.lblHilfe.Top + L.lblHilfe.Height - L.lbWarnung.Height;
        L.lbWarnung.Left = L.lblHilfe.Left + L.lblHilfe.Width - L.lbWarnung.Width;
    };
    warnungAnordnen();
    L.cmdAktualisieren.Top = L.lblHilfe.Top;
    L.cmdReservierung.Top = L.lblHilfe.Top + 350;
    L.cmdBezahlt.Top = L.lblHilfe.Top + 700;
    // The print button closes the column, as far below the payment label as
    // the others stand apart.
    L.cmdDrucken.Top = L.lblHilfe.Top + 1050;
    L.cmdAktualisieren.Left = L.cmdReservierung.Left = L.cmdBezahlt.Left = L.cmdDrucken.Left =
        L.lblHilfe.Rechts() + 200;
    L.cmdSchliessen.Left = L.cmdAktualisieren.Rechts() + 200;
    L.cmdSchliessen.Top = L.cmdBezahlt.Unten() - L.cmdSchliessen.Height;

    L.Hoehe = unten.Top + 2400;
    // Tall enough for the print button under the column (the height counts
    // the menu bar and the title bar).
    L.Hoehe = std::max(L.Hoehe, L.cmdDrucken.Unten() + 1000);
    if (L.Hoehe > Bildschirmhoehe) {
        L.Hoehe = Bildschirmhoehe - 300;
        L.lblHilfe.Top = L.Hoehe - L.lblHilfe.Height - 680;
        warnungAnordnen();
    }

    double w = GanzzahlGerade(L.fraBelegungsart.Rechts());
    // A hidden scroll bar still has coordinates, so its edge counts only while it is visible.
    w = L.VScroll1.Visible ? std::max(w, L.VScroll1.Rechts()) : std::max(w, R.Line1.X2);
    w = std::max(w, L.cmdSchliessen.Rechts());
    w = std::max(w, L.Navigation[cmdNext3Months].Rechts());
    L.Breite = w + 300;
}

QString KnopfBeschriftung(const QString& Text, const QFontMetrics& Schrift, int Breite)
{
    if (Text.size() < 4 || Schrift.horizontalAdvance(Text) <= Breite)
        return Text;
    auto passt = [&](const QString& zeile) { return Schrift.horizontalAdvance(zeile) <= Breite; };
    // A blank or a hyphen: the natural place.
    for (qsizetype i = Text.size() - 1; i > 0; --i) {
        // Searching from the end finds the latest break that fits. The blank is dropped; the
        // hyphen stays and counts in the first line's width.
        const QChar c = Text.at(i);
        if (c == u' ' && passt(Text.left(i)))
            return Text.left(i) + u'\n' + Text.mid(i + 1);
        if (c == u'-' && passt(Text.left(i + 1)))
            return Text.left(i + 1) + u'\n' + Text.mid(i + 1);
    }
    const QString vokale = QStringLiteral("aeiouäöüyAEIOUÄÖÜY");
    auto konsonant = [&](QChar c) { return c.isLetter() && !vokale.contains(c); };
    auto zusammen = [&](qsizetype i) {  // Text[i-1], Text[i] belong together
        const QString paar = Text.mid(i - 1, 2).toLower();
        if (paar == QLatin1String("ch") || paar == QLatin1String("ck") || paar == QLatin1String("ph")
            || paar == QLatin1String("th") || paar == QLatin1String("qu"))
            return true;
        return i >= 2 && Text.mid(i - 2, 3).toLower() == QLatin1String("sch");
    };
    // The bounds leave at least two characters on either line: Reservierung is not split before
    // its final g but becomes Reser- and vierung, if that fits. Testing i + 1 too prevents a break
    // between s and ch.
    for (qsizetype i = Text.size() - 2; i >= 2; --i) {
        if (konsonant(Text.at(i - 1)) && konsonant(Text.at(i)) && !zusammen(i) && !zusammen(i + 1)
            && passt(Text.left(i) + u'-'))
            return Text.left(i) + QStringLiteral("-\n") + Text.mid(i);
    }
    qsizetype i = Text.size() - 1;
    // Stops at 1, so one letter stays on the first line even when nothing fits.
    while (i > 1 && !passt(Text.left(i) + u'-'))
        --i;
    return Text.left(i) + QStringLiteral("-\n") + Text.mid(i);
}

void AufDenBildschirm(Fensterlayout& L, double Bildschirmbreite)
{
    const double ueberstand = L.Breite - Bildschirmbreite;
    if (ueberstand <= 0)
        return;
    for (Mass* m : {&L.VScroll1, &L.cmdErster, &L.cmdLetzter, &L.cmdAktualisieren, &L.cmdReservierung,
                    &L.cmdBezahlt, &L.cmdDrucken, &L.cmdSchliessen})
        m->Left -= ueberstand;
    // The help line keeps its left edge and loses the overflow as width, so its right end moves
    // along with the buttons.
    L.lblHilfe.Width = std::max(0.0, L.lblHilfe.Width - ueberstand);
    L.lbWarnung.Left = L.lblHilfe.Rechts() - L.lbWarnung.Width;
    L.Breite = Bildschirmbreite;
}

} // namespace kv
