#pragma once
// The occupancy plan as one custom-painted widget.
//
// The plan is a grid of rooms (rows) by days (columns) with day lines, day
// numbers, month markers, room labels and extra-column boxes around it. Every
// one of these elements is an entry of an indexed set kept here as a plain
// array (cell k = (row - 1) * PlanTage + (day - 1), day line j, room label r,
// ...), with the properties the plan's operations read and write: position and
// size in twips of the window's client area, colours, border style, caption,
// visibility. The widget paints from these arrays and turns mouse events back
// into the element under the pointer; the operations that fill the arrays live
// in class Plan (plan/Plan.h).
//
// The widget covers the client area of the main window: element positions are
// window positions in twips, and twips become pixels in one place
// (pixelProTwip()). The window's other controls (buttons, frames, help line)
// are ordinary child widgets placed on top of it.
#include <QDate>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace kv {

// One reservation's data in one cell (the plan's cell record).
struct ZellenEintrag {
    qint32 ID = 0;               // reservation drawn last into the cell; 0 = none
    QString Vorname;
    QString Nachname;
    qint32 GastID = 0;
    qint32 Zimmernummer = 0;     // set when the grid is built, 0 after a reset
    QString NeueNummer;          // room display name
    QString Datum;               // the cell's date "dd.MM.yy"
    qint32 IDAdressRechnung = 0;
    QString Von;                 // arrival "dd.MM.yyyy"
    QString Bis;                 // departure "dd.MM.yyyy"
    QString Kuerzel;
    qint16 AnzahlGaeste = 0;
    bool Checked = false;
    bool Angebot = false;        // offer or waiting position
    bool Geloescht = false;      // waiting position
    qint16 Zeile = 0;            // the cell's row, 1 = first row
    QString IDListe;             // all reservations drawn into the cell, "17,23"
    QDate DatumWert;             // the cell's date as a date (same day as Datum)
};

namespace plan {

// Colours are 24-bit numbers with red in the low byte; values from 0x80000000
// on name a colour of the system (0x8000000F button face, 0x80000004 menu,
// 0x80000011 grey text).
inline constexpr qint32 SystemfarbeMenue = qint32(0x80000004u);
inline constexpr qint32 SystemfarbeSchaltflaeche = qint32(0x8000000Fu);
inline constexpr qint32 SystemfarbeGrauText = qint32(0x80000011u);

enum class Randstil { Durchgezogen = 1, Gepunktet = 3 };

// A line (day line, frame line, marker line).
struct Linie {
    bool Geladen = false;
    bool Visible = false;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    qint32 BorderColor = 0;

    bool operator==(const Linie&) const = default;
};

// A filled rectangle (cell, month marker).
struct Rechteck {
    bool Geladen = false;
    bool Visible = false;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    qint32 FillColor = 0;
    qint32 BorderColor = 0;
    Randstil BorderStyle = Randstil::Durchgezogen;
    bool Rahmen = true;          // draws a border at all

    bool operator==(const Rechteck&) const = default;
};

enum class Schrift { Normal, NormalFett, Klein };

// A label or a text box (room label, day number, extra-column box, ...).
struct Beschriftung {
    bool Geladen = false;
    bool Visible = false;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString Caption;
    QString ToolTipText;
    qint32 BackColor = SystemfarbeSchaltflaeche;
    qint32 ForeColor = 0;
    bool Transparent = true;     // no background of its own
    bool Textfeld = false;       // a text box: sunken frame, centred text
    bool Zentriert = false;
    Schrift Font = Schrift::Normal;
    bool Textbreite = false;     // the background grows to hold the whole text

