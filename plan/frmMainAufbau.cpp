// The main window's controls on the plan (date fields, booking-kind frame,
// navigation and action buttons, scroll bar, help line) and their layout.
#include "plan/frmMain.h"

#include "common/Ausgangsbild.h"
#include "platform/Captions.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace kv {

namespace {

// Holds the texts of one navigation button. NavigationAnlegen reads name with fromLatin1 but
// caption and hilfe with fromUtf8, so an umlaut is fine in the last two and would be garbled in
// name.
struct Knopfbeschreibung {
    const char* name;
    const char* caption;
    const char* hilfe;
};

// The navigation buttons in the order of Navigationsknopf.
const Knopfbeschreibung navigation[AnzahlNavigationsknoepfe] = {
    {"cmdPrev3Months", "-3 Monate", "Verschiebt das Zeitfenster um 3 Monate zurück"},
    {"cmdPrevMonth", "-1 Monat", "Verschiebt das Zeitfenster um 1 Monat zurück"},
    {"cmdPrevWeek", "-1 Woche", "Verschiebt das Zeitfenster um 1 Woche zurück"},
    {"cmdPrevDay", "-1 Tag", "Verschiebt das Zeitfenster um 1 Tag zurück"},
    {"cmdHeute", "Heute", "Setzt Beginn des Zeitfensters auf das heutige Datum."},
    {"cmdNextDay", "+1 Tag", "Verschiebt das Zeitfenster um 1 Tag vor"},
    {"cmdNextWeek", "+1 Woche", "Verschiebt das Zeitfenster um 1 Woche vor"},
    {"cmdNextMonth", "+1 Monat", "Verschiebt das Zeitfenster um 1 Monat vor"},
    {"cmdNext3Months", "+3 Monate", "Verschiebt das Zeitfenster um 3 Monate vor"},
};

} // namespace

// Creates the controls as children of m_raster or of a group box inside it, without positions.
// Anordnen dereferences these pointers when it places them, so this has to run first.
void frmMain::SteuerelementeAnlegen()
{
    // In the order of creation, which is the order of the Tab key.
    QWidget* f = m_raster;
    // Qt appends a new widget to the focus chain when it is constructed, so moving one of these
    // calls changes where the Tab key goes next.
    DatumsfelderAnlegen(f);
    BelegungsartAnlegen(f);
    NavigationAnlegen(f);

    lbZimmerUeberschrift = new QLabel(QStringLiteral("Einheiten"), f);
    lbZimmerUeberschrift->setObjectName(QStringLiteral("lbZimmerÜberschrift"));
    lbZimmerUeberschrift->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // The tooltip announces the right click that eventFilter picks out for exactly these two
    // widgets and passes on to BeschriftungAendern.
    for (QWidget* w : std::initializer_list<QWidget*>{fraBelegungsart, lbZimmerUeberschrift})
        w->setToolTip(QStringLiteral("Bezeichnung ändern mit der rechten Maustaste"));

    BildlaufAnlegen(f);
    KnoepfeAnlegen(f);
    HilfezeileAnlegen(f);
}

