// The main window's pointer fields, help line and refresh timer, driven
// through the real window.
#include "Hauptfenstertest.h"

#include <QApplication>
#include <QMouseEvent>

using namespace kv;

namespace {

void bewegen(frmMain& f, QPointF twips)
{
    PlanRaster& r = *f.Raster();
    const double s = r.pixelProTwip();
    const QPointF px(twips.x() * s, twips.y() * s);
    QMouseEvent e(QEvent::MouseMove, px, r.mapToGlobal(px), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&r, &e);
}

} // namespace

TEST_F(Hauptfenstertest, ZeigerfelderUndHilfezeileImFenster)
{
    betriebsbereit();
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET Bemerkungen = 'Balkon', Raucher = 0 "
                                  "WHERE Zimmernummer = 2"));
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    const PlanRaster& R = *f->Raster();
    const plan::Rechteck& zelle = R.Tag1[std::size_t(Prog().PlanTage + 1)];   // row 2
    bewegen(*f, {zelle.Left + 200, zelle.Top + 40});
    EXPECT_EQ(f->txtZimmerKontrolle->text(), "102");

    // Between the rows, three day widths right of the first day line.
    bewegen(*f, {R.linTag[0].X1 + 3 * 270 + 20, zelle.Top + zelle.Height + 30});
    EXPECT_EQ(f->fldDatum->text(), "07.03.24");
    EXPECT_EQ(f->fldWochentag->text(), "Do");
    EXPECT_EQ(f->txtZimmerKontrolle->text(), "102");

    const plan::Beschriftung& label = R.lblZimmerNr[2];
    bewegen(*f, {label.Left + 100, label.Top + 60});
    EXPECT_EQ(f->lblHilfe->toPlainText(),
              "Balkon (2) (Nichtraucher)\nDie können per Mausklick die aktuelle Reservierung öffnen.");
}

// Ticks driven directly: the refresh comes on the sixth tick, then every
// fifth, and a rebuilt window goes on counting.
TEST_F(Hauptfenstertest, AktualisierungstimerZaehltUeberNeuaufbauHinweg)
{
    betriebsbereit();
    QList<int> aktualisiert;
    int tick = 0;
    auto ticken = [&](frmMain* f, int bis) {
        QObject::connect(f->cmdAktualisieren, &QPushButton::clicked, f, [&] { aktualisiert << tick; });
        while (tick < bis) {
            ++tick;
            f->TimerAktualisieren_Timer();
        }
    };
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    ticken(f, 8);
    Prog().HauptfensterNeuLaden = true;
    frmMain::Entladen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = laden();
    ASSERT_NE(f, nullptr);
    ticken(f, 16);
    EXPECT_EQ(aktualisiert, QList<int>({6, 11, 16}));
}
