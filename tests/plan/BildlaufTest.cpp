// Scrolling the room rows: the counter of a scroll value, the rows, extra
// columns, separator lines and counters after each move, and the room the
// pointer reports on the moved rows.
#include "tests/plan/PlanFixture.h"
#include "tests/support/TestAnswers.h"

#include "plan/Hauptfensterlayout.h"
#include "plan/PlanBildlauf.h"
#include "plan/PlanMaus.h"

using namespace kv;
using namespace kv::test;

namespace {

// Twelve rooms, five shown, rows of K twips, extra-column mode m; scroll
// values as the window's loading sets them.
struct Rollplan {
    PlanAufbau a;
    Fensterlayout L;
    QString txtLetztesZimmer;
    std::unique_ptr<PlanBildlauf> b;
    std::unique_ptr<PlanMaus> maus;
    double oben = 0;
    int modus;

    explicit Rollplan(int m, int K = 320) : modus(m)
    {
        ProgrammFuellen(12, 35, 5, K);
        a.Bauen(m);
        Programmzustand& P = Prog();
        P.Bildlauf.PlanRechterRand = a.RechterRand;
        ZeilenUndBildlauf(*a.raster, L, P);
        Trennlinien(*a.raster, L, P);
        txtLetztesZimmer = L.txtLetztesZimmer;
        oben = a.raster->lblZimmerNr[1].Top;
        b = std::make_unique<PlanBildlauf>(*a.raster, a.plan.txtZimmer1, txtLetztesZimmer);
        b->Einrichten(L.AnzahlTrennlinien, oben);
        b->ZusatzspaltenModus = [m] { return m; };
        maus = std::make_unique<PlanMaus>(*a.raster);
        maus->VScroll1Sichtbar = [] { return true; };
        maus->txtLetztesZimmer = [this] { return txtLetztesZimmer; };
    }
    int Maximum() const { return Prog().Bildlauf.Maximalwert; }

    // Labels, boxes, counters and the hovered room tell the same story.
    void Pruefen() const
    {
        const Programmzustand& P = Prog();
        const PlanRaster& R = *a.raster;
        const int erster = a.plan.txtZimmer1;
        EXPECT_EQ(txtLetztesZimmer, QString::number(erster + P.ZimmerSichtbar - 1));
        for (int r = 1; r <= 13; ++r) {
            SCOPED_TRACE(r);
            const bool gezeigt = r >= erster && r < erster + P.ZimmerSichtbar;
            const plan::Beschriftung& label = R.lblZimmerNr[std::size_t(r)];
            EXPECT_EQ(label.Visible, gezeigt);
            EXPECT_DOUBLE_EQ(label.Top, oben + double(r - erster) * P.Kastenhoehe);
            if (modus == 3 && r <= 12) {
                for (const auto* set : {&R.txtSpalte1, &R.txtSpalte2}) {
                    EXPECT_EQ((*set)[std::size_t(r)].Visible, gezeigt);
                    EXPECT_DOUBLE_EQ((*set)[std::size_t(r)].Top, label.Top - 30);
                }
            }
        }
        // The pointer on each shown row names the room of its label.
        for (int zeile = 1; zeile <= P.ZimmerSichtbar; ++zeile) {
            maus->lbTagAnzeige_MouseMove((zeile - 1) * P.PlanTage + 3, 0, 0, 200, 40);
            EXPECT_EQ(maus->txtZimmerKontrolle, R.lblZimmerNr[std::size_t(erster + zeile - 1)].Caption) << zeile;
        }
    }
};

} // namespace

