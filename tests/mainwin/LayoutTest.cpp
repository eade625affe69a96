// Layout rules of the main window: template placement for the extra
// columns, rows and scroll values, separator lines, final arrangement.
#include "common/Programm.h"
#include "plan/Hauptfensterlayout.h"
#include "plan/Plan.h"
#include "plan/PlanRaster.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Computes the main window's layout without loading the window and compares positions, in twips,
// with worked numbers. Aufbau runs the layout steps in their required order on a grid of its own:
// template heights and places, rows, days, then scroll values and separator lines. Tests of the
// final arrangement call Schlussanordnung on that result and, for wide plans, AufDenBildschirm
// after it. Grid and Fensterlayout belong to one Aufbau, but Prog() is shared and reset by each
// new one, so its values are those of the Aufbau built last.
struct Aufbau {
    std::unique_ptr<PlanRaster> raster = std::make_unique<PlanRaster>();
    // Declared after raster, because members are initialised in this order and the plan is built
    // on the finished grid.
    Plan plan{*raster};
    Fensterlayout L;

    Aufbau(int zimmer, int sichtbar, int K, int tage = 35, int modus = 0)
    {
        Programmzustand& P = Prog();
        P = Programmzustand{};
        // Runs to zimmer inclusive, one entry more than there are rooms: 9 rooms fill entries 0 to
        // 9 with the numbers 101 to 110.
        for (int i = 0; i <= zimmer; ++i)
            P.ZimmerListe[std::size_t(i)].NeueNummer = QString::number(101 + i);
        P.AnzahlZimmer = zimmer;
        P.ZimmerSichtbar = sichtbar;
        P.Kastenhoehe = K;
        P.PlanTage = tage;
        P.PlanAnfang = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
        VorlagenHoehen(*raster, K);
        VorlagenPlatzieren(*raster, L, K, modus);
        plan.ZusatzspaltenModus = [modus] { return modus; };
        // The steps feed one another: the bottom edge returned here goes into subGenTage, whose
        // right edge is stored for the scroll bar, which ZeilenUndBildlauf places 30 twips beyond
        // it.
        const int unten = plan.SUBSetLabels(zimmer);
        P.Bildlauf.PlanRechterRand = plan.subGenTage(zimmer, tage, unten);
        ZeilenUndBildlauf(*raster, L, P);
        Trennlinien(*raster, L, P);
    }
};

} // namespace

TEST(Hauptfensterlayout, ZeilenUndBildlaufwerte)
{
    struct Fall {
        int zimmer, sichtbar, K;
        const char* letztes;
        bool leiste;
        int maximal, schritt, trennlinien, sichtbarDanach;
    };
    // The maximum is (rooms + 1) × (K + 30) and the step that maximum divided by (rooms − rows +
    // 1), rounded. For 12 rooms, 10 rows and K 320: 13 × 350 = 4550, divided by 3. Without a bar
    // the last room is rooms + 1, with a bar the number of visible rows.
    const Fall faelle[] = {
        {12, 10, 320, "10", true, 4550, 1517, 2, 10},     // 4550 / 3 = 1516.67
        {9, 10, 320, "10", false, 0, 0, 1, 9},            // fewer rooms than rows
        {10, 10, 320, "11", false, 0, 0, 2, 10},          // exactly as many
        {14, 4, 320, "4", true, 5250, 477, 0, 4},         // 5250 / 11 = 477.27
        {60, 10, 600, "10", true, 38430, 754, 2, 10},     // past 16 bits: 61 × 630
        {70, 20, 900, "20", true, 66030, 1295, 4, 20},    // 66030 / 51 = 1294.7
        {13, 10, 320, "10", true, 4900, 1225, 2, 10},     // 4900 / 4
        {11, 10, 310, "10", true, 4080, 2040, 2, 10},     // 4080 / 2
        {15, 10, 320, "10", true, 5600, 933, 2, 10},      // 5600 / 6 = 933.3
        {17, 10, 320, "10", true, 6300, 788, 2, 10},      // 6300 / 8 = 787.5: halves to even
        {17, 10, 300, "10", true, 5940, 742, 2, 10},      // 5940 / 8 = 742.5: halves to even
    };
    for (const Fall& f : faelle) {
        Aufbau a(f.zimmer, f.sichtbar, f.K);
        const Bildlaufwerte& B = Prog().Bildlauf;
        SCOPED_TRACE(testing::Message() << f.zimmer << " Zimmer, " << f.sichtbar << " sichtbar, K " << f.K);
        EXPECT_EQ(a.L.txtLetztesZimmer, f.letztes);
        EXPECT_EQ(Prog().ZimmerSichtbar, f.sichtbarDanach);
        EXPECT_EQ(a.L.VScroll1.Visible, f.leiste);
        EXPECT_EQ(a.L.cmdErster.Visible, f.leiste);
        // The number of lines follows the rows left after the adjustment, one for every full five:
        // 9 rows give 1, 10 give 2, 4 give none.
        EXPECT_EQ(a.L.AnzahlTrennlinien, f.trennlinien);
        // Without a bar the scroll values are not compared; the zeros in those table rows only
        // fill the columns.
        if (!f.leiste)
            continue;
        EXPECT_EQ(B.Maximalwert, f.maximal);
        EXPECT_EQ(B.Schrittweite, f.schritt);
        EXPECT_EQ(B.KleineAenderung, B.Schrittweite);
        // A large change is five small ones: a step of 477 gives 2385.
        EXPECT_EQ(B.GrosseAenderung, 5 * B.Schrittweite);
        // The bar 30 twips right of the grid, the buttons above and below it.
        EXPECT_EQ(a.L.VScroll1.Left, B.PlanRechterRand + 30);
        EXPECT_EQ(a.L.VScroll1.Top, a.raster->Line1.Y1);
        EXPECT_EQ(a.L.cmdErster.Top, a.L.VScroll1.Top - 288);
        EXPECT_EQ(a.L.cmdLetzter.Top, a.L.VScroll1.Unten());
        EXPECT_EQ(a.L.VScroll1.Height, a.raster->linTag[0].Y2 - a.raster->linTag[0].Y1 - 288);
    }
}

