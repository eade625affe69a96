// Room rows, day columns and cells of the plan.
#include "PlanFixture.h"

using namespace kv;
using namespace kv::test;

namespace {

// Counts the rows shown from the top of the grid. The cells lie row after row in one list, so with
// 35 days row 1 starts at cell 0 and row 2 at cell 35. On the way it checks that each cell and its
// label are shown or hidden together and that no row is shown in part. The number of cells must be
// a multiple of tage and tage must be above 0, or the inner loop reads past the list or the outer
// one never moves on.
int GezeigteZellenzeilen(const PlanRaster& r, int tage)
{
    int zeilen = 0;
    for (std::size_t k = 0; k < r.Tag1.size(); k += std::size_t(tage)) {
        for (int c = 0; c < tage; ++c) {
            const std::size_t i = k + std::size_t(c);
            EXPECT_EQ(r.Tag1[i].Visible, r.lbTagAnzeige[i].Visible) << i;
            EXPECT_EQ(r.Tag1[i].Visible, r.Tag1[k].Visible) << "row of cell " << i << " split";
        }
        // Counting ends at the first hidden row, so the result is the unbroken block from the top;
        // rows after it are neither counted nor checked.
        if (r.Tag1[k].Visible)
            ++zeilen;
        else
            break;
    }
    return zeilen;
}

} // namespace

// Twelve rooms and the waiting position make 13 rows of 35 days, so 13 * 35 = 455 cells with 454
// as the last index.
TEST(PlanAufbau, ZwoelfZimmerFuenfunddreissigTageZehnSichtbar)
{
    ProgrammFuellen(12, 35, 10, 320);
    PlanAufbau a;
    a.Bauen();
    const PlanRaster& r = *a.raster;

    EXPECT_EQ(r.Tag1.size(), 455u);
    EXPECT_EQ(r.ZellenListe.size(), 455u);
    EXPECT_EQ(a.plan.LetzterZellenIndex, 454);
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(Prog().PlanTage, 35);

    // Cell 37 is row 2, day 3.
    EXPECT_EQ(r.Tag1[37].Left, r.Tag1[0].Left + 540);
    // 37 = 1 * 35 + 2: one row down (320) and two columns right (2 * 270 = 540).
    EXPECT_EQ(r.Tag1[37].Top, r.Tag1[0].Top + 320);
    EXPECT_EQ(r.lbTagAnzeige[37].Left, r.Tag1[37].Left);
    EXPECT_EQ(r.lbTagAnzeige[37].Top, r.Tag1[37].Top);
    // A cell is 276 wide but the columns are 270 apart, so neighbours overlap by 6.
    EXPECT_EQ(r.lbTagAnzeige[37].Width, 276);
    EXPECT_EQ(r.ZellenListe[37].NeueNummer, "102");
    EXPECT_EQ(r.ZellenListe[37].Datum, "06.03.24");
    // Zeile counts from 1, as the room labels do, while cells and days are indexed from 0.
    EXPECT_EQ(r.ZellenListe[37].Zeile, 2);

    // Rows 11, 12 and the waiting position (13) are hidden.
    EXPECT_EQ(GezeigteZellenzeilen(r, 35), 10);
    for (int zeile = 11; zeile <= 13; ++zeile)
        EXPECT_FALSE(r.lblZimmerNr[std::size_t(zeile)].Visible) << zeile;
    EXPECT_TRUE(r.lblZimmerNr[10].Visible);
    EXPECT_EQ(r.lblZimmerNr[13].Caption, "Warteposition");

    // The day lines end below row 10; the grid ends 35 columns right.
    EXPECT_EQ(a.Unterkante, qRound(r.lblZimmerNr[10].Top) + 320 + 240);
    // One line more than there are days, since the last column needs a line on its right too. The
    // check must stop the test here, because linTag[0] is read below.
    ASSERT_EQ(r.linTag.size(), 36u);
    for (const plan::Linie& l : r.linTag)
        EXPECT_EQ(l.Y2, a.Unterkante);
    // 35 columns of 270 are 9450.
    EXPECT_EQ(a.RechterRand, qRound(r.linTag[0].X1) + 9450);
    EXPECT_EQ(r.Line1.X2, a.RechterRand);
    EXPECT_EQ(r.Line3.Y1, a.Unterkante);
    EXPECT_EQ(r.lblTagUnten[0].Top, a.Unterkante - 220);
    EXPECT_TRUE(Prog().RasterAufgebaut);
}