void frmMain::DatumsfelderAnlegen(QWidget* f)
{
    sspAktDatum = new QGroupBox(QStringLiteral("Reservierungsdatum"), f);
    sspAktDatum->setObjectName(QStringLiteral("sspAktDatum"));
    // Builds a display field inside the group box. Because sspAktDatum is the parent, the field's
    // later geometry counts from the corner of that box and not from the plan.
    auto feld = [&](const char* name) {
        auto* e = new QLineEdit(sspAktDatum);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        // ClickFocus keeps the field out of the Tab order while a mouse click can still focus it,
        // for example to select and copy its text.
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    auto rand = [](QLineEdit* e) { e->setTextMargins(0, 0, 0, 0); e->setContentsMargins(0, 0, 0, 0); };
    fldWochentag = feld("fldWochentag");
    fldDatum = feld("fldDatum");
    txtFeiertag = feld("txtFeiertag");
    // An explicit hide() survives the showing of the parent, so the field stays out of sight until
    // it is shown by itself. Anordnen gives it a position but does not change this.
    txtFeiertag->hide();
    // The room under the pointer: it can be selected, typed keys are lost.
    txtZimmerKontrolle = feld("txtZimmerKontrolle");
    for (QLineEdit* e : {fldWochentag, fldDatum, txtFeiertag, txtZimmerKontrolle})
        rand(e);
    // Hilfe only stores the text as a property of the widget. eventFilter copies it into lblHilfe
    // when the pointer enters or moves over the control.
    Hilfe(txtZimmerKontrolle, QStringLiteral("Aktuelles Zimmer an der Mauszeiger-Position"));
    Hilfe(fldDatum, QStringLiteral("Aktuelles Datum an der Mauszeiger-Position"));
    Hilfe(fldWochentag, QStringLiteral("Aktueller Wochentag an der Mauszeiger-Position"));
    Hilfe(txtFeiertag, QStringLiteral("Anzeige der Feiertage"));
}

void frmMain::BelegungsartAnlegen(QWidget* f)
{
    fraBelegungsart = new QGroupBox(QStringLiteral("Belegungsart"), f);
    fraBelegungsart->setObjectName(QStringLiteral("fraBelegungsart"));
    // The buttons count from 1 to 8, and k is at once the array index, the number in the object
    // name and the booking kind passed to optBelArt_Click. Slot 0 of optBelArt is not filled here.
    for (int k = 1; k <= 8; ++k) {
        auto* b = new QRadioButton(fraBelegungsart);
        b->setObjectName(QStringLiteral("optBelArt%1").arg(k));
        // Without this a child widget does not paint its Window colour. BelegArtKnopfSetzen puts
        // the colour of the booking kind there, and optBelArt_Click reads it back from the same
        // palette role.
        b->setAutoFillBackground(true);
        // The buttons have neither text nor colour yet; BelegArtKnopfSetzen supplies both and
        // decides whether the button is shown.
        b->hide();
        // clicked reports the user's choice only: the setChecked in BelegArtKnopfWaehlen does not
        // emit it, so a selection made by the program leaves the current colour and kind in Prog()
        // alone. k is captured by value because the loop goes on counting.
        connect(b, &QRadioButton::clicked, this, [this, k] { optBelArt_Click(k); });
        optBelArt[std::size_t(k)] = b;
    }
}

void frmMain::NavigationAnlegen(QWidget* f)
{
    using Slot = void (frmMain::*)();
    // These handlers must stand in the same order as the table navigation, since one index picks
    // the texts, the handler and the layout entry. Index 4, for instance, joins the caption
    // "Heute" with cmdHeute_Click; swapping entries in one list alone would give a button the
    // wrong action.
    static constexpr Slot klicks[AnzahlNavigationsknoepfe] = {
        &frmMain::cmdPrev3Months_Click, &frmMain::cmdPrevMonth_Click, &frmMain::cmdPrevWeek_Click,
        &frmMain::cmdPrevDay_Click, &frmMain::cmdHeute_Click, &frmMain::cmdNextDay_Click,
        &frmMain::cmdNextWeek_Click, &frmMain::cmdNextMonth_Click, &frmMain::cmdNext3Months_Click};
    for (int i = 0; i < AnzahlNavigationsknoepfe; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(navigation[i].caption), f);
        b->setObjectName(QString::fromLatin1(navigation[i].name));
        // TabFocus lets the keyboard reach the button, while a mouse click leaves the focus where
        // it was.
        b->setFocusPolicy(Qt::TabFocus);
        // The filter sees a right click before the button does and turns it into
        // Navigation_MouseDown; it also handles the button's help text and typed keys.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, klicks[i]);
        Hilfe(b, QString::fromUtf8(navigation[i].hilfe));
        // eventFilter searches this array to recognise a navigation button, and Anordnen places
        // the buttons by the same index.
        Navigation[std::size_t(i)] = b;
    }
}

