// The account overview of one address: building the window, loading, the
// tabs and menus, opening the reservation editor, the invoice editor and the
// payment dialog for the selection, and the help line. The lists themselves
// are in frmZahlungAdrListen.cpp.
#include "invoices/frmZahlungAdr.h"

#include "invoices/clsADresse.h"
#include "invoices/clsRechnung.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kv {

namespace {

// True while a Zeigen call is running. It spans the whole process, so a second overview is refused
// whatever address it is meant for.
bool s_geoeffnet = false;

// The invoice store's marking of an address's older stays and items as
// settled (asks for the days itself).
void AlteReservierungenMarkieren(qint32 IDAdresse)
{
    clsADresse().AlteReservierungenAendern(IDAdresse);
}

const QString Titel = QStringLiteral("Reservierungen, Rechnungen, Zahlungen, nicht abgerechnete Posten");

// Builds a sum box that shows 0,00 until a list routine writes its total. It is read-only, so the
// figure can only come from the program. The parent passed in owns it.
QLineEdit* Summenfeld(const QString& name, QWidget* parent)
{
    auto* f = new QLineEdit(QStringLiteral("0,00"), parent);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(130);
    return f;
}

// Builds an invisible line edit that serves as storage: ids and sort settings are kept as text in
// these boxes and read back through Zahl where a number is needed. Being a child of the dialog, it
// lives exactly as long as the window.
QLineEdit* Verborgen(const QString& name, const QString& text, QWidget* parent)
{
    auto* f = new QLineEdit(text, parent);
    f->setObjectName(name);
    f->hide();
    return f;
}

} // namespace

// Turns the text of a storage box into an id. Callers take 0 as "nothing chosen", so an id of 0
// can never stand for a real record here.
qint32 frmZahlungAdr::Zahl(const QLineEdit* feld)
{
    return qint32(Val(feld->text()));
}