    bool operator==(const Beschriftung&) const = default;
};

// The mouse target laid over a cell.
struct Ueberlagerung {
    bool Geladen = false;
    bool Visible = false;
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Every set the widget paints, as it was at one moment.
struct Bildstand {
    std::vector<Linie> linTag;
    std::vector<Beschriftung> lblTagOben, lblTagUnten;
    std::vector<Rechteck> shMonate, Tag1;
    std::vector<Beschriftung> lblZimmerNr, txtSpalte1, txtSpalte2, lbMonat;
    std::vector<Linie> linMonday;
    std::vector<Beschriftung> lblMonday;
    std::vector<Linie> linTeilung;
    Linie Line1, Line2, Line3;
    Beschriftung lblKuerzel;
};

// The pixels (at s pixels per twip) where two states of the picture may
// differ: the old and the new place of every element that changed, one
// added or one gone, the changed neighbours on a line of pixels as one
// rectangle. Empty when they are the same; none when more than
// kBildunterschiedElemente elements changed or they make more than
// kBildunterschiedStuecke rectangles. So much changed, the elements' whole
// area is the cheaper repaint: a region of many rectangles costs more to
// build and to paint through than it spares, and the comparison gives up
// early where nothing is spared (a window a month on).
inline constexpr std::size_t kBildunterschiedStuecke = 32;
inline constexpr std::size_t kBildunterschiedElemente = 512;
std::optional<QRegion> Bildunterschied(const Bildstand& alt, const Bildstand& neu, double s);

// Mouse buttons and shift keys in the program's numbering.
enum Maustaste { TasteLinks = 1, TasteRechts = 2, TasteMitte = 4 };

} // namespace plan

class PlanRaster : public QWidget {
    Q_OBJECT
public:
    explicit PlanRaster(QWidget* parent = nullptr);

    // --- the indexed sets; element 0 (element 1 for the row sets) is the
    //     design template that newly loaded elements copy ---
    std::vector<plan::Linie> linTag;             // day lines 0 .. Tage
    std::vector<plan::Beschriftung> lblTagOben;  // day numbers above the grid
    std::vector<plan::Beschriftung> lblTagUnten; // day numbers below the grid
    std::vector<plan::Rechteck> shMonate;        // month markers
    std::vector<plan::Rechteck> Tag1;            // cells
    std::vector<plan::Ueberlagerung> lbTagAnzeige; // cell mouse targets
    std::vector<ZellenEintrag> ZellenListe;      // cell records
    std::vector<plan::Beschriftung> lblZimmerNr; // room labels, from 1
    std::vector<plan::Beschriftung> txtSpalte1;  // extra column 1, from 1
    std::vector<plan::Beschriftung> txtSpalte2;  // extra column 2, from 1
    std::vector<plan::Beschriftung> lbMonat;     // month names
    std::vector<plan::Linie> linMonday;          // marked-weekday lines
    std::vector<plan::Beschriftung> lblMonday;   // marked-weekday captions
    std::vector<plan::Linie> linTeilung;         // separator lines, from 1
    plan::Linie Line1, Line2, Line3;             // frame lines
    plan::Beschriftung lblKuerzel;               // floating short-text label

    // Puts every set back to its design template alone (a freshly loaded
    // window).
    void Entwurfszustand();

    // Loads element `index` of a set as a hidden copy of the template (an
    // element that exists is left as it is). Returns the element.
    template <class T>
    static T& Laden(std::vector<T>& set, std::size_t index, std::size_t vorlage = 0)
    {
        if (set.size() <= index)
            set.resize(index + 1);
        if (!set[index].Geladen) {
            set[index] = set[vorlage];
            set[index].Geladen = true;
            set[index].Visible = false;
        }
        return set[index];
    }
    // True when element `index` of a set exists.
    template <class T>
    static bool FeldGeladen(const std::vector<T>& set, std::size_t index)
    {
        return index < set.size() && set[index].Geladen;
    }

    // Twips to pixels of this widget, and back: the one conversion the plan uses.
    double pixelProTwip() const;
    QRect pixel(double left, double top, double width, double height) const;
    QPointF twips(const QPointF& pixel) const;

    // Element under a window position in twips: the topmost shown cell
    // target, the shown room label; -1 when none.
    int ZelleUnter(const QPointF& twips) const;
    int ZimmerLabelUnter(const QPointF& twips) const;
    // The shown extra-column box of a set (txtSpalte1 or txtSpalte2) under a
    // window position, its row from 1; -1 when none.
    static int SpaltenfeldUnter(const std::vector<plan::Beschriftung>& set, const QPointF& twips);

