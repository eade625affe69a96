#include "invoices/frmZahlungAdr.h"

#include "invoices/clsADresse.h"
#include "invoices/clsRechnung.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Spalten.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Captions.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {

bool s_geoeffnet = false;

const QString Doppelklick = QStringLiteral(
    "Durch einen Doppelklick in eine Zeile wird das Formular mit den zugehörigen Zahlungen zum Bearbeiten geöffnet.");
const QString Sortierhilfe = QStringLiteral(
    "Durch Klicken in die Spaltenüberschrift werden die Daten abwechselnd aufsteigend und absteigend sortiert.");

// The invoice store's marking of an address's older stays and items as
// settled (asks for the days itself).
void AlteReservierungenMarkieren(qint32 IDAdresse)
{
    clsADresse().AlteReservierungenAendern(IDAdresse);
}

const QString Titel = QStringLiteral("Reservierungen, Rechnungen, Zahlungen, nicht abgerechnete Posten");

qint32 Zahl(const QLineEdit* feld)
{
    return qint32(Val(feld->text()));
}

QLineEdit* Summenfeld(const QString& name, QWidget* parent)
{
    auto* f = new QLineEdit(QStringLiteral("0,00"), parent);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(130);
    return f;
}

QLineEdit* Verborgen(const QString& name, const QString& text, QWidget* parent)
{
    auto* f = new QLineEdit(text, parent);
    f->setObjectName(name);
    f->hide();
    return f;
}

QTableWidget* Liste(const QString& name, QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setHighlightSections(false);
    t->setMouseTracking(true);
    t->viewport()->setMouseTracking(true);
    t->setWordWrap(false);
    // The lists' column widths are given in twips for the small grid font.
    t->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8));
    t->verticalHeader()->setDefaultSectionSize(18);
    return t;
}

QTableWidgetItem* Zelle(const QString& text, Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* z = new QTableWidgetItem(text);
    z->setTextAlignment(ausrichtung);
    return z;
}

QString Preistext(const QVariant& wert)
{
    return wert.isNull() ? QString() : germanNumber(wert.toDouble(), 2, false);
}

// The grid row of a data row (the header is a separate widget here; row 0
// of the widget is data row 1 of the list).
void ZeileWaehlen(QTableWidget* t, int zeile, bool rollen)
{
    t->setCurrentCell(zeile, 0);
    t->selectRow(zeile);
    if (rollen && zeile > 0)
        t->verticalScrollBar()->setValue(zeile - 1);
}

} // namespace

