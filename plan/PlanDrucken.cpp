/*
 * Prints the plan window as a picture with the guests' short codes written over the bars, or opens
 * the database document instead when hardcopy printing is off. For a print, the stays are read
 * from the database, turned into caption boxes in the raster's own units, painted over a rendering
 * of the window, and scaled onto a landscape page. The caption boxes depend on the cells as they
 * are currently laid out and scrolled, so the raster must already show the window that is queried.
 */
#include "plan/PlanDrucken.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "plan/PlanRaster.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <memory>

namespace kv {

// Reads the stays whose arrival or departure lies between the window's two ends, both included.
// Deleted stays come along with their flag, because they get a caption on the waiting row.
std::vector<PlanDruckZeile> PlanDruckAbfrage(db::Database& db, const QDateTime& PlanAnfang,
                                             int PlanTage)
{
    const QDateTime ende = PlanAnfang.addDays(PlanTage);
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Kürzel, Zimmernummer, Von, Bis, Gelöscht FROM tblBelegung "
                       "WHERE (Von BETWEEN ? AND ?) OR (Bis BETWEEN ? AND ?)"),
        {PlanAnfang, ende, PlanAnfang, ende});
    std::vector<PlanDruckZeile> zeilen;
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        PlanDruckZeile z;
        z.Kuerzel = r.field(QStringLiteral("Kürzel")).toString();
        z.Zimmernummer = r.field(QStringLiteral("Zimmernummer")).toInt();
        z.Von = r.field(QStringLiteral("Von")).toDateTime();
        z.Bis = r.field(QStringLiteral("Bis")).toDateTime();
        z.Geloescht = r.field(QStringLiteral("Gelöscht")).toBool();
        zeilen.push_back(z);
    }
    return zeilen;
}

// Cells are numbered row by row, PlanTage to a row. With 30 days, first room 3 and room 5, the row
// is 3 and starts at cell 60; an arrival four days after the window start gives column 5, thus
// cell 65.
std::vector<PlanBeschriftung> PlanBeschriftungen(const PlanRaster& raster,
                                                 const std::vector<PlanDruckZeile>& zeilen,
                                                 const QDateTime& PlanAnfang, int PlanTage,
                                                 int Kastenhoehe, const PlanZeilen& reihen)
{
    std::vector<PlanBeschriftung> out;
    if (PlanTage <= 0)
        return out;
    for (const PlanDruckZeile& z : zeilen) {
        if (!z.Von.isValid())
            continue;
        // Calendar days from the window start to the arrival; the stay's
        // first night is the cell of the following day.
        const qint64 d = PlanAnfang.date().daysTo(z.Von.date());
        // An arrival before the window is cut to column 0: five days before gives -4, then 0.
        const qint64 spalte = std::max<qint64>(0, d + 1);
        if (spalte >= PlanTage)
            continue; // the first night lies after the window
        // The stay's last cell: its departure day (as the plan draws it), at
        // most the window's last column.
        const qint64 letzte = z.Bis.isValid()
                                  ? std::min<qint64>(PlanAnfang.date().daysTo(z.Bis.date()), PlanTage - 1)
                                  : spalte;
        if (letzte < spalte)
            continue; // no night of the stay in the window
        // A deleted stay may carry a room number above the last room, since its row doesn't come
        // from that number.
        if (z.Zimmernummer < 1 || (!z.Geloescht && reihen.AnzahlZimmer > 0 && z.Zimmernummer > reihen.AnzahlZimmer))
            continue;
        // The row the plan draws the stay on.
        int reihe = z.Zimmernummer - reihen.ErsterRaum + 1;
        // The waiting position follows the last room: with 20 rooms and first room 5 it is row 17.
        if (z.Geloescht && reihen.AnzahlZimmer > 0)
            reihe = reihen.AnzahlZimmer + 1 - reihen.ErsterRaum + 1;
        // One row beyond ZimmerSichtbar still passes; whether it is shown is decided by its cell
        // below.
        if (reihe < 1 || (reihen.ZimmerSichtbar > 0 && reihe > reihen.ZimmerSichtbar + 1))
            continue;  // scrolled out of view
        const qint64 zeile = qint64(reihe - 1) * PlanTage;
        // Checks the cells that are read afterwards: the row's first for Top, the two in the top
        // row for Left and Width, and the stay's own for visibility.
        if (!PlanRaster::FeldGeladen(raster.Tag1, std::size_t(zeile))
            || !PlanRaster::FeldGeladen(raster.Tag1, std::size_t(spalte))
            || !PlanRaster::FeldGeladen(raster.Tag1, std::size_t(letzte))
            || !PlanRaster::FeldGeladen(raster.Tag1, std::size_t(zeile + spalte))
            || !raster.Tag1[std::size_t(zeile + spalte)].Visible)
            continue; // no shown row for this room
        PlanBeschriftung b;
        b.Caption = z.Kuerzel;
        // The column within the window, not the index into Tag1.
        b.Zelle = int(spalte);
        b.Left = raster.Tag1[std::size_t(spalte)].Left;
        const plan::Rechteck& ende = raster.Tag1[std::size_t(letzte)];
        b.Width = ende.Left + ende.Width - b.Left;
        b.Top = raster.Tag1[std::size_t(zeile)].Top + (Kastenhoehe - kPlanBeschriftungHoehe) / 2;
        out.push_back(b);
    }
    return out;
}

