#include "plan/PlanRaster.h"

#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace kv {

using namespace plan;

namespace {

QColor farbe(qint32 wert, const QPalette& palette)
{
    if (quint32(wert) & 0x80000000u) {
        switch (quint32(wert) & 0xFFu) {
        case 0x04: return palette.color(QPalette::Base);         // menu
        case 0x0F: return palette.color(QPalette::Button);       // button face
        case 0x11: return palette.color(QPalette::Disabled, QPalette::WindowText);
        default: return palette.color(QPalette::Window);
        }
    }
    return colorFromBgr(std::uint32_t(wert) & 0xFFFFFFu);
}

// The fonts of the plan: "MS Sans Serif" 8.25 point (room labels bold) and
// "Small Fonts" 6 point (day numbers).
QFont schrift(Schrift s)
{
    switch (s) {
    case Schrift::Normal: return windowsFont(QStringLiteral("MS Sans Serif"), 8.25);
    case Schrift::NormalFett: return windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    case Schrift::Klein: break;
    }
    return windowsFont(QStringLiteral("Small Fonts"), 6);
}

// A left-aligned caption starts one pixel into its box and keeps one pixel
// free at the right end.
int textraum(const QRect& px) { return px.width() - 2; }

Qt::MouseButtons gedrueckte(Qt::MouseButtons b) { return b & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton); }

int tasten(Qt::MouseButtons b)
{
    int t = 0;
    if (b & Qt::LeftButton) t |= TasteLinks;
    if (b & Qt::RightButton) t |= TasteRechts;
    if (b & Qt::MiddleButton) t |= TasteMitte;
    return t;
}

