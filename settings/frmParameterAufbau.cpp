// The controls of the settings dialog: the frame and the five tabs, with
// their captions, tool tips and help texts.
#include "settings/frmParameter.h"

#include "platform/ScreenFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv {

namespace {

// Builds the widget tree of the settings dialog in code; no signal is connected and no setting is
// read or written here. RahmenAufbauen is the entry point: it creates the help box and the
// buttons, then runs the five page builders, which store their pages and controls in members of
// frmParameter. The pages start without a parent and pass to the tab widget through addTab, so the
// builders have to run before the tabs are added. The small functions in the unnamed namespace
// create a widget, give it its object name and return it. Ownership follows Qt's parent chain, so
// nothing is deleted by hand.
template <class W>
W* benannt(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A breite of 0 leaves the width to the layout, so the box can grow with its column; a positive
// value pins it in pixels, and stretch factors no longer change it.
QLineEdit* feld(QWidget* eltern, const QString& name, const QString& text = QString(), int breite = 0)
{
    auto* f = benannt(new QLineEdit(text, eltern), name);
    if (breite > 0)
        f->setFixedWidth(breite);
    return f;
}

// A colour box: a read-only box whose background is the colour it stands for.
QLineEdit* farbfeld(QWidget* eltern, const QString& name)
{
    auto* f = feld(eltern, name, QString(), 60);
    f->setReadOnly(true);
    // Tabbing through the page skips the colour boxes, since they take no typed text. A click
    // still gives them the focus, which a widget needs before it receives key presses.
    f->setFocusPolicy(Qt::ClickFocus);
    // 16777215 is 0xFFFFFF, all three colour bytes at their maximum, so the box starts white until
    // a real colour is set.
    frmParameter::FarbeSetzen(f, 16777215);
    return f;
}

QLabel* beschriftung(const QString& text, QWidget* eltern, const QString& name = QString())
{
    auto* l = new QLabel(text, eltern);
    // Captions that no other code has to find stay without an object name; a name is set just
    // where the caller passes one.
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A frame without caption and border that lies over a group of controls to
// catch the mouse for the help line.
QGroupBox* fangrahmen(QWidget* eltern, const QString& name)
{
    auto* g = benannt(new QGroupBox(eltern), name);
    g->setFlat(true);
    // The selector carries the object name, so the rule hits this one box. A bare QGroupBox rule
    // would also reach group boxes nested inside it and strip their borders. The name in the rule
    // must equal the one given to benannt above, or the frame keeps its normal look.
    g->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin: 0; padding: 0; }").arg(name));
    return g;
}

// The choice of one extra column: caption, choice, hidden key and colour box.
void zusatzspalte(QWidget* eltern, QGroupBox*& rahmen, const QString& rahmenName, QLabel*& lbl,
                  const QString& lblName, const QString& text, QComboBox*& cbo, const QString& cboName,
                  QComboBox*& id, const QString& idName, QLineEdit*& probe, const QString& probeName)
{
    // The pointers come in by reference and are members of the dialog: they are filled here and
    // hold nothing useful before the call. The frame has to come first because it is the parent of
    // the four widgets that follow.
    rahmen = fangrahmen(eltern, rahmenName);
    lbl = beschriftung(text, rahmen, lblName);
    cbo = benannt(new QComboBox(rahmen), cboName);
    cbo->setEditable(true);
    // With NoInsert, pressing Return on typed text does not add it to the list. The entries change
    // through code alone, which matters because a second box for the keys is kept beside this one
    // and a silent insertion would touch just one of them.
    cbo->setInsertPolicy(QComboBox::NoInsert);
    cbo->setFixedWidth(70);
    cbo->setToolTip(QStringLiteral("Einträge ohne Spaltenbezeichnung löschen mit F2"));
    id = benannt(new QComboBox(rahmen), idName);
    id->setEditable(true);
    // The key box is a child of the frame but is not added to its layout. Without hide() it would
    // appear together with the frame, at its default position on top of the caption.
    id->hide();
    probe = farbfeld(rahmen, probeName);
    // Replaces the 60 pixels that farbfeld has set; the later fixed width wins.
    probe->setFixedWidth(30);
    probe->setToolTip(QStringLiteral("Einträge ohne Spaltenbezeichnung löschen mit F2"));
    auto* h = new QHBoxLayout(rahmen);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(lbl);
    h->addWidget(cbo);
    h->addWidget(probe);
    h->addStretch(1);
}

} // namespace

// Meant to run once on a dialog that has no layout yet, because it installs one on this. The order
// is fixed: bottom controls first, then the pages, then the scrolling wrapper, and last the footer
// that has to stay outside it.
void frmParameter::RahmenAufbauen()
{
    setObjectName(QStringLiteral("frmParameter"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    // Without tracking, Qt reports mouse moves just while a button is held down. The setting is
    // not inherited by child widgets, so the pages and the tab bar switch it on for themselves.
    setMouseTracking(true);

    tabParameter = benannt(new QTabWidget(this), QStringLiteral("tabParameter"));
    fraHilfe = benannt(new QGroupBox(QStringLiteral("Hilfe"), this), QStringLiteral("fraHilfe"));
    lbHilfe = benannt(new QLabel(fraHilfe), QStringLiteral("lbHilfe"));
    lbHilfe->setWordWrap(true);
    lbHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves room for two lines of text, so that the footer need not grow when a help text
    // wraps. With a font height of 16 pixels this gives 2 * 16 + 4 = 36.
    lbHilfe->setMinimumHeight(2 * fontMetrics().height() + 4);
    auto* hilfeLayout = new QVBoxLayout(fraHilfe);
    hilfeLayout->addWidget(lbHilfe);

    cmdOK = benannt(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdAbbrechen = benannt(new QPushButton(QStringLiteral("&Abbrechen"), this), QStringLiteral("cmdAbbrechen"));
    // Object names keep the umlauts while the C++ members spell them out: the member is
    // cmdUebernehmen, the name cmdÜbernehmen. A lookup or style rule by name has to use the umlaut
    // form; the same holds for several controls further down.
    cmdUebernehmen = benannt(new QPushButton(QStringLiteral("&Übernehmen"), this), QStringLiteral("cmdÜbernehmen"));
    cmdStandard = benannt(new QPushButton(QStringLiteral("&Standard-\neinstellungen"), this),
                          QStringLiteral("cmdStandard"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in an input
    // field would then press one of them. It is switched off for the buttons of the pages as well,
    // so a new button needs the same call.
    cmdOK->setAutoDefault(false);
    for (QPushButton* b : {cmdAbbrechen, cmdUebernehmen, cmdStandard})
        b->setAutoDefault(false);

    auto* unten = new QHBoxLayout;
    // The tab shortcuts Alt+1 .. Alt+5: small buttons in the corner.
    for (int i = 0; i < 5; ++i) {
        // Captions count from 1 and object names from 0: i = 0 gives the button "1" with the
        // shortcut Alt+1 and the name cmd0, i = 4 gives "5" and cmd4. The index in cmdTab
        // therefore equals the index of the tab.
        cmdTab[std::size_t(i)] = benannt(new QPushButton(QStringLiteral("&%1").arg(i + 1), this),
                                         QStringLiteral("cmd%1").arg(i));
        cmdTab[std::size_t(i)]->setFixedSize(25, 20);
        cmdTab[std::size_t(i)]->setAutoDefault(false);
        // A click on one of these buttons leaves the keyboard focus in the field that had it.
        cmdTab[std::size_t(i)]->setFocusPolicy(Qt::NoFocus);
        unten->addWidget(cmdTab[std::size_t(i)]);
    }
    unten->addStretch(1);
    unten->addWidget(cmdStandard);
    unten->addWidget(cmdOK);
    unten->addWidget(cmdAbbrechen);
    unten->addWidget(cmdUebernehmen);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(tabParameter, 1);

    // The builders fill tab0 to tab4, which addTab needs below. Each page is created without a
    // parent, and addTab makes the tab widget its owner.
    AnzeigeAufbauen();
    FarbenAufbauen();
    TexteAufbauen();
    BezeichnungenAufbauen();
    ZusatzspaltenAufbauen();
    // The order of these calls sets the tab indices 0 to 4, matching the numbers in tab0 to tab4
    // and the buttons in cmdTab. A page inserted in between would shift the ones after it.
    tabParameter->addTab(tab0, QStringLiteral("Anzeige"));
    tabParameter->addTab(tab1, QStringLiteral("Farben"));
    tabParameter->addTab(tab2, QStringLiteral("Texte"));
    tabParameter->addTab(tab3, QStringLiteral("Bezeichnungen"));
    tabParameter->addTab(tab4, QStringLiteral("Zusatzspalten"));
    tabParameter->tabBar()->setMouseTracking(true);
    Hilfe(tabParameter->tabBar(), QString());

    // On a small screen the tabs scroll; the help line and the buttons stay
    // in sight below them. (Wrapped once the tabs are built, so that the
    // window asks for their whole size.)
    const QMargins rand = haupt->contentsMargins();
    ScrollableContent(*this);
    auto* fuss = new QVBoxLayout;
    // The footer takes over the side and bottom margins read before the wrapping, so it keeps the
    // distance from the window edge that the dialog had. Its top margin is 0 because it follows
    // directly below the content.
    fuss->setContentsMargins(rand.left(), 0, rand.right(), rand.bottom());
    fuss->addWidget(fraHilfe);
    fuss->addLayout(unten);
    // layout() is asked again after the wrapping instead of going on with haupt. The cast is not
    // checked at run time: the layout found here must be a QBoxLayout, so a change to a grid or
    // form layout would break this line.
    static_cast<QBoxLayout*>(layout())->addLayout(fuss);
}

// The page is a row of two equally wide halves. The controls are created first and arranged at the
// end, so their creation order is independent of their position on the page.
void frmParameter::AnzeigeAufbauen()
{
    tab0 = benannt(new QWidget, QStringLiteral("tab0"));
    tab0->setMouseTracking(true);
    // Has to follow the creation of tab0, which it uses as parent, and precede the layout below,
    // which places fraRaeume and fraZeit in the left half.
    RaeumeUndZeitleisteAufbauen();

    txtWaehrung = feld(tab0, QStringLiteral("txtWährung"), QString(), 80);
    txtMWST = feld(tab0, QStringLiteral("txtMWST"), QStringLiteral("16"), 50);
    // Blocks typing only; setText from code still works. The button next to the box is there for
    // changing the rate.
    txtMWST->setReadOnly(true);
    cmdMWSTAendern = benannt(new QPushButton(QStringLiteral("Ändern"), tab0), QStringLiteral("cmdMWSTAendern"));
    cmdMWSTAendern->setAutoDefault(false);

    auto* fraWaesche = benannt(new QGroupBox(QStringLiteral("Wäsche"), tab0), QStringLiteral("fraWäsche"));
    txtWaesche1_Bez = feld(fraWaesche, QStringLiteral("txtWaesche1_Bez"), QStringLiteral("Handtücher"));
    txtWaesche1 = feld(fraWaesche, QStringLiteral("txtWäsche1"), QStringLiteral("7"), 40);
    txtWaesche2_Bez = feld(fraWaesche, QStringLiteral("txtWaesche2_Bez"), QStringLiteral("Bettwäsche"));
    txtWaesche2 = feld(fraWaesche, QStringLiteral("txtWäsche2"), QStringLiteral("3"), 40);
    {
        auto* g = new QGridLayout(fraWaesche);
        int z = 0;
        // One grid row per kind of laundry, read as a sentence: row 0 shows "Handtücher",
        // "Wechsel:", "alle", 7, "Tage", and row 1 the same with "Bettwäsche" and 3. The names are
        // editable and take the spare width through the stretch on column 0.
        for (auto [bez, tage] : {std::pair{txtWaesche1_Bez, txtWaesche1}, std::pair{txtWaesche2_Bez, txtWaesche2}}) {
            g->addWidget(bez, z, 0);
            g->addWidget(beschriftung(QStringLiteral("Wechsel:"), fraWaesche), z, 1);
            g->addWidget(beschriftung(QStringLiteral("alle"), fraWaesche), z, 2);
            g->addWidget(tage, z, 3);
            g->addWidget(beschriftung(QStringLiteral("Tage"), fraWaesche), z, 4);
            ++z;
        }
        g->setColumnStretch(0, 1);
    }

    Label3 = beschriftung(QStringLiteral("Vorgaben (erscheinen bei neuen Reservierungen als Standardwerte):"), tab0,
                          QStringLiteral("Label3"));
    chFruehstueck = benannt(new QCheckBox(QStringLiteral("Frühstück"), tab0), QStringLiteral("chFrühstück"));
    chMittag = benannt(new QCheckBox(QStringLiteral("Mittagessen"), tab0), QStringLiteral("chMittag"));
    chAbend = benannt(new QCheckBox(QStringLiteral("Abendessen"), tab0), QStringLiteral("chAbend"));
    for (QCheckBox* c : {chFruehstueck, chMittag, chAbend})
        c->setChecked(true);

    // Radio buttons exclude each other among those with the same parent. The two choices therefore
    // need a group box each; placed directly on the page, all four buttons would form one group
    // and only one could be selected.
    fraMaus = benannt(new QGroupBox(QStringLiteral("Verhalten der rechten Maustaste in der Übersicht"), tab0),
                      QStringLiteral("fraMaus"));
    opMaus[0] = benannt(new QRadioButton(QStringLiteral("Reservierung öffnen"), fraMaus), QStringLiteral("opMaus0"));
    opMaus[1] = benannt(new QRadioButton(QStringLiteral("Kontextmenü anzeigen"), fraMaus), QStringLiteral("opMaus1"));
    opMaus[1]->setChecked(true);
    fraZahlung = benannt(new QGroupBox(QStringLiteral("Anzeige der Zahlungskontrolle"), tab0),
                         QStringLiteral("fraZahlung"));
    opZahlung[0] = benannt(new QRadioButton(QStringLiteral("immer anzeigen"), fraZahlung), QStringLiteral("opZahlung0"));
    opZahlung[1] = benannt(new QRadioButton(QStringLiteral("nur bei Bedarf"), fraZahlung), QStringLiteral("opZahlung1"));
    opZahlung[0]->setChecked(true);
    // The pairs carry pointers to the button arrays, so nothing is copied. Both arrays must have
    // the same type, since the list in the loop head needs one common element type.
    for (auto [rahmen, gruppe] : {std::pair{fraMaus, &opMaus}, std::pair{fraZahlung, &opZahlung}}) {
        auto* v = new QVBoxLayout(rahmen);
        v->addWidget((*gruppe)[0]);
        v->addWidget((*gruppe)[1]);
    }

    auto* links = new QVBoxLayout;
    links->addWidget(fraRaeume);
    links->addWidget(fraZeit);
    {
        auto* g = new QGridLayout;
        g->addWidget(beschriftung(QStringLiteral("aktuelle Währung"), tab0), 0, 0);
        g->addWidget(txtWaehrung, 0, 1);
        g->addWidget(beschriftung(QStringLiteral("Standard-MwSt-Satz (%)"), tab0), 1, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(txtMWST);
        h->addWidget(cmdMWSTAendern);
        h->addStretch(1);
        g->addLayout(h, 1, 1);
        // Column 2 holds no widget. It soaks up the spare width, so the input fields stay next to
        // their captions.
        g->setColumnStretch(2, 1);
        links->addLayout(g);
    }
    links->addStretch(1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(fraWaesche);
    rechts->addWidget(Label3);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(chFruehstueck);
        h->addWidget(chMittag);
        h->addWidget(chAbend);
        h->addStretch(1);
        rechts->addLayout(h);
    }
    rechts->addWidget(fraMaus);
    rechts->addWidget(fraZahlung);
    rechts->addStretch(1);
    auto* h = new QHBoxLayout(tab0);
    // Equal stretch factors share the width between the two halves. The stretch at the end of each
    // half takes the leftover height, so the groups stay at the top when one side is shorter.
    h->addLayout(links, 1);
    h->addLayout(rechts, 1);
}

// The general tab's groups "Räumlichkeiten" and "Zeitleiste".
void frmParameter::RaeumeUndZeitleisteAufbauen()
{
    fraRaeume = benannt(new QGroupBox(QStringLiteral("Räumlichkeiten"), tab0), QStringLiteral("fraRäume"));
    fldAnzZimmer = feld(fraRaeume, QStringLiteral("fldAnzZimmer"), QStringLiteral("4"), 50);
    txtDarstellen = feld(fraRaeume, QStringLiteral("txtDarstellen"), QStringLiteral("10"), 50);
    Frame1 = fangrahmen(fraRaeume, QStringLiteral("Frame1"));
    cboHoehe = benannt(new QComboBox(Frame1), QStringLiteral("cboHöhe"));
    cboHoehe->setEditable(true);
    cboHoehe->addItems({QStringLiteral("290"), QStringLiteral("300"), QStringLiteral("320"), QStringLiteral("340"),
                        QStringLiteral("360"), QStringLiteral("380"), QStringLiteral("400"), QStringLiteral("420")});
    // The first entry added to an empty list becomes the current one, so the box would show 290.
    // setEditText replaces the text alone and leaves the current index at 0; the height has to be
    // read from currentText(), not from the index.
    cboHoehe->setEditText(QStringLiteral("320"));
    cboHoehe->setFixedWidth(70);
    {
        auto* h = new QHBoxLayout(Frame1);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(beschriftung(QStringLiteral("Höhe"), Frame1));
        h->addWidget(cboHoehe);
        h->addStretch(1);
        auto* g = new QGridLayout(fraRaeume);
        g->addWidget(beschriftung(QStringLiteral("Anzahl"), fraRaeume), 0, 0);
        g->addWidget(fldAnzZimmer, 0, 1);
        g->addWidget(beschriftung(QStringLiteral("Darstellen"), fraRaeume), 1, 0);
        g->addWidget(txtDarstellen, 1, 1);
        // Frame1 brings its own caption, so it spans both the caption and the field column.
        g->addWidget(Frame1, 2, 0, 1, 2);
        g->setColumnStretch(2, 1);
    }

    fraZeit = benannt(new QGroupBox(QStringLiteral("Zeitleiste"), tab0), QStringLiteral("fraZeit"));
    Frame4 = fangrahmen(fraZeit, QStringLiteral("Frame4"));
    // Stays without entries here, unlike cboHoehe; being editable, it can still take a typed
    // number.
    cboTage = benannt(new QComboBox(Frame4), QStringLiteral("cboTage"));
    cboTage->setEditable(true);
    cboTage->setFixedWidth(70);
    Frame5 = fangrahmen(fraZeit, QStringLiteral("Frame5"));
    cboWochentag = benannt(new QComboBox(Frame5), QStringLiteral("cboWochentag"));
    // The list starts with Sunday, so index 0 is Sonntag and 6 is Samstag. QDate::dayOfWeek()
    // counts from Monday = 1 to Sunday = 7; taken modulo 7 it gives this index, for example 7 % 7
    // = 0. Reordering the entries changes what an index means.
    cboWochentag->addItems({QStringLiteral("Sonntag"), QStringLiteral("Montag"), QStringLiteral("Dienstag"),
                            QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                            QStringLiteral("Samstag")});
    Frame3 = fangrahmen(fraZeit, QStringLiteral("Frame3"));
    txtErsterTag = feld(Frame3, QStringLiteral("txtErsterTag"), QStringLiteral("60"), 50);
    chkDatumsAnzeige = benannt(new QCheckBox(QStringLiteral("Aktuelles Datum in eigenem Feld"), fraZeit),
                               QStringLiteral("chkDatumsAnzeige"));
    {
        auto* h4 = new QHBoxLayout(Frame4);
        h4->setContentsMargins(0, 0, 0, 0);
        h4->addWidget(cboTage);
        h4->addWidget(beschriftung(QStringLiteral("Tage darstellen (Breite der Zeitleiste)"), Frame4));
        h4->addStretch(1);
        auto* h5 = new QHBoxLayout(Frame5);
        h5->setContentsMargins(0, 0, 0, 0);
        h5->addWidget(beschriftung(QStringLiteral("Jeden"), Frame5));
        h5->addWidget(cboWochentag);
        h5->addWidget(beschriftung(QStringLiteral("markieren"), Frame5));
        h5->addStretch(1);
        auto* h3 = new QHBoxLayout(Frame3);
        h3->setContentsMargins(0, 0, 0, 0);
        h3->addWidget(beschriftung(QStringLiteral("Farbunterschied\nfür den 1. Tag"), Frame3));
        h3->addWidget(txtErsterTag);
        h3->addStretch(1);
        auto* v = new QVBoxLayout(fraZeit);
        // The order on screen is set here and does not follow the numbers in the frame names.
        v->addWidget(Frame4);
        v->addWidget(Frame5);
        v->addWidget(Frame3);
        v->addWidget(chkDatumsAnzeige);
    }

}

// One index ties a colour box, its "..." button and, where there is one, its radio button
// together: 0 is the background, 1 to 8 the kinds of reservation, 9 and 10 the two weekend nights.
// The colour arrays thus need 11 elements, optBelArt just 9.
void frmParameter::FarbenAufbauen()
{
    tab1 = benannt(new QWidget, QStringLiteral("tab1"));
    tab1->setMouseTracking(true);
    // All boxes and buttons start as children of the page. The blocks below move them into their
    // group boxes, which then own them.
    for (int i = 0; i <= 10; ++i) {
        fldColor[std::size_t(i)] = farbfeld(tab1, QStringLiteral("fldColor%1").arg(i));
        cmdFarbeEinstellen[std::size_t(i)] =
            benannt(new QPushButton(QStringLiteral("..."), tab1), QStringLiteral("cmdFarbeEinstellen%1").arg(i));
        cmdFarbeEinstellen[std::size_t(i)]->setFixedWidth(30);
        cmdFarbeEinstellen[std::size_t(i)]->setAutoDefault(false);
    }
    // Starting captions for the nine radio buttons, so the list must keep nine entries for
    // entwurf.at(k). From k = 3 on the number in the caption is one higher than the index: k = 3
    // reads "Typ4" and k = 8 "Typ9". Entry 0 has no caption.
    const QStringList entwurf{QString(),          QStringLiteral("Einzel"), QStringLiteral("Doppel"),
                              QStringLiteral("Typ4"), QStringLiteral("Typ5"),   QStringLiteral("Typ6"),
                              QStringLiteral("Typ7"), QStringLiteral("Typ8"),   QStringLiteral("Typ9")};
    for (int k = 0; k <= 8; ++k) {
        auto* b = benannt(new QRadioButton(entwurf.at(k), tab1), QStringLiteral("optBelArt%1").arg(k));
        // The nine buttons lie in two containers and do not exclude each
        // other by themselves: the click handler keeps one selected.
        b->setAutoExclusive(false);
        b->setMinimumWidth(120);
        // The button with index 1 is left without the hint on renaming; the other eight get it.
        if (k != 1)
            b->setToolTip(QStringLiteral("Bezeichnung ändern mit der rechten Maustaste."));
        optBelArt[std::size_t(k)] = b;
    }
    cmdAddTyp = benannt(new QPushButton(QStringLiteral("+"), tab1), QStringLiteral("cmdAddTyp"));
    cmdSubTyp = benannt(new QPushButton(QStringLiteral("-"), tab1), QStringLiteral("cmdSubTyp"));
    for (QPushButton* b : {cmdAddTyp, cmdSubTyp}) {
        b->setFixedWidth(30);
        b->setAutoDefault(false);
    }

    fraHintergrund = benannt(new QGroupBox(QStringLiteral("Hintergrundfarbe"), tab1), QStringLiteral("fraHintergrund"));
    {
        auto* h = new QHBoxLayout(fraHintergrund);
        fldColor[0]->setParent(fraHintergrund);
        cmdFarbeEinstellen[0]->setParent(fraHintergrund);
        h->addWidget(fldColor[0]);
        h->addWidget(cmdFarbeEinstellen[0]);
        h->addStretch(1);
    }
    fraBelegArten = benannt(new QGroupBox(QStringLiteral("Farbe und Bezeichnung der Reservierungen"), tab1),
                            QStringLiteral("fraBelegArten"));
    {
        auto* g = new QGridLayout(fraBelegArten);
        for (int k = 1; k <= 8; ++k) {
            // Eight kinds in two blocks of four rows. k = 4 gives z = 3, s = 0, the end of the
            // left block; k = 5 gives z = 0, s = 4, the top of the right one; k = 8 ends at z = 3,
            // s = 4. Each block fills the columns s to s + 2.
            const int z = (k - 1) % 4, s = ((k - 1) / 4) * 4;
            // The element type is spelled out because the three pointers have different types and
            // the compiler could not deduce a common one.
            for (QWidget* w : std::initializer_list<QWidget*>{optBelArt[std::size_t(k)], fldColor[std::size_t(k)],
                                                               cmdFarbeEinstellen[std::size_t(k)]})
                w->setParent(fraBelegArten);
            g->addWidget(optBelArt[std::size_t(k)], z, s);
            g->addWidget(fldColor[std::size_t(k)], z, s + 1);
            g->addWidget(cmdFarbeEinstellen[std::size_t(k)], z, s + 2);
        }
        // Column 3 lies between the blocks and holds no widget; the minimum width makes it a
        // visible gap.
        g->setColumnMinimumWidth(3, 20);
        auto* h = new QHBoxLayout;
        cmdAddTyp->setParent(fraBelegArten);
        cmdSubTyp->setParent(fraBelegArten);
        h->addWidget(cmdAddTyp);
        h->addWidget(cmdSubTyp);
        h->addStretch(1);
        // Row 4 is the first below the four rows of kinds, and the span of 7 covers the columns 0
        // to 6 of both blocks and the gap.
        g->addLayout(h, 4, 0, 1, 7);
    }

    // Held in a local variable only, since tab1 owns it; other code can reach it through its
    // object name.
    auto* wochentage = new QGroupBox(QStringLiteral("Wochentage"), tab1);
    wochentage->setObjectName(QStringLiteral("fraWochentage"));
    {
        auto* g = new QGridLayout(wochentage);
        const QStringList texte{QStringLiteral("Nacht von Freitag auf Samstag"),
                                QStringLiteral("Nacht von Samstag auf Sonntag")};
        // The colour index is shifted by 9 to get the row and the caption: i = 9 is row 0 with the
        // night from Friday to Saturday, i = 10 is row 1 with the next night.
        for (int i = 9; i <= 10; ++i) {
            fldColor[std::size_t(i)]->setParent(wochentage);
            cmdFarbeEinstellen[std::size_t(i)]->setParent(wochentage);
            g->addWidget(beschriftung(texte.at(i - 9), wochentage), i - 9, 0);
            g->addWidget(fldColor[std::size_t(i)], i - 9, 1);
            g->addWidget(cmdFarbeEinstellen[std::size_t(i)], i - 9, 2);
        }
        g->setColumnStretch(3, 1);
    }

    auto* v = new QVBoxLayout(tab1);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(fraHintergrund);
        auto* art0 = new QHBoxLayout;
        // The button with index 0 stays a child of the page, beside the background colour, while
        // the other eight sit in fraBelegArten.
        art0->addWidget(optBelArt[0]);
        h->addLayout(art0);
        h->addStretch(1);
        v->addLayout(h);
    }
    v->addWidget(fraBelegArten);
    v->addWidget(wochentage);
    v->addStretch(1);
}

// Fields in a grid of caption column and input columns, with the choice for the printout to the
// right. The digits in the fldAbsender names do not give the order on the page: number 5 is the
// town beside the postcode, and number 4 the bank details further down.
void frmParameter::TexteAufbauen()
{
    tab2 = benannt(new QWidget, QStringLiteral("tab2"));
    tab2->setMouseTracking(true);
    fldAbsender1 = feld(tab2, QStringLiteral("fldAbsender1"));
    fldAbsender2 = feld(tab2, QStringLiteral("fldAbsender2"));
    fldAbsender3 = feld(tab2, QStringLiteral("fldAbsender3"));
    fldPLZ = feld(tab2, QStringLiteral("fldPLZ"), QString(), 70);
    fldAbsender5 = feld(tab2, QStringLiteral("fldAbsender5"));
    fldTelefon = feld(tab2, QStringLiteral("fldTelefon"));
    fldFax = feld(tab2, QStringLiteral("fldFax"));
    fldEmail = feld(tab2, QStringLiteral("fldEmail"));
    fldInternet = feld(tab2, QStringLiteral("fldInternet"));
    // Created after fldInternet, not after fldAbsender3, because Qt's default Tab order is the
    // order of creation. The bank details stand between Internet and tax number on the page, and
    // the Tab key reaches them there.
    fldAbsender4 = feld(tab2, QStringLiteral("fldAbsender4"));
    // What each sender line prints as, in grey while the line is empty: the
    // second line, not the first, is the house's name.
    fldAbsender1->setPlaceholderText(QStringLiteral("Zusatz im Briefkopf, z. B. Hotel und Restaurant"));
    fldAbsender2->setPlaceholderText(
        QStringLiteral("Name des Hauses (Briefkopf, Absender, Unterschrift), z. B. Pension Lindenhof"));
    fldAbsender3->setPlaceholderText(QStringLiteral("Straße und Hausnummer, z. B. Lindenweg 12"));
    fldPLZ->setPlaceholderText(QStringLiteral("PLZ"));
    fldAbsender5->setPlaceholderText(QStringLiteral("Ort, z. B. Kirchzarten"));
    txtSteuernummer = feld(tab2, QStringLiteral("txtSteuernummer"));
    fldDruckAnzahl = feld(tab2, QStringLiteral("fldDruckAnzahl"), QString(), 40);
    fldBrieftext = feld(tab2, QStringLiteral("fldBrieftext"));
    fraAusdruck = benannt(new QGroupBox(QStringLiteral("Ausdruck"), tab2), QStringLiteral("fraAusdruck"));
    // Neither of the two is checked here, so no choice shows until code selects one.
    optAbsender[0] = benannt(new QRadioButton(QStringLiteral("mit Absender"), fraAusdruck), QStringLiteral("optAbsender0"));
    optAbsender[1] = benannt(new QRadioButton(QStringLiteral("ohne Absender"), fraAusdruck), QStringLiteral("optAbsender1"));
    {
        auto* v = new QVBoxLayout(fraAusdruck);
        v->addWidget(optAbsender[0]);
        v->addWidget(optAbsender[1]);
    }

    auto* g = new QGridLayout(tab2);
    auto* kopf = beschriftung(QStringLiteral("Texte für die Ausdrucke"), tab2, QStringLiteral("lbTexte"));
    // font() gives read-only access, so the caption's font is copied, made bold and set again;
    // size and family stay as they were.
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    g->addWidget(kopf, 0, 0, 1, 3);
    g->addWidget(beschriftung(QStringLiteral("Absender"), tab2), 1, 0);
    g->addWidget(fldAbsender1, 1, 1, 1, 2);
    g->addWidget(fldAbsender2, 2, 1, 1, 2);
    g->addWidget(fldAbsender3, 3, 1, 1, 2);
    g->addWidget(fldPLZ, 4, 1);
    g->addWidget(fldAbsender5, 4, 2);
    // The counter runs on below the address rows 1 to 4. The six pairs take rows 5 to 10, the
    // number of printouts row 11, the caption of the invoice text row 12 and the text itself row
    // 13; the stretch goes to the empty row 14. A further pair moves all that follows by itself.
    int z = 5;
    for (auto [text, w] : {std::pair{QStringLiteral("Telefon"), fldTelefon}, std::pair{QStringLiteral("Fax"), fldFax},
                           std::pair{QStringLiteral("E-Mail"), fldEmail},
                           std::pair{QStringLiteral("Internet"), fldInternet},
                           std::pair{QStringLiteral("Bankverbindung"), fldAbsender4},
                           std::pair{QStringLiteral("Steuernummer"), txtSteuernummer}}) {
        g->addWidget(beschriftung(text, tab2), z, 0);
        g->addWidget(w, z, 1, 1, 2);
        ++z;
    }
    g->addWidget(beschriftung(QStringLiteral("Anz. Ausdrucke"), tab2), z, 0);
    g->addWidget(fldDruckAnzahl, z, 1);
    ++z;
    g->addWidget(beschriftung(QStringLiteral("Rechnungstext unterhalb der Rechnung"), tab2), z, 0, 1, 3);
    ++z;
    g->addWidget(fldBrieftext, z, 0, 1, 3);
    // Column 3 lies outside the fields, which end at column 2. The box covers rows 1 to 3 and is
    // aligned to the top so that it is not pulled to their full height.
    g->addWidget(fraAusdruck, 1, 3, 3, 1, Qt::AlignTop);
    g->setColumnStretch(2, 1);
    g->setRowStretch(z + 1, 1);
}

// One room at a time: the fields on the left, the block booking and the two extra columns on the
// right, and a row of buttons for moving through the rooms at the bottom.
void frmParameter::BezeichnungenAufbauen()
{
    tab3 = benannt(new QWidget, QStringLiteral("tab3"));
    tab3->setMouseTracking(true);
    Frame6 = fangrahmen(tab3, QStringLiteral("Frame6"));
    cboPosition = benannt(new QComboBox(Frame6), QStringLiteral("cboPosition"));
    cboPosition->setEditable(true);
    cboPosition->setFixedWidth(70);
    {
        auto* h = new QHBoxLayout(Frame6);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(beschriftung(QStringLiteral("Position"), Frame6));
        h->addWidget(cboPosition);
        h->addStretch(1);
    }
    txtAlteZimmernummer = feld(tab3, QStringLiteral("txtAlteZimmernummer"));
    // Shows the present name and cannot be edited; a new one goes into txtNeueZimmer, so both are
    // at hand when the change is stored.
    txtAlteZimmernummer->setReadOnly(true);
    txtNeueZimmer = feld(tab3, QStringLiteral("txtNeueZimmer"));
    txtBemerkungen = feld(tab3, QStringLiteral("txtBemerkungen"));
    txtAnzahlG = feld(tab3, QStringLiteral("txtAnzahlG"), QString(), 50);
    txtPreis = feld(tab3, QStringLiteral("txtPreis"), QString(), 90);
    // A plain widget as common parent makes the two buttons exclude each other and keeps them
    // apart from other radio buttons. They sit at the indices 1 and 2; index 0 gets no button
    // here, so a loop over opRaucher must start at 1.
    auto* raucher = new QWidget(tab3);
    raucher->setObjectName(QStringLiteral("fraRaucher"));
    opRaucher[1] = benannt(new QRadioButton(QStringLiteral("Raucher"), raucher), QStringLiteral("opRaucher1"));
    opRaucher[2] = benannt(new QRadioButton(QStringLiteral("Nichtraucher"), raucher), QStringLiteral("opRaucher2"));
    {
        auto* h = new QHBoxLayout(raucher);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(opRaucher[1]);
        h->addWidget(opRaucher[2]);
        h->addStretch(1);
    }

    Frame7 = fangrahmen(tab3, QStringLiteral("Frame7"));
    lbBlockbuchung = beschriftung(QStringLiteral("Zusammenfassung für Blockbuchungen"), Frame7,
                                  QStringLiteral("lbBlockbuchung"));
    txtBlockKat = benannt(new QComboBox(Frame7), QStringLiteral("txtBlockKat"));
    txtBlockKat->setEditable(true);
    // Qt itself does not add the typed text on Return. The adding that the tool tip speaks of has
    // to be done by code handling the key.
    txtBlockKat->setInsertPolicy(QComboBox::NoInsert);
    txtBlockKat->setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Returntaste, Löschen mit 'F2'"));
    {
        auto* v = new QVBoxLayout(Frame7);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(lbBlockbuchung);
        v->addWidget(txtBlockKat);
    }

    // Fills Frame8 and the four controls inside it, and the next call does the same for Frame9.
    // Both frames are placed in the grid further down, so the calls must come before that.
    zusatzspalte(tab3, Frame8, QStringLiteral("Frame8"), lblSpalte1, QStringLiteral("lblSpalte1"), QStringLiteral("Spalte links"),
           cboSpalte1, QStringLiteral("cboSpalte1"), cboSpalte1ID, QStringLiteral("cboSpalte1ID"), txtFarbe1TEST,
           QStringLiteral("txtFarbe1TEST"));
    zusatzspalte(tab3, Frame9, QStringLiteral("Frame9"), lblSpalte2, QStringLiteral("lblSpalte2"), QStringLiteral("Spalte rechts"),
           cboSpalte2, QStringLiteral("cboSpalte2"), CboSpalte2ID, QStringLiteral("CboSpalte2ID"), txtFarbe2TEST,
           QStringLiteral("txtFarbe2TEST"));

    // Reads the member tab3 when it is called, so the page must exist by then. It also spares each
    // caller the setAutoDefault(false) that keeps Return from pressing the button.
    auto knopf = [&](const QString& text, const QString& name) {
        auto* b = benannt(new QPushButton(text, tab3), name);
        b->setAutoDefault(false);
        return b;
    };
    cmdErsterBEZ = knopf(QStringLiteral("|<"), QStringLiteral("cmdErsterBEZ"));
    cmdVorigerBEZ = knopf(QStringLiteral("<"), QStringLiteral("cmdVorigerBEZ"));
    cmdNaechsterDSBez = knopf(QStringLiteral(">"), QStringLiteral("cmdNächsterDSBez"));
    cmdLetzterBez = knopf(QStringLiteral(">|"), QStringLiteral("cmdLetzterBez"));
    for (QPushButton* b : {cmdErsterBEZ, cmdVorigerBEZ, cmdNaechsterDSBez, cmdLetzterBez})
        b->setFixedWidth(36);
    // The shortcut letter is O, not S: Alt+S already belongs to the button for the standard
    // settings, which stays visible below every tab. New shortcuts on a page must also avoid A and
    // Ü from that row.
    cmdSaisonpreise = knopf(QStringLiteral("Sais&onpreise"), QStringLiteral("cmdSaisonpreise"));
    cmdNaechster = knopf(QStringLiteral("Speichern und &Nächster"), QStringLiteral("cmdNächster"));
    cmdVerschieben = knopf(QStringLiteral("&Zimmer verschieben"), QStringLiteral("cmdVerschieben"));

    auto* g = new QGridLayout(tab3);
    g->addWidget(Frame6, 0, 0, 1, 2);
    int z = 1;
    for (auto [text, w] : {std::pair<QString, QWidget*>{QStringLiteral("Bezeichnung"), txtAlteZimmernummer},
                           std::pair<QString, QWidget*>{QStringLiteral("neue Bezeichnung"), txtNeueZimmer},
                           std::pair<QString, QWidget*>{QStringLiteral("Bemerkungen"), txtBemerkungen},
                           std::pair<QString, QWidget*>{QStringLiteral("Gästezahl"), txtAnzahlG},
                           std::pair<QString, QWidget*>{QStringLiteral("Preis"), txtPreis}}) {
        g->addWidget(beschriftung(text, tab3), z, 0);
        // The alignment keeps a field at its own size instead of stretching it across the cell.
        // That is why the three text fields get minimum widths below, while the number fields keep
        // their fixed ones.
        g->addWidget(w, z, 1, Qt::AlignLeft);
        ++z;
    }
    txtAlteZimmernummer->setMinimumWidth(200);
    txtNeueZimmer->setMinimumWidth(200);
    txtBemerkungen->setMinimumWidth(300);
    // After the five fields in rows 1 to 5 the smoker choice takes row 6 and z moves on to 7. Row
    // 7 stays empty and gets the stretch, and the buttons go into z + 1 = 8, which pushes them to
    // the bottom edge.
    g->addWidget(raucher, z++, 1);
    // The right-hand frames share the rows of the fields on the left: Frame7 covers rows 1 and 2,
    // Frame8 and Frame9 follow in rows 3 and 4.
    g->addWidget(Frame7, 1, 2, 2, 1, Qt::AlignTop);
    g->addWidget(Frame8, 3, 2);
    g->addWidget(Frame9, 4, 2);
    auto* nav = new QHBoxLayout;
    for (QPushButton* b : {cmdErsterBEZ, cmdVorigerBEZ, cmdNaechsterDSBez, cmdLetzterBez})
        nav->addWidget(b);
    nav->addStretch(1);
    nav->addWidget(cmdSaisonpreise);
    nav->addWidget(cmdNaechster);
    nav->addWidget(cmdVerschieben);
    g->addLayout(nav, z + 1, 0, 1, 3);
    g->setRowStretch(z, 1);
    g->setColumnStretch(2, 1);
}

// Edits one extra column definition at a time: short caption, meaning, colour and the side on
// which it may appear. Its layout follows the page before it, with the buttons for moving through
// the entries in the bottom row.
void frmParameter::ZusatzspaltenAufbauen()
{
    tab4 = benannt(new QWidget, QStringLiteral("tab4"));
    tab4->setMouseTracking(true);
    auto* kopf = beschriftung(QStringLiteral("Einrichten der Zusatzspalten"), tab4, QStringLiteral("lbZusatzspalten"));
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    txtBeschriftung = feld(tab4, QStringLiteral("txtBeschriftung"), QString(), 60);
    txtBedeutung = feld(tab4, QStringLiteral("txtBedeutung"));
    txtBedeutung->setMinimumWidth(300);
    fldColorZusatz = farbfeld(tab4, QStringLiteral("fldColorZusatz"));
    cmdFarbeSpalten = benannt(new QPushButton(QStringLiteral("..."), tab4), QStringLiteral("cmdFarbeSpalten"));
    cmdFarbeSpalten->setFixedWidth(30);
    cmdFarbeSpalten->setAutoDefault(false);
    cboSpalten = benannt(new QComboBox(tab4), QStringLiteral("cboSpalten"));
    // Index 0 is the left and 1 the right column, worded like the captions of the two choices on
    // the page for the room names. Keep the order and the wording in step with them.
    cboSpalten->addItems({QStringLiteral("Spalte links"), QStringLiteral("Spalte rechts")});
    cboSpalten->setToolTip(QStringLiteral("kann in dieser Spalte erscheinen"));
    txtID = feld(tab4, QStringLiteral("txtID"), QString(), 50);
    // Hidden and left out of the grid, so it takes no space; as a child of the page it is still
    // owned and can hold a value for code to read.
    txtID->hide();
    // Same helper as on the page before, but with tab4 as parent, which is why it is not shared.
    auto knopf = [&](const QString& text, const QString& name) {
        auto* b = benannt(new QPushButton(text, tab4), name);
        b->setAutoDefault(false);
        return b;
    };
    cmdErster = knopf(QStringLiteral("|<"), QStringLiteral("cmdErster"));
    cmdVoriger = knopf(QStringLiteral("<"), QStringLiteral("cmdVoriger"));
    cmdNaechsterDS = knopf(QStringLiteral(">"), QStringLiteral("cmdNächsterDS"));
    cmdLetzter = knopf(QStringLiteral(">|"), QStringLiteral("cmdLetzter"));
    for (QPushButton* b : {cmdErster, cmdVoriger, cmdNaechsterDS, cmdLetzter})
        b->setFixedWidth(36);
    cmdNeu = knopf(QStringLiteral("&Neu"), QStringLiteral("cmdNeu"));
    cmdNaechsterZusatz = knopf(QStringLiteral("Speichern und &Nächster"), QStringLiteral("cmdNächsterZusatz"));
    cmdLoeschen = knopf(QStringLiteral("&Löschen"), QStringLiteral("cmdLöschen"));

    auto* g = new QGridLayout(tab4);
    g->addWidget(kopf, 0, 0, 1, 3);
    g->addWidget(beschriftung(QStringLiteral("Beschriftung (max. 3 Zeichen)"), tab4), 1, 0);
    g->addWidget(txtBeschriftung, 1, 1, Qt::AlignLeft);
    g->addWidget(beschriftung(QStringLiteral("Bedeutung"), tab4), 2, 0);
    g->addWidget(txtBedeutung, 2, 1, 1, 2);
    g->addWidget(beschriftung(QStringLiteral("Farbe"), tab4), 3, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(fldColorZusatz);
        h->addWidget(cmdFarbeSpalten);
        h->addStretch(1);
        // Box and button share one grid cell through this row layout, whose stretch keeps them
        // together at the left.
        g->addLayout(h, 3, 1);
    }
    g->addWidget(beschriftung(QStringLiteral("Spalte"), tab4), 4, 0);
    g->addWidget(cboSpalten, 4, 1, Qt::AlignLeft);
    auto* nav = new QHBoxLayout;
    for (QPushButton* b : {cmdErster, cmdVoriger, cmdNaechsterDS, cmdLetzter})
        nav->addWidget(b);
    nav->addStretch(1);
    nav->addWidget(cmdNeu);
    nav->addWidget(cmdNaechsterZusatz);
    nav->addWidget(cmdLoeschen);
    g->addLayout(nav, 6, 0, 1, 3);
    // The empty row 5 between the last field and the buttons in row 6 takes the spare height, so
    // the fields stay at the top and the buttons at the bottom.
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
}

} // namespace kv
