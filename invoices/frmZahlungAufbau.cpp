// The payment window's widgets built group by group in tab order, their reactions and help texts.
#include "invoices/frmZahlung.h"

#include "common/Programm.h"
#include "common/Spalten.h"
#include "invoices/Sortierliste.h"
#include "invoices/Zahlarten.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"
#include "masterdata/Zahltasten.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <functional>

namespace kv {

using namespace zahlungen;

namespace {

// Returns the widget it was given, typed as plain QWidget, so callers that need the concrete type
// keep their own pointer, as NeuesFeld does. The name is read as UTF-8 because one of the names
// passed in holds an umlaut.
QWidget* Benennen(QWidget* w, const char* n)
{
    w->setObjectName(QString::fromUtf8(n));
    return w;
}

// The parent given here owns the field. When the field later goes into a layout that sits on a
// group box, Qt moves it under that box, so the parent can change while the pointer stays valid.
QLineEdit* NeuesFeld(QWidget* eltern, const char* n)
{
    auto* e = new QLineEdit(eltern);
    Benennen(e, n);
    return e;
}

QLabel* Beschriftung(QWidget* eltern, const char* n, const QString& text)
{
    auto* l = new QLabel(text, eltern);
    Benennen(l, n);
    return l;
}

// Keeps out the characters a field refuses.
class Tastensperre : public QObject {
public:
    // The filter belongs to its parent and keeps its own copy of the rule. It holds no state for a
    // particular field, so one object can watch several.
    Tastensperre(QObject* parent, std::function<bool(const QString&)> erlaubt)
        : QObject(parent)
        , m_erlaubt(std::move(erlaubt))
    {
    }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        // Only key presses are examined. Text that code puts into the field raises no such event
        // and goes past the rule.
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Backspace carries a control character as its text, so it is let through by key before
        // the rule sees it. Arrows, Shift and other keys without text have nothing to check and
        // pass as well.
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty())
            return false;
        // The result is turned round because true from an event filter means the event stops here.
        // With the rule used for the date, ";" gives false from m_erlaubt and true from here, so
        // the field never receives it; "a" gives the opposite and is typed normally.
        return !m_erlaubt(k->text());
    }

private:
    std::function<bool(const QString&)> m_erlaubt;
};

} // namespace

// The order of the calls matters. ZustandsfelderAufbauen hands two fields to the payments list and
// chains the input fields for tabbing, so both groups must exist by then. The signals are
// connected after the widgets are filled, so the entry a combo box selects while being filled does
// not mark the payment as changed. The help texts and the status come last because they touch
// widgets from the earlier steps.
void frmZahlung::Aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    MenueAufbauen(haupt);
    KopfAufbauen(haupt);
    EingabeAufbauen(haupt);
    KnoepfeAufbauen(haupt);
    ListenAufbauen(haupt);
    ZustandsfelderAufbauen();
    ReaktionenVerbinden();
    BefehleVerbinden();
    HilfetexteSetzen();
    StatusZeigen();
    // The wished size is set before the fit to the screen; the other way round, this call would
    // overwrite the fitted size.
    resize(900, 620);
    // Whole on a small screen too (1024×600): smaller there.
    FitOnScreen(*this);
}

void frmZahlung::MenueAufbauen(QVBoxLayout* haupt)
{
    Menueleiste = new QMenuBar(this);
    // A dialog has no menu bar area of its own. Handing the bar to the layout keeps it at the top
    // edge, outside the margins and the row of ordinary items.
    haupt->setMenuBar(Menueleiste);
    mnuDatei = Menueleiste->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuNeu = mnuDatei->addAction(QStringLiteral("&Neu"));
    mnuNeu->setObjectName(QStringLiteral("mnuNeu"));
    mnuSpeichern = mnuDatei->addAction(QStringLiteral("&Speichern"));
    mnuSpeichern->setObjectName(QStringLiteral("mnuSpeichern"));
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("mnuTeilung"));
    mniSchliessen = mnuDatei->addAction(QStringLiteral("Schli&eßen"));
    mniSchliessen->setObjectName(QStringLiteral("mniSchliessen"));
    mnuBearbeiten = Menueleiste->addMenu(QStringLiteral("&Bearbeiten"));
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    mnuLoeschen = mnuBearbeiten->addAction(QStringLiteral("Zahlung &Löschen"));
    mnuLoeschen->setObjectName(QStringLiteral("mnuLoeschen"));
}