// The waiting row is shown only if every room fits into the visible rows, and it then comes on top
// of that limit: 10 rooms with 10 visible rows show 11 rows.
TEST(PlanAufbau, WartepositionNachZimmerzahlUndSichtbarenZeilen)
{
    struct Fall {
        int zimmer, sichtbar;
        // Includes the waiting row where it is shown.
        int gezeigteZeilen;
        bool warteGezeigt;
    };
    const Fall faelle[] = {
        {3, 10, 4, true},     // all fit: the waiting row follows the last room
        {10, 10, 11, true},   // exactly as many rooms as rows
        {11, 10, 10, false},  // one room too many: rows 11 and 12 hidden
        {1, 10, 2, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.zimmer << " rooms, " << f.sichtbar << " shown");
        // Prog() is state shared by all cases, so it is filled anew before each build.
        ProgrammFuellen(f.zimmer, 14, f.sichtbar, 320);
        PlanAufbau a;
        a.Bauen();
        const PlanRaster& r = *a.raster;
        const double T = r.lblZimmerNr[1].Top;
        const plan::Beschriftung& warte = r.lblZimmerNr[std::size_t(f.zimmer + 1)];
        EXPECT_EQ(GezeigteZellenzeilen(r, 14), f.gezeigteZeilen);
        EXPECT_EQ(warte.Visible, f.warteGezeigt);
        // The position holds for a hidden waiting row too: with 11 rooms it lies at T + 3520.
        EXPECT_EQ(warte.Top, T + f.zimmer * 320);
        if (f.warteGezeigt) {
            // With the waiting row shown, the grid's lower end is measured from that row and not
            // from the last room: its height of 320, then 240 for the lower day numbers.
            EXPECT_EQ(r.linTag[0].Y2, warte.Top + 320 + 240);
            EXPECT_EQ(r.linTag[14].Y2, r.linTag[0].Y2);
            EXPECT_EQ(r.lblTagUnten[0].Top, warte.Top + 320);
            EXPECT_EQ(r.Line3.Y1, r.linTag[0].Y2);
        } else {
            EXPECT_EQ(r.linTag[14].Y2, a.Unterkante);
        }
    }
    // The worked example: 3 rooms at T, T + 320, T + 640, the waiting row at
    // T + 960, the day lines ending at T + 1520.
    ProgrammFuellen(3, 14, 10, 320);
    PlanAufbau a;
    a.Bauen();
    const double T = a.raster->lblZimmerNr[1].Top;
    EXPECT_EQ(a.raster->lblZimmerNr[4].Top, T + 960);
    EXPECT_EQ(a.raster->linTag[0].Y2, T + 1520);
    EXPECT_EQ(a.raster->lblTagUnten[0].Top, T + 1280);
    // Zelle takes the row counted from 1 and the day from 0, so row 4 lies three row heights (3 *
    // 320) below the first.
    EXPECT_EQ(a.raster->Tag1[a.Zelle(4, 0)].Top, a.raster->Tag1[0].Top + 960);
}