// Returns a null image if none could be created; the caller has to check. The window keeps its own
// coordinates while the image has more pixels: 800 x 600 at 3 gives 2400 x 1800.
QImage PlanBild(QWidget& fenster, const PlanRaster& raster,
                const std::vector<PlanBeschriftung>& beschriftungen, qreal schaerfe)
{
    const QSize groesse = fenster.size();
    QImage bild(groesse * schaerfe, QImage::Format_RGB32);
    if (bild.isNull())
        return bild;
    // Has to be set before the painter starts, so that window and captions are drawn in window
    // coordinates and enlarged together.
    bild.setDevicePixelRatio(schaerfe);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    // The window goes first; rendered later, it would cover the captions.
    fenster.render(&painter, QPoint(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);

    const QFont schrift = windowsFont(QStringLiteral("Small Fonts"), 6.5);
    painter.setFont(schrift);
    painter.setPen(Qt::black);
    for (const PlanBeschriftung& b : beschriftungen) {
        const QRect r = raster.pixel(b.Left, b.Top, b.Width, kPlanBeschriftungHoehe);
        // mapTo needs the raster to lie inside the window; when both are the same widget the
        // position already fits.
        const QPoint oben = &raster == &fenster ? r.topLeft() : raster.mapTo(&fenster, r.topLeft());
        // Transparent, so that the bar keeps its colour under the text; cut
        // at the label's edge, the end of the stay.
        const QRect label(oben, r.size());
        painter.setClipRect(label);
        painter.drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, b.Caption);
    }
    painter.setClipping(false);
    return bild;
}

bool PlanFensterDrucken(QWidget& fenster, const PlanRaster& raster,
                        const std::vector<PlanBeschriftung>& beschriftungen, QPrinter& printer)
{
    // The plan is wider than high.
    printer.setPageOrientation(QPageLayout::Landscape);
    // Asked before the picture is made, so a cancelled dialog costs no rendering.
    if (!PrinterDialog(printer))
        return false;
    // The window is drawn at screen size (sharpened) and scaled onto the page,
    // keeping its proportions.
    const QImage bild = PlanBild(fenster, raster, beschriftungen, 3);
    if (bild.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF seite = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    // Only the picture's proportions count here: 2400 x 1800 on a page of 6000 x 4000 becomes
    // about 5333 x 4000, limited by the height.
    const QSizeF gross = QSizeF(bild.size()).scaled(seite, Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(0, 0), gross), bild);
    return painter.end();
}

void PlanDrucken(QWidget& fenster, const PlanRaster& raster, const QString& datenbankAktuell,
                 QPrinter* printer, int ErsterRaum)
{
    Programmzustand& p = Prog();
    if (!p.HardcopyDrucken) {
        OpenDocument(datenbankAktuell);
        return;
    }
    try {
        std::vector<PlanDruckZeile> zeilen;
        // Without an open database the list stays empty and the plan is printed without captions.
        if (p.DBBelegung)
            zeilen = PlanDruckAbfrage(*p.DBBelegung, p.PlanAnfang, p.PlanTage);
        const auto beschriftungen =
            PlanBeschriftungen(raster, zeilen, p.PlanAnfang, p.PlanTage, p.Kastenhoehe,
                               PlanZeilen{ErsterRaum, p.AnzahlZimmer, p.ZimmerSichtbar});
        // Declared outside the if, because printer points to this object until the printing below
        // is done.
        std::unique_ptr<QPrinter> eigener;
        if (!printer) {
            eigener = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer = eigener.get();
        }
        // A cancelled dialog comes back as false and ends quietly; exceptions are what gets
        // reported.
        PlanFensterDrucken(fenster, raster, beschriftungen, *printer);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