// The caption, the rooms in view, the warning about unsettled items and the status line.
void frmZahlung::KopfAufbauen(QVBoxLayout* haupt)
{
    lbCaption = new QLabel(QStringLiteral("Zahlungen und Rechnungen"), this);
    Benennen(lbCaption, "lbCaption");
    QFont f = lbCaption->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lbCaption->setFont(f);
    haupt->addWidget(lbCaption);

    auto* info = new QHBoxLayout;
    lbIbnfo = new QLabel(QStringLiteral("Für folgende Zimmer:"), this);
    Benennen(lbIbnfo, "lbIbnfo");
    txtKERechnung = NeuesFeld(this, "txtKERechnung");
    txtKERechnung->setReadOnly(true);
    // Together with read-only this makes the field display only: neither Tab nor a click puts the
    // cursor in it.
    txtKERechnung->setFocusPolicy(Qt::NoFocus);
    txtKERechnung->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    info->addWidget(lbIbnfo);
    info->addWidget(txtKERechnung, 1);
    haupt->addLayout(info);

    cmdWarnung = new QPushButton(
        QStringLiteral("Es existieren noch nicht abgerechnete Zusatzposten für diese Reservierung"), this);
    Benennen(cmdWarnung, "cmdWarnung");
    cmdWarnung->setStyleSheet(QStringLiteral("background-color: rgb(255, 187, 164);"));
    cmdWarnung->setFocusPolicy(Qt::NoFocus);
    // The warning starts hidden, and a hidden widget takes no room in the layout, so the status
    // line moves up until the button is shown.
    cmdWarnung->hide();
    haupt->addWidget(cmdWarnung);

    lbStatus = new QLabel(this);
    Benennen(lbStatus, "lbStatus");
    // A label normally lets its parent's background show through. With this set, a background
    // colour from the label's palette is really painted.
    lbStatus->setAutoFillBackground(true);
    lbStatus->setMargin(3);
    lbStatus->installEventFilter(this);
    haupt->addWidget(lbStatus);
}