// Mode 0 shows neither extra column, mode 2 the second alone and mode 3 both. The room tooltips
// must come out the same in all three.
TEST(PlanAufbau, ZusatzspaltenNachModusUndZimmerTipps)
{
    struct Fall {
        int modus;
        bool erste, zweite;
    };
    for (const Fall f : {Fall{0, false, false}, Fall{2, false, true}, Fall{3, true, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << f.modus);
        ProgrammFuellen(12, 14, 10, 320);
        // The room list counts from 0 and the plan's rows from 1: entry 0 supplies row 1.
        for (std::size_t i = 0; i < 12; ++i) {
            Prog().ZimmerListe[i].Zusatz1Beschriftung = QStringLiteral("B");
            Prog().ZimmerListe[i].Zusatz2Beschriftung = QStringLiteral("M");
            Prog().ZimmerListe[i].Zusatz2Farbe = 0x00FF00;
            Prog().ZimmerListe[i].Zusatz2Bedeutung = QStringLiteral("Meerblick");
        }
        Prog().ZimmerListe[0].Bemerkungen = QStringLiteral("Balkon");
        Prog().ZimmerListe[0].Raucher = QStringLiteral("Nichtraucher");
        Prog().ZimmerListe[1].Bemerkungen = QStringLiteral("Dusche");
        PlanAufbau a;
        a.Bauen(f.modus);
        const PlanRaster& r = *a.raster;

        for (std::size_t zeile = 1; zeile <= 12; ++zeile) {
            // Rows 11 and 12 are beyond the 10 visible ones; their boxes are filled and placed
            // like the others but stay hidden.
            const bool gezeigt = zeile <= 10;
            if (f.erste)
                EXPECT_EQ(r.txtSpalte1[zeile].Visible, gezeigt) << zeile;
            else
                EXPECT_FALSE(PlanRaster::FeldGeladen(r.txtSpalte1, zeile) && r.txtSpalte1[zeile].Visible);
            if (f.zweite) {
                EXPECT_EQ(r.txtSpalte2[zeile].Visible, gezeigt) << zeile;
                EXPECT_EQ(r.txtSpalte2[zeile].Caption, "M");
                EXPECT_EQ(r.txtSpalte2[zeile].ToolTipText, "Meerblick");
                EXPECT_EQ(r.txtSpalte2[zeile].BackColor, 0x00FF00);
                EXPECT_EQ(r.txtSpalte2[zeile].Top, r.txtSpalte2[1].Top + double(zeile - 1) * 320);
            } else {
                // A column that is not in use may have no box for this row at all. FeldGeladen has
                // to be asked first, so that the index is only used on a box that exists.
                EXPECT_FALSE(PlanRaster::FeldGeladen(r.txtSpalte2, zeile) && r.txtSpalte2[zeile].Visible);
            }
        }
        // The waiting row's boxes exist in every mode and stay hidden.
        ASSERT_TRUE(PlanRaster::FeldGeladen(r.txtSpalte1, 13));
        ASSERT_TRUE(PlanRaster::FeldGeladen(r.txtSpalte2, 13));
        EXPECT_FALSE(r.txtSpalte1[13].Visible);
        EXPECT_FALSE(r.txtSpalte2[13].Visible);

        // A note and a smoking entry are joined with the entry in brackets, a note alone stands
        // without brackets, and a room with neither has an empty tooltip.
        EXPECT_EQ(r.lblZimmerNr[1].ToolTipText, "Balkon (Nichtraucher)");
        EXPECT_EQ(r.lblZimmerNr[2].ToolTipText, "Dusche");
        EXPECT_EQ(r.lblZimmerNr[3].ToolTipText, "");
    }
}

// With a single day each row is one cell, so cell index and row differ by just one, and the right
// edge lies one column (270) from the first line.
TEST(PlanAufbau, EinTagUndZweiterAufbau)
{
    ProgrammFuellen(2, 1, 10, 320);
    PlanAufbau a;
    a.Bauen();
    const PlanRaster& r = *a.raster;
    // Two rooms and the waiting row, one day each. The test stops here on a wrong count, since
    // cells 0 to 2 are read below.
    ASSERT_EQ(r.Tag1.size(), 3u);
    EXPECT_EQ(a.RechterRand, qRound(r.linTag[0].X1) + 270);
    for (int zeile = 1; zeile <= 3; ++zeile)
        EXPECT_EQ(r.Tag1[std::size_t(zeile - 1)].Left, r.Tag1[0].Left);
    EXPECT_EQ(r.ZellenListe[0].NeueNummer, "101");
    EXPECT_EQ(r.ZellenListe[0].Datum, "04.03.24");

    // Building again with fewer rooms leaves no cell of the first build.
    Prog().PlanTage = 7;
    // The second build runs on the same plan object, and r still refers to its grid, so anything
    // left over from the first build would show in the counts below.
    a.plan.SUBSetLabels(1);
    a.plan.subGenTage(1, 7, 0);
    // One room and the waiting row over 7 days: 2 * 7 = 14 cells.
    EXPECT_EQ(r.Tag1.size(), 14u);
    EXPECT_EQ(a.plan.LetzterZellenIndex, 13);
    // Row 3 was the waiting row of the first build; now row 2 is the last, so label 3 must be gone
    // and not merely hidden.
    EXPECT_FALSE(PlanRaster::FeldGeladen(r.lblZimmerNr, 3));
}