frmZahlungAdr::frmZahlungAdr(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZahlungAdr"));
    setWindowTitle(Titel);
    resize(980, 620);
    // Whole on a small screen too (1024×600): smaller there.
    FitOnScreen(*this);

    auto* haupt = new QVBoxLayout(this);
    MenueAufbauen(haupt);

    lbCaption = new QLabel(Titel + QStringLiteral(" für: "), this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    QFont gross = lbCaption->font();
    gross.setBold(true);
    lbCaption->setFont(gross);
    haupt->addWidget(lbCaption);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    haupt->addWidget(SSTab1, 1);
    ReservierungenUndRechnungenAufbauen();
    ZahlungenUndPostenAufbauen();
    HilfeUndVerborgeneAufbauen(haupt);

    // Without mouse tracking a widget gets move events only while a button is held down, and the
    // help line would stay still. The dialog also filters its own events, which covers the gaps
    // between its widgets.
    for (QWidget* w : std::initializer_list<QWidget*>{this, chWeitere, cmdSchliessen, txtSumBelegungen, SSTab1})
        w->setMouseTracking(true), w->installEventFilter(this);

    // Connected only after the tabs exist: adding the first tab to an empty QTabWidget already
    // emits currentChanged, which would run SSTab1_Click on a half-built window before any address
    // is set.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmZahlungAdr::SSTab1_Click);
    // The signal clicked comes from the user's action alone. Setting the box from code, as
    // Form_Load does, does not run the handler.
    connect(chWeitere, &QCheckBox::clicked, this, &frmZahlungAdr::chWeitere_Click);
    connect(cmdVorgabe, &QPushButton::clicked, this, &frmZahlungAdr::cmdVorgabe_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmZahlungAdr::cmdSchliessen_Click);
    connect(mniSchliessen, &QAction::triggered, this, &frmZahlungAdr::cmdSchliessen_Click);
    connect(mnuReservierung, &QAction::triggered, this, &frmZahlungAdr::mnuReservierung_Click);
    connect(mnuRechnung, &QAction::triggered, this, &frmZahlungAdr::mnuRechnung_Click);
    connect(mnuZahlung, &QAction::triggered, this, &frmZahlungAdr::mnuZahlung_Click);
    connect(mnuAlteRes, &QAction::triggered, this, &frmZahlungAdr::mnuAlteRes_Click);
    ListenVerbinden();
}

void frmZahlungAdr::MenueAufbauen(QVBoxLayout* haupt)
{
    Menue = new QMenuBar(this);
    QMenu* datei = Menue->addMenu(QStringLiteral("&Datei"));
    mniSchliessen = datei->addAction(QStringLiteral("Schli&eßen"));
    mniSchliessen->setObjectName(QStringLiteral("mniSchliessen"));
    QMenu* bearbeiten = Menue->addMenu(QStringLiteral("&Bearbeiten"));
    mnuReservierung = bearbeiten->addAction(QStringLiteral("&Reservierung öffnen"));
    mnuReservierung->setObjectName(QStringLiteral("mnuReservierung"));
    mnuRechnung = bearbeiten->addAction(QStringLiteral("R&echnungsübersicht öffnen"));
    mnuRechnung->setObjectName(QStringLiteral("mnuRechnung"));
    mnuZahlung = bearbeiten->addAction(QStringLiteral("&Zahlungsübersicht öffnen"));
    mnuZahlung->setObjectName(QStringLiteral("mnuZahlung"));
    bearbeiten->addSeparator()->setObjectName(QStringLiteral("mnuteilung1"));
    mnuAlteRes = bearbeiten->addAction(QStringLiteral("&Status Abgerechnet für alte Reservierungen ändern"));
    mnuAlteRes->setObjectName(QStringLiteral("mnuAlteRes"));
    // A QDialog has no menu bar of its own as a main window has, so the bar is handed to the
    // layout, which keeps it above all other content.
    haupt->setMenuBar(Menue);
}

void frmZahlungAdr::ReservierungenUndRechnungenAufbauen()
{
    // Tab 0: reservations.
    auto* tab0 = new QWidget;
    auto* l0 = new QVBoxLayout(tab0);
    ctrFlexBelegung = ListeAnlegen(Liste::Belegungen, tab0);
    l0->addWidget(ctrFlexBelegung, 1);
    auto* z0 = new QHBoxLayout;
    chWeitere = new QCheckBox(QStringLiteral("Weitere Personen berücksichtigen"), tab0);
    chWeitere->setObjectName(QStringLiteral("chWeitere"));
    cmdVorgabe = new QPushButton(QStringLiteral("als &Vorgabe speichern"), tab0);
    cmdVorgabe->setObjectName(QStringLiteral("cmdVorgabe"));
    txtSumBelegungen = Summenfeld(QStringLiteral("txtSumBelegungen"), tab0);
    z0->addWidget(chWeitere);
    z0->addWidget(cmdVorgabe);
    z0->addStretch(1);
    z0->addWidget(txtSumBelegungen);
    z0->addWidget(new QLabel(QStringLiteral(" Reservierungen"), tab0));
    l0->addLayout(z0);
    // The order of the addTab calls fixes the tab numbers: 0 reservations, 1 invoices, 2 payments,
    // 3 open items. SSTab1_Click and the routines that open other dialogs compare against these
    // numbers, so a tab inserted or moved means changing them as well.
    SSTab1->addTab(tab0, QStringLiteral("Reservierungen"));

    // Tab 1: invoices.
    auto* tab1 = new QWidget;
    auto* l1 = new QHBoxLayout(tab1);
    auto* s1 = new QVBoxLayout;
    s1->addWidget(new QLabel(QStringLiteral(" Rechnungen"), tab1));
    ctrFlexRechnungen = ListeAnlegen(Liste::Rechnungen, tab1);
    s1->addWidget(ctrFlexRechnungen, 1);
    l1->addLayout(s1, 1);
    auto* summen = new QGroupBox(QStringLiteral("Summen"), tab1);
    auto* ls = new QGridLayout(summen);
    txtSumRechnung = Summenfeld(QStringLiteral("txtSumRechnung"), summen);
    txtSumZahlRechnung = Summenfeld(QStringLiteral("txtSumZahlRechnung"), summen);
    txtDiffRechZahl = Summenfeld(QStringLiteral("txtDiffRechZahl"), summen);
    ls->addWidget(txtSumRechnung, 0, 0);
    ls->addWidget(new QLabel(QStringLiteral(" Rechnungen"), summen), 0, 1);
    ls->addWidget(txtSumZahlRechnung, 1, 0);
    ls->addWidget(new QLabel(QStringLiteral(" Zahlungen"), summen), 1, 1);
    ls->addWidget(txtDiffRechZahl, 2, 0);
    ls->addWidget(new QLabel(QStringLiteral(" Differenz"), summen), 2, 1);
    // The empty fourth row takes all spare height, so the three sums stay together at the top of
    // the group.
    ls->setRowStretch(3, 1);
    l1->addWidget(summen);
    SSTab1->addTab(tab1, QStringLiteral("Rechnungen"));
}

void frmZahlungAdr::ZahlungenUndPostenAufbauen()
{
    // Tab 2: payments with and without invoice.
    auto* tab2 = new QWidget;
    auto* l2 = new QVBoxLayout(tab2);
    l2->addWidget(new QLabel(QStringLiteral(" Zahlungen für Rechnungen"), tab2));
    ctrflexZahlung = ListeAnlegen(Liste::ZahlungenMit, tab2);
    l2->addWidget(ctrflexZahlung, 1);
    auto* z2a = new QHBoxLayout;
    txtSumZahlungRechnung = Summenfeld(QStringLiteral("txtSumZahlungRechnung"), tab2);
    z2a->addStretch(1);
    z2a->addWidget(txtSumZahlungRechnung);
    z2a->addWidget(new QLabel(QStringLiteral(" Zahlungen für Rechnungen"), tab2));
    l2->addLayout(z2a);
    l2->addWidget(new QLabel(QStringLiteral(" Zahlungen ohne Rechnungen"), tab2));
    ctrFlexZahlungOhne = ListeAnlegen(Liste::ZahlungenOhne, tab2);
    l2->addWidget(ctrFlexZahlungOhne, 1);
    auto* z2b = new QHBoxLayout;
    txtSumZahlungOhne = Summenfeld(QStringLiteral("txtSumZahlungOhne"), tab2);
    z2b->addStretch(1);
    z2b->addWidget(txtSumZahlungOhne);
    z2b->addWidget(new QLabel(QStringLiteral("Zahlungen ohne Rechnung"), tab2));
    l2->addLayout(z2b);
    SSTab1->addTab(tab2, QStringLiteral("Zahlungen"));

    // Tab 3: items not yet billed.
    auto* tab3 = new QWidget;
    auto* l3 = new QVBoxLayout(tab3);
    l3->addWidget(new QLabel(QStringLiteral(" offene Posten"), tab3));
    flexOffene = ListeAnlegen(Liste::Offene, tab3);
    l3->addWidget(flexOffene, 1);
    auto* z3 = new QHBoxLayout;
    txtSumOffenPosten = Summenfeld(QStringLiteral("txtSumOffenPosten"), tab3);
    z3->addStretch(1);
    z3->addWidget(txtSumOffenPosten);
    z3->addWidget(new QLabel(QStringLiteral(" offene Posten"), tab3));
    l3->addLayout(z3);
    SSTab1->addTab(tab3, QStringLiteral("nicht abgerechnete Posten"));
}

void frmZahlungAdr::HilfeUndVerborgeneAufbauen(QVBoxLayout* haupt)
{
    auto* unten = new QHBoxLayout;
    auto* hilfe = new QGroupBox(QStringLiteral("Hilfe"), this);
    auto* lh = new QVBoxLayout(hilfe);
    lbHilfe = new QLabel(hilfe);
    lbHilfe->setObjectName(QStringLiteral("lbHilfe"));
    lbHilfe->setWordWrap(true);
    lbHilfe->setMinimumHeight(48);
    lh->addWidget(lbHilfe);
    unten->addWidget(hilfe, 1);
    cmdSchliessen = new QPushButton(this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdSchliessen->setIconSize(QSize(32, 32));
    cmdSchliessen->setMinimumSize(56, 56);
    // Push buttons in a QDialog are auto-default unless told otherwise. Switched off here, so that
    // Enter pressed elsewhere does not pick this button and close the window.
    cmdSchliessen->setAutoDefault(false);
    unten->addWidget(cmdSchliessen, 0, Qt::AlignBottom);
    haupt->addLayout(unten);

    // From here on the boxes hold the current selection: one reservation, one invoice, one payment
    // with and one without invoice. Those that start empty count as "nothing chosen" just like
    // those that start with 0.
    txtIDBelegungEinz = Verborgen(QStringLiteral("txtIDBelegungEinz"), QStringLiteral("0"), this);
    txtIdrechnungEinz = Verborgen(QStringLiteral("txtIdrechnungEinz"), QStringLiteral("0"), this);
    txtIDZahlungMit = Verborgen(QStringLiteral("txtIDZahlungMit"), QString(), this);
    txtIDZahlungOhne = Verborgen(QStringLiteral("txtIDZahlungOhne"), QStringLiteral("0"), this);
    txtIDRechnung = Verborgen(QStringLiteral("txtIDRechnung"), QString(), this);
    // This start value lasts only until Form_Load, which sets the box to 0 before the first list
    // is filled.
    txtKESortMerken = Verborgen(QStringLiteral("txtKESortMerken"), QStringLiteral("2"), this);
    txtKESortDesc = Verborgen(QStringLiteral("txtKESortDesc"), QStringLiteral("Nein"), this);
}

frmZahlungAdr::~frmZahlungAdr() = default;

void frmZahlungAdr::Zeigen(const ZahlungAdrAufruf& aufruf)
{
    // The check comes before the flag is set and before the guard exists, so a refused second call
    // leaves the flag of the running window untouched.
    if (s_geoeffnet)
        throw FensterBereitsGeoeffnet(QStringLiteral("Das Adressübersichtsformular"));
    s_geoeffnet = true;
    // Clears the flag on every way out, including an exception from building or showing the
    // window. It is declared before the dialog and therefore destroyed after it: the flag falls
    // only when the window is gone.
    struct Schliessen {
        ~Schliessen() { s_geoeffnet = false; }
    } schliessen;
    frmZahlungAdr f;
    // Both ids must be set before Form_Load, which reads the address's invoices and the
    // preselected reservation from them.
    f.IDAdresse = aufruf.IDAdresse;
    f.IDBelegung = aufruf.IDBelegung;
    f.Form_Load();
    ShowModal(f);
    // Catches the ways of closing that have not yet run it. After the close button it is a second
    // call and does nothing.
    f.Form_Unload();
}

void frmZahlungAdr::Ausfuehren(const std::function<void()>& aktion)
{
    // The common frame of the handlers. A failure ends the action at the failing line and is
    // reported; steps already done stay done. Calls can nest: a tab change triggered inside
    // another action reports its own failure, and the outer action then goes on. Only exceptions
    // derived from std::exception are caught.
    try {
        aktion();
    } catch (const std::exception& e) {
        // An action may fail while the busy pointer is on. It is reset first, so that the message
        // appears with the normal pointer.
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmZahlungAdr::Hilfe(const QString& text)
{
    // Mouse moves arrive in quick succession with the same text, so the label is touched only when
    // the text really changes.
    if (lbHilfe->text() != text)
        lbHilfe->setText(text);
}

// ---------------------------------------------------------------------------
// Loading, tabs, menus, option, closing

void frmZahlungAdr::Form_Load()
{
    Ausfuehren([this] {
        setBusyPointer(true);
        if (IDAdresse != 0)
            txtIDRechnung->setText(fktRechnungenDerAdresse(IDAdresse));
        // The caller's reservation becomes the current selection; the first filling of the
        // reservation list below starts from it. With 0 no reservation is preselected.
        txtIDBelegungEinz->setText(QString::number(IDBelegung));
        DoEvents();
        lbCaption->setText(Titel + QStringLiteral(" für: ") + QChar(10) + QChar(13) + fktAdressText(IDAdresse));
        LetzteMausY = 500;
        // Setting the index that is already current emits no signal, so SSTab1_Click cannot be
        // relied on for the first filling. Form_Load therefore fills the reservation list itself
        // further down.
        if (SSTab1->currentIndex() != 0)
            SSTab1->setCurrentIndex(0);
        txtKESortMerken->setText(QStringLiteral("0"));
        {
            // The stored preset is put into the box silently; the list is filled once, after this,
            // with the option already in its final state.
            const QSignalBlocker still(chWeitere);
            chWeitere->setChecked(fktVorgabeWeitereLesen());
        }
        RechnungsListeLesen();
        FlexgridFuellenBelegung(Zahl(txtIDBelegungEinz));
        MenuesSetzen(false, false, true, false);
        TabStopsSetzen(this, QString::number(SSTab1->currentIndex()));
        setBusyPointer(false);
    });
    setBusyPointer(false);
}

void frmZahlungAdr::RechnungsListeLesen()
{
    // Two steps that belong together: the box gets the address's invoice ids as text, then
    // m_rechnungen is read for exactly that text. The ids are fetched anew each time, so invoices
    // created or removed in the editor are taken into account.
    txtIDRechnung->setText(fktRechnungenDerAdresse(IDAdresse));
    m_rechnungen = RechnungenMitZahlungen(txtIDRechnung->text());
}

void frmZahlungAdr::Form_Unload()
{
    if (m_entladen)
        return;
    // Set before the saving, not after it: if saving the widths fails, the failure is reported
    // once and the next attempt to close goes through without trying again.
    m_entladen = true;
    SpaltenbreitenSpeichern();
}

void frmZahlungAdr::closeEvent(QCloseEvent* ev)
{
    Form_Unload();
    QDialog::closeEvent(ev);
}

void frmZahlungAdr::cmdSchliessen_Click()
{
    // accept comes last inside the guarded action. When saving the widths throws, it is not
    // reached and the window stays open; a second click then closes it, because Form_Unload
    // returns at once.
    Ausfuehren([this] {
        Form_Unload();
        accept();
    });
}

void frmZahlungAdr::SpaltenbreitenSpeichern()
{
    // The pointers are used without a check, so all five lists must have been created before the
    // first call. Besides closing, each opening of another dialog from here also saves the widths.
    for (Kontoliste* l : {m_mitListe, m_offeneListe, m_rechnungListe, m_ohneListe, m_belegungListe})
        l->BreitenSpeichern();
}

void frmZahlungAdr::SSTab1_Click(int Tab)
{
    Ausfuehren([this, Tab] {
        // With further persons shown only tab 0 may be used. The tab has already changed when this
        // runs, so the refusal has to switch back rather than prevent the change.
        if (Tab != 0 && chWeitere->isChecked()) {
            // This emits currentChanged again and runs this handler a second time, nested, with
            // Tab 0: the reservation list is refilled and its menus are set before the message
            // appears. The outer call then returns without touching the tab that was asked for.
            SSTab1->setCurrentIndex(0);
            if (!m_Meldung) {
                MsgBox(QStringLiteral("Wenn auch weitere Personen angezeigt werden, können keine weiteren "
                                      "Registerkarten angezeigt werden."));
                // The flag flips with each refused change, so the message comes every other time:
                // the first attempt shows it, the second only switches back, the third shows it
                // again.
                m_Meldung = true;
            } else {
                m_Meldung = false;
            }
            return;
        }
        // Each tab is filled at the moment it is opened, not in advance. Changes made through the
        // other dialogs therefore need an immediate refresh only for the tab in view.
        switch (Tab) {
        case 0:
            FlexgridFuellenBelegung(Zahl(txtIDBelegungEinz));
            MenuesSetzen(true, false, false, false);
            break;
        case 1:
            RechnungsListeLesen();
            FlexgridFuellenRechnungen(0);
            MenuesSetzen(false, false, true, false);
            break;
        case 2:
            FlexgridFuellenZahlungOhne(0);
            FlexgridFuellenZahlung(0);
            MenuesSetzen(false, true, false, false);
            break;
        case 3:
            FlexgridFuellenOffene(Zahl(txtIDBelegungEinz), true);
            MenuesSetzen(false, false, true, true);
            break;
        default:
            break;
        }
        TabStopsSetzen(this, QString::number(SSTab1->currentIndex()));
    });
}

// Four positional switches in an order that differs from the menu's: payment comes before invoice
// here. Tab 2, for example, passes false, true, false, false and leaves only the payment entry
// enabled, while tab 3 enables the invoice entry and the one for old reservations.
void frmZahlungAdr::MenuesSetzen(bool Reservierung, bool Zahlung, bool Rechnung, bool AlteRes)
{
    mnuReservierung->setEnabled(Reservierung);
    mnuZahlung->setEnabled(Zahlung);
    mnuRechnung->setEnabled(Rechnung);
    mnuAlteRes->setEnabled(AlteRes);
}

void frmZahlungAdr::chWeitere_Click()
{
    // The box sits on tab 0, so a click can only concern the reservation list in view. It is
    // filled again with the reservation that was selected before.
    Ausfuehren([this] {
        FlexgridFuellenBelegung(Zahl(txtIDBelegungEinz));
        MenuesSetzen(true, false, false, false);
    });
}

void frmZahlungAdr::cmdVorgabe_Click()
{
    Ausfuehren([this] { VorgabeWeitereSpeichern(chWeitere->isChecked()); });
}

// ---------------------------------------------------------------------------
// The other dialogs

void frmZahlungAdr::mnuReservierung_Click()
{
    ReservierungOeffnen();
}

void frmZahlungAdr::mnuRechnung_Click()
{
    // A copy, because RechnungsformularOeffnen takes its argument by reference and may fill in a
    // reservation it has looked up. The selection kept in the box is not changed by that.
    qint32 id = Zahl(txtIDBelegungEinz);
    RechnungsformularOeffnen(id);
}

void frmZahlungAdr::mnuZahlung_Click()
{
    ZahlungsformularOeffnen();
}

void frmZahlungAdr::ReservierungOeffnen()
{
    Programmzustand& P = Prog();
    // Read before the editor is called, since the value to restore is the one from before this
    // opening.
    const bool warGeoeffnet = P.ReservierungGeoeffnet;
    Ausfuehren([&] {
        const qint32 id = Zahl(txtIDBelegungEinz);
        if (id == 0)
            return;
        DoEvents();
        P.NeueReservierung = false;
        SpaltenbreitenSpeichern();
        ReservierungsAufruf aufruf;
        aufruf.lnIdBelegung = id;
        // A reservation editor opened over an open one is a window of its
        // own; closing it must not mark the first one closed.
        struct Zuruecksetzen {
            // Refers to the program-wide flag itself, so the destructor writes back to it. This
            // happens when the action ends, after the lists are refreshed, and also when the
            // editor throws.
            bool& flag;
            bool wert;
            ~Zuruecksetzen() { flag = wert; }
        } zuruecksetzen{P.ReservierungGeoeffnet, warGeoeffnet};
        rufe(PlanFenster().Reservierung, aufruf);
        DoEvents();
        // The editor may have changed which invoices belong to the address, so the id list is
        // renewed whichever tab is in view.
        txtIDRechnung->setText(fktRechnungenDerAdresse(IDAdresse));
        LetzteMausY = 500;
        if (SSTab1->currentIndex() == 0) {
            // The id from before the call is written back, so that the same reservation is
            // selected again even if the selection moved in the meantime.
            txtIDBelegungEinz->setText(QString::number(id));
            FlexgridFuellenBelegung(id);
        }
    });
}

void frmZahlungAdr::RechnungsformularOeffnen(qint32& ID)
{
    Ausfuehren([&] {
        // The invoice editor shows one reservation at a time: while it is
        // open (this window was opened from it) it keeps what it shows.
        if (Prog().RechnungGeoeffnet) {
            MsgBox(QStringLiteral("Das Rechnungsformular ist bereits geöffnet."), MsgIcon::Information,
                   Prog().Programmtitel);
            return;
        }
        // Open items lead to a reservation directly, so tab 3 needs only ID. On the other tabs an
        // invoice must be selected, and the reservation is derived from it if none is given: with
        // ID 0 and invoice 57 selected, ID becomes the result of BelegungDesBelegs(57).
        if (SSTab1->currentIndex() == 3) {
            if (ID == 0)
                return;
        } else {
            if (Zahl(txtIdrechnungEinz) == 0)
                return;
            if (ID == 0)
                ID = BelegungDesBelegs(Zahl(txtIdrechnungEinz));
        }
        // Remembered before the editor opens, because the refresh afterwards rebuilds the invoice
        // list and needs to know which invoice was selected.
        const qint32 gemerkt = Zahl(txtIdrechnungEinz);
        DoEvents();
        SpaltenbreitenSpeichern();
        rufe(PlanFenster().Rechnung, ID, false);
        DoEvents();
        if (SSTab1->currentIndex() == 1) {
            RechnungsListeLesen();
            FlexgridFuellenRechnungen(gemerkt);
        }
    });
}

void frmZahlungAdr::ZahlungsformularOeffnen()
{
    Ausfuehren([this] {
        // Both payment ids are taken before the dialog opens; they serve first as the preselection
        // and afterwards to find the same payment in the reread lists.
        const qint32 mit = Zahl(txtIDZahlungMit);
        const qint32 ohne = Zahl(txtIDZahlungOhne);
        if (txtIDBelegungEinz->text().isEmpty())
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        qint32 belegung = Zahl(txtIDBelegungEinz);
        // Without a reservation the dialog is not opened, yet both payment lists are still read
        // again below.
        if (belegung != 0) {
            // The reservation, or every reservation of its block booking; the
            // payment with invoice is preselected before the one without.
            Programmzustand& P = Prog();
            // The hand-over lies in the program-wide state, not in the call's argument, so all
            // four fields must be filled before the dialog is called.
            P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
            DoEvents();
            P.ZahlungNeuAnlegen = true;
            P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
            // With payment 12 on an invoice and payment 7 without one, 12 is handed over; with 0
            // and 7 it is 7; with nothing chosen it is 0.
            P.ZahlungVorgabeID = mit != 0 ? mit : ohne;
            SpaltenbreitenSpeichern();
            // The dialog keeps its own room and payment-kind presets.
            if (PlanFenster().Zahlung)
                PlanFenster().Zahlung(ZahlungAufruf{});
            DoEvents();
        }
        // Mind the order: the payment without invoice goes first. Both are plain integers, so a
        // swap would compile and select in the wrong list.
        ZahlungslistenAktualisieren(ohne, mit);
    });
}

void frmZahlungAdr::ZahlungslistenAktualisieren(qint32 IDOhne, qint32 IDMit)
{
    // Both lists are read again; the payment chosen before is selected.
    if (IDOhne != 0) {
        ZahlungenOhneLesen();
        // The payment may have been deleted in the dialog and may have been the last one; an empty
        // list has nothing to select.
        if (!m_zahlungenOhne.empty())
            ZahlungOhneAuswaehlen(IDOhne);
        ZahlungenMitLesen();
    } else {
        ZahlungenOhneLesen();
        ZahlungenMitLesen();
        ZahlungMitAuswaehlen(IDMit);
    }
}

void frmZahlungAdr::mnuAlteRes_Click()
{
    Ausfuehren([this] {
        // Row and id are taken before the marking, because OffeneLesen replaces m_offene and the
        // old row number may then mean another item.
        const int zeile = flexOffene->currentRow();
        // The current row is -1 when nothing is selected. The lookup also relies on table row n
        // showing m_offene[n], so the table must not be reordered without the vector.
        const bool gueltig = zeile >= 0 && zeile < int(m_offene.size());
        // Kind and id are kept together, since reservations and other items share this list and
        // the number alone does not tell which is meant. Without a valid row the pair falls back
        // to a reservation with id 0.
        const bool istReservierung = gueltig ? m_offene[std::size_t(zeile)].IstReservierung : true;
        const qint32 id = gueltig ? m_offene[std::size_t(zeile)].ID : 0;
        AlteReservierungenMarkieren(IDAdresse);
        OffeneLesen();
        OffenenPostenAuswaehlen(istReservierung, id);
    });
}

// ---------------------------------------------------------------------------
// Mouse, focus, keys and the help line

bool frmZahlungAdr::eventFilter(QObject* obj, QEvent* ev)
{
    // The lists report their own mouse, focus and keys (Kontoliste).
    if (ev->type() != QEvent::MouseMove)
        return QDialog::eventFilter(obj, ev);
    if (obj == chWeitere) {
        Hilfe(QStringLiteral("Wenn auch weitere Personen (Reservierungsformular - Menü Adressen - Weitere "
                             "Personen) berücksichtigt werden sollen, aktivieren Sie diese Option. Die Register "
                             "Rechnungen, Zahlungen und nicht abgerechnete Posten können dann nicht mehr "
                             "aufgerufen werden."));
    } else if (obj == cmdSchliessen) {
        Hilfe(QStringLiteral("Schließt dieses Formular."));
    } else if (obj == txtSumBelegungen) {
        Hilfe(QStringLiteral("Berechnet die Summe der Zimmerpreise. Angebote werden nicht berücksichtigt."));
    } else if (obj == this || obj == SSTab1) {
        Hilfe(QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Anzeige- bzw. Eingabefelder "
                             "bewegen."));
    }
    // The event is only watched, not consumed: it goes on to its widget, so hovering and clicking
    // work as usual.
    return QDialog::eventFilter(obj, ev);
}

} // namespace kv