// The payment's fields with the room and invoice choosers.
void frmZahlung::EingabeAufbauen(QVBoxLayout* haupt)
{
    frDaten = new QGroupBox(this);
    Benennen(frDaten, "frDaten");
    // The grid has four columns: label, field, label, field. The fields are created with the
    // window as parent, but adding them here makes them children of frDaten, so hiding or
    // disabling that box affects them too.
    auto* felder = new QGridLayout(frDaten);
    txtZahlDatum = NeuesFeld(this, "txtZahlDatum");
    txtPreis = NeuesFeld(this, "txtPreis");
    txtPreis->setAlignment(Qt::AlignRight);
    cboZahlart = new ZahlartAuswahl(ZahlartAuswahl::Fenster::Zahlung, this);
    cboWasBezahlt = new QComboBox(this);
    Benennen(cboWasBezahlt, "cboWasBezahlt");
    cboWasBezahlt->setEditable(true);
    // Free text may be typed, but pressing Enter does not add it to the list.
    cboWasBezahlt->setInsertPolicy(QComboBox::NoInsert);
    // "Teilzahlung" is what a new payment opened for a part payment shows.
    cboWasBezahlt->addItems({QStringLiteral("Gesamtzahlung"), QStringLiteral("Teilzahlung"),
                             QStringLiteral("Anzahlung"), QStringLiteral("Abschlag"), QStringLiteral("Skonto"),
                             QStringLiteral("Restzahlung"), QStringLiteral("Sonstiges")});
    txtBemerkung = NeuesFeld(this, "txtBemerkung");
    auto* lbDatum = Beschriftung(this, "Label2", QStringLiteral("Zahldatum* "));
    felder->addWidget(lbDatum, 0, 0);
    felder->addWidget(txtZahlDatum, 0, 1);
    felder->addWidget(Beschriftung(this, "Label3", QStringLiteral("Betrag* ")), 0, 2);
    felder->addWidget(txtPreis, 0, 3);
    felder->addWidget(Beschriftung(this, "lbStandort", QStringLiteral("Zahlart* ")), 1, 0);
    felder->addWidget(cboZahlart, 1, 1);
    felder->addWidget(Beschriftung(this, "Label4", QStringLiteral("Bezahlt als ")), 1, 2);
    felder->addWidget(cboWasBezahlt, 1, 3);
    felder->addWidget(Beschriftung(this, "Label3", QStringLiteral("Bemerkung ")), 2, 0);
    // The last two numbers are the row and column span: the remark starts in column 1 and covers
    // three columns, up to column 3. The frames below split the row in halves, Frame1 over columns
    // 0 and 1, Frame3 over 2 and 3.
    felder->addWidget(txtBemerkung, 2, 1, 1, 3);

    Frame1 = new QGroupBox(frDaten);
    Benennen(Frame1, "Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    cboZimmer = new QComboBox(this);
    Benennen(cboZimmer, "cboZimmer");
    cboZimmer->setEditable(true);
    cboZimmer->setInsertPolicy(QComboBox::NoInsert);
    f1->addWidget(Beschriftung(this, "Label5", QStringLiteral("Zimmer* ")));
    f1->addWidget(cboZimmer, 1);
    felder->addWidget(Frame1, 3, 0, 1, 2);
    Frame3 = new QGroupBox(frDaten);
    Benennen(Frame3, "Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    cboRechnung = new QComboBox(this);
    Benennen(cboRechnung, "cboRechnung");
    cboRechnung->setEditable(true);
    cboRechnung->setInsertPolicy(QComboBox::NoInsert);
    txtRechnungsAdresse = NeuesFeld(this, "txtRechnungsAdresse");
    txtRechnungsAdresse->setReadOnly(true);
    f3->addWidget(Beschriftung(this, "Label6", QStringLiteral("Rechnung ")));
    f3->addWidget(cboRechnung, 1);
    f3->addWidget(txtRechnungsAdresse, 2);
    felder->addWidget(Frame3, 3, 2, 1, 2);
    haupt->addWidget(frDaten);
    Hilfe(lbDatum, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein."));
}

void frmZahlung::KnoepfeAufbauen(QVBoxLayout* haupt)
{
    auto* knoepfe = new QHBoxLayout;
    cmdSpeichern = new QPushButton(QStringLiteral("&Speichern"), this);
    Benennen(cmdSpeichern, "cmdSpeichern");
    CmdNeueDaten = new QPushButton(QStringLiteral("&Neue Zahlung"), this);
    Benennen(CmdNeueDaten, "CmdNeueDaten");
    cmdLoeschen = new QPushButton(QStringLiteral("Zahlung &löschen"), this);
    // The object name has the umlaut although the member is spelled with "oe". A lookup by object
    // name has to use "cmdLöschen".
    Benennen(cmdLoeschen, "cmdLöschen");
    cmdSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    Benennen(cmdSchliessen, "cmdSchliessen");
    for (QPushButton* b : {cmdSpeichern, CmdNeueDaten, cmdLoeschen, cmdSchliessen}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in an input field
        // could then press one of these, for example save the payment halfway through typing.
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    knoepfe->addStretch(1);
    haupt->addLayout(knoepfe);
}

// The payments and invoices lists and the help frame.
void frmZahlung::ListenAufbauen(QVBoxLayout* haupt)
{
    auto* listen = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(Beschriftung(this, "Label8", QStringLiteral("Zahlungen")));
    ctrflexZahlung = new Sortierliste(QStringLiteral("ctrflexZahlung"), this);
    links->addWidget(ctrflexZahlung);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Beschriftung(this, "Label7", QStringLiteral("Rechnungen")));
    ctrFlexRechnungen = new QTableWidget(this);
    Benennen(ctrFlexRechnungen, "ctrFlexRechnungen");
    // A double click on this table fetches a payment into the input fields, so it must not open a
    // cell editor.
    ctrFlexRechnungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrFlexRechnungen->setSelectionMode(QAbstractItemView::SingleSelection);
    ctrFlexRechnungen->verticalHeader()->hide();
    // 240 twips are a sixth of an inch, which is 16 pixels at 96 dpi. Rows and header get the same
    // height.
    ctrFlexRechnungen->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    ctrFlexRechnungen->horizontalHeader()->setFixedHeight(twipsToPixelsY(240));
    // Removes the style's lower limit on section width, so columns can be made as narrow as
    // wanted, down to nothing.
    ctrFlexRechnungen->horizontalHeader()->setMinimumSectionSize(0);
    ctrFlexRechnungen->setMouseTracking(true);
    // Without tracking, move events arrive only while a mouse button is held. The viewport is the
    // widget under the pointer, so it needs the setting itself.
    ctrFlexRechnungen->viewport()->setMouseTracking(true);
    rechts->addWidget(ctrFlexRechnungen);
    listen->addLayout(links, 3);
    listen->addLayout(rechts, 2);
    // This is the only item in the outer layout with a stretch factor, so the lists take the spare
    // height when the window grows. Between themselves they share the width 3 to 2.
    haupt->addLayout(listen, 1);

    FramHilfe = new QGroupBox(QStringLiteral("Hilfe"), this);
    Benennen(FramHilfe, "FramHilfe");
    auto* hl = new QVBoxLayout(FramHilfe);
    lbHilfe = new QLabel(this);
    Benennen(lbHilfe, "lbHilfe");
    lbHilfe->setWordWrap(true);
    // Reserves two lines of text, so a short help text does not shrink the frame and shift the
    // lists. With a font height of 16 pixels this gives 36.
    lbHilfe->setMinimumHeight(2 * fontMetrics().height() + 4);
    hl->addWidget(lbHilfe);
    haupt->addWidget(FramHilfe);
}

// The hidden fields that carry the window's state, and the tab order.
void frmZahlung::ZustandsfelderAufbauen()
{
    txtID = NeuesFeld(this, "txtID");
    txtKESortMerken = NeuesFeld(this, "txtKESortMerken");
    txtKESortDesc = NeuesFeld(this, "txtKESortDesc");
    txtKESortDesc->setText(QStringLiteral("Nein"));
    txtKESchliessenMeldung = NeuesFeld(this, "txtKESchliessenMeldung");
    txtKESchliessenMeldung->setText(QStringLiteral("0"));
    txtKEIDBelegungen = NeuesFeld(this, "txtKEIDBelegungen");
    // These fields are in no layout. Left visible, they would lie on top of each other in the
    // window's upper left corner.
    for (QLineEdit* e : {txtID, txtKESortMerken, txtKESortDesc, txtKESchliessenMeldung, txtKEIDBelegungen})
        e->hide();
    // The list receives the fields themselves, so window and list work on the same sort state,
    // held as text.
    ctrflexZahlung->SortierfelderSetzen(txtKESortMerken, txtKESortDesc);
    // The ID is asked for at the moment of each call, not stored, so the list gets the payment the
    // window shows then. Capturing the window is fine because it owns the list.
    ctrflexZahlung->AngezeigteID = [this] { return TextID(); };
    ctrflexZahlung->Sortierbar = [](int spalte) { return spalte != spBemerkung; };

    // Each call places its second widget right after its first, so the pairs must form a chain in
    // this order. A new field has to be linked in between both its neighbours.
    setTabOrder(txtZahlDatum, txtPreis);
    setTabOrder(txtPreis, cboZahlart);
    setTabOrder(cboZahlart, cboWasBezahlt);
    setTabOrder(cboWasBezahlt, txtBemerkung);
    setTabOrder(txtBemerkung, cboZimmer);
    setTabOrder(cboZimmer, cboRechnung);
}

// Changes mark the payment unsaved; keys and leave checks of the fields.
void frmZahlung::ReaktionenVerbinden()
{
    // textChanged and editTextChanged fire for text set by code as well as for typing, so filling
    // the fields from a record also raises the mark.
    auto aenderung = [this] { MarkeSetzen(true); };
    connect(txtZahlDatum, &QLineEdit::textChanged, this, aenderung);
    connect(txtPreis, &QLineEdit::textChanged, this, aenderung);
    connect(txtBemerkung, &QLineEdit::textChanged, this, aenderung);
    connect(cboZahlart, &QComboBox::editTextChanged, this, aenderung);
    connect(cboWasBezahlt, &QComboBox::editTextChanged, this, aenderung);
    connect(txtID, &QLineEdit::textChanged, this, [this] { StatusZeigen(); });
    connect(cboZimmer, &QComboBox::editTextChanged, this, [this] {
        MarkeSetzen(true);
        // Picking an entry changes the text first, with the index already valid, so this branch is
        // skipped and the index signal below does the loading once. Typed text with no current
        // entry has an index of -1 and is loaded from here. ZimmerVorbelegung holds back only this
        // branch; an index change still loads.
        if (!ZimmerVorbelegung && cboZimmer->currentIndex() < 0)
            Ausfuehren([this] { RechnungenDesZimmersLaden(); });
    });
    connect(cboZimmer, &QComboBox::currentIndexChanged, this,
            [this] { Ausfuehren([this] { RechnungenDesZimmersLaden(); }); });
    auto rechnung = [this] {
        MarkeSetzen(true);
        RechnungsadresseAnzeigen();
    };
    connect(cboRechnung, &QComboBox::editTextChanged, this, rechnung);
    // Two invoices whose entries read the same differ only in their index. Moving between them
    // leaves the text unchanged, so the text signal alone would miss it and the old address would
    // stay.
    connect(cboRechnung, &QComboBox::currentIndexChanged, this, rechnung);

    // Keys and leave checks.
    auto* ohneAnfuehrung =
        new Tastensperre(this, [](const QString& t) { return t != QLatin1String("\"") && t != QLatin1String(";"); });
    // One filter object serves both fields. The amount field gets its own key handling from
    // Zahltasten instead.
    txtZahlDatum->installEventFilter(ohneAnfuehrung);
    txtBemerkung->installEventFilter(ohneAnfuehrung);
    Zahltasten(txtPreis, Zahlungsbetragsfeld());
    Pruefung(txtZahlDatum, [this] { return txtZahlDatum_Validate(); });
    Pruefung(txtPreis, [this] { return txtPreis_Validate(); });
    Pruefung(cboZimmer, [this] { return cboZimmer_Validate(); });
    Pruefung(cboRechnung, [this] { return cboRechnung_Validate(); });
    // Qt asks the filter installed last first, so the window's own eventFilter sees a key in the
    // date or remark field before Tastensperre does, including characters that are then refused.
    // The casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(txtZahlDatum), static_cast<QWidget*>(txtPreis),
                       static_cast<QWidget*>(txtBemerkung), static_cast<QWidget*>(cboZimmer),
                       static_cast<QWidget*>(cboRechnung), static_cast<QWidget*>(cboWasBezahlt)})
        w->installEventFilter(this);
}

// The buttons, menu commands and lists.
void frmZahlung::BefehleVerbinden()
{
    // Commands.
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { SpeichernAusfuehren(); });
    connect(mnuSpeichern, &QAction::triggered, this, [this] { SpeichernAusfuehren(); });
    connect(CmdNeueDaten, &QPushButton::clicked, this, [this] {
        // This is program-wide state and is set before NeueZahlung runs. The menu command calls
        // NeueZahlung with whatever value stands there.
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        Ausfuehren([this] { NeueZahlung(); });
    });
    connect(mnuNeu, &QAction::triggered, this, [this] { Ausfuehren([this] { NeueZahlung(); }); });
    connect(cmdLoeschen, &QPushButton::clicked, this, [this] { ZahlungLoeschen(); });
    connect(mnuLoeschen, &QAction::triggered, this, [this] { ZahlungLoeschen(); });
    // reject is virtual and is also what Escape calls, so button, menu and Escape close the window
    // by the same path.
    connect(cmdSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(mniSchliessen, &QAction::triggered, this, &QDialog::reject);

    // The lists.
    connect(ctrflexZahlung, &Sortierliste::Auswahl, this, [this] { Ausfuehren([this] { ctrflexZahlung_SelChange(); }); });
    connect(ctrflexZahlung, &Sortierliste::Neusortieren, this, [this](qint32 id) {
        Ausfuehren([this, id] {
            // The current column widths are stored before the list is filled again, so widths the
            // user has dragged are saved before the refill can touch them.
            SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
            FlexgridFuellenZahlung(id);
        });
    });
    // The payments list reports pointer movement through its own signal, so its help text is set
    // here and not through Hilfe.
    connect(ctrflexZahlung, &Sortierliste::MausBewegt, this, [this] {
        lbHilfe->setText(QStringLiteral("Durch Klicken in eine Zeile werden die Daten zur Bearbeitung in die "
                                        "Eingabefelder gefüllt.\rDurch Klicken in die Spaltenüberschrift werden die "
                                        "Daten abwechselnd aufsteigend und absteigend sortiert."));
    });
    ctrflexZahlung->installEventFilter(this);
    connect(ctrFlexRechnungen, &QTableWidget::cellDoubleClicked, this, [this] { ctrFlexRechnungen_DblClick(); });
    // The text is attached to the viewport because mouse events over the cells go there, not to
    // the table around it.
    Hilfe(ctrFlexRechnungen->viewport(),
          QStringLiteral("Übersicht der bisher erstellten Rechnungen für die oben angegebenen Zimmer.\rDurch "
                         "Doppelklick in den Bereich einer Rechnung werden die Daten der fehlenden Zahlung in die "
                         "Eingabefelder gefüllt."));
}

// The texts the help line shows while the pointer is over a control.
void frmZahlung::HilfetexteSetzen()
{
    // The window and the frames have general texts of their own, for when the pointer is over the
    // space between the controls.
    Hilfe(this, QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Anzeige- bzw. Eingabefelder bewegen."));
    Hilfe(frDaten, QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Elemente des Formulars bewegen."));
    Hilfe(Frame1, QStringLiteral("Auswahl der Zimmer, entweder auf bereits vorhandene Rechnungen oder auf die "
                                 "abzurechnenden Zimmer bezogen."));
    Hilfe(Frame3, QStringLiteral("Auswahl der bereits vorhandenen Rechnungen."));
    Hilfe(txtZahlDatum, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein."));
    Hilfe(txtBemerkung, QStringLiteral("Feld für Zusatzinformationen."));
    Hilfe(txtKERechnung, QString());
    Hilfe(cmdSpeichern, QStringLiteral("Speichert Änderungen bzw. neue Daten."));
    Hilfe(CmdNeueDaten, QStringLiteral("Leert die Eingabefelder, damit neue Daten gespeichert werden können. "
                                       "Betätigen Sie diese Schaltfläche, bevor Sie neue Daten eingeben."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht den gewählten Eintrag."));
    Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
}

} // namespace kv
