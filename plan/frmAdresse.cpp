/*
 * Builds and shows a single modeless info window. Zeigen is the only way in: it creates the window
 * and fills its texts through Form_Load when none exists, and otherwise brings the existing one to
 * the front. The shared pointer behind offen() links the calls: closing the window deletes it, the
 * pointer turns null by itself, and the next Zeigen builds a new one.
 */
#include "plan/frmAdresse.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Fonts.h"
#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace kv {

namespace {

// Returned by reference so that Zeigen can store the new window in it. A plain pointer would
// dangle after the window deletes itself or its owner destroys it; QPointer becomes null in both
// cases.
QPointer<frmAdresse>& offen()
{
    static QPointer<frmAdresse> p;
    return p;
}

// The vendor's contact data (placeholders of the installation).
const char* const Anschrift = "Kalvora Software\nMusterstraße 1\n12345 Musterstadt";
const char* const Telefon = "Telefon: 01234 / 56789-0\nTelefax: 01234 / 56789-9";

// A small picture of a house with a lit window.
QPixmap Hausbild()
{
    QPixmap bild(64, 64);
    // A new pixmap has undefined content, so it is cleared before the shapes are drawn.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 50, 30), 2));
    p.setBrush(QColor(190, 60, 40));
    p.drawPolygon(QPolygonF({QPointF(6, 30), QPointF(32, 6), QPointF(58, 30)}));
    p.setBrush(QColor(240, 230, 205));
    p.drawRect(QRectF(12, 30, 40, 28));
    p.setBrush(QColor(255, 210, 80));
    p.drawRect(QRectF(18, 36, 10, 10));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(36, 40, 10, 18));
    p.end();
    return bild;
}

} // namespace

QString frmAdresse::Internetadresse()
{
    return QStringLiteral("https://www.example.com/");
}

frmAdresse::frmAdresse(QWidget* Besitzer)
    : QDialog(Besitzer)
{
    setObjectName(QStringLiteral("frmAdresse"));
    // Closing must destroy the window, not just hide it, or offen() would stay set and Form_Load
    // would not run again.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    auto* raster = new QGridLayout(this);
    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("Image1"));
    bild->setPixmap(Hausbild());
    raster->addWidget(bild, 0, 0, 2, 1, Qt::AlignTop);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    raster->addWidget(Label1, 0, 1);
    auto* anschrift = new QLabel(QString::fromUtf8(Anschrift) + u'\n' + QString::fromUtf8(Telefon), this);
    anschrift->setObjectName(QStringLiteral("lbAnschrift"));
    raster->addWidget(anschrift, 1, 1);
    // The single arg call replaces both %1 marks, so link target and visible text are the same
    // address.
    lbInternet = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(Internetadresse()), this);
    lbInternet->setObjectName(QStringLiteral("lbInternet"));
    lbInternet->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lbInternet->setCursor(Qt::PointingHandCursor);
    // QLabel does not open links itself by default; it emits linkActivated, and the slot opens the
    // page.
    connect(lbInternet, &QLabel::linkActivated, this, &frmAdresse::lbInternet_Click);
    raster->addWidget(lbInternet, 2, 1);
    auto* installiert = new QLabel(QStringLiteral("Installiert in:"), this);
    raster->addWidget(installiert, 3, 1);
    lbPfad = new QLabel(this);
    lbPfad->setObjectName(QStringLiteral("lbPfad"));
    lbPfad->setTextInteractionFlags(Qt::TextSelectableByMouse);
    raster->addWidget(lbPfad, 4, 1);
    cmdSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setDefault(true);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmAdresse::cmdSchliessen_Click);
    raster->addWidget(cmdSchliessen, 5, 1, Qt::AlignRight);
}

frmAdresse* frmAdresse::Zeigen(QWidget* Besitzer)
{
    // Besitzer counts only when the window is created; a call while it exists keeps the first
    // owner and the texts already loaded.
    if (!offen()) {
        offen() = new frmAdresse(Besitzer);
        offen()->Form_Load();
    }
    frmAdresse* f = offen();
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

void frmAdresse::Form_Load()
{
    // An error is reported here and does not reach Zeigen, which still shows the window with the
    // texts set so far.
    try {
        Label1->setText(QStringLiteral("Mehrplatz - Version 3.62\nmit Internet - Auftritt"));
        setWindowTitle(QStringLiteral("'") + Prog().Programmtitel + QStringLiteral("' Info"));
        lbPfad->setText(QDir::toNativeSeparators(appPath()));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmAdresse::cmdSchliessen_Click()
{
    close();
}

void frmAdresse::lbInternet_Click()
{
    try {
        QDesktopServices::openUrl(QUrl(Internetadresse()));
    } catch (...) {
        // the link is a convenience: a failure changes nothing
    }
}

} // namespace kv
