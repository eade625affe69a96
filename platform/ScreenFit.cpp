#include "platform/ScreenFit.h"

#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kv {

namespace {

// A scroll area that asks for its whole content: the window it fills keeps
// the size hint it had before its content went into it, and scrolls only
// when it is made smaller.
class Rollflaeche : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int rahmen = 2 * frameWidth();
        return widget()->sizeHint() + QSize(rahmen, rahmen);
    }
};

} // namespace

QRect WindowPlace(QSize size, const QRect& free)
{
    const QSize aussen = size.grownBy(kWindowFrame).boundedTo(free.size());
    QRect platz(QPoint(0, 0), aussen);
    platz.moveCenter(free.center());
    return platz.marginsRemoved(kWindowFrame);
}

QScrollArea* ScrollableContent(QWidget& window)
{
    QLayout* alt = window.layout();
    if (!alt)
        return nullptr;
    QWidget* menue = alt->menuBar();
    if (menue)
        alt->setMenuBar(nullptr);
    auto* innen = new QWidget;
    innen->setObjectName(window.objectName() + QStringLiteral("_Inhalt"));
    // Takes the layout off the window; its widgets move with it.
    innen->setLayout(alt);
    auto* flaeche = new Rollflaeche(&window);
    flaeche->setObjectName(window.objectName() + QStringLiteral("_Flaeche"));
    flaeche->setFrameShape(QFrame::NoFrame);
    flaeche->setWidgetResizable(true);
    flaeche->setWidget(innen);
    auto* neu = new QVBoxLayout(&window);
    neu->setContentsMargins(0, 0, 0, 0);
    neu->setSpacing(0);
    if (menue)
        neu->setMenuBar(menue);
    neu->addWidget(flaeche);
    return flaeche;
}

void FitOnScreen(QWidget& window)
{
    const QScreen* bildschirm = window.screen();
    if (!bildschirm)
        return;
    const QRect frei = bildschirm->availableGeometry();
    const QRect platz = WindowPlace(window.size(), frei);
    window.setGeometry(platz);
}

void FitTitle(QMessageBox& box)
{
    // The box sizes itself to its text and leaves the title bar only a
    // little more than the title's width, too little beside the window
    // system's icon and buttons and its bold title font: a short message
    // under a long house name showed the name cut in the middle. A spacer
    // across the box's grid makes it as wide as the whole title bar needs,
    // up to the width of the screen.
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!raster || box.windowTitle().isEmpty())
        return;
    QFont titelschrift = box.font();
    titelschrift.setBold(true);
    titelschrift.setPointSizeF(titelschrift.pointSizeF() * 1.1);
    int breite = QFontMetrics(titelschrift).horizontalAdvance(box.windowTitle()) + kTitleBarReserve;
    if (const QScreen* bildschirm = box.screen())
        breite = std::min(breite, bildschirm->availableGeometry().width() - 2 * kTitleBarReserve);
    raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), raster->rowCount(), 0, 1,
                    std::max(1, raster->columnCount()));
}

} // namespace kv