int umschalt(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// Twips to pixels at the scale s (PlanRaster::pixelProTwip()): the pixels
// from the rounded left/top edge to the pixel before the rounded right/bottom
// edge.
QRect pixelBei(double s, double left, double top, double width, double height)
{
    const int x0 = qRound(left * s);
    const int y0 = qRound(top * s);
    const int x1 = qRound((left + width) * s);
    const int y1 = qRound((top + height) * s);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// A line's ends in pixels at the scale s (pixels per twip).
std::pair<QPoint, QPoint> linienEnden(const Linie& l, double s)
{
    return {QPoint(qRound(l.X1 * s), qRound(l.Y1 * s)), QPoint(qRound(l.X2 * s), qRound(l.Y2 * s))};
}

// The pixels a line of one pixel's width covers, when it runs along a row or
// a column of pixels (every line of the plan does); empty otherwise. Filled
// as a rectangle it shows the same pixels as drawn as a line, in a fraction
// of the time.
QRect linienPixel(const QPoint& a, const QPoint& b)
{
    if (a.x() != b.x() && a.y() != b.y())
        return QRect();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The pixels an element may paint at the scale s (pixels per twip): a
// line's and a rectangle's with one pixel around, a caption's with room for
// its text running past its box (left-aligned to the right, centred to both
// sides). Empty for an element that is not shown.
struct Flaechen {
    double s;

    QRect operator()(const Linie& l) const
    {
        if (!l.Geladen || !l.Visible)
            return QRect();
        const auto [a, b] = linienEnden(l, s);
        return QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
    }
    QRect operator()(const Rechteck& r) const
    {
        if (!r.Geladen || !r.Visible)
            return QRect();
        return pixelBei(s, r.Left, r.Top, r.Width, r.Height).adjusted(-1, -1, 1, 1);
    }
    QRect operator()(const Beschriftung& b) const
    {
        // The widest character of each font.
        static const int zeichenbreite[3] = {QFontMetrics(schrift(Schrift::Normal)).maxWidth(),
                                             QFontMetrics(schrift(Schrift::NormalFett)).maxWidth(),
                                             QFontMetrics(schrift(Schrift::Klein)).maxWidth()};
        static const int zeilenhoehe = std::max({QFontMetrics(schrift(Schrift::Normal)).height(),
                                                 QFontMetrics(schrift(Schrift::NormalFett)).height(),
                                                 QFontMetrics(schrift(Schrift::Klein)).height()});
        if (!b.Geladen || !b.Visible)
            return QRect();
        const QRect px = pixelBei(s, b.Left, b.Top, b.Width, b.Height);
        int ueber = 20;
        if (!b.Caption.isEmpty())
            ueber += std::max(0, int(b.Caption.size()) * zeichenbreite[int(b.Font)] + 4 - px.width());
        return px.adjusted(-ueber, -4 - zeilenhoehe, ueber, 4 + zeilenhoehe);
    }
};

// The places where two states of the picture differ, as they are found.
struct Unterschiede {
    std::vector<QRect> stuecke;
    std::size_t elemente = 0;  // changed elements

    bool zuViele() const
    {
        return stuecke.size() > plan::kBildunterschiedStuecke || elemente > plan::kBildunterschiedElemente;
    }
};

// Adds the places, old and new, of the elements that differ between two
// states of a set. Neighbours on the same line of pixels (the cells of a
// row, the day numbers of the header) go in as one rectangle. Stops once
// there are too many.
template <class T>
void setUnterschied(const std::vector<T>& alt, const std::vector<T>& neu, const Flaechen& f, Unterschiede& u)
{
    std::vector<QRect>& stuecke = u.stuecke;
    if (u.zuViele())
        return;
    QRect lauf;
    const std::size_t n = std::max(alt.size(), neu.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool a = i < alt.size();
        const bool b = i < neu.size();
        if (a && b && alt[i] == neu[i])
            continue;
        if (++u.elemente > plan::kBildunterschiedElemente)
            return;
        const QRect platz = (a ? f(alt[i]) : QRect()) | (b ? f(neu[i]) : QRect());
        if (platz.isEmpty())
            continue;
        if (!lauf.isEmpty() && lauf.top() == platz.top() && lauf.bottom() == platz.bottom()) {
            lauf |= platz;
            continue;
        }
        if (!lauf.isEmpty())
            stuecke.push_back(lauf);
        if (u.zuViele())
            return;
        lauf = platz;
    }
    if (!lauf.isEmpty())
        stuecke.push_back(lauf);
}

template <class T>
bool enthaelt(const T& e, const QPointF& p)
{
    return p.x() >= e.Left && p.x() < e.Left + e.Width && p.y() >= e.Top && p.y() < e.Top + e.Height;
}

// s: pixels per twip.
void linieZeichnen(QPainter& p, const QPalette& pal, double s, const Linie& l)
{
    if (!l.Geladen || !l.Visible)
        return;
    const auto [a, b] = linienEnden(l, s);
    if (const QRect px = linienPixel(a, b); !px.isEmpty()) {
        p.fillRect(px, farbe(l.BorderColor, pal));
        return;
    }
    p.setPen(QPen(farbe(l.BorderColor, pal), 1));
    p.drawLine(a, b);
}

// s: pixels per twip; bereich: the region of the paint.
void rechteckZeichnen(QPainter& p, const QPalette& pal, double s, const QRect& bereich, const Rechteck& r)
{
    if (!r.Geladen || !r.Visible)
        return;
    const QRect px = pixelBei(s, r.Left, r.Top, r.Width, r.Height);
    if (!px.intersects(bereich))
        return;
    if (!r.Rahmen || (r.BorderStyle == Randstil::Durchgezogen && r.BorderColor == r.FillColor)) {
        p.fillRect(px, farbe(r.FillColor, pal));
        return;
    }
    if (r.BorderStyle == Randstil::Durchgezogen) {
        // A one-pixel frame: the frame colour under the fill.
        p.fillRect(px, farbe(r.BorderColor, pal));
        p.fillRect(px.adjusted(1, 1, -1, -1), farbe(r.FillColor, pal));
        return;
    }
    p.fillRect(px, farbe(r.FillColor, pal));
    p.setPen(QPen(farbe(r.BorderColor, pal), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(px.adjusted(0, 0, -1, -1));
}

// A run of neighbouring cells of one row with one frame colour, drawn as
// one band: its pixels and its cells erste .. ende - 1.
struct Band {
    QRect px;
    std::size_t erste;
    std::size_t ende;
};

// The bands of the cells (s: pixels per twip); cells drawn without a frame
// belong to none.
std::vector<Band> baenderBilden(const std::vector<Rechteck>& zellen, double s)
{
    auto gehoertZumBand = [](const Rechteck& a, const Rechteck& b) {
        return b.Geladen && b.Visible && b.Rahmen && b.Top == a.Top && b.Height == a.Height
            && b.BorderColor == a.BorderColor && b.Left > a.Left && b.Left <= a.Left + a.Width;
    };
    std::vector<Band> baender;
    const std::size_t n = zellen.size();
    std::size_t k = 0;
    while (k < n) {
        const Rechteck& erste = zellen[k];
        if (!erste.Geladen || !erste.Visible || !erste.Rahmen) {
            ++k;
            continue;
        }
        std::size_t ende = k + 1;
        while (ende < n && gehoertZumBand(zellen[ende - 1], zellen[ende]))
            ++ende;
        const Rechteck& letzte = zellen[ende - 1];
        baender.push_back(
            {pixelBei(s, erste.Left, erste.Top, letzte.Left + letzte.Width - erste.Left, erste.Height), k, ende});
        k = ende;
    }
    return baender;
}

// A line that lies under the cells (a day line): the bands painted over it
// in the same paint hide most of a vertical line, so only its parts
// outside them are filled (a fill costs by the rows of pixels it covers).
// verdeckt: room for the hidden rows, kept between the lines.
void linieUnterZellenZeichnen(QPainter& p, const QPalette& pal, double s, const Linie& l,
                              const std::vector<Band>& baender, std::vector<std::pair<int, int>>& verdeckt)
{
    if (!l.Geladen || !l.Visible)
        return;
    const auto [a, b] = linienEnden(l, s);
    const QRect px = linienPixel(a, b);
    if (px.isEmpty() || px.width() != 1) {
        linieZeichnen(p, pal, s, l);
        return;
    }
    verdeckt.clear();
    for (const Band& band : baender)
        if (band.px.left() <= px.left() && px.left() <= band.px.right() && band.px.top() <= px.bottom()
            && band.px.bottom() >= px.top())
            verdeckt.emplace_back(band.px.top(), band.px.bottom());
    std::sort(verdeckt.begin(), verdeckt.end());
    const QColor c = farbe(l.BorderColor, pal);
    int y = px.top();
    for (const auto& [oben, unten] : verdeckt) {
        if (oben > y)
            p.fillRect(QRect(px.left(), y, 1, oben - y), c);
        y = std::max(y, unten + 1);
        if (y > px.bottom())
            return;
    }
    p.fillRect(QRect(px.left(), y, 1, px.bottom() - y + 1), c);
}

// A band holds no dotted frame and no cell reaching past its ends: its
// picture can be put together line by line (bandZusammensetzen).
bool bandSchlicht(const std::vector<Rechteck>& zellen, double s, const Band& band)
{
    for (std::size_t i = band.erste; i < band.ende; ++i) {
        const Rechteck& z = zellen[i];
        if (z.BorderStyle == Randstil::Gepunktet)
            return false;
        const QRect px = pixelBei(s, z.Left, z.Top, z.Width, z.Height);
        if (px.left() < band.px.left() || px.right() > band.px.right())
            return false;
    }
    return true;
}

// The line of a plain band's insides over the pixel columns from links on
// (breite of them): each cell's fill colour inside its frame, on the frame
// colour the line already holds.
void innenZeileFuellen(QRgb* innen, int links, int breite, const QPalette& pal, double s,
                       const std::vector<Rechteck>& zellen, const Band& band)
{
    qint32 letzteFarbe = 0;
    QRgb letzterWert = 0;
    bool farbeBekannt = false;
    for (std::size_t i = band.erste; i < band.ende; ++i) {
        const Rechteck& z = zellen[i];
        const QRect px = pixelBei(s, z.Left, z.Top, z.Width, z.Height);
        const int a = std::max(px.left() + 1, links);
        const int b = std::min(px.right() - 1, links + breite - 1);
        if (b < a)
            continue;
        if (!farbeBekannt || z.FillColor != letzteFarbe) {
            letzteFarbe = z.FillColor;
            letzterWert = farbe(z.FillColor, pal).rgb();
            farbeBekannt = true;
        }
        std::fill(innen + (a - links), innen + (b - links + 1), letzterWert);
    }
}

// The picture of a plain band (bandSchlicht) in bild, from its top left:
// the frame colour with each cell's inside on it, as zellenZeichnen fills
// them. All cells of a band share their rows, so the band has three kinds
// of lines: the top and the bottom one in the frame colour, and between
// them one line of the insides, made once and copied.
void bandZusammensetzen(QImage& bild, const QPalette& pal, double s, const std::vector<Rechteck>& zellen,
                        const Band& band)
{
    const int breite = band.px.width();
    const int hoehe = band.px.height();
    if (bild.width() < breite || bild.height() < hoehe)
        bild = QImage(std::max(breite, bild.width()), std::max(hoehe, bild.height()), QImage::Format_RGB32);
    const QRgb rahmen = farbe(zellen[band.erste].BorderColor, pal).rgb();
    auto zeile = [&](int y) { return reinterpret_cast<QRgb*>(bild.scanLine(y)); };
    QRgb* rand = zeile(0);
    std::fill_n(rand, breite, rahmen);
    if (hoehe < 3) {
        if (hoehe == 2)
            std::copy_n(rand, breite, zeile(1));
        return;
    }
    QRgb* innen = zeile(1);
    std::fill_n(innen, breite, rahmen);
    innenZeileFuellen(innen, band.px.left(), breite, pal, s, zellen, band);
    for (int y = 2; y < hoehe - 1; ++y)
        std::copy_n(innen, breite, zeile(y));
    std::copy_n(rand, breite, zeile(hoehe - 1));
}

// A band cell by cell: the frame colour over the band, each cell's inside
// or dotted frame on it.
void bandZellenweise(QPainter& p, const QPalette& pal, double s, const std::vector<Rechteck>& zellen,
                     const Band& band)
{
    const QColor rahmen = farbe(zellen[band.erste].BorderColor, pal);
    p.fillRect(band.px, rahmen);
    for (std::size_t i = band.erste; i < band.ende; ++i) {
        const Rechteck& z = zellen[i];
        const QRect px = pixelBei(s, z.Left, z.Top, z.Width, z.Height);
        if (z.BorderStyle == Randstil::Gepunktet) {
            p.fillRect(px, farbe(z.FillColor, pal));
            p.setPen(QPen(rahmen, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(px.adjusted(0, 0, -1, -1));
        } else if (z.FillColor != z.BorderColor) {
            p.fillRect(px.adjusted(1, 1, -1, -1), farbe(z.FillColor, pal));
        }
    }
}

// The cells, band by band: each band in the frame colour with each cell's
// inside on it, the same picture as framing every cell on its own, with
// half the fills. A cell in the frame colour needs none. A plain band is
// put together in bild and drawn as one picture (a fill per cell costs
// more than its pixels). bereich: the region of the paint.
void zellenZeichnen(QPainter& p, const QPalette& pal, double s, const QRect& bereich,
                    const std::vector<Rechteck>& zellen, const std::vector<Band>& baender, QImage& bild)
{
    for (const Band& band : baender) {
        if (!band.px.intersects(bereich))
            continue;
        if (bandSchlicht(zellen, s, band)) {
            bandZusammensetzen(bild, pal, s, zellen, band);
            p.drawImage(band.px.topLeft(), bild, QRect(QPoint(0, 0), band.px.size()));
            continue;
        }
        bandZellenweise(p, pal, s, zellen, band);
    }
}

// The grid in pictures of a few rows each: when the bands fill one
// rectangle row by row (each band from its left to its right edge, none
// over another) and nothing but the background and day lines of one
// pixel's width lies in the rows of pixels between them, the rectangle's
// rows are put together and drawn strip by strip: the plain bands as
// bandZusammensetzen makes them, the rows between in the background colour
// with the day lines' pixels on it, in the order the lines are drawn. That
// replaces the background's fill, the day lines' pieces and the bands'
// pictures there (a fill for each piece of a day line costs more than its
// pixels). A band that is not plain is left to the cell-by-cell road.
struct Gitter {
    QRect px;        // the rectangle; empty when the bands are not of that kind
    QRgb grund = 0;  // the background colour
};

Gitter gitterPruefen(const QBrush& hintergrund, double s, const std::vector<Band>& baender,
                     const std::vector<Linie>& linien, const std::vector<Rechteck>& marken)
{
    if (baender.size() < 2 || hintergrund.style() != Qt::SolidPattern || hintergrund.color().alpha() != 255)
        return {};
    QRect gitter = baender.front().px;
    for (std::size_t i = 1; i < baender.size(); ++i) {
        const QRect& px = baender[i].px;
        if (px.left() != gitter.left() || px.right() != gitter.right() || px.top() <= baender[i - 1].px.bottom())
            return {};
        gitter |= px;
    }
    for (const Rechteck& m : marken)
        if (m.Geladen && m.Visible && pixelBei(s, m.Left, m.Top, m.Width, m.Height).intersects(gitter))
            return {};
    for (const Linie& l : linien) {
        if (!l.Geladen || !l.Visible)
            continue;
        const auto [a, b] = linienEnden(l, s);
        const QRect px = linienPixel(a, b);
        if ((px.isEmpty() || px.width() != 1) && QRect(a, b).normalized().adjusted(-1, -1, 1, 1).intersects(gitter))
            return {};
    }
    return {gitter, hintergrund.color().rgb()};
}

// Draws the part of the grid (gitterPruefen) inside bereich; bild: room for
// the strips, kept between the paints; schlicht: bandSchlicht of each band.
void gitterZeichnen(QPainter& p, QImage& bild, const QPalette& pal, double s, const QRect& bereich,
                    const Gitter& gitter, const std::vector<Rechteck>& zellen, const std::vector<Band>& baender,
                    const std::vector<bool>& schlicht, const std::vector<Linie>& linien)
{
    const QRect teil = gitter.px & bereich;
    if (teil.isEmpty())
        return;
    // The day lines' pixel columns across the part, in their order.
    struct Spalte {
        QRect px;
        QRgb farbe;
    };
    std::vector<Spalte> spalten;
    spalten.reserve(linien.size());
    for (const Linie& l : linien) {
        if (!l.Geladen || !l.Visible)
            continue;
        const auto [a, b] = linienEnden(l, s);
        const QRect px = linienPixel(a, b);
        if (px.width() == 1 && px.intersects(teil))
            spalten.push_back({px, farbe(l.BorderColor, pal).rgb()});
    }

    const int links = teil.left(), breite = teil.width();
    // Strips of a few rows: each stays in the processor's cache from being
    // put together to being drawn.
    const int streifen = std::max(1, std::min(teil.height(), (256 * 1024) / int(sizeof(QRgb)) / breite));
    if (bild.width() < breite || bild.height() < streifen)
        bild = QImage(std::max(breite, bild.width()), std::max(streifen, bild.height()), QImage::Format_RGB32);
    int streifenOben = teil.top();
    int fertig = 0;  // rows of the strip made
    auto zeichnen = [&] {
        if (fertig > 0)
            p.drawImage(QPoint(links, streifenOben), bild, QRect(0, 0, breite, fertig));
        streifenOben += fertig;
        fertig = 0;
    };
    auto naechsteZeile = [&](const std::vector<QRgb>& inhalt) {
        if (fertig == streifen)
            zeichnen();
        std::copy(inhalt.begin(), inhalt.end(), reinterpret_cast<QRgb*>(bild.scanLine(fertig)));
        ++fertig;
    };
    std::vector<QRgb> zeile(static_cast<std::size_t>(breite));
    // Rows between the bands: the background with the day lines crossing
    // each row.
    int gemacht = -1;  // the row zeile holds between the bands; -1 none
    auto zwischen = [&](int y) {
        bool gleich = gemacht >= 0;
        for (const Spalte& sp : spalten)
            if (gleich && (sp.px.top() <= y) != (sp.px.top() <= gemacht))
                gleich = false;
            else if (gleich && (y <= sp.px.bottom()) != (gemacht <= sp.px.bottom()))
                gleich = false;
        if (!gleich) {
            std::fill(zeile.begin(), zeile.end(), gitter.grund);
            for (const Spalte& sp : spalten)
                if (sp.px.top() <= y && y <= sp.px.bottom() && sp.px.left() >= links && sp.px.left() < links + breite)
                    zeile[std::size_t(sp.px.left() - links)] = sp.farbe;
        }
        gemacht = y;
        naechsteZeile(zeile);
    };
    int y = teil.top();
    std::vector<QRgb> innen(static_cast<std::size_t>(breite));
    std::vector<QRgb> rand(static_cast<std::size_t>(breite));
    for (std::size_t b = 0; b < baender.size(); ++b) {
        const Band& band = baender[b];
        if (band.px.bottom() < teil.top())
            continue;
        if (band.px.top() > teil.bottom())
            break;
        for (; y < band.px.top(); ++y)
            zwischen(y);
        gemacht = -1;
        const QRgb rahmen = farbe(zellen[band.erste].BorderColor, pal).rgb();
        std::fill(rand.begin(), rand.end(), rahmen);
        std::fill(innen.begin(), innen.end(), rahmen);
        // A band that is not plain: its rows in the frame colour here, its
        // cells drawn over them afterwards.
        if (schlicht[b])
            innenZeileFuellen(innen.data(), links, breite, pal, s, zellen, band);
        const int unten = std::min(band.px.bottom(), teil.bottom());
        for (; y <= unten; ++y)
            naechsteZeile(y == band.px.top() || y == band.px.bottom() ? rand : innen);
    }
    for (; y <= teil.bottom(); ++y)
        zwischen(y);
    zeichnen();
}

} // namespace

// One paint: its painter, region, palette and scale, and the font set last.
struct PlanRaster::Malstand {
    QPainter& p;
    QRect bereich;
    const QPalette& pal;
    double s;
    QFont aktuelleSchrift;
    bool schriftGesetzt;
    Schrift gesetzt;
};

PlanRaster::PlanRaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlanRaster"));
    setMouseTracking(true);
    // The paint fills the widget's background itself, around the cells
    // (PlanRaster::paintEvent): the window below is never painted under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Entwurfszustand();
}

void PlanRaster::Entwurfszustand()
{
    auto linie = [](double x1, double y1, double x2, double y2, qint32 farbe = 0) {
        Linie l;
        l.Geladen = true;
        l.Visible = true;
        l.X1 = x1; l.Y1 = y1; l.X2 = x2; l.Y2 = y2;
        l.BorderColor = farbe;
        return l;
    };
    auto beschriftung = [](double l, double t, double w, double h, Schrift s, bool sichtbar) {
        Beschriftung b;
        b.Geladen = true;
        b.Visible = sichtbar;
        b.Left = l; b.Top = t; b.Width = w; b.Height = h;
        b.Font = s;
        return b;
    };

    linTag.assign(1, linie(1320, 1560, 1320, 1790));
    lblTagOben.assign(1, beschriftung(1380, 1620, 192, 132, Schrift::Klein, true));
    lblTagUnten.assign(1, beschriftung(1380, 3780, 192, 192, Schrift::Klein, true));

    Rechteck monat;
    monat.Geladen = true;
    monat.Visible = true;
    monat.Left = 1380; monat.Top = 1620; monat.Width = 240; monat.Height = 195;
    monat.Rahmen = false;
    shMonate.assign(1, monat);

    Rechteck zelle;
    zelle.Geladen = true;
    zelle.Visible = true;
    zelle.Left = 1200; zelle.Top = 1800; zelle.Width = 276; zelle.Height = 372;
    Tag1.assign(1, zelle);
    Ueberlagerung ziel;
    ziel.Geladen = true;
    ziel.Visible = true;
    ziel.Left = zelle.Left; ziel.Top = zelle.Top; ziel.Width = zelle.Width; ziel.Height = zelle.Height;
    lbTagAnzeige.assign(1, ziel);
    ZellenListe.assign(1, ZellenEintrag{});

    lblZimmerNr.assign(2, Beschriftung{});
    lblZimmerNr[1] = beschriftung(15, 1800, 1080, 315, Schrift::NormalFett, true);
    Beschriftung spalte = beschriftung(1130, 1800, 430, 312, Schrift::Normal, false);
    spalte.Textfeld = true;
    spalte.Transparent = false;
    spalte.Zentriert = true;
    txtSpalte1.assign(2, Beschriftung{});
    txtSpalte1[1] = spalte;
    spalte.Left = 1610;
    txtSpalte2.assign(2, Beschriftung{});
    txtSpalte2[1] = spalte;

    lbMonat.assign(1, beschriftung(1350, 1620, 720, 240, Schrift::Normal, false));
    lbMonat[0].Caption = QStringLiteral("Januar");
    linMonday.assign(1, linie(1320, 1260, 1350, 1845));
    linMonday[0].Visible = false;
    lblMonday.assign(1, beschriftung(1380, 1320, 768, 192, Schrift::Klein, false));
    lblMonday[0].Caption = QStringLiteral("Mo, 31.12.");
    linTeilung.assign(2, Linie{});
    linTeilung[1] = linie(240, 4080, 11040, 4080, 0x404040);

    Line1 = linie(1215, 1560, 9585, 1560);
    Line2 = linie(1200, 1260, 9570, 1260);
    Line3 = linie(1200, 3360, 9570, 3360);

    // The floating short text in the window's font, as wide as its text.
    lblKuerzel = beschriftung(0, 0, 1200, 192, Schrift::Normal, false);
    lblKuerzel.Transparent = false;
    lblKuerzel.BackColor = 0xE1FFFF;  // light yellow
    lblKuerzel.Textbreite = true;
    m_gezeigtGilt = false;
    update();
}

double PlanRaster::pixelProTwip() const
{
    // The screen's logical DPI, the rule every window's twips use.
    return kv::logicalDpiX() / double(kTwipsPerInch);
}

QRect PlanRaster::pixel(double left, double top, double width, double height) const
{
    return pixelBei(pixelProTwip(), left, top, width, height);
}

QPointF PlanRaster::twips(const QPointF& p) const
{
    const double s = pixelProTwip();
    return QPointF(p.x() / s, p.y() / s);
}

int PlanRaster::ZelleUnter(const QPointF& t) const
{
    // Later targets lie above earlier ones (neighbouring cells overlap).
    for (int k = int(lbTagAnzeige.size()) - 1; k >= 0; --k) {
        const Ueberlagerung& z = lbTagAnzeige[std::size_t(k)];
        if (z.Geladen && z.Visible && enthaelt(z, t))
            return k;
    }
    return -1;
}

int PlanRaster::ZimmerLabelUnter(const QPointF& t) const
{
    for (int r = int(lblZimmerNr.size()) - 1; r >= 1; --r) {
        const Beschriftung& b = lblZimmerNr[std::size_t(r)];
        if (b.Geladen && b.Visible && enthaelt(b, t))
            return r;
    }
    return -1;
}

int PlanRaster::SpaltenfeldUnter(const std::vector<Beschriftung>& set, const QPointF& t)
{
    for (int r = int(set.size()) - 1; r >= 1; --r) {
        const Beschriftung& b = set[std::size_t(r)];
        if (b.Geladen && b.Visible && enthaelt(b, t))
            return r;
    }
    return -1;
}

namespace {

// The part of the widget (pixels, at s pixels per twip) the shown elements
// of a state cover, their texts included.
QRegion Elementbereich(const Bildstand& b, double s)
{
    const Flaechen flaeche{s};
    QRegion bereich;
    // The large sets as one rectangle each, the few elements of the rest
    // each on its own (the buttons between them stay out).
    auto menge = [&](const auto& set, const auto& eines) {
        QRect r;
        for (const auto& e : set)
            r |= eines(e);
        bereich += r;
    };
    // A set of rectangles (cells: thousands) as one rectangle from the
    // extremes of its shown elements in twips: rounding keeps the order, so
    // it is the union of the elements' pixel rectangles, reached with one
    // rounding instead of one per element.
    auto rechtecke = [&](const auto& set) {
        double links = 0, oben = 0, rechts = 0, unten = 0;
        bool eines = false;
        for (const auto& e : set) {
            if (!e.Geladen || !e.Visible)
                continue;
            if (!eines || e.Left < links) links = e.Left;
            if (!eines || e.Top < oben) oben = e.Top;
            if (!eines || e.Left + e.Width > rechts) rechts = e.Left + e.Width;
            if (!eines || e.Top + e.Height > unten) unten = e.Top + e.Height;
            eines = true;
        }
        if (eines)
            bereich += QRect(QPoint(qRound(links * s), qRound(oben * s)),
                             QPoint(qRound(rechts * s) - 1, qRound(unten * s) - 1))
                           .adjusted(-1, -1, 1, 1);
    };
    auto einzeln = [&](const auto& set, const auto& eines) {
        for (const auto& e : set)
            if (const QRect r = eines(e); !r.isEmpty())
                bereich += r;
    };
    rechtecke(b.shMonate);
    menge(b.linTag, flaeche);
    rechtecke(b.Tag1);
    menge(b.lblTagOben, flaeche);
    menge(b.lblTagUnten, flaeche);
    menge(b.lblZimmerNr, flaeche);
    menge(b.txtSpalte1, flaeche);
    menge(b.txtSpalte2, flaeche);
    einzeln(b.lbMonat, flaeche);
    einzeln(b.linMonday, flaeche);
    einzeln(b.lblMonday, flaeche);
    einzeln(b.linTeilung, flaeche);
    for (const Linie* l : {&b.Line1, &b.Line2, &b.Line3})
        bereich += flaeche(*l);
    bereich += flaeche(b.lblKuerzel);
    return bereich;
}

} // namespace

namespace plan {

std::optional<QRegion> Bildunterschied(const Bildstand& alt, const Bildstand& neu, double s)
{
    const Flaechen f{s};
    Unterschiede u;
    setUnterschied(alt.shMonate, neu.shMonate, f, u);
    setUnterschied(alt.linTag, neu.linTag, f, u);
    setUnterschied(alt.Tag1, neu.Tag1, f, u);
    setUnterschied(alt.lblTagOben, neu.lblTagOben, f, u);
    setUnterschied(alt.lblTagUnten, neu.lblTagUnten, f, u);
    setUnterschied(alt.lblZimmerNr, neu.lblZimmerNr, f, u);
    setUnterschied(alt.txtSpalte1, neu.txtSpalte1, f, u);
    setUnterschied(alt.txtSpalte2, neu.txtSpalte2, f, u);
    setUnterschied(alt.lbMonat, neu.lbMonat, f, u);
    setUnterschied(alt.linMonday, neu.linMonday, f, u);
    setUnterschied(alt.lblMonday, neu.lblMonday, f, u);
    setUnterschied(alt.linTeilung, neu.linTeilung, f, u);
    const auto einzeln = [&](const auto& a, const auto& b) {
        if (!(a == b))
            for (const QRect& platz : {f(a), f(b)})
                if (!platz.isEmpty())
                    u.stuecke.push_back(platz);
    };
    einzeln(alt.Line1, neu.Line1);
    einzeln(alt.Line2, neu.Line2);
    einzeln(alt.Line3, neu.Line3);
    einzeln(alt.lblKuerzel, neu.lblKuerzel);
    if (u.zuViele())
        return std::nullopt;
    QRegion r;
    for (const QRect& stueck : u.stuecke)
        r += stueck;
    return r;
}

} // namespace plan

void PlanRaster::BildstandKopieren(plan::Bildstand& ziel) const
{
    ziel.linTag = linTag;
    ziel.lblTagOben = lblTagOben;
    ziel.lblTagUnten = lblTagUnten;
    ziel.shMonate = shMonate;
    ziel.Tag1 = Tag1;
    ziel.lblZimmerNr = lblZimmerNr;
    ziel.txtSpalte1 = txtSpalte1;
    ziel.txtSpalte2 = txtSpalte2;
    ziel.lbMonat = lbMonat;
    ziel.linMonday = linMonday;
    ziel.lblMonday = lblMonday;
    ziel.linTeilung = linTeilung;
    ziel.Line1 = Line1;
    ziel.Line2 = Line2;
    ziel.Line3 = Line3;
    ziel.lblKuerzel = lblKuerzel;
}

void PlanRaster::Neuzeichnen()
{
    if (m_sammeln > 0) {
        m_neuzeichnenOffen = true;
        return;
    }
    BildstandKopieren(m_naechsterStand);
    const double s = pixelProTwip();
    std::optional<QRegion> teil;
    if (m_gezeigtGilt)
        teil = plan::Bildunterschied(m_gezeigt, m_naechsterStand, s);
    if (!teil && m_gezeigtGemerkt)
        teil = Elementbereich(m_gezeigt, s).united(Elementbereich(m_naechsterStand, s));
    if (teil)
        update(*teil);
    else
        update();
    std::swap(m_gezeigt, m_naechsterStand);
    m_gezeigtGemerkt = m_gezeigtGilt = true;
}

// Kappen: a caption wider than its box ends in "…" and paints nothing
// outside the box (a room name longer than the room column may get).
void PlanRaster::textZeichnen(Malstand& m, const Beschriftung& b, bool kappen)
{
    if (!b.Geladen || !b.Visible)
        return;
    QPainter& p = m.p;
    const QRect px = pixelBei(m.s, b.Left, b.Top, b.Width, b.Height);
    if (!px.adjusted(-20, -4, 20, 4).intersects(m.bereich))
        return;
    QRect flaeche = px;
    if (b.Textbreite && !b.Caption.isEmpty()) {
        const int breite = QFontMetrics(schrift(b.Font)).horizontalAdvance(b.Caption) + 4;
        flaeche.setWidth(std::max(px.width(), breite));
        flaeche.setHeight(std::max(px.height(), QFontMetrics(schrift(b.Font)).height() + 2));
    }
    if (!b.Transparent)
        p.fillRect(flaeche, farbe(b.BackColor, m.pal));
    if (b.Textfeld) {
        p.setPen(m.pal.color(QPalette::Mid));
        p.setBrush(Qt::NoBrush);
        p.drawRect(px.adjusted(0, 0, -1, -1));
    }
    if (b.Caption.isEmpty())
        return;
    if (!m.schriftGesetzt || m.gesetzt != b.Font) {
        m.aktuelleSchrift = schrift(b.Font);
        p.setFont(m.aktuelleSchrift);
        m.gesetzt = b.Font;
        m.schriftGesetzt = true;
    }
    p.setPen(farbe(b.ForeColor, m.pal));
    // Laid-out texts are kept: the plan shows the same day numbers and
    // room names at every paint.
    if (m_texte.size() > 4000)
        m_texte.clear();  // captions that come and go (the floating label)
    auto vorbereitet = [&](const QString& caption) -> QStaticText& {
        QStaticText& text = m_texte[qMakePair(int(b.Font), caption)];
        if (text.text().isEmpty()) {
            text.setText(caption);
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), m.aktuelleSchrift);
        }
        return text;
    };
    const QStaticText* text = &vorbereitet(b.Caption);
    const bool zuBreit = kappen && text->size().width() > textraum(px);
    if (zuBreit) {
        const QString kurz = QFontMetrics(m.aktuelleSchrift).elidedText(b.Caption, Qt::ElideRight, textraum(px));
        if (kurz.isEmpty())
            return;
        text = &vorbereitet(kurz);
        p.save();
        p.setClipRect(px, Qt::IntersectClip);
    }
    QPointF ort(px.left() + 1, px.top());
    if (b.Zentriert || b.Textfeld) {
        const QSizeF groesse = text->size();
        ort = QPointF(px.left() + (px.width() - groesse.width()) / 2,
                      px.top() + (px.height() - groesse.height()) / 2);
    }
    p.drawStaticText(ort, *text);
    if (zuBreit)
        p.restore();
}

void PlanRaster::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect bereich = event->rect();
    // A paint of the whole widget shows the sets as they are now.
    if (bereich.contains(rect())) {
        BildstandKopieren(m_gezeigt);
        m_gezeigtGemerkt = m_gezeigtGilt = true;
    }
    const QPalette& pal = palette();
    const double s = pixelProTwip();
    Malstand m{p, bereich, pal, s, QFont(), false, Schrift::Normal};
    const auto linie = [&](const Linie& l) { linieZeichnen(p, pal, s, l); };
    const auto texte = [&](const std::vector<Beschriftung>& liste, bool kappen = false) {
        for (const Beschriftung& b : liste)
            textZeichnen(m, b, kappen);
    };

    // The background, where the cells' bands do not cover it: they are
    // drawn opaque over the whole of their rectangles.
    const std::vector<Band> baender = baenderBilden(Tag1, s);
    const QBrush hintergrund = pal.brush(backgroundRole());
    const Gitter gitter = gitterPruefen(hintergrund, s, baender, linTag, shMonate);
    {
        QRegion grund = event->region();
        if (!gitter.px.isEmpty()) {
            grund -= gitter.px;
        } else {
            for (const Band& band : baender)
                if (band.px.intersects(bereich))
                    grund -= band.px;
        }
        for (const QRect& r : grund)
            p.fillRect(r, hintergrund);
    }
    // Month markers and day lines lie under the cells; the day lines show in
    // the gaps between the rows and in the header.
    for (const Rechteck& r : shMonate)
        rechteckZeichnen(p, pal, s, bereich, r);
    std::vector<std::pair<int, int>> verdeckt;
    const std::vector<Band> gitterband{{gitter.px, 0, 0}};
    for (const Linie& l : linTag)
        linieUnterZellenZeichnen(p, pal, s, l, gitter.px.isEmpty() ? baender : gitterband, verdeckt);
    if (gitter.px.isEmpty()) {
        zellenZeichnen(p, pal, s, bereich, Tag1, baender, m_bandbild);
    } else {
        std::vector<bool> schlicht(baender.size());
        for (std::size_t b = 0; b < baender.size(); ++b)
            schlicht[b] = baender[b].px.intersects(bereich) && bandSchlicht(Tag1, s, baender[b]);
        gitterZeichnen(p, m_bandbild, pal, s, bereich, gitter, Tag1, baender, schlicht, linTag);
        for (std::size_t b = 0; b < baender.size(); ++b)
            if (baender[b].px.intersects(bereich) && !schlicht[b])
                bandZellenweise(p, pal, s, Tag1, baender[b]);
    }
    linie(Line1);
    linie(Line2);
    linie(Line3);
    for (const Linie& l : linMonday)
        linie(l);
    for (const Linie& l : linTeilung)
        linie(l);
    texte(lblTagOben);
    texte(lblTagUnten);
    texte(lbMonat);
    texte(lblMonday);
    texte(lblZimmerNr, true);
    texte(txtSpalte1);
    texte(txtSpalte2);
    textZeichnen(m, lblKuerzel);
}

void PlanRaster::mousePressEvent(QMouseEvent* event)
{
    const QPointF t = twips(event->position());
    const int taste = tasten(event->button());
    const int shift = umschalt(event->modifiers());
    if (m_gedrueckteZelle < 0 && taste == TasteRechts && gedrueckte(event->buttons()) == Qt::RightButton
        && lblKuerzel.Geladen && lblKuerzel.Visible && enthaelt(lblKuerzel, t)) {
        emit lblKuerzel_MouseDown(taste, shift, t.x() - lblKuerzel.Left, t.y() - lblKuerzel.Top);
        return;
    }
    if (m_gedrueckteZelle < 0) {
        m_gedrueckteZelle = ZelleUnter(t);
        m_gedrueckterZimmerLabel = m_gedrueckteZelle < 0 ? ZimmerLabelUnter(t) : -1;
    }
    if (m_gedrueckteZelle >= 0) {
        const Ueberlagerung& z = lbTagAnzeige[std::size_t(m_gedrueckteZelle)];
        emit lbTagAnzeige_MouseDown(m_gedrueckteZelle, taste, shift, t.x() - z.Left, t.y() - z.Top);
        return;
    }
    // Room labels and extra-column boxes take their own presses.
    if (m_gedrueckterZimmerLabel >= 0 || SpaltenfeldUnter(txtSpalte1, t) >= 0 || SpaltenfeldUnter(txtSpalte2, t) >= 0)
        return;
    emit Form_MouseDown(taste, shift, t.x(), t.y());
}

void PlanRaster::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = twips(event->position());
    const int taste = tasten(gedrueckte(event->buttons()));
    const int shift = umschalt(event->modifiers());
    int k = m_gedrueckteZelle;
    if (k < 0 && m_gedrueckterZimmerLabel < 0) {
        k = ZelleUnter(t);
        if (k < 0)
            KuerzelVerbergen();  // the pointer left the cells
        if (k < 0) {
            const auto relativ = [&](const Beschriftung& b) { return QPointF(t.x() - b.Left, t.y() - b.Top); };
            if (const int r = ZimmerLabelUnter(t); r >= 1) {
                const QPointF p = relativ(lblZimmerNr[std::size_t(r)]);
                emit lblZimmerNr_MouseMove(r, taste, shift, p.x(), p.y());
                return;
            }
            if (const int r = SpaltenfeldUnter(txtSpalte1, t); r >= 1) {
                const QPointF p = relativ(txtSpalte1[std::size_t(r)]);
                emit txtSpalte1_MouseMove(r, taste, shift, p.x(), p.y());
                return;
            }
            if (const int r = SpaltenfeldUnter(txtSpalte2, t); r >= 1) {
                const QPointF p = relativ(txtSpalte2[std::size_t(r)]);
                emit txtSpalte2_MouseMove(r, taste, shift, p.x(), p.y());
                return;
            }
        }
    }
    if (k >= 0 && k < int(lbTagAnzeige.size())) {
        const Ueberlagerung& z = lbTagAnzeige[std::size_t(k)];
        emit lbTagAnzeige_MouseMove(k, taste, shift, t.x() - z.Left, t.y() - z.Top);
        return;
    }
    if (m_gedrueckterZimmerLabel < 0)
        emit Form_MouseMove(taste, shift, t.x(), t.y());
}

void PlanRaster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Sichtgeaendert();
}

