// The reservation list window's row actions: the reservation in the
// reservation editor, the account overview of its guest, the address program
// with the guest, and the print of the visible grid. The editor and the
// overview are modal; when they close the list is read again and shows the
// filter texts and the reservation of before.
#include "lists/frmSuchen.h"

#include "addresses/Adressverwaltung.h"
#include "common/Fensterdienste.h"
#include "common/Nachschlagen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"

#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace kv {

namespace {

// The distance of the picture from the top left corner of the printable
// area, in twips.
constexpr int kRand = 200;

// The grid's picture on one landscape page: 200 twips from the top left
// corner, in its own size (smaller only when it would not fit the page).
// False when the page could not be started.
bool RasterDrucken(QWidget& raster, QPrinter& drucker)
{
    drucker.setPageOrientation(QPageLayout::Landscape);
    drucker.setFullPage(false);
    const QPixmap bild = raster.grab();
    QPainter p;
    if (!p.begin(&drucker))
        return false;
    // Screen pixels to printer pixels, through the inch both have.
    const double sx = double(drucker.logicalDpiX()) / raster.logicalDpiX();
    const double sy = double(drucker.logicalDpiY()) / raster.logicalDpiY();
    const QPointF ecke(kRand * drucker.logicalDpiX() / 1440.0, kRand * drucker.logicalDpiY() / 1440.0);
    QSizeF groesse(bild.width() / bild.devicePixelRatio() * sx, bild.height() / bild.devicePixelRatio() * sy);
    const QRectF seite = drucker.pageLayout().paintRectPixels(drucker.resolution());
    const QSizeF platz(seite.width() - ecke.x(), seite.height() - ecke.y());
    if (groesse.width() > platz.width() || groesse.height() > platz.height())
        groesse.scale(platz, Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(ecke, groesse), bild, bild.rect());
    return p.end();
}

} // namespace

qint32 frmSuchen::ZeilenBelegung() const
{
    const int r = MSFlexSuchen->Row();
    if (r < 2 || adoLokal->rowCount() == 0)
        return 0;
    return qint32(MSFlexSuchen->TextMatrix(r, SpalteID).toLongLong());
}

void frmSuchen::NachZeilenaktion(qint32 id, int spalte, const QStringList& Filtertexte)
{
    if (m_entladen)
        return;
    if (AnzeigeAktualisieren(true)) {
        DoEvents();
        Filterbedingungen = Filtertexte;
        FilterEinFuegen();
        // The grid getting the focus back from the closed window may have
        // made its first row current meanwhile: the row's reservation counts.
        AktuelleBelegungID = id;
        AuswahlWiederherstellen(spalte);
    }
}

void frmSuchen::Zeilenaktion(bool OeffnetFenster, const std::function<void(qint32 id)>& Aktion)
{
    try {
        const int c = MSFlexSuchen->Col();
        if (OeffnetFenster)
            Prog().NeueReservierung = false;
        const qint32 id = ZeilenBelegung();
        if (id == 0)
            return;
        const QStringList filter = MSFlexSuchen->Filtertexte();
        Aktion(id);
        NachZeilenaktion(id, c, filter);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

void frmSuchen::ReservierungOeffnen()
{
    Zeilenaktion(true, [](qint32 id) {
        Prog().KuerzelPruefungAus = true;
        ReservierungsAufruf aufruf;
        aufruf.IDAdresseVorgabe = 0;
        aufruf.lnIdBelegung = id;
        rufe(PlanFenster().Reservierung, aufruf);
    });
}

void frmSuchen::AdressuebersichtOeffnen()
{
    Zeilenaktion(true, [](qint32 id) {
        // Another workstation may have deleted the reservation meanwhile:
        // the overview then gets no address.
        const qint32 gast = GastIDVonBelegung(id);
        Prog().KuerzelPruefungAus = true;
        ZahlungAdrAufruf aufruf;
        aufruf.IDBelegung = id;
        aufruf.IDAdresse = gast;
        rufe(PlanFenster().ZahlungAdr, aufruf);
    });
}

void frmSuchen::mnuAdressverwaltung_Click()
{
    // The guest's address, not the billing address.
    Zeilenaktion(false, [this](qint32 id) { AdressprogrammStarten(QString::number(GastIDVonBelegung(id))); });
}

void frmSuchen::AdressprogrammStarten(const QString& IDText)
{
    // The address program's own rules: the message when it is not installed,
    // an open copy closed, the start with the ID, a failure reported. The
    // list does not wait for it.
    AdressverwaltungStarten(IDText);
}

void frmSuchen::mnuDrucken_Click()
{
    try {
        QPrinter* drucker = PlanFenster().Drucker ? PlanFenster().Drucker() : nullptr;
        std::unique_ptr<QPrinter> eigener;
        if (!drucker) {
            const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
            if (standard.isNull())
                return;
            eigener = std::make_unique<QPrinter>(standard, QPrinter::HighResolution);
            drucker = eigener.get();
        }
        RasterDrucken(*MSFlexSuchen, *drucker);
    } catch (...) {
        // A print of the screen that fails leaves nothing to report.
    }
}

} // namespace kv
