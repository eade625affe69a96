// Mouse events of the plan widget become the events of the element under
// the pointer, with positions in twips.
#include "PlanFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

using namespace kv;
using namespace kv::test;

namespace {

// One recorded signal. The index is that of the element hit, or -1 for the free area; a click
// carries no position, so it is stored with button 1 and zeros.
struct Ereignis {
    QString was;
    int index, taste;
    double x, y;
};

class PlanMausTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With 14 days a row, cell (2, 4) has index 14 + 4 = 18.
        ProgrammFuellen(3, 14, 10, 320);
        a.Bauen();
        PlanRaster* r = a.raster.get();
        r->resize(1200, 400);
        // Makes one recording slot per signal name. The name is kept as a bare pointer, which is
        // fine for string literals because they live as long as the program. The third signal
        // argument is dropped.
        auto merken = [this](const char* was) {
            return [this, was](int index, int taste, int, double x, double y) {
                ereignisse.push_back({QString::fromLatin1(was), index, taste, x, y});
            };
        };
        QObject::connect(r, &PlanRaster::lbTagAnzeige_MouseDown, r, merken("down"));
        QObject::connect(r, &PlanRaster::lbTagAnzeige_MouseMove, r, merken("move"));
        QObject::connect(r, &PlanRaster::lbTagAnzeige_MouseUp, r, merken("up"));
        QObject::connect(r, &PlanRaster::lblZimmerNr_Click, r,
                         [this](int index) { ereignisse.push_back({QStringLiteral("click"), index, 1, 0, 0}); });
        QObject::connect(r, &PlanRaster::Form_MouseMove, r, [this](int taste, int, double x, double y) {
            ereignisse.push_back({QStringLiteral("form move"), -1, taste, x, y});
        });
    }

    // Sends a mouse event at a window position in twips.
    void Senden(QEvent::Type typ, double x, double y, Qt::MouseButton taste, Qt::MouseButtons gehalten)
    {
        // Tests think in twips, the widget receives pixels, so the position is scaled here.
        const double s = a.raster->pixelProTwip();
        const QPointF px(x * s, y * s);
        QMouseEvent e(typ, px, a.raster->mapToGlobal(px), taste, gehalten, Qt::NoModifier);
        // Delivers the event synchronously: the slots have run and the records are complete when
        // this returns, and the event can live on the stack.
        QCoreApplication::sendEvent(a.raster.get(), &e);
    }

    PlanAufbau a;
    std::vector<Ereignis> ereignisse;
};

} // namespace

TEST_F(PlanMausTest, DruckZiehenLoslassenBleibenBeimGedruecktenZiel)
{
    const plan::Rechteck& z = a.raster->Tag1[std::size_t(a.Zelle(2, 4))];
    const double x = z.Left + 150, y = z.Top + 100;
    Senden(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
    Senden(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    // Three columns of 270 twips to the right the pointer is over another cell, yet with the
    // button held the events must still go to the pressed one.
    Senden(QEvent::MouseMove, x + 3 * 270, y, Qt::NoButton, Qt::LeftButton);
    Senden(QEvent::MouseButtonRelease, x + 3 * 270, y, Qt::LeftButton, Qt::NoButton);

    // Stops the test here on a wrong count, since the loop below indexes four records.
    ASSERT_EQ(ereignisse.size(), 4u);
    const int k = a.Zelle(2, 4);
    const char* erwartet[] = {"move", "down", "move", "up"};
    // The release reports button 1 although no button is held any more; the first move, without a
    // button, reports 0.
    const int tasten[] = {0, 1, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ereignisse[i].was, erwartet[i]) << i;
        EXPECT_EQ(ereignisse[i].index, k) << i;
        EXPECT_EQ(ereignisse[i].taste, tasten[i]) << i;
        // Positions are relative to the element's upper left corner, with 15 twips allowed either
        // way.
        EXPECT_NEAR(ereignisse[i].y, 100, 15) << i;
    }
    EXPECT_NEAR(ereignisse[1].x, 150, 15);
    EXPECT_NEAR(ereignisse[3].x, 150 + 810, 15);  // three columns right of the pressed cell
}

TEST_F(PlanMausTest, UeberlappungZimmerLabelUndFlaeche)
{
    // Neighbouring cells overlap by 6 twips; the later one lies on top.
    const plan::Rechteck& rechts = a.raster->Tag1[std::size_t(a.Zelle(1, 5))];
    // Two twips inside the left edge both cells cover the point and the later one wins; two twips
    // before the edge only cell (1, 4) is there.
    EXPECT_EQ(a.raster->ZelleUnter(QPointF(rechts.Left + 2, rechts.Top + 50)), a.Zelle(1, 5));
    EXPECT_EQ(a.raster->ZelleUnter(QPointF(rechts.Left - 2, rechts.Top + 50)), a.Zelle(1, 4));
    // The gap between two rows holds no cell.
    EXPECT_EQ(a.raster->ZelleUnter(QPointF(rechts.Left + 100, rechts.Top + rechts.Height + 20)), -1);

    const plan::Beschriftung& label = a.raster->lblZimmerNr[2];
    // Press and release on a room label give a single click and no down or up record.
    Senden(QEvent::MouseButtonPress, label.Left + 200, label.Top + 100, Qt::LeftButton, Qt::LeftButton);
    Senden(QEvent::MouseButtonRelease, label.Left + 200, label.Top + 100, Qt::LeftButton, Qt::NoButton);
    // Height 600 lies well above the cells, which start at 2200, so the move belongs to the form.
    Senden(QEvent::MouseMove, rechts.Left + 100, 600, Qt::NoButton, Qt::NoButton);

    ASSERT_EQ(ereignisse.size(), 2u);
    EXPECT_EQ(ereignisse[0].was, "click");
    EXPECT_EQ(ereignisse[0].index, 2);
    EXPECT_EQ(ereignisse[1].was, "form move");
    // Form moves report the position within the whole widget, not relative to an element.
    EXPECT_NEAR(ereignisse[1].x, rechts.Left + 100, 15);
    EXPECT_NEAR(ereignisse[1].y, 600, 15);
}