TEST(Hauptfensterlayout, TrennlinienUnterJederFuenftenZeile)
{
    Aufbau a(9, 10, 320);
    const PlanRaster& R = *a.raster;
    // Entries 1 and 2 are read below, so the test has to stop here if they do not exist.
    ASSERT_GE(R.linTeilung.size(), 3u);
    EXPECT_TRUE(R.linTeilung[1].Visible);
    // With K 320 the line lies 260 twips below the top of row 5.
    EXPECT_EQ(R.linTeilung[1].Y1, R.lblZimmerNr[5].Top + 320 - 60);
    EXPECT_EQ(R.linTeilung[1].X1, R.lblZimmerNr[1].Left);
    EXPECT_EQ(R.linTeilung[1].X2, R.Line1.X2);
    // The second line would belong to row 10. It is loaded but stays hidden, because 9 rooms leave
    // only 9 rows.
    EXPECT_TRUE(R.linTeilung[2].Geladen);
    EXPECT_FALSE(R.linTeilung[2].Visible);

    // What counts is the rows shown, not the rooms: 8 rooms in 4 rows get no line.
    Aufbau wenige(8, 4, 320);
    EXPECT_EQ(wenige.L.AnzahlTrennlinien, 0);
    EXPECT_FALSE(wenige.raster->linTeilung[1].Visible);
}

TEST(Hauptfensterlayout, VerschiebungFuerZusatzspalten)
{
    struct Fall {
        int modus, K;
        double verschiebung;
    };
    // One extra column (modes 1 and 2) shifts the plan by K + 30, so 350 for K 320 and 530 for K
    // 500. Mode 3 shifts it by 900 whatever K is.
    const Fall faelle[] = {{0, 320, 0}, {1, 320, 350}, {2, 320, 350}, {3, 320, 900}, {3, 500, 900}, {1, 500, 530}};
    for (const Fall& f : faelle) {
        Aufbau a(9, 10, f.K, 35, f.modus);
        const PlanRaster& R = *a.raster;
        SCOPED_TRACE(testing::Message() << "Modus " << f.modus << " K " << f.K);
        EXPECT_EQ(a.L.Navigation[cmdPrev3Months].Left, 1200 + f.verschiebung);
        EXPECT_EQ(a.L.Navigation[cmdHeute].Left, 4920 + f.verschiebung);
        EXPECT_EQ(R.Line2.X1, 1200 + f.verschiebung);
        EXPECT_EQ(R.linMonday[0].X1, 1320 + f.verschiebung);
        // Only the left end of this line moves with the shift; the right end stays at 1350 in all
        // modes.
        EXPECT_EQ(R.linMonday[0].X2, 1350);
        EXPECT_EQ(R.Tag1[0].Left, 1200 + f.verschiebung);
        EXPECT_EQ(R.shMonate[1].Left, 1320 + f.verschiebung + 270 + 30);
        // This column does not follow the shift. Its place depends on the mode alone: 1130 in mode
        // 2, otherwise 1610.
        EXPECT_EQ(R.txtSpalte2[1].Left, f.modus == 2 ? 1130 : 1610);
        // The vertical places depend neither on mode nor on K; only the height of the day cell
        // follows K, 260 for 320 and 440 for 500.
        EXPECT_EQ(R.Tag1[0].Top, 2200);
        EXPECT_EQ(R.Line1.Y1, 1860);
        EXPECT_EQ(R.lblZimmerNr[1].Top, 2230);
        EXPECT_EQ(R.Tag1[0].Height, f.K - 60);
    }
}