TEST(Bildlauf, ZaehlerEinesWertes)
{
    // 12 rooms, 5 shown: 8 steps of 569 in a maximum of 4550.
    struct Fall {
        int wert, zaehler;
    } faelle[] = {{0, 0}, {1, 1}, {569, 1}, {570, 2}, {4552, 8}, {4550, 8}, {4549, 8}, {-3, 0}};
    for (const Fall& f : faelle)
        EXPECT_EQ(PlanBildlauf::Zaehler(f.wert, 4550, 12, 5), f.zaehler) << f.wert;
    // A step rounded down (4290 / 8 = 536.25) leaves values past the eighth
    // step below the maximum: still the last step, never a ninth.
    EXPECT_EQ(PlanBildlauf::Zaehler(4289, 4290, 12, 5), 8);
}

TEST(Bildlauf, DaumenbewegungenHaltenZeilenZaehlerUndZimmerGleich)
{
    TestAnswers antworten;
    Rollplan p(3);
    ASSERT_EQ(p.Maximum(), 13 * 350);
    const PlanRaster& R = *p.a.raster;
    struct Zug {
        const char* was;
        int wert;
        bool neuzeichnen;
        int erster;   // txtZimmer1 afterwards
    } zuege[] = {
        {"bis zum Maximum", 4550, true, 9},
        {"derselbe Wert noch einmal", 4550, false, 9},
        {"zurueck nach oben", 0, true, 1},
        {"eine Stufe", 569, true, 2},
        {"drei Einheiten ueber die Stufengrenze", 572, true, 3},
        {"innerhalb der Stufe", 1138, false, 3},
        {"genau fuenf Einheiten ueber die Grenze", 1143, true, 4},
        {"zwei Einheiten zurueck", 1137, true, 3},
        {"innerhalb der Stufe zurueck", 1000, false, 3},
        {"mehrere Stufen auf einmal", 4000, true, 9},
        {"ein Stueck hoch", 3400, true, 7},
    };
    for (const Zug& z : zuege) {
        SCOPED_TRACE(z.was);
        EXPECT_EQ(p.b->Aendern(z.wert, p.Maximum()), z.neuzeichnen);
        EXPECT_EQ(p.a.plan.txtZimmer1, z.erster);
        EXPECT_EQ(p.b->txtValueMerken, QString::number(z.wert));
        p.Pruefen();
        if (z.erster == 9) {
            // At the maximum the waiting position is the last row shown.
            EXPECT_EQ(p.b->txtZaehlerScrollBar, "8");
            EXPECT_EQ(p.txtLetztesZimmer, "13");
            EXPECT_TRUE(R.lblZimmerNr[13].Visible);
            EXPECT_EQ(R.lblZimmerNr[13].Caption, "Warteposition");
            EXPECT_FALSE(R.txtSpalte1[13].Visible);
        }
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST(Bildlauf, TrennlinieNachDerFuenftenZeileUndOhneZusatzspalten)
{
    Rollplan p(0);
    PlanRaster& R = *p.a.raster;
    ASSERT_TRUE(R.linTeilung[1].Visible);   // after row five as built
    const double spalteOben = R.txtSpalte1[1].Top;

    // Towards later rooms the line after the fifth row stays hidden with
    // five rows shown; back towards the first rooms it is shown again.
    p.b->Aendern(569, p.Maximum());
    for (std::size_t k = 1; k < R.linTeilung.size(); ++k)
        EXPECT_FALSE(R.linTeilung[k].Visible) << k;
    p.b->Aendern(0, p.Maximum());
    EXPECT_TRUE(R.linTeilung[1].Visible);
    EXPECT_DOUBLE_EQ(R.linTeilung[1].Y1, R.lblZimmerNr[5].Top + 320 - 60);
    p.Pruefen();

    // At the top a move down changes nothing.
    p.b->subZeilenNachUnten(2);
    EXPECT_EQ(p.a.plan.txtZimmer1, 1);
    p.Pruefen();

    // Mode 0: only the labels moved.
    p.b->Aendern(p.Maximum(), p.Maximum());
    p.Pruefen();
    EXPECT_DOUBLE_EQ(R.txtSpalte1[1].Top, spalteOben);
    EXPECT_FALSE(R.txtSpalte1[1].Visible);
}