void frmMain::BildlaufAnlegen(QWidget* f)
{
    VScroll1 = new QScrollBar(Qt::Vertical, f);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // valueChanged also fires when the program changes the value, so a setValue that really moves
    // the bar runs VScroll1_Change just as dragging does.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmMain::VScroll1_Change);
    const QString bildlaufTipp = QStringLiteral("Die Bildlaufleiste erhält mit 'Alt'  S den Fokus.");
    cmdErster = new QToolButton(f);
    cmdErster->setObjectName(QStringLiteral("cmdErster"));
    cmdErster->setArrowType(Qt::UpArrow);
    cmdErster->setToolTip(bildlaufTipp);
    connect(cmdErster, &QToolButton::clicked, this, &frmMain::cmdErster_Click);
    cmdLetzter = new QToolButton(f);
    cmdLetzter->setObjectName(QStringLiteral("cmdLetzter"));
    cmdLetzter->setArrowType(Qt::DownArrow);
    cmdLetzter->setToolTip(bildlaufTipp);
    connect(cmdLetzter, &QToolButton::clicked, this, &frmMain::cmdLetzter_Click);
    // Alt+S gives the scroll bar the focus; the button itself takes no room.
    cmdScrollBar = new QPushButton(QStringLiteral("&Scrollbar"), f);
    cmdScrollBar->setObjectName(QStringLiteral("cmdScrollBar"));
    // Size zero is used instead of hide(), because Qt does not trigger the access key of a hidden
    // button. Anordnen leaves this button out, so the geometry set here remains.
    cmdScrollBar->setGeometry(0, 0, 0, 0);
    // Never seen: it only carries its access key.
    cmdScrollBar->setProperty(kCaptionFixed, true);
    connect(cmdScrollBar, &QPushButton::clicked, this, &frmMain::cmdScrollBar_Click);
}

void frmMain::KnoepfeAnlegen(QWidget* f)
{
    // The ampersand makes Alt+A press the button. eventFilter skips keys held with Alt, so such a
    // shortcut does not open the quick search as well.
    cmdAktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), f);
    cmdAktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    cmdAktualisieren->setToolTip(QStringLiteral("Geänderte Daten einlesen (Netzwerk, Blockbuchungen)"));
    connect(cmdAktualisieren, &QPushButton::clicked, this, &frmMain::cmdAktualisieren_Click);
    Hilfe(cmdAktualisieren, QStringLiteral("Liest die Reservierungsdaten neu ein."));
    cmdReservierung = new QPushButton(QStringLiteral("&Neu"), f);
    cmdReservierung->setObjectName(QStringLiteral("cmdReservierung"));
    connect(cmdReservierung, &QPushButton::clicked, this, &frmMain::cmdReservierung_Click);
    Hilfe(cmdReservierung, QStringLiteral("Öffnet ein Formular für die Eingabe einer neuen Reservierung"));
    // Despite its prefix this is a label with a sunken frame and no click handler. It serves as a
    // colour field, which is why its background has to be filled.
    cmdBezahlt = new QLabel(f);
    cmdBezahlt->setObjectName(QStringLiteral("cmdBezahlt"));
    cmdBezahlt->setFrameShape(QFrame::Panel);
    cmdBezahlt->setFrameShadow(QFrame::Sunken);
    cmdBezahlt->setAutoFillBackground(true);
    Hilfe(cmdBezahlt, QStringLiteral("Dieses Feld wird nur grün gekennzeichnet, wenn alle Posten abgerechnet "
                                     "wurden und wenn keine unbezahlten Rechnungen vorhanden sind "
                                     " - weder für die betroffene Reservierungsadresse, noch für die "
                                     "betroffene Rechnungsadresse."));
    cmdSchliessen = new QPushButton(f);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setIcon(Ausgangsbild());
    cmdSchliessen->setIconSize(QSize(28, 28));
    cmdSchliessen->setToolTip(QStringLiteral("Beenden"));
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmMain::cmdSchliessen_Click);
    Hilfe(cmdSchliessen, QStringLiteral("Beendet das Programm."));
    cmdDrucken = new QPushButton(QStringLiteral("Kalvora dr&ucken"), f);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    connect(cmdDrucken, &QPushButton::clicked, this, &frmMain::cmdDrucken_Click);
    Hilfe(cmdDrucken, QStringLiteral("Druckt den Belegungsplan so, wie er angezeigt wird, "
                                     "mit den Kürzeln der Reservierungen."));
}