frmZahlungAdr::frmZahlungAdr(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZahlungAdr"));
    setWindowTitle(Titel);
    resize(980, 620);

    auto* haupt = new QVBoxLayout(this);
    Menue = new QMenuBar(this);
    QMenu* datei = Menue->addMenu(QStringLiteral("&Datei"));
    mniSchliessen = datei->addAction(QStringLiteral("Schli&eßen"));
    mniSchliessen->setObjectName(QStringLiteral("mniSchliessen"));
    QMenu* bearbeiten = Menue->addMenu(QStringLiteral("&Bearbeiten"));
    mnuReservierung = bearbeiten->addAction(QStringLiteral("&Reservierung öffnen"));
    mnuReservierung->setObjectName(QStringLiteral("mnuReservierung"));
    mnuRechnung = bearbeiten->addAction(QStringLiteral("R&echnungsübersicht öffnen"));
    mnuRechnung->setObjectName(QStringLiteral("mnuRechnung"));
    mnuZahlung = bearbeiten->addAction(QStringLiteral("&Zahungsübersicht öffnen"));
    mnuZahlung->setObjectName(QStringLiteral("mnuZahlung"));
    bearbeiten->addSeparator()->setObjectName(QStringLiteral("mnuteilung1"));
    mnuAlteRes = bearbeiten->addAction(QStringLiteral("&Status Abgerechnet für alte Reservierungen ändern"));
    mnuAlteRes->setObjectName(QStringLiteral("mnuAlteRes"));
    haupt->setMenuBar(Menue);

    lbCaption = new QLabel(Titel + QStringLiteral(" für: "), this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    QFont gross = lbCaption->font();
    gross.setBold(true);
    lbCaption->setFont(gross);
    haupt->addWidget(lbCaption);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    haupt->addWidget(SSTab1, 1);

    // Tab 0: reservations.
    auto* tab0 = new QWidget;
    auto* l0 = new QVBoxLayout(tab0);
    ctrFlexBelegung = Liste(QStringLiteral("ctrFlexBelegung"), tab0);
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
    SSTab1->addTab(tab0, QStringLiteral("Reservierungen"));

    // Tab 1: invoices.
    auto* tab1 = new QWidget;
    auto* l1 = new QHBoxLayout(tab1);
    auto* s1 = new QVBoxLayout;
    s1->addWidget(new QLabel(QStringLiteral(" Rechnungen"), tab1));
    ctrFlexRechnungen = Liste(QStringLiteral("ctrFlexRechnungen"), tab1);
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
    ls->setRowStretch(3, 1);
    l1->addWidget(summen);
    SSTab1->addTab(tab1, QStringLiteral("Rechnungen"));

    // Tab 2: payments with and without invoice.
    auto* tab2 = new QWidget;
    auto* l2 = new QVBoxLayout(tab2);
    l2->addWidget(new QLabel(QStringLiteral(" Zahlungen für Rechnungen"), tab2));
    ctrflexZahlung = Liste(QStringLiteral("ctrflexZahlung"), tab2);
    l2->addWidget(ctrflexZahlung, 1);
    auto* z2a = new QHBoxLayout;
    txtSumZahlungRechnung = Summenfeld(QStringLiteral("txtSumZahlungRechnung"), tab2);
    z2a->addStretch(1);
    z2a->addWidget(txtSumZahlungRechnung);
    z2a->addWidget(new QLabel(QStringLiteral(" Zahlungen für Rechnungen"), tab2));
    l2->addLayout(z2a);
    l2->addWidget(new QLabel(QStringLiteral(" Zahlungen ohne Rechnungen"), tab2));
    ctrFlexZahlungOhne = Liste(QStringLiteral("ctrFlexZahlungOhne"), tab2);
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
    flexOffene = Liste(QStringLiteral("flexOffene"), tab3);
    l3->addWidget(flexOffene, 1);
    auto* z3 = new QHBoxLayout;
    txtSumOffenPosten = Summenfeld(QStringLiteral("txtSumOffenPosten"), tab3);
    z3->addStretch(1);
    z3->addWidget(txtSumOffenPosten);
    z3->addWidget(new QLabel(QStringLiteral(" offene Posten"), tab3));
    l3->addLayout(z3);
    SSTab1->addTab(tab3, QStringLiteral("nicht abgerechnete Posten"));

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
    cmdSchliessen->setAutoDefault(false);
    unten->addWidget(cmdSchliessen, 0, Qt::AlignBottom);
    haupt->addLayout(unten);

    txtIDBelegungEinz = Verborgen(QStringLiteral("txtIDBelegungEinz"), QStringLiteral("0"), this);
    txtIdrechnungEinz = Verborgen(QStringLiteral("txtIdrechnungEinz"), QStringLiteral("0"), this);
    txtIDZahlungMit = Verborgen(QStringLiteral("txtIDZahlungMit"), QString(), this);
    txtIDZahlungOhne = Verborgen(QStringLiteral("txtIDZahlungOhne"), QStringLiteral("0"), this);
    txtIDRechnung = Verborgen(QStringLiteral("txtIDRechnung"), QString(), this);
    txtKESortMerken = Verborgen(QStringLiteral("txtKESortMerken"), QStringLiteral("2"), this);
    txtKESortDesc = Verborgen(QStringLiteral("txtKESortDesc"), QStringLiteral("Nein"), this);

    for (QTableWidget* t : {ctrFlexBelegung, ctrFlexRechnungen, ctrflexZahlung, ctrFlexZahlungOhne, flexOffene}) {
        t->installEventFilter(this);
        t->viewport()->installEventFilter(this);
        t->horizontalHeader()->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{this, chWeitere, cmdSchliessen, txtSumBelegungen, SSTab1})
        w->setMouseTracking(true), w->installEventFilter(this);

    connect(SSTab1, &QTabWidget::currentChanged, this, &frmZahlungAdr::SSTab1_Click);
    connect(chWeitere, &QCheckBox::clicked, this, &frmZahlungAdr::chWeitere_Click);
    connect(cmdVorgabe, &QPushButton::clicked, this, &frmZahlungAdr::cmdVorgabe_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmZahlungAdr::cmdSchliessen_Click);
    connect(mniSchliessen, &QAction::triggered, this, &frmZahlungAdr::cmdSchliessen_Click);
    connect(mnuReservierung, &QAction::triggered, this, &frmZahlungAdr::mnuReservierung_Click);
    connect(mnuRechnung, &QAction::triggered, this, &frmZahlungAdr::mnuRechnung_Click);
    connect(mnuZahlung, &QAction::triggered, this, &frmZahlungAdr::mnuZahlung_Click);
    connect(mnuAlteRes, &QAction::triggered, this, &frmZahlungAdr::mnuAlteRes_Click);

    QHeaderView* kopf = ctrFlexBelegung->horizontalHeader();
    connect(kopf, &QHeaderView::sectionPressed, this, [this](int spalte) { ctrFlexBelegung_MouseDown(spalte, 0); });
    connect(kopf, &QHeaderView::sectionClicked, this, [this](int) { ctrFlexBelegung_MouseUp(); });
    connect(ctrFlexBelegung, &QTableWidget::itemSelectionChanged, this, &frmZahlungAdr::ctrFlexBelegung_SelChange);
    connect(ctrFlexBelegung, &QTableWidget::cellDoubleClicked, this, [this] { ctrFlexBelegung_DblClick(); });
    QHeaderView* kopfMit = ctrflexZahlung->horizontalHeader();
    connect(kopfMit, &QHeaderView::sectionPressed, this, [this](int spalte) { ctrflexZahlung_MouseDown(spalte, 0); });
    connect(kopfMit, &QHeaderView::sectionClicked, this, [this](int) { ctrflexZahlung_MouseUp(); });
    connect(ctrflexZahlung, &QTableWidget::itemSelectionChanged, this, &frmZahlungAdr::ctrflexZahlung_SelChange);
    connect(ctrflexZahlung, &QTableWidget::cellDoubleClicked, this, [this] { ctrflexZahlung_DblClick(); });
    QHeaderView* kopfOhne = ctrFlexZahlungOhne->horizontalHeader();
    connect(kopfOhne, &QHeaderView::sectionPressed, this,
            [this](int spalte) { ctrFlexZahlungOhne_MouseDown(spalte, 0); });
    connect(kopfOhne, &QHeaderView::sectionClicked, this, [this](int) { ctrFlexZahlungOhne_MouseUp(); });
    connect(ctrFlexZahlungOhne, &QTableWidget::itemSelectionChanged, this,
            &frmZahlungAdr::ctrFlexZahlungOhne_SelChange);
    connect(ctrFlexZahlungOhne, &QTableWidget::cellDoubleClicked, this, [this] { ctrFlexZahlungOhne_DblClick(); });
    QHeaderView* kopfOffen = flexOffene->horizontalHeader();
    connect(kopfOffen, &QHeaderView::sectionPressed, this, [this](int spalte) { flexOffene_MouseDown(spalte, 0); });
    connect(kopfOffen, &QHeaderView::sectionClicked, this, [this](int) { flexOffene_MouseUp(); });
    connect(flexOffene, &QTableWidget::itemSelectionChanged, this, &frmZahlungAdr::flexOffene_SelChange);
    connect(flexOffene, &QTableWidget::cellDoubleClicked, this, [this] { OffenenPostenBearbeiten(); });
    connect(ctrFlexRechnungen, &QTableWidget::itemSelectionChanged, this,
            &frmZahlungAdr::ctrFlexRechnungen_SelChange);
    connect(ctrFlexRechnungen, &QTableWidget::cellDoubleClicked, this, [this] { ctrFlexRechnungen_DblClick(); });
}

frmZahlungAdr::~frmZahlungAdr() = default;

bool frmZahlungAdr::IstGeoeffnet()
{
    return s_geoeffnet;
}

void frmZahlungAdr::Zeigen(const ZahlungAdrAufruf& aufruf)
{
    if (s_geoeffnet)
        throw FensterBereitsGeoeffnet(QStringLiteral("Das Adressübersichtsformular"));
    s_geoeffnet = true;
    struct Schliessen {
        ~Schliessen() { s_geoeffnet = false; }
    } schliessen;
    frmZahlungAdr f;
    f.IDAdresse = aufruf.IDAdresse;
    f.IDBelegung = aufruf.IDBelegung;
    f.Form_Load();
    ShowModal(f);
    f.Form_Unload();
}

void frmZahlungAdr::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmZahlungAdr::Hilfe(const QString& text)
{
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
        txtIDBelegungEinz->setText(QString::number(IDBelegung));
        DoEvents();
        lbCaption->setText(Titel + QStringLiteral(" für: ") + QChar(10) + QChar(13) + fktAdressText(IDAdresse));
        LetzteMausY = 500;
        if (SSTab1->currentIndex() != 0)
            SSTab1->setCurrentIndex(0);
        txtKESortMerken->setText(QStringLiteral("0"));
        {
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
    txtIDRechnung->setText(fktRechnungenDerAdresse(IDAdresse));
    m_rechnungen = RechnungenMitZahlungen(txtIDRechnung->text());
}

void frmZahlungAdr::Form_Unload()
{
    if (m_entladen)
        return;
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
    Ausfuehren([this] {
        Form_Unload();
        accept();
    });
}

void frmZahlungAdr::SpaltenbreitenSpeichern()
{
    for (QTableWidget* t : {ctrflexZahlung, flexOffene, ctrFlexRechnungen, ctrFlexZahlungOhne, ctrFlexBelegung})
        if (t->columnCount() > 0)
            SpaltenGlobal().BreitenSpeichern(*this, *t);
}

void frmZahlungAdr::SSTab1_Click(int Tab)
{
    Ausfuehren([this, Tab] {
        if (Tab != 0 && chWeitere->isChecked()) {
            SSTab1->setCurrentIndex(0);
            if (!m_Meldung) {
                MsgBox(QStringLiteral("Wenn auch weitere Personen angezeigt werden, können keine weiteren "
                                      "Registerkarten angezeigt werden."));
                m_Meldung = true;
            } else {
                m_Meldung = false;
            }
            return;
        }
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

void frmZahlungAdr::MenuesSetzen(bool Reservierung, bool Zahlung, bool Rechnung, bool AlteRes)
{
    mnuReservierung->setEnabled(Reservierung);
    mnuZahlung->setEnabled(Zahlung);
    mnuRechnung->setEnabled(Rechnung);
    mnuAlteRes->setEnabled(AlteRes);
}

void frmZahlungAdr::chWeitere_Click()
{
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
// Reservations

void frmZahlungAdr::FlexgridFuellenBelegung(qint32 ID)
{
    QTableWidget* t = ctrFlexBelegung;
    if (t->rowCount() > 0)
        SpaltenGlobal().BreitenSpeichern(*this, *t);
    m_belegungen = BelegungenDerAdresse(IDAdresse, chWeitere->isChecked(), Zahl(txtKESortMerken),
                                        txtKESortDesc->text() == QStringLiteral("Ja"));
    const QSignalBlocker still(t);
    t->clear();
    t->setColumnCount(17);
    t->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Angebot"), QStringLiteral("Zimmer"),
                                  QStringLiteral("Reservierungsnummer"), QStringLiteral("Abgerechnet"),
                                  QStringLiteral("Vom"), QStringLiteral("Bis"), QStringLiteral("Reserviert von"),
                                  QStringLiteral("Rechnungsadresse"), QStringLiteral("Gästezahl"),
                                  QStringLiteral("Menge"), QStringLiteral("Einzelpreis"),
                                  QStringLiteral("Gesamtpreis"), QStringLiteral("PreisProNacht"),
                                  QStringLiteral("Preis"), QStringLiteral("Von"), QStringLiteral("Bis")});
    t->setRowCount(int(m_belegungen.size()));
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < int(m_belegungen.size()); ++i) {
        const BelegungZeile& b = m_belegungen[std::size_t(i)];
        const QString zeile[] = {QString::number(b.ID),
                                 b.AngebotOderWarten ? QStringLiteral("Ja") : QStringLiteral("Nein"),
                                 b.Zimmer,
                                 b.Reservierungsnummer,
                                 b.Abgerechnet,
                                 b.Von.toString(QStringLiteral("dd.MM.yy")),
                                 b.Bis.toString(QStringLiteral("dd.MM.yy")),
                                 b.ReserviertVon,
                                 b.Rechnungsadresse,
                                 b.Gaestezahl.toString(),
                                 b.Menge.toString(),
                                 Preistext(b.PreisProNacht),
                                 Preistext(b.Preis),
                                 b.PreisProNacht.toString(),
                                 b.Preis.toString(),
                                 db::toDbText(b.Von),
                                 db::toDbText(b.Bis)};
        for (int s = 0; s < 17; ++s)
            t->setItem(i, s, Zelle(zeile[s], s == 11 || s == 12 ? rechts : Qt::AlignLeft | Qt::AlignVCenter));
    }
    txtSumBelegungen->setText(Kontobetrag(BelegungenSumme(m_belegungen)));
    DoEvents();
    if (!m_belegungen.empty()) {
        static const int vorgabe[] = {0, 1000, 1200, 1200, 800, 800, 800, 800, 2000, 2000, 1000, 1000, 1000};
        SpaltenGlobal().BreitenAbrufen(objectName(), *t);
        const QStringList& liste = SpaltenGlobal().SpaltenbreitenListe;
        const bool gespeichert = liste.size() > 13;
        for (int s = 0; s <= 12; ++s)
            t->setColumnWidth(s, s == 0           ? 0
                                 : gespeichert ? twipsToPixelsX(liste.at(s).toInt())
                                               : ColumnWidthAtLeastHeader(*t, s, twipsToPixelsX(vorgabe[s])));
        for (int s = 13; s <= 16; ++s)
            t->setColumnWidth(s, 0);
        BelegungMarkieren(ID);
    } else {
        SpaltenVerbergen(t, {0, 1, 13, 14, 15, 16});
        for (int s = 13; s <= 16; ++s)
            t->setColumnWidth(s, 0);
    }
}

void frmZahlungAdr::BelegungMarkieren(qint32 ID)
{
    const int zeile = BelegungZeileFinden(m_belegungen, ID);
    if (zeile < 0)
        return;
    DoEvents();
    const QSignalBlocker still(ctrFlexBelegung);
    ZeileWaehlen(ctrFlexBelegung, zeile, ID != 0 && m_belegungen.size() >= 6);
    txtIDBelegungEinz->setText(QString::number(m_belegungen[std::size_t(zeile)].ID));
}

void frmZahlungAdr::ctrFlexBelegung_MouseDown(int Spalte, int MausY)
{
    Ausfuehren([this, Spalte, MausY] {
        IDNachSortieren = Zahl(txtIDBelegungEinz);
        if (MausY >= 240) {
            IDNachSortieren = 0;
            return;
        }
        const int wert = BelegungSortwert(Spalte);
        if (wert != Zahl(txtKESortMerken)) {
            txtKESortMerken->setText(QString::number(wert));
            txtKESortDesc->setText(QStringLiteral("Nein"));
        } else {
            txtKESortDesc->setText(txtKESortDesc->text() == QStringLiteral("Nein") ? QStringLiteral("Ja")
                                                                                   : QStringLiteral("Nein"));
        }
    });
}

void frmZahlungAdr::ctrFlexBelegung_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenBelegung(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrFlexBelegung_SelChange()
{
    if (LetzteMausY < 240)
        return;
    if (m_belegungen.empty()) {
        txtIDBelegungEinz->setText(QStringLiteral("0"));
        return;
    }
    const int zeile = ctrFlexBelegung->currentRow();
    if (zeile >= 0 && zeile < int(m_belegungen.size()))
        txtIDBelegungEinz->setText(QString::number(m_belegungen[std::size_t(zeile)].ID));
}

void frmZahlungAdr::ctrFlexBelegung_GotFocus()
{
    txtKESortMerken->setText(QStringLiteral("0"));
    LetzteMausY = 500;
    ctrFlexBelegung_SelChange();
}

void frmZahlungAdr::ctrFlexBelegung_DblClick()
{
    ReservierungOeffnen();
}

// ---------------------------------------------------------------------------
// Invoices

void frmZahlungAdr::FlexgridFuellenRechnungen(qint32 ReNummer)
{
    QTableWidget* t = ctrFlexRechnungen;
    if (t->columnCount() == 5)
        SpaltenGlobal().BreitenSpeichern(*this, *t);
    const QSignalBlocker still(t);
    t->clear();
    t->setRowCount(0);
    t->setColumnCount(5);
    t->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Re-Nummer"), QStringLiteral("Datum"),
                                  QStringLiteral("Summe"), QStringLiteral("Adresse")});
    SpaltenGlobal().BreitenAbrufen(objectName(), *t);
    const QStringList& liste = SpaltenGlobal().SpaltenbreitenListe;
    static const int vorgabe[] = {0, 1200, 1200, 1200, 1500};
    const bool gespeichert = liste.size() > 5;
    for (int s = 0; s < 5; ++s)
        t->setColumnWidth(s, s == 0           ? 0
                             : gespeichert ? twipsToPixelsX(liste.at(s).toInt())
                                           : ColumnWidthAtLeastHeader(*t, s, twipsToPixelsX(vorgabe[s])));

    const std::vector<RechnungsZeile> zeilen = RechnungsZeilen(m_rechnungen);
    t->setRowCount(int(zeilen.size()));
    for (int i = 0; i < int(zeilen.size()); ++i) {
        for (int s = 0; s < 5; ++s) {
            const Qt::Alignment a = s == 2 || s == 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
            QTableWidgetItem* z = Zelle(zeilen[std::size_t(i)].Spalten[s], a);
            if (zeilen[std::size_t(i)].Farbe.isValid())
                z->setBackground(zeilen[std::size_t(i)].Farbe);
            t->setItem(i, s, z);
        }
    }
    const RechnungsSummen summen = RechnungenSummieren(m_rechnungen);
    txtSumRechnung->setText(Kontobetrag(summen.Rechnungen));
    txtSumZahlRechnung->setText(Kontobetrag(summen.Zahlungen));
    txtDiffRechZahl->setText(Kontobetrag(summen.Differenz));
    RechnungAuswaehlen(ReNummer);
}

void frmZahlungAdr::RechnungAuswaehlen(qint32 ReNummer)
{
    DoEvents();
    QTableWidget* t = ctrFlexRechnungen;
    const QSignalBlocker still(t);
    if (t->rowCount() == 0) {
        t->clearSelection();
        txtIdrechnungEinz->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
        return;
    }
    int zeile = 0;
    if (ReNummer != 0) {
        zeile = t->rowCount() - 1;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text().toLongLong() == ReNummer) {
                zeile = i;
                break;
            }
    }
    DoEvents();
    ZeileWaehlen(t, zeile, ReNummer != 0 && t->rowCount() >= 12);
    txtIdrechnungEinz->setText(t->item(zeile, 0)->text());
    txtIDBelegungEinz->setText(QString::number(BelegungDesBelegs(Zahl(txtIdrechnungEinz))));
}

void frmZahlungAdr::ctrFlexRechnungen_SelChange()
{
    Ausfuehren([this] {
        QTableWidget* t = ctrFlexRechnungen;
        if (t->rowCount() == 0) {
            txtIdrechnungEinz->setText(QStringLiteral("0"));
            return;
        }
        const int erste = RechnungErsteZeile(std::max(t->currentRow(), 0) + 1) - 1;
        txtIdrechnungEinz->setText(QString::number(t->item(erste, 0)->text().toLongLong()));
        txtIDBelegungEinz->setText(QString::number(BelegungDesBelegs(Zahl(txtIdrechnungEinz))));
    });
}

void frmZahlungAdr::ctrFlexRechnungen_GotFocus()
{
    txtKESortMerken->setText(QStringLiteral("0"));
    LetzteMausY = 500;
    ctrFlexRechnungen_SelChange();
}

void frmZahlungAdr::ctrFlexRechnungen_DblClick()
{
    qint32 id = Zahl(txtIDBelegungEinz);
    RechnungsformularOeffnen(id);
}

// ---------------------------------------------------------------------------
// Shared by the payment and open-items lists

void frmZahlungAdr::BreitenAnwenden(QTableWidget* t, const QList<int>& vorgabe, const QList<int>& verborgen)
{
    // The stored widths when there are as many as columns, else the
    // defaults; key columns keep width 0 either way.
    SpaltenGlobal().BreitenAbrufen(objectName(), *t);
    const QStringList& liste = SpaltenGlobal().SpaltenbreitenListe;
    const bool gespeichert = liste.size() > t->columnCount();
    for (int s = 0; s < t->columnCount(); ++s) {
        if (verborgen.contains(s))
            t->setColumnWidth(s, 0);
        else if (gespeichert)
            t->setColumnWidth(s, twipsToPixelsX(liste.at(s).toInt()));
        else // a default is at least as wide as the column's header
            t->setColumnWidth(s, ColumnWidthAtLeastHeader(*t, s, twipsToPixelsX(vorgabe.value(s))));
    }
}

void frmZahlungAdr::SpaltenVerbergen(QTableWidget* t, const QList<int>& verborgen)
{
    // An empty list shows its header only: the inner columns stay hidden
    // there as well, and every other header is whole.
    for (int s = 0; s < t->columnCount(); ++s)
        t->setColumnWidth(s, verborgen.contains(s) ? 0 : ColumnWidthAtLeastHeader(*t, s, t->columnWidth(s)));
}

void frmZahlungAdr::Sortieren(int Spalte)
{
    if (Spalte != Zahl(txtKESortMerken)) {
        txtKESortMerken->setText(QString::number(Spalte));
        txtKESortDesc->setText(QStringLiteral("Nein"));
    } else {
        txtKESortDesc->setText(txtKESortDesc->text() == QStringLiteral("Nein") ? QStringLiteral("Ja")
                                                                               : QStringLiteral("Nein"));
    }
}

bool frmZahlungAdr::Absteigend() const
{
    return txtKESortDesc->text() == QStringLiteral("Ja");
}

void frmZahlungAdr::ZahlungslisteMarkieren(QTableWidget* aktiv)
{
    // The focused payments list shows a darker empty area than the other.
    for (QTableWidget* t : {ctrflexZahlung, ctrFlexZahlungOhne}) {
        QPalette p = t->viewport()->palette();
        p.setColor(QPalette::Base, t == aktiv ? QColor(160, 160, 160) : QColor(212, 212, 212));
        t->viewport()->setPalette(p);
    }
}

namespace {

void Zahlungszeile(QTableWidget* t, int i, const QStringList& werte, const QList<int>& rechts)
{
    for (int s = 0; s < werte.size(); ++s) {
        QTableWidgetItem* z = Zelle(werte.at(s), rechts.contains(s) ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
        z->setBackground(QColor(Qt::white));
        t->setItem(i, s, z);
    }
}

// A quantity as typed: whole numbers without decimals, others with up to two.
QString Mengentext(const QVariant& menge)
{
    if (menge.isNull())
        return QString();
    const double m = menge.toDouble();
    if (m == std::floor(m))
        return QString::number(qint64(m));
    QString text = germanNumber(m, 2, false);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QString Datumstext(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yy"));
}

} // namespace

// ---------------------------------------------------------------------------
// Payments with invoice

void frmZahlungAdr::ZahlungenMitLesen()
{
    if (txtIDRechnung->text().isEmpty())
        txtIDRechnung->setText(QStringLiteral("0"));
    m_zahlungenMit = ZahlungenMitRechnung(txtIDRechnung->text(), Zahl(txtKESortMerken), Absteigend());
    QTableWidget* t = ctrflexZahlung;
    const QSignalBlocker still(t);
    t->clear();
    t->setColumnCount(12);
    t->setHorizontalHeaderLabels({QStringLiteral("IDZahlung"), QStringLiteral("IdRechnung"),
                                  QStringLiteral("Re-Nummer"), QStringLiteral("Zimmernummer"),
                                  QStringLiteral("Reservierungsnummer"), QStringLiteral("Datum"),
                                  QStringLiteral("Zahlbetrag"), QStringLiteral("Zahlart"),
                                  QStringLiteral("Bezahlt als"), QStringLiteral("Bemerkung"),
                                  QStringLiteral("IdBelegung"), QStringLiteral("ZahlDatum")});
    t->setRowCount(int(m_zahlungenMit.size()));
    for (int i = 0; i < int(m_zahlungenMit.size()); ++i) {
        const ZahlungZeile& z = m_zahlungenMit[std::size_t(i)];
        Zahlungszeile(t, i,
                      {QString::number(z.IDZahlung), QString::number(z.IdRechnung), z.ReNummerEigen, z.Zimmer,
                       z.Reservierungsnummer, Datumstext(z.Datum), Kontobetrag(z.Betrag), z.Zahlart, z.BezahltAls,
                       z.Bemerkung, QString::number(z.IdBelegung), db::toDbText(z.Datum)},
                      {6});
    }
}

void frmZahlungAdr::FlexgridFuellenZahlung(qint32 ID)
{
    if (ctrflexZahlung->rowCount() > 0)
        SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
    ZahlungenMitLesen();
    if (!m_zahlungenMit.empty()) {
        BreitenAnwenden(ctrflexZahlung, {0, 0, 1200, 1200, 800, 800, 800, 800, 2000, 2000, 0, 0}, {0, 1, 10, 11});
        ZahlungMitAuswaehlen(ID);
    } else {
        SpaltenVerbergen(ctrflexZahlung, {0, 1, 10, 11});
    }
}

void frmZahlungAdr::ZahlungMitAuswaehlen(qint32 ID)
{
    DoEvents();
    QTableWidget* t = ctrflexZahlung;
    const QSignalBlocker still(t);
    const int zeile = ZahlungZeileFinden(m_zahlungenMit, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDZahlungMit->setText(QStringLiteral("0"));
        txtIdrechnungEinz->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        ZeileWaehlen(t, zeile, ID != 0 && m_zahlungenMit.size() > 5);
        const ZahlungZeile& z = m_zahlungenMit[std::size_t(zeile)];
        txtIDZahlungMit->setText(QString::number(z.IDZahlung));
        txtIdrechnungEinz->setText(QString::number(z.IdRechnung));
        txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
    }
    txtSumZahlungRechnung->setText(Kontobetrag(ZahlungenSumme(m_zahlungenMit)));
}

void frmZahlungAdr::ctrflexZahlung_MouseDown(int Spalte, int MausY)
{
    Ausfuehren([this, Spalte, MausY] {
        if (MausY >= 240) {
            IDNachSortieren = 0;
            return;
        }
        Sortieren(std::min(std::max(Spalte, 0), 9));
        IDNachSortieren = Zahl(txtIDZahlungMit);
    });
}

void frmZahlungAdr::ctrflexZahlung_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenZahlung(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrflexZahlung_SelChange()
{
    Ausfuehren([this] {
        if (LetzteMausY < 240)
            return;
        const int zeile = ctrflexZahlung->currentRow();
        if (zeile >= 0 && zeile < int(m_zahlungenMit.size())) {
            const ZahlungZeile& z = m_zahlungenMit[std::size_t(zeile)];
            txtIDZahlungMit->setText(QString::number(z.IDZahlung));
            txtIdrechnungEinz->setText(QString::number(z.IdRechnung));
            txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
        } else if (m_zahlungenMit.empty()) {
            txtIDZahlungMit->setText(QStringLiteral("0"));
            txtIdrechnungEinz->setText(QStringLiteral("0"));
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        }
        txtIDZahlungOhne->setText(QStringLiteral("0"));
    });
}

void frmZahlungAdr::ctrflexZahlung_GotFocus()
{
    ZahlungslisteMarkieren(ctrflexZahlung);
    txtKESortMerken->setText(QStringLiteral("0"));
    LetzteMausY = 500;
    ctrflexZahlung_SelChange();
}

void frmZahlungAdr::ctrflexZahlung_DblClick()
{
    ZahlungsformularOeffnen();
}

// ---------------------------------------------------------------------------
// Payments without invoice

void frmZahlungAdr::ZahlungenOhneLesen()
{
    m_zahlungenOhne = ZahlungenOhneRechnung(IDAdresse, Zahl(txtKESortMerken), Absteigend());
    QTableWidget* t = ctrFlexZahlungOhne;
    const QSignalBlocker still(t);
    t->clear();
    t->setColumnCount(10);
    t->setHorizontalHeaderLabels({QStringLiteral("IDZahlung"), QStringLiteral("Zimmernummer"),
                                  QStringLiteral("Reservierungsnummer"), QStringLiteral("Datum"),
                                  QStringLiteral("Zahlbetrag"), QStringLiteral("Zahlart"),
                                  QStringLiteral("Bezahlt als"), QStringLiteral("Bemerkung"),
                                  QStringLiteral("IDBelegung"), QStringLiteral("ZahlDatum")});
    t->setRowCount(int(m_zahlungenOhne.size()));
    for (int i = 0; i < int(m_zahlungenOhne.size()); ++i) {
        const ZahlungZeile& z = m_zahlungenOhne[std::size_t(i)];
        Zahlungszeile(t, i,
                      {QString::number(z.IDZahlung), z.Zimmer, z.Reservierungsnummer, Datumstext(z.Datum),
                       Kontobetrag(z.Betrag), z.Zahlart, z.BezahltAls, z.Bemerkung, QString::number(z.IdBelegung),
                       db::toDbText(z.Datum)},
                      {4});
    }
}

void frmZahlungAdr::FlexgridFuellenZahlungOhne(qint32 ID)
{
    if (ctrFlexZahlungOhne->rowCount() > 0)
        SpaltenGlobal().BreitenSpeichern(*this, *ctrFlexZahlungOhne);
    ZahlungenOhneLesen();
    if (!m_zahlungenOhne.empty()) {
        BreitenAnwenden(ctrFlexZahlungOhne, {0, 1000, 1200, 1200, 800, 800, 800, 800, 0, 0}, {0, 8, 9});
        ZahlungOhneAuswaehlen(ID);
    } else {
        SpaltenVerbergen(ctrFlexZahlungOhne, {0, 8, 9});
    }
}

void frmZahlungAdr::ZahlungOhneAuswaehlen(qint32 ID)
{
    DoEvents();
    QTableWidget* t = ctrFlexZahlungOhne;
    const QSignalBlocker still(t);
    const int zeile = ZahlungZeileFinden(m_zahlungenOhne, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDZahlungOhne->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        ZeileWaehlen(t, zeile, ID != 0 && m_zahlungenOhne.size() >= 12);
        const ZahlungZeile& z = m_zahlungenOhne[std::size_t(zeile)];
        txtIDZahlungOhne->setText(QString::number(z.IDZahlung));
        txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
    }
    txtIDZahlungMit->setText(QStringLiteral("0"));
    txtIdrechnungEinz->setText(QStringLiteral("0"));
    txtSumZahlungOhne->setText(Kontobetrag(ZahlungenSumme(m_zahlungenOhne)));
}

void frmZahlungAdr::ctrFlexZahlungOhne_MouseDown(int Spalte, int MausY)
{
    Ausfuehren([this, Spalte, MausY] {
        const qint32 gemerkt = Zahl(txtIDZahlungOhne);
        if (MausY >= 240) {
            IDNachSortieren = 0;
            return;
        }
        Sortieren(std::min(std::max(Spalte, 0), 7));
        IDNachSortieren = gemerkt;
    });
}

void frmZahlungAdr::ctrFlexZahlungOhne_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenZahlungOhne(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrFlexZahlungOhne_SelChange()
{
    Ausfuehren([this] {
        if (LetzteMausY < 240)
            return;
        const int zeile = ctrFlexZahlungOhne->currentRow();
        if (zeile >= 0 && zeile < int(m_zahlungenOhne.size())) {
            const ZahlungZeile& z = m_zahlungenOhne[std::size_t(zeile)];
            txtIDZahlungOhne->setText(QString::number(z.IDZahlung));
            txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
        } else if (m_zahlungenOhne.empty()) {
            txtIDZahlungOhne->setText(QStringLiteral("0"));
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        }
        txtIDZahlungMit->setText(QStringLiteral("0"));
        txtIdrechnungEinz->setText(QStringLiteral("0"));
    });
}

void frmZahlungAdr::ctrFlexZahlungOhne_GotFocus()
{
    ZahlungslisteMarkieren(ctrFlexZahlungOhne);
    txtKESortMerken->setText(QStringLiteral("0"));
    LetzteMausY = 500;
    ctrFlexZahlungOhne_SelChange();
}

void frmZahlungAdr::ctrFlexZahlungOhne_DblClick()
{
    if (!m_zahlungenOhne.empty())
        ZahlungsformularOeffnen();
}

// ---------------------------------------------------------------------------
// Items not yet billed

void frmZahlungAdr::OffeneLesen()
{
    m_offene = OffenePosten(IDAdresse, Zahl(txtKESortMerken), Absteigend());
    QTableWidget* t = flexOffene;
    const QSignalBlocker still(t);
    t->clear();
    t->setColumnCount(17);
    t->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Expr1001"), QStringLiteral("Zimmer"),
                                  QStringLiteral("Reservierungsnummer"), QStringLiteral("Posten"),
                                  QStringLiteral("Reserviert von"), QStringLiteral("Rechnungsadresse"),
                                  QStringLiteral("Datum/Von"), QStringLiteral("Bis"), QStringLiteral("Gästezahl"),
                                  QStringLiteral("Menge"), QStringLiteral("Einzelpreis"),
                                  QStringLiteral("Gesamtpreis"), QStringLiteral("PreisProNacht"),
                                  QStringLiteral("Preis"), QStringLiteral("Von"), QStringLiteral("Bis")});
    t->setRowCount(int(m_offene.size()));
    for (int i = 0; i < int(m_offene.size()); ++i) {
        const OffenZeile& z = m_offene[std::size_t(i)];
        const QString gesamt = z.GesamtpreisFehlt ? QString() : germanNumber(z.Gesamtpreis, 2, false);
        const QStringList werte{QString::number(z.ID),
                                z.IstReservierung ? QStringLiteral("Reservierung") : QStringLiteral("Zusatzposten"),
                                z.Zimmer,
                                z.Reservierungsnummer,
                                z.Posten,
                                z.ReserviertVon,
                                z.Rechnungsadresse,
                                Datumstext(z.Von),
                                Datumstext(z.Bis),
                                z.Gaestezahl.toString(),
                                Mengentext(z.Menge),
                                Preistext(z.Einzelpreis),
                                gesamt,
                                z.Einzelpreis.toString(),
                                z.GesamtpreisFehlt ? QString() : QString::number(z.Gesamtpreis, 'f', 2),
                                db::toDbText(z.Von),
                                db::toDbText(z.Bis)};
        for (int s = 0; s < werte.size(); ++s)
            t->setItem(i, s, Zelle(werte.at(s), s == 11 || s == 12 ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void frmZahlungAdr::FlexgridFuellenOffene(qint32 ID, bool IstReservierung)
{
    if (flexOffene->rowCount() > 0)
        SpaltenGlobal().BreitenSpeichern(*this, *flexOffene);
    OffeneLesen();
    if (!m_offene.empty()) {
        QList<int> vorgabe{0, 0};
        for (int s = 2; s <= 12; ++s)
            vorgabe << 1000;
        BreitenAnwenden(flexOffene, vorgabe, {0, 1, 13, 14, 15, 16});
    } else {
        SpaltenVerbergen(flexOffene, {0, 1, 13, 14, 15, 16});
    }
    OffenenPostenAuswaehlen(IstReservierung, ID);
}

void frmZahlungAdr::OffenenPostenAuswaehlen(bool IstReservierung, qint32 ID)
{
    DoEvents();
    QTableWidget* t = flexOffene;
    const QSignalBlocker still(t);
    const int zeile = OffenZeileFinden(m_offene, IstReservierung, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        ZeileWaehlen(t, zeile, ID != 0 && m_offene.size() >= 6);
        txtIDBelegungEinz->setText(QString::number(m_offene[std::size_t(zeile)].IDBelegung));
    }
    txtSumOffenPosten->setText(Kontobetrag(OffenePostenSumme(m_offene)));
}

void frmZahlungAdr::OffenenPostenBearbeiten()
{
    Ausfuehren([this] {
        const int zeile = flexOffene->currentRow();
        if (zeile < 0 || zeile >= int(m_offene.size()))
            return;
        const OffenZeile z = m_offene[std::size_t(zeile)];
        qint32 id = z.IDBelegung;
        RechnungsformularOeffnen(id);
        OffeneLesen();
        OffenenPostenAuswaehlen(z.IstReservierung, z.ID);
    });
}

void frmZahlungAdr::flexOffene_MouseDown(int Spalte, int MausY)
{
    Ausfuehren([this, Spalte, MausY] {
        const qint32 gemerkt = Zahl(txtIDBelegungEinz);
        if (MausY >= 240) {
            IDNachSortieren = 0;
            return;
        }
        Sortieren(OffeneSortwert(Spalte));
        IDNachSortieren = gemerkt;
    });
}

void frmZahlungAdr::flexOffene_MouseUp()
{
    Ausfuehren([this] {
        // The line kept is the stay of the reservation that was selected.
        if (IDNachSortieren != 0)
            FlexgridFuellenOffene(IDNachSortieren, true);
    });
}

void frmZahlungAdr::flexOffene_SelChange()
{
    Ausfuehren([this] {
        const int zeile = flexOffene->currentRow();
        if (zeile >= 0 && zeile < int(m_offene.size()))
            txtIDBelegungEinz->setText(QString::number(m_offene[std::size_t(zeile)].IDBelegung));
        else if (m_offene.empty())
            txtIDBelegungEinz->setText(QStringLiteral("0"));
    });
}

// ---------------------------------------------------------------------------
// The other dialogs

void frmZahlungAdr::mnuReservierung_Click()
{
    ReservierungOeffnen();
}

void frmZahlungAdr::mnuRechnung_Click()
{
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
            bool& flag;
            bool wert;
            ~Zuruecksetzen() { flag = wert; }
        } zuruecksetzen{P.ReservierungGeoeffnet, warGeoeffnet};
        rufe(PlanFenster().Reservierung, aufruf);
        DoEvents();
        txtIDRechnung->setText(fktRechnungenDerAdresse(IDAdresse));
        LetzteMausY = 500;
        if (SSTab1->currentIndex() == 0) {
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
        if (SSTab1->currentIndex() == 3) {
            if (ID == 0)
                return;
        } else {
            if (Zahl(txtIdrechnungEinz) == 0)
                return;
            if (ID == 0)
                ID = BelegungDesBelegs(Zahl(txtIdrechnungEinz));
        }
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
        const qint32 mit = Zahl(txtIDZahlungMit);
        const qint32 ohne = Zahl(txtIDZahlungOhne);
        if (txtIDBelegungEinz->text().isEmpty())
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        qint32 belegung = Zahl(txtIDBelegungEinz);
        if (belegung != 0) {
            // The reservation, or every reservation of its block booking; the
            // payment with invoice is preselected before the one without.
            Programmzustand& P = Prog();
            P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
            DoEvents();
            P.ZahlungNeuAnlegen = true;
            P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
            P.ZahlungVorgabeID = mit != 0 ? mit : ohne;
            SpaltenbreitenSpeichern();
            // The dialog keeps its own room and payment-kind presets.
            if (PlanFenster().Zahlung)
                PlanFenster().Zahlung(ZahlungAufruf{});
            DoEvents();
        }
        ZahlungslistenAktualisieren(ohne, mit);
    });
}

void frmZahlungAdr::ZahlungslistenAktualisieren(qint32 IDOhne, qint32 IDMit)
{
    // Both lists are read again; the payment chosen before is selected.
    if (IDOhne != 0) {
        ZahlungenOhneLesen();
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
        const int zeile = flexOffene->currentRow();
        const bool gueltig = zeile >= 0 && zeile < int(m_offene.size());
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
    auto rasterVon = [this](QObject* o) -> QTableWidget* {
        for (QTableWidget* t : {ctrFlexBelegung, ctrFlexRechnungen, ctrflexZahlung, ctrFlexZahlungOhne, flexOffene})
            if (o == t || o == t->viewport() || o == t->horizontalHeader())
                return t;
        return nullptr;
    };
    QTableWidget* t = rasterVon(obj);
    switch (ev->type()) {
    case QEvent::MouseMove:
        if (t) {
            const int kopf = obj == t->horizontalHeader() ? 0 : t->horizontalHeader()->height();
            LetzteMausY = pixelsToTwipsY(static_cast<QMouseEvent*>(ev)->position().toPoint().y() + kopf);
            if (t == ctrFlexBelegung)
                Hilfe(QStringLiteral("Es werden alle Reservierungen aufgeführt, die als Reservierungsadresse oder "
                                     "als Rechnungsadresse die ausgewählte Adresse haben, und zusätzlich "
                                     "Reservierungen, die mindestens einen Zusatzposten haben, der als "
                                     "Rechnungsadresse die ausgewählte Adresse hat.")
                      + QChar(13)
                      + QStringLiteral("Durch einen Doppelklick in eine Zeile wird das  Reservierungsformular "
                                       "geöffnet.")
                      + QChar(13)
                      + QStringLiteral("Durch Klicken in die Spaltenüberschrift werden die Daten abwechselnd "
                                       "aufsteigend und absteigend sortiert."));
            else if (t == ctrflexZahlung)
                Hilfe(QStringLiteral("Die Übersicht stellt alle Zahlungen dar, deren zugehörige Reservierung sich auf "
                                     "die gewählte Adresse bezieht und alle Zahlungen, die zu einer Rechnung mit "
                                     "entsprechender Rechnungsanschrift gehören.")
                      + QChar(13) + Doppelklick + QChar(13) + Sortierhilfe);
            else if (t == ctrFlexZahlungOhne)
                Hilfe(QStringLiteral("Die Übersicht stellt alle Zahlungen dar, deren zugehörige Reservierung sich auf "
                                     "die gewählte Adresse bezieht und die nicht zu einer Rechnung zugeordnet sind.")
                      + QChar(13) + Doppelklick + QChar(13) + Sortierhilfe);
            else if (t == flexOffene)
                Hilfe(QStringLiteral("Die Übersicht stellt alle offenen Posten dar, die entweder als "
                                     "Rechnungsanschrift die gewählte Anschrift haben, oder deren zugehörige "
                                     "Reservierung als Reservierungsadresse die gewählte Anschrift hat.")
                      + QChar(13)
                      + QStringLiteral("Durch einen Doppelklick in eine Zeile wird die Rechnungsübersicht zum "
                                       "Bearbeiten geöffnet.")
                      + QChar(13) + Sortierhilfe);
            else if (t == ctrFlexRechnungen)
                Hilfe(QStringLiteral("Übersicht der bisher erstellten Rechnungen für die oben angegebene Adresse. "
                                     "Durch einen Doppelklick in die Zeilen einer Rechnung, wird die Übersicht der "
                                     "Rechnungen geöffnet."));
        } else if (obj == chWeitere) {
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
        break;
    case QEvent::MouseButtonPress:
        if (t && obj == t->viewport())
            IDNachSortieren = 0;
        break;
    case QEvent::FocusIn:
        if (obj == ctrFlexBelegung)
            ctrFlexBelegung_GotFocus();
        else if (obj == ctrFlexRechnungen)
            ctrFlexRechnungen_GotFocus();
        else if (obj == ctrflexZahlung)
            ctrflexZahlung_GotFocus();
        else if (obj == ctrFlexZahlungOhne)
            ctrFlexZahlungOhne_GotFocus();
        break;
    case QEvent::KeyPress:
        if (t && obj == t) {
            const int taste = static_cast<QKeyEvent*>(ev)->key();
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                if (t == ctrFlexBelegung)
                    ReservierungOeffnen();
                else if (t == ctrFlexRechnungen)
                    ctrFlexRechnungen_DblClick();
                else if (t == ctrflexZahlung)
                    ctrflexZahlung_DblClick();
                else if (t == ctrFlexZahlungOhne)
                    ctrFlexZahlungOhne_DblClick();
                else
                    OffenenPostenBearbeiten();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

} // namespace kv