void PlanRaster::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit Sichtgeaendert();
}

void PlanRaster::leaveEvent(QEvent* event)
{
    if (m_gedrueckteZelle < 0)
        KuerzelVerbergen();
    QWidget::leaveEvent(event);
}

void PlanRaster::KuerzelVerbergen()
{
    if (!lblKuerzel.Visible)
        return;
    lblKuerzel.Visible = false;
    Neuzeichnen();
}

void PlanRaster::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = twips(event->position());
    const int taste = tasten(event->button());
    const int shift = umschalt(event->modifiers());
    const bool letzteTaste = gedrueckte(event->buttons()) == Qt::NoButton;
    const int k = m_gedrueckteZelle;
    const int label = m_gedrueckterZimmerLabel;
    if (letzteTaste) {
        m_gedrueckteZelle = -1;
        m_gedrueckterZimmerLabel = -1;
    }
    if (k >= 0 && k < int(lbTagAnzeige.size())) {
        const Ueberlagerung& z = lbTagAnzeige[std::size_t(k)];
        emit lbTagAnzeige_MouseUp(k, taste, shift, t.x() - z.Left, t.y() - z.Top);
        return;
    }
    if (label >= 1 && taste == TasteLinks && ZimmerLabelUnter(t) == label)
        emit lblZimmerNr_Click(label);
}

bool PlanRaster::event(QEvent* event)
{
    // A scroll bar on the plan paints its whole area: marked so, it hides
    // the plan below it, and a redraw of the plan under it leaves it alone
    // instead of painting it again.
    if (event->type() == QEvent::ChildPolished)
        if (auto* leiste = qobject_cast<QScrollBar*>(static_cast<QChildEvent*>(event)->child()))
            leiste->setAutoFillBackground(true);
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        const QPointF t = twips(hilfe->pos());
        QString text;
        const int r = ZimmerLabelUnter(t);
        if (r >= 1) {
            // A name cut short in its box shows whole above the room's note.
            const Beschriftung& b = lblZimmerNr[std::size_t(r)];
            text = b.ToolTipText;
            if (QFontMetrics(schrift(b.Font)).horizontalAdvance(b.Caption) > textraum(pixel(b.Left, b.Top, b.Width, b.Height)))
                text = text.isEmpty() ? b.Caption : b.Caption + QLatin1Char('\n') + text;
        } else {
            for (const auto* set : {&txtSpalte1, &txtSpalte2})
                for (const Beschriftung& b : *set)
                    if (b.Geladen && b.Visible && enthaelt(b, t))
                        text = b.ToolTipText;
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(hilfe->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace kv