void frmMain::HilfezeileAnlegen(QWidget* f)
{
    // A text edit is used as a plain display: it takes no focus and shows no vertical scroll bar,
    // so text beyond its height is simply out of view. eventFilter writes to it without a null
    // check, so it must exist before mouse events arrive.
    lblHilfe = new QPlainTextEdit(f);
    lblHilfe->setObjectName(QStringLiteral("lblHilfe"));
    lblHilfe->setReadOnly(true);
    lblHilfe->setFocusPolicy(Qt::NoFocus);
    lblHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbWarnung = new QLabel(QStringLiteral("Sie sehen zur Zeit die Beispieldaten"), f);
    lbWarnung->setObjectName(QStringLiteral("lbWarnung"));
    lbWarnung->setAlignment(Qt::AlignCenter);
    lbWarnung->setAutoFillBackground(true);
    // The palette is copied and only two roles are changed, so the others keep their inherited
    // colours. The red shows because the label fills its background.
    QPalette rot = lbWarnung->palette();
    rot.setColor(QPalette::Window, QColor(255, 0, 0));
    rot.setColor(QPalette::WindowText, QColor(255, 255, 255));
    lbWarnung->setPalette(rot);
    lbWarnung->hide();
}

// Returns the usable height of the window's screen in twips, without areas such as a taskbar. If
// the window has no screen the primary one counts, and with no screen at all 768 pixels are
// assumed.
double frmMain::Bildschirmhoehe() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pixel = s ? s->availableGeometry().height() : 768;
    return pixelsToTwipsY(pixel);
}

double frmMain::Bildschirmbreite() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pixel = s ? s->availableGeometry().width() : 1024;
    // The window manager's frame on both sides.
    constexpr int rahmen = 16;
    // The 16 pixels stand for both sides together and come off before the conversion: 1920 pixels
    // count as 1904, and the fallback of 1024 as 1008.
    return pixelsToTwipsX(pixel - rahmen);
}

// Converts a layout measure to pixels through m_raster, so controls and plan share one conversion.
// setGeometry counts from the parent, so measures for controls inside a group box must be relative
// to that box.
void frmMain::Platzieren(QWidget* w, const Mass& m)
{
    w->setGeometry(m_raster->pixel(m.Left, m.Top, m.Width, m.Height));
}

// Applies the finished m_layout to the controls and then sizes the window. It computes no
// positions itself, so the layout has to be up to date before the call.
void frmMain::Anordnen()
{
    const Fensterlayout& L = m_layout;
    Platzieren(sspAktDatum, L.sspAktDatum);
    Platzieren(fldWochentag, L.fldWochentag);
    Platzieren(fldDatum, L.fldDatum);
    Platzieren(txtFeiertag, L.txtFeiertag);
    Platzieren(txtZimmerKontrolle, L.txtZimmerKontrolle);
    Platzieren(fraBelegungsart, L.fraBelegungsart);
    // Hidden buttons are placed too, so BelegArtKnopfSetzen can show one later without a new
    // layout.
    for (int k = 1; k <= 8; ++k)
        Platzieren(optBelArt[std::size_t(k)], L.optBelArt[std::size_t(k)]);
    for (int i = 0; i < AnzahlNavigationsknoepfe; ++i)
        Platzieren(Navigation[std::size_t(i)], L.Navigation[std::size_t(i)]);
    Platzieren(lbZimmerUeberschrift, L.lbZimmerUeberschrift);
    Platzieren(VScroll1, L.VScroll1);
    Platzieren(cmdErster, L.cmdErster);
    Platzieren(cmdLetzter, L.cmdLetzter);
    // Besides the geometry, only these three controls take their visibility from the layout. The
    // service PlanBildlaufSetzen sets the same flags, so whichever ran last decides.
    VScroll1->setVisible(L.VScroll1.Visible);
    cmdErster->setVisible(L.cmdErster.Visible);
    cmdLetzter->setVisible(L.cmdLetzter.Visible);
    Platzieren(cmdAktualisieren, L.cmdAktualisieren);
    Platzieren(cmdReservierung, L.cmdReservierung);
    Platzieren(cmdBezahlt, L.cmdBezahlt);
    Platzieren(cmdSchliessen, L.cmdSchliessen);
    Platzieren(cmdDrucken, L.cmdDrucken);
    Platzieren(lblHilfe, L.lblHilfe);
    Platzieren(lbWarnung, L.lbWarnung);
    // The window's height and width count its menu bar; the title bar and
    // the frame are the window manager's.
    const QRect flaeche = m_raster->pixel(0, 0, L.Breite, L.Hoehe);
    const int rahmen = 30;
    // resize() sets the size without the window frame, so 30 pixels are taken off the height: 768
    // becomes 738. The lower limit is 200, so a layout height of 220 gives 200 and not 190.
    resize(flaeche.width(), std::max(200, flaeche.height() - rahmen));
}

} // namespace kv