TEST(Hauptfensterlayout, Schlussanordnung)
{
    Aufbau a(9, 10, 320);
    // Indexed by the number of the kind, so the eight kinds use 1 to 8. Here 1 to 5 are shown.
    std::array<bool, 9> gezeigt{};
    for (int k = 1; k <= 5; ++k)
        gezeigt[std::size_t(k)] = true;
    // A screen height of 20000 twips leaves the window height unlimited; the low screen further
    // down covers the other branch.
    Schlussanordnung(*a.raster, a.L, gezeigt, 20000);
    const Fensterlayout& L = a.L;
    const double rechts = a.raster->Line1.X2;
    EXPECT_EQ(L.fraBelegungsart.Width, 6220);
    EXPECT_EQ(L.fraBelegungsart.Left, 2435);
    EXPECT_EQ(L.lblHilfe.Width, rechts - 100 - 2660);
    EXPECT_EQ(L.lblHilfe.Top, a.raster->lblTagUnten[0].Top + 192 + 180);
    EXPECT_EQ(L.lbWarnung.Unten(), L.lblHilfe.Unten());
    EXPECT_EQ(L.lbWarnung.Rechts(), L.lblHilfe.Rechts());
    EXPECT_EQ(L.cmdAktualisieren.Left, L.lblHilfe.Rechts() + 200);
    EXPECT_EQ(L.cmdBezahlt.Top, L.lblHilfe.Top + 700);
    EXPECT_EQ(L.cmdSchliessen.Unten(), L.cmdBezahlt.Unten());
    EXPECT_EQ(L.cmdSchliessen.Left, L.cmdAktualisieren.Rechts() + 200);
    EXPECT_EQ(L.cmdDrucken.Left, L.cmdBezahlt.Left);
    EXPECT_EQ(L.cmdDrucken.Top, L.cmdBezahlt.Top + 350);
    // The design height, raised so that the print button fits.
    EXPECT_EQ(L.Hoehe, std::max(a.raster->lblTagUnten[0].Top + 2400, L.cmdDrucken.Unten() + 1000));
    // The rightmost of four edges decides the width, with a margin of 300 twips: frame, plan,
    // close button or last navigation button.
    EXPECT_EQ(L.Breite, std::max({L.fraBelegungsart.Rechts(), rechts, L.cmdSchliessen.Rechts(),
                                  L.Navigation[cmdNext3Months].Rechts()}) + 300);

    // All eight kinds: the frame keeps its width. A low screen: the window
    // is 300 twips lower than the screen, the help line 680 above its foot.
    Aufbau b(9, 10, 320);
    gezeigt.fill(true);
    Schlussanordnung(*b.raster, b.L, gezeigt, 4000);
    EXPECT_EQ(b.L.fraBelegungsart.Width, 9795);
    EXPECT_EQ(b.L.Hoehe, 3700);
    // That is 2015. The warning is checked after it, because it has to move along with the help
    // line.
    EXPECT_EQ(b.L.lblHilfe.Top, 3700 - 1005 - 680);
    EXPECT_EQ(b.L.lbWarnung.Unten(), b.L.lblHilfe.Unten());
}

TEST(Hauptfensterlayout, BreiterPlanBleibtMitAllenKnoepfenAufDemBildschirm)
{
    // 121 days, 60 rooms of which 20 shown: wider than a screen of 1920
    // pixels (28,800 twips).
    Aufbau a(60, 20, 320, 121);
    std::array<bool, 9> gezeigt{};
    gezeigt.fill(true);
    Schlussanordnung(*a.raster, a.L, gezeigt, 15000);
    // A copy, not a reference: AufDenBildschirm changes a.L in place, and the old values are
    // needed for the comparison.
    const Fensterlayout vorher = a.L;
    // Makes sure the plan really is too wide, since otherwise the checks below would pass without
    // any shift.
    ASSERT_GT(vorher.Breite, 28800);
    AufDenBildschirm(a.L, 28800);
    const Fensterlayout& L = a.L;
    EXPECT_EQ(L.Breite, 28800);
    for (const Mass* m : {&L.VScroll1, &L.cmdErster, &L.cmdLetzter, &L.cmdAktualisieren, &L.cmdReservierung,
                          &L.cmdBezahlt, &L.cmdDrucken, &L.cmdSchliessen, &L.lblHilfe, &L.lbWarnung,
                          &L.fraBelegungsart, &L.Navigation[cmdNext3Months]})
        EXPECT_LE(m->Rechts(), L.Breite);
    EXPECT_EQ(L.cmdDrucken.Left, L.cmdBezahlt.Left);
    // Everything keeps its place relative to the others.
    EXPECT_EQ(L.cmdErster.Left, L.VScroll1.Left);
    EXPECT_EQ(L.cmdAktualisieren.Left, L.lblHilfe.Rechts() + 200);
    EXPECT_EQ(L.cmdSchliessen.Left, L.cmdAktualisieren.Rechts() + 200);
    EXPECT_EQ(L.lbWarnung.Rechts(), L.lblHilfe.Rechts());
    EXPECT_EQ(L.VScroll1.Top, vorher.VScroll1.Top);
    // The help line keeps its left edge, so whatever room it gives up comes out of its width.
    EXPECT_EQ(L.lblHilfe.Left, vorher.lblHilfe.Left);
    EXPECT_EQ(L.Hoehe, vorher.Hoehe);

    // A window that fits is left as it is.
    Aufbau b(60, 20, 320, 35);
    Schlussanordnung(*b.raster, b.L, gezeigt, 15000);
    const double breite = b.L.Breite;
    const double leiste = b.L.VScroll1.Left;
    AufDenBildschirm(b.L, 28800);
    EXPECT_EQ(b.L.Breite, breite);
    EXPECT_EQ(b.L.VScroll1.Left, leiste);
}