    // Hides the floating short-text label (the pointer left the cells).
    void KuerzelVerbergen();

    // Asks for a repaint after the arrays changed: of the elements that
    // changed since the last call, at their old and their new place, so
    // that neither the rest of the plan nor the window's other controls on
    // the widget are painted again. Where that is not known (after a repaint
    // of a part) or much changed: of what the shown elements covered at the
    // last call and cover now (the large sets as one rectangle each, texts
    // with room for their widest characters). The whole widget on the first
    // call.
    void Neuzeichnen();
    // Asks for a repaint of a part of the widget (pixels); the caller
    // vouches that the arrays changed only there.
    void Neuzeichnen(const QRegion& teil)
    {
        m_gezeigtGilt = false;
        update(teil);
    }

    // For a step that changes the arrays in several stages, each asking for
    // a redraw (Neuzeichnen()): while one lives, the requests are collected
    // and made once when the outermost ends. No paint comes between, so the
    // repaint covers the elements that differ between before the step and
    // after it (a stage undone by a later one paints nothing).
    class Sammlung {
    public:
        explicit Sammlung(PlanRaster& raster) : m_raster(raster) { ++m_raster.m_sammeln; }
        ~Sammlung()
        {
            if (--m_raster.m_sammeln == 0 && m_raster.m_neuzeichnenOffen) {
                m_raster.m_neuzeichnenOffen = false;
                m_raster.Neuzeichnen();
            }
        }
        Sammlung(const Sammlung&) = delete;
        Sammlung& operator=(const Sammlung&) = delete;

    private:
        PlanRaster& m_raster;
    };

signals:
    // Mouse on a cell target: Index, button, shift keys, position in twips
    // relative to the target's top left. While a button is held the events go
    // to the target where it went down.
    void lbTagAnzeige_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void lbTagAnzeige_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void lbTagAnzeige_MouseUp(int Index, int Button, int Shift, double X, double Y);
    // A click on a room label; Index is the row from 1.
    void lblZimmerNr_Click(int Index);
    // The pointer over a room label or an extra-column box; Index is the
    // row from 1, X and Y in twips relative to the element's top left.
    void lblZimmerNr_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void txtSpalte1_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void txtSpalte2_MouseMove(int Index, int Button, int Shift, double X, double Y);
    // A press on the floating short-text label while it is shown; X, Y in
    // twips relative to its top left. Only the right button is taken there,
    // a left press goes on to the cell below.
    void lblKuerzel_MouseDown(int Button, int Shift, double X, double Y);
    // Mouse on the window surface where no element takes it; X, Y in window twips.
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    // The widget was shown or resized: more rows may be in view.
    void Sichtgeaendert();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Malstand;
    void textZeichnen(Malstand& m, const plan::Beschriftung& b, bool kappen = false);

    QHash<QPair<int, QString>, QStaticText> m_texte;  // laid-out captions by font
    QImage m_bandbild;            // a band of cells put together for its paint
    // The sets at the last Neuzeichnen() or whole paint (once there was
    // one: m_gezeigtGemerkt); m_gezeigtGilt while nothing but their
    // differences was repainted since (not after a repaint of a part). And
    // the storage the next state is copied into (its capacity kept: the
    // cells' copy allocates nothing after the first).
    void BildstandKopieren(plan::Bildstand& ziel) const;
    plan::Bildstand m_gezeigt;
    bool m_gezeigtGemerkt = false;
    bool m_gezeigtGilt = false;
    plan::Bildstand m_naechsterStand;
    int m_sammeln = 0;            // Sammlung objects alive
    bool m_neuzeichnenOffen = false;  // Neuzeichnen() asked for while collecting
    int m_gedrueckteZelle = -1;   // target that holds the mouse while a button is down
    int m_gedrueckterZimmerLabel = -1;
};

} // namespace kv