TEST(Hauptfensterlayout, EinstellungenBleibenInIhrenGrenzen)
{
    // A local state is enough, as the limits are applied to the object passed in and not to
    // Prog().
    Programmzustand P;
    P.PlanTage = 400;
    P.AnzahlZimmer = 90;
    P.ZimmerSichtbar = 95;
    PlanGroessenBegrenzen(P);
    EXPECT_EQ(P.PlanTage, 121);
    EXPECT_EQ(P.AnzahlZimmer, 70);
    EXPECT_EQ(P.ZimmerSichtbar, 70);
    // Values within the limits must come back unchanged. ZimmerSichtbar still holds 70 from the
    // first call and is not compared again.
    P.PlanTage = 35;
    P.AnzahlZimmer = 12;
    PlanGroessenBegrenzen(P);
    EXPECT_EQ(P.PlanTage, 35);
    EXPECT_EQ(P.AnzahlZimmer, 12);
}

TEST(Hauptfensterlayout, LangeBelegungsartenAufZweiZeilen)
{
    const QFontMetrics fm(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The room is measured with the same font metrics that KnopfBeschriftung receives, so the
    // cases hold whatever font is installed. fromUtf8 is needed because an umlaut takes two bytes.
    auto breite = [&](const char* t) { return fm.horizontalAdvance(QString::fromUtf8(t)); };
    const struct {
        const char* text;
        // The added hyphen counts towards the width, and text exactly as wide as the room still
        // fits. A break at a space drops the space; one at an existing hyphen adds no second
        // hyphen.
        int platz;
        const char* erwartet;
    } faelle[] = {
        {"Gruppe", breite("Gruppe"), "Gruppe"},
        {"Übernachtung", breite("Übernach-"), "Übernach-\ntung"},
        {"Übernachtung", breite("Über-") + 1, "Über-\nnachtung"},    // not inside "ch"
        {"Halbpension", breite("Halbpen-"), "Halbpen-\nsion"},
        {"Halb pension", breite("Halb pens"), "Halb\npension"},
        {"Voll-Pension", breite("Voll-Pen"), "Voll-\nPension"},
        {"Aaaaaaaaaa", breite("Aaaaa-"), "Aaaaa-\naaaaa"},           // no place: where it fits
    };
    for (const auto& f : faelle)
        EXPECT_EQ(KnopfBeschriftung(QString::fromUtf8(f.text), fm, f.platz), QString::fromUtf8(f.erwartet))
            << f.text << " in " << f.platz;
}

// The plan reads the rows in view only: every row while it is drawn into a
// picture; shown in a window that fits part of the rows, those rows (the
// query's last room is the row below them); a taller window brings more.
TEST(Hauptfensterlayout, NurDieZeilenImBildWerdenGelesen)
{
    Aufbau a(60, 60, 320);
    // The grid has not been shown yet, so all 60 rows count.
    EXPECT_EQ(a.plan.ZeilenImBild(), 60);
    // The grid ends at the top of row 20, which leaves rows 1 to 19 in view; the bounds below
    // allow one row either way.
    a.raster->resize(a.raster->pixel(0, 0, 16000, a.raster->lblZimmerNr[20].Top).size());
    a.raster->show();
    const int n = a.plan.ZeilenImBild();
    EXPECT_GE(n, 18);
    EXPECT_LE(n, 20);
    EXPECT_FALSE(a.plan.MehrZeilenImBild());  // nothing read yet
    // Reaching down to row 40 now has to raise the count while the grid stays visible.
    a.raster->resize(a.raster->pixel(0, 0, 16000, a.raster->lblZimmerNr[40].Top).size());
    EXPECT_GT(a.plan.ZeilenImBild(), n);
    a.raster->hide();
}
