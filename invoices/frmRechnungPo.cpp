#include "invoices/frmRechnungPo.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "common/clsDoppAnf.h"
#include "common/Adressnamen.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "common/clsMWST.h"
#include "invoices/Eingabeliste.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/Zahlarten.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"
#include "platform/Messages.h"
#include "platform/Captions.h"
#include "platform/Twips.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

const char* const kHilfetext = "kvHilfetext";
constexpr QRgb kHellgelb = qRgb(255, 255, 192);   // &HC0FFFF
constexpr QRgb kLachs = qRgb(255, 187, 164);      // &HA4BBFF
constexpr QRgb kHellgruen = qRgb(149, 255, 173);  // &HADFF95

void Hintergrund(QWidget* w, QRgb farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(farbe));
    p.setColor(QPalette::Button, QColor(farbe));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString Heute()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

QString Raumkopf()
{
    const Fensterdienste& f = Fenster();
    return f.ZimmerUeberschrift ? f.ZimmerUeberschrift() : QString();
}

} // namespace

frmRechnungPo::frmRechnungPo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRechnungPo"));
    setWindowTitle(QStringLiteral("Rechnungen"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Aufbauen();
    RechnungsadresseAufbauen();
    DatenpflegeAufbauen();
}

frmRechnungPo::~frmRechnungPo()
{
    // The dialog base hides the window while it is destroyed; the filters
    // would then see its events with this window's members already gone.
    for (const QPointer<QObject>& f : m_filter)
        delete f.data();
    Freigeben();
}

void frmRechnungPo::Oeffnen(qint32 IDBelegung, bool Ist_Angebot)
{
    frmRechnungPo f;
    f.IDBelegung = IDBelegung;
    f.Ist_Angebot = Ist_Angebot;
    bool geladen = false;
    try {
        geladen = f.Laden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    if (geladen)
        return;
    DoEvents();
    f.txtIDBelegung->setText(QString::number(IDBelegung));
    ShowModal(f);
}

// ---------------------------------------------------------------------------
// Building the window

void frmRechnungPo::Aufbauen()
{
    auto name = [](QObject* o, const char* n) { o->setObjectName(QString::fromUtf8(n)); };
    auto knopf = [&](const char* n, const QString& text, QWidget* eltern) {
        auto* b = new QPushButton(text, eltern);
        name(b, n);
        return b;
    };
    auto feld = [&](const char* n, QWidget* eltern, const QString& tag = QString()) {
        auto* e = new QLineEdit(eltern);
        name(e, n);
        if (!tag.isEmpty())
            e->setProperty("Tag", tag);
        return e;
    };
    auto combo = [&](const char* n, QWidget* eltern, bool editierbar = true) {
        auto* c = new QComboBox(eltern);
        name(c, n);
        if (editierbar)
            EditierbarMachen(*c);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    const QString tab0 = QStringLiteral("tab0"), tab1 = QStringLiteral("tab1");

    // --- menu bar ---
    menuLeiste = new QMenuBar(this);
    name(menuLeiste, "menuLeiste");
    mnuFile = menuLeiste->addMenu(QStringLiteral("&Datei"));
    name(mnuFile, "mnuFile");
    mnuEinstellungen = mnuFile->addAction(QStringLiteral("Ein&stellungen"));
    name(mnuEinstellungen, "mnuEinstellungen");
    mnuFile->addSeparator();
    mnuSchliessen = mnuFile->addAction(QStringLiteral("Schli&eßen"));
    name(mnuSchliessen, "mnuSchließen");
    mnuEdit = menuLeiste->addMenu(QStringLiteral("&Bearbeiten"));
    name(mnuEdit, "mnuEdit");
    mnuSpalten = mnuEdit->addAction(QStringLiteral("S&paltenbreiten speichern"));
    name(mnuSpalten, "mnuSpalten");
    mnuEdit->addSeparator();
    mnuStatus = mnuEdit->addAction(QStringLiteral("&Status kontrollieren"));
    name(mnuStatus, "mnuStatus");
    mnuReserv = menuLeiste->addMenu(QStringLiteral("R&eservierungen"));
    name(mnuReserv, "mnuReserv");
    mnuTeilen = mnuReserv->addAction(QStringLiteral("Reservierung &aufteilen"));
    name(mnuTeilen, "mnuTeilen");
    mnuKeineTeilung = mnuReserv->addAction(QStringLiteral("&Teilung aufheben"));
    name(mnuKeineTeilung, "mnuKeineTeilung");
    mnuAuswertung = menuLeiste->addMenu(QStringLiteral("E&xtras"));
    name(mnuAuswertung, "mnuAuswertung");
    mnuAdress = mnuAuswertung->addAction(QStringLiteral("&Adressverwaltung"));
    name(mnuAdress, "mnuAdress");
    mnuAuswertung->addSeparator();
    mnuReStatistik = mnuAuswertung->addAction(QStringLiteral("&Rechnungsstatistik"));
    name(mnuReStatistik, "mnuReStatistik");
    // The grid's pop-up menu: not on the bar.
    mnuKontext = new QMenu(QStringLiteral("Kontext"), this);
    name(mnuKontext, "mnuKontext");
    mnuBezAendern = mnuKontext->addAction(QStringLiteral("&Bezeichnung der Reservierung ändern"));
    name(mnuBezAendern, "mnuBezÄndern");

    // --- grid ---
    ctrPosten = new QTableWidget(this);
    name(ctrPosten, "ctrPosten");
    ctrPosten->setColumnCount(kPostenSpalten);
    ctrPosten->verticalHeader()->hide();
    ctrPosten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrPosten->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctrPosten->setContextMenuPolicy(Qt::CustomContextMenu);
    ctrPosten->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    ctrPosten->setMinimumHeight(twipsToPixelsY(3200));

    // --- tab 0: header ---
    SSTab1 = new QTabWidget(this);
    name(SSTab1, "SSTab1");
    auto* seite0 = new QWidget;
    auto* seite1 = new QWidget;
    SSTab1->addTab(seite0, QStringLiteral("Rechnung/Bestätigung"));
    SSTab1->addTab(seite1, QStringLiteral("Rechnungsadresse ändern"));

    frRechnung = new QGroupBox(QStringLiteral("Bestätigung/Rechnung"), seite0);
    name(frRechnung, "frRechnung");
    txtDatumRechnung = feld("txtDatumRechnung", frRechnung, tab0);
    cboZahlart = new ZahlartAuswahl(ZahlartAuswahl::Fenster::Rechnung, frRechnung);
    cboZahlart->setProperty("Tag", tab0);
    txtReNummer_Eigen = feld("txtReNummer_Eigen", frRechnung, tab0);
    // Room for a whole number with its prefix and year ("RE- 0002 2026").
    txtReNummer_Eigen->setMinimumWidth(txtReNummer_Eigen->fontMetrics().horizontalAdvance(QStringLiteral("RE- 00000 0000"))
                                       + 16);
    cboRabatt = combo("cboRabatt", frRechnung);
    cboRabatt->setProperty("Tag", tab0);
    cboRabatt->addItems({QStringLiteral("Betrag"), QStringLiteral("Prozent")});
    cboRabatt->setToolTip(
        QStringLiteral("Skonto wird vom Bruttowert berechnet, sonst wird der Nettowert zu Grunde gelegt"));
    cboRabattText = combo("cboRabattText", frRechnung);
    cboRabattText->setProperty("Tag", tab0);
    cboRabattText->setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2. "
                                             "(Text für die Rechnung, z.B. Skonto oder Rabatt)"));
    cboRabatt_betrag = combo("cboRabatt_betrag", frRechnung);
    cboRabatt_betrag->setProperty("Tag", tab0);
    cboRabatt_betrag->setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2."));
    cmdMWstWeg = knopf("cmdMWstWeg", QStringLiteral("Brutto"), frRechnung);
    cmdMWstWeg->setProperty("Tag", tab0);
    txtNetto = feld("txtNetto", frRechnung, tab0);
    txtMWST = feld("txtMWST", frRechnung, tab0);
    txtBrutto = feld("txtBrutto", frRechnung, tab0);
    for (QLineEdit* e : {txtNetto, txtMWST, txtBrutto}) {
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(true);
    }
    chAnzahlung = new QCheckBox(QStringLiteral("An- und Rest- zahlung ausweisen"), frRechnung);
    name(chAnzahlung, "chAnzahlung");
    chAnzahlung->setProperty("Tag", tab0);
    frAnzahlung = new QGroupBox(QStringLiteral("Berechnung der Zahlungsziele"), frRechnung);
    name(frAnzahlung, "frAnzahlung");
    {
        auto* l = new QVBoxLayout(frAnzahlung);
        const QStringList texte{QStringLiteral("nach Rechnungsdatum"), QStringLiteral("vor Reiseantritt"),
                                QStringLiteral("geteilt")};
        for (int i = 0; i < 3; ++i) {
            opBerechnung[std::size_t(i)] = new QRadioButton(texte[i], frAnzahlung);
            opBerechnung[std::size_t(i)]->setObjectName(QStringLiteral("opBerechnung_%1").arg(i));
            opBerechnung[std::size_t(i)]->setProperty("Tag", tab0);
            l->addWidget(opBerechnung[std::size_t(i)]);
        }
    }
    txtReText = feld("txtReText", frRechnung, tab0);
    chFruestueckUnterdruecken = new QCheckBox(QStringLiteral("Text für die Verpflegung unterdrücken"), frRechnung);
    name(chFruestueckUnterdruecken, "chFruestueckUnterdruecken");
    chFruestueckUnterdruecken->setProperty("Tag", tab0);
    txtAbgerechnet = feld("txtAbgerechnet", frRechnung, tab0);
    txtAbgerechnet->setReadOnly(true);
    {
        auto* g = new QGridLayout(frRechnung);
        g->addWidget(new QLabel(QStringLiteral("Datum/Zahlart/Nr. "), frRechnung), 0, 0);
        g->addWidget(txtDatumRechnung, 0, 1);
        g->addWidget(cboZahlart, 0, 2);
        g->addWidget(txtReNummer_Eigen, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Rabatt-Art/Betrag "), frRechnung), 1, 0);
        g->addWidget(cboRabatt, 1, 1);
        g->addWidget(cboRabattText, 1, 2);
        g->addWidget(cboRabatt_betrag, 1, 3);
        g->addWidget(cmdMWstWeg, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Netto/MwSt/Brutto "), frRechnung), 2, 0);
        g->addWidget(txtNetto, 2, 1);
        g->addWidget(txtMWST, 2, 2);
        g->addWidget(txtBrutto, 2, 3);
        g->addWidget(txtAbgerechnet, 2, 4);
        g->addWidget(chAnzahlung, 3, 0, 1, 2);
        g->addWidget(frAnzahlung, 3, 2, 2, 3);
        g->addWidget(chFruestueckUnterdruecken, 4, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Text "), frRechnung), 5, 0);
        g->addWidget(txtReText, 5, 1, 1, 4);
    }
    (new QVBoxLayout(seite0))->addWidget(frRechnung);

    // --- tab 1: billing address ---
    frAdressse = new QGroupBox(QStringLiteral("Adresse für die Bestätigung oder Rechnung"), seite1);
    name(frAdressse, "frAdressse");
    // The billing address: a window of the address list read as needed.
    m_adressauswahl = new Adressauswahl(Adresstext::Name, frAdressse);
    cboGastNeu = m_adressauswahl;
    name(cboGastNeu, "cboGastNeu");
    cboGastNeu->setEditable(true);
    cboGastNeu->setInsertPolicy(QComboBox::NoInsert);
    cboGastNeu->setProperty("Tag", tab1);
    txtVorname = feld("txtVorname", frAdressse, tab1);
    fldStrasse = feld("fldStraße", frAdressse, tab1);
    fldPLZ = feld("fldPLZ", frAdressse, tab1);
    fldStadt = feld("fldStadt", frAdressse, tab1);
    for (QLineEdit* e : {txtVorname, fldStrasse, fldPLZ, fldStadt}) {
        e->setReadOnly(true);
        Hintergrund(e, kHellgelb);
    }
    cmdAdressZU = knopf("cmdAdressZU", QStringLiteral("Re&chnungsadresse zuordnen"), frAdressse);
    cmdAktualisieren = knopf("cmdAktualisieren", QStringLiteral("A&ktualisieren"), frAdressse);
    cmdADressverw = knopf("cmdADressverw", QStringLiteral("Adressverwal&tung"), frAdressse);
    cmdUeebersicht = knopf("cmdÜebersicht", QStringLiteral("Adress&übersicht"), frAdressse);
    for (QPushButton* b : {cmdAdressZU, cmdAktualisieren, cmdADressverw, cmdUeebersicht})
        b->setProperty("Tag", tab1);
    opRePosten[0] = new QRadioButton(QStringLiteral("Alle Posten"), frAdressse);
    opRePosten[1] = new QRadioButton(QStringLiteral("Posten für diese Rechnungsadresse"), frAdressse);
    for (int i = 0; i < 2; ++i) {
        opRePosten[std::size_t(i)]->setObjectName(QStringLiteral("opRePosten_%1").arg(i));
        opRePosten[std::size_t(i)]->setProperty("Tag", tab1);
    }
    opRePosten[0]->setChecked(true);
    {
        auto* g = new QGridLayout(frAdressse);
        g->addWidget(new QLabel(QStringLiteral("Name/Vorname "), frAdressse), 0, 0);
        g->addWidget(cboGastNeu, 0, 1);
        g->addWidget(txtVorname, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Straße "), frAdressse), 1, 0);
        g->addWidget(fldStrasse, 1, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("PLZ/Ort "), frAdressse), 2, 0);
        g->addWidget(fldPLZ, 2, 1);
        g->addWidget(fldStadt, 2, 2);
        g->addWidget(opRePosten[0], 3, 0, 1, 2);
        g->addWidget(opRePosten[1], 3, 2);
        auto* knoepfe = new QHBoxLayout;
        for (QPushButton* b : {cmdAdressZU, cmdAktualisieren, cmdADressverw, cmdUeebersicht})
            knoepfe->addWidget(b);
        g->addLayout(knoepfe, 4, 0, 1, 3);
    }
    (new QVBoxLayout(seite1))->addWidget(frAdressse);

    // --- view ---
    Frame2 = new QGroupBox(QStringLiteral("Ansicht"), this);
    name(Frame2, "Frame2");
    opAnzeige[0] = new QRadioButton(QStringLiteral("auch Blockbuchungen"), Frame2);
    opAnzeige[0]->setToolTip(
        QStringLiteral("Posten und Übernachtungen  für alle zur Blockbuchung gehörenden Reservierungen"));
    opAnzeige[1] = new QRadioButton(QStringLiteral("nur Einzelreservierung"), Frame2);
    opAnzeige[1]->setToolTip(QStringLiteral("Posten und Übernachtung für ein Zimmer"));
    {
        auto* l = new QVBoxLayout(Frame2);
        for (int i = 0; i < 2; ++i) {
            opAnzeige[std::size_t(i)]->setObjectName(QStringLiteral("opAnzeige_%1").arg(i));
            l->addWidget(opAnzeige[std::size_t(i)]);
        }
    }

    // --- item entry ---
    Frame1 = new QGroupBox(QStringLiteral("Zusatzposten anlegen oder ändern"), this);
    name(Frame1, "Frame1");
    lbArtikel = new QLabel(QStringLiteral("Artikel* "), Frame1);
    name(lbArtikel, "lbArtikel");
    cboArtikel = combo("cboArtikel", Frame1);
    cboArtikel->setToolTip(QStringLiteral("Löschen von Artikelvorgaben mit F2."));
    txtBemerkung = feld("txtBemerkung", Frame1);
    txtMenge = feld("txtMenge", Frame1);
    txtPreis = feld("txtPreis", Frame1);
    txtPreisGesamt = feld("txtPreisGesamt", Frame1);
    Hintergrund(txtPreisGesamt, kHellgelb);
    for (QLineEdit* e : {txtMenge, txtPreis, txtPreisGesamt})
        e->setAlignment(Qt::AlignRight);
    cboMwSt = combo("cboMwSt", Frame1);
    cboMwSt->setToolTip(QStringLiteral("Ändern und Hinzufügen der MwSt Sätze in den Einstellungen der Hauptübersicht."));
    cboAbgerechnet = combo("cboAbgerechnet", Frame1);
    cboAbgerechnet->addItems({QStringLiteral("Nein"), QStringLiteral("Warten")});
    txtDatum = feld("txtDatum", Frame1);
    txtDatBis = feld("txtDatBis", Frame1);
    txtGaeste = feld("txtGäste", Frame1);
    chKeinDatum = new QCheckBox(QStringLiteral("kein Datum"), Frame1);
    name(chKeinDatum, "chKeinDatum");
    txtZimmer = feld("txtZimmer", Frame1);
    txtZimmer->setReadOnly(true);
    cmdSpeichern = knopf("cmdSpeichern", QStringLiteral("&Speichern"), Frame1);
    CmdNeueDaten = knopf("CmdNeueDaten", QStringLiteral("&Neuer Eintrag"), Frame1);
    cmdLoeschen = knopf("cmdLöschen", QStringLiteral("L&öschen"), Frame1);
    cmdArtikelSpeichern = knopf("cmdArtikelSpeichern", QStringLiteral("Artikel als &Vorgabe speichern"), Frame1);
    cmdArtikel = knopf("cmdArtikel", QStringLiteral("Artikelver&waltung"), Frame1);
    {
        auto* g = new QGridLayout(Frame1);
        g->addWidget(lbArtikel, 0, 0);
        g->addWidget(cboArtikel, 0, 1, 1, 3);
        g->addWidget(txtZimmer, 0, 4);
        g->addWidget(new QLabel(QStringLiteral("Bemerkung "), Frame1), 1, 0);
        g->addWidget(txtBemerkung, 1, 1, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Menge/Einz-/Ges.-Preis "), Frame1), 2, 0);
        g->addWidget(txtMenge, 2, 1);
        g->addWidget(txtPreis, 2, 2);
        g->addWidget(txtPreisGesamt, 2, 3);
        g->addWidget(new QLabel(QStringLiteral("MwSt %/Abgerechnet "), Frame1), 3, 0);
        g->addWidget(cboMwSt, 3, 1);
        g->addWidget(cboAbgerechnet, 3, 2);
        g->addWidget(new QLabel(QStringLiteral("Datum(von/bis)/Gäste "), Frame1), 4, 0);
        g->addWidget(txtDatum, 4, 1);
        g->addWidget(txtDatBis, 4, 2);
        g->addWidget(txtGaeste, 4, 3);
        g->addWidget(chKeinDatum, 4, 4);
        auto* knoepfe = new QHBoxLayout;
        for (QPushButton* b : {cmdSpeichern, CmdNeueDaten, cmdLoeschen, cmdArtikelSpeichern, cmdArtikel})
            knoepfe->addWidget(b);
        g->addLayout(knoepfe, 5, 0, 1, 5);
    }

    // --- document buttons ---
    cmdDrucken = knopf("cmdDrucken", QStringLiteral("&Rechnung"), this);
    const QStringList einzel{QStringLiteral("Rechnung ohne Dr&uck"), QStringLiteral("St&orno"),
                             QStringLiteral("Best&ä- tigung")};
    for (int i = 0; i < 3; ++i) {
        cmdEinzelRechnung[std::size_t(i)] = new QPushButton(einzel[i], this);
        cmdEinzelRechnung[std::size_t(i)]->setObjectName(QStringLiteral("cmdEinzelRechnung_%1").arg(i));
    }
    cmdAngebot = knopf("cmdAngebot", QStringLiteral("&Angebot"), this);
    cmdBezahlen = knopf("cmdBezahlen", QStringLiteral("Beza&hlen"), this);
    Hintergrund(cmdBezahlen, kLachs);
    cmdZahlDetails = knopf("cmdZahlDetails", QStringLiteral("Übersicht &Zahlungen"), this);
    cmdSchliessen = knopf("cmdSchliessen", QStringLiteral("Schließen"), this);
    lbHilfe = new QLabel(this);
    name(lbHilfe, "lbHilfe");
    lbHilfe->setWordWrap(true);
    lbHilfe->setFrameShape(QFrame::Panel);
    lbHilfe->setFrameShadow(QFrame::Sunken);
    lbHilfe->setMinimumHeight(twipsToPixelsY(480));

    // --- hidden state fields ---
    auto versteckt = [&](const char* n) {
        auto* e = feld(n, this);
        e->hide();
        return e;
    };
    txtIDBelegung = versteckt("txtIDBelegung");
    txtID = versteckt("txtID");
    txtID->setText(QStringLiteral("0"));
    // Empty until the first row is evaluated, so that its "0" shows the
    // header of a new document.
    txtRenummer = versteckt("txtRenummer");
    txtStatus = versteckt("txtStatus");
    txtBoundtext = versteckt("txtBoundtext");
    txtIDadresse = versteckt("txtIDadresse");
    txtAlleBelegungen = versteckt("txtAlleBelegungen");
    txtSchliessenMeldung = versteckt("txtSchliessenMeldung");
    txtSchliessenMeldung->setText(QStringLiteral("0"));

    // --- layout ---
    auto* haupt = new QVBoxLayout(this);
    haupt->setMenuBar(menuLeiste);
    haupt->addWidget(ctrPosten, 1);
    auto* unten = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(SSTab1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Frame1);
    rechts->addWidget(Frame2);
    unten->addLayout(links, 1);
    unten->addLayout(rechts, 1);
    haupt->addLayout(unten);
    // The document buttons sit in a frame of their own, which has its own
    // help text between the buttons.
    Frame3 = new QWidget(this);
    name(Frame3, "Frame3");
    auto* knoepfe = new QHBoxLayout(Frame3);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmdDrucken, cmdEinzelRechnung[0], cmdEinzelRechnung[1], cmdEinzelRechnung[2], cmdAngebot,
                           cmdBezahlen, cmdZahlDetails})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(cmdSchliessen);
    haupt->addWidget(Frame3);
    haupt->addWidget(lbHilfe);
    resize(twipsToPixelsX(14800), twipsToPixelsY(9800));

    // --- help line ---
    Hilfe(this, QString());
    Hilfe(Frame1, QString());
    Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
    const QString ansicht =
        QStringLiteral("Klicken Sie hier und drücken danach die Taste 'F2', um einzustellen, ob das Rechnungsformular"
                       " beim Öffnen alle Posten auch für zugehörende Blockbuchungen anzeigen soll oder ob nur die"
                       " Posten einer Reservierung angezeigt werden sollen.");
    Hilfe(Frame2, ansicht);
    Hilfe(opAnzeige[0], ansicht);
    Hilfe(opAnzeige[1], ansicht);
    Hilfe(lbArtikel, QStringLiteral("Hinzufügen von Einträgen in die Liste Artikel mit der Enter Taste. Löschen der "
                                    "Einträge mit F2."));
    Hilfe(opRePosten[0], QStringLiteral("Zeigt alle Posten und Übernachtungen an."));
    Hilfe(opRePosten[1],
          QStringLiteral("Zeigt alle Posten und Übernachtungen an, die zu dieser Rechnungsadresse gehören."));
    const QString vorgabe = QStringLiteral("Sie können die Vorgabe mit der rechten Maustaste ändern.");
    Hilfe(opBerechnung[0],
          QStringLiteral("Berechnet die Anzahlung und Restzahlung unter Verwendung des Rechnungsdatums.") + vorgabe);
    Hilfe(opBerechnung[1],
          QStringLiteral("Berechnet die Anzahlung und Restzahlung unter Verwendung des Anreisedartums.") + vorgabe);
    Hilfe(opBerechnung[2], QStringLiteral("Berechnet die Anzahlung unter Verwendung des Rechnungsdatum und die "
                                          "Restzahlung unter Verwendung des Anreisedatums.")
                               + vorgabe);
    Hilfe(txtReNummer_Eigen,
          QStringLiteral("Die Rechnungsnummer kann generell angepasst werden unter 'Datei-Einstellungen' oder bei jeder "
                         "Rechnung eingegeben werden. Grüner Hintergund bedeutet, dass eine eindeutige Rechnungsnummer "
                         "gefunden wurde. Bei Doppelklick wird die nächste freie Nummer angezeigt."));
    Hilfe(txtReText, QStringLiteral("Dieser Text erscheint unterhalb der Aufstellung in der Rechnung oder "
                                    "Reservierungsbesätigung."));
    const QString datumstasten =
        QStringLiteral("Sie können das Datum um einen Tag ändern mit den Tasten \"-\" bzw. \"+\".");
    Hilfe(txtDatum, datumstasten);
    Hilfe(txtDatBis, QStringLiteral("Abreisedatum für aufgeteilte Reservierungen. ") + datumstasten);
    Hilfe(Frame3, QStringLiteral("Sie können auch mehrere Einträge markieren. Einträge, die bereits abgerechnet "
                                 "sind, werden nicht berücksichtigt."));
    Hilfe(txtDatumRechnung,
          QStringLiteral("Geben Sie hier das Rechnungsdatum ein. Im Feld rechts daneben können Sie eine Zahlungsart "
                         "wählen bzw. eingeben. Sie können das Datum um einen Tag ändern mit den Tasten - bzw. +."));
    Hilfe(txtGaeste, QStringLiteral("Anzahl der Gäste für aufgeteilte Reservierungen. Diese Angabe wird in der "
                                    "Statistik ausgewertet."));
    Hilfe(txtMenge, QStringLiteral("Wenn für den Artikel ein Preis als Vorgabe gespeichert wurde, kann bei Änderung "
                                   "der Menge der Preis berechnet werden."));
    Hilfe(txtPreis, QStringLiteral("Preis inkl. MwSt. Speichern mit der 'Enter-Taste'."));
    Hilfe(txtPreisGesamt, QStringLiteral("Preis inkl. MwSt."));
    Hilfe(txtBemerkung, QStringLiteral("Dieser Text kann als Beschreibung in der Rechnung oder "
                                       "Reservierungsbestätigung erscheinen."));
    Hilfe(chKeinDatum, QStringLiteral("Wenn hier ein Häkchen gesetzt wird, wird das Datum in der Rechnung, im Angebot "
                                      "und in der Bestätigung nicht mit angezeigt."));
    Hilfe(cmdSpeichern, QStringLiteral("Speichert Änderungen oder neue Daten für Zusatzposten der Rechnung, ")
                            + QStringLiteral(" einschließlich der gewählten Rechnungsadresse."));

    // --- handlers built so far ---
    connect(mnuSpalten, &QAction::triggered, this, &frmRechnungPo::mnuSpalten_Click);
    connect(mnuSchliessen, &QAction::triggered, this, &frmRechnungPo::cmdSchliessen_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmRechnungPo::cmdSchliessen_Click);
    DruckknoepfeVerbinden();
    connect(CmdNeueDaten, &QPushButton::clicked, this, &frmRechnungPo::CmdNeueDaten_Click);
    connect(txtRenummer, &QLineEdit::textChanged, this, &frmRechnungPo::txtRenummer_Change);
    connect(txtZimmer, &QLineEdit::textChanged, this, &frmRechnungPo::txtZimmer_Change);
    connect(txtReNummer_Eigen, &QLineEdit::textChanged, this, &frmRechnungPo::txtReNummer_Eigen_Change);
    txtReNummer_Eigen->installEventFilter(this);
    txtReText->installEventFilter(this);
    connect(ctrPosten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuKontext->popup(ctrPosten->viewport()->mapToGlobal(p)); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int seite) {
        TabStopsSetzen(this, seite == 1 ? QStringLiteral("tab1") : QStringLiteral("tab0"));
    });
    // The item entry's handlers and field rules (frmRechnungPoPosten.cpp).
    PostenfelderEinrichten();
}

void frmRechnungPo::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(kHilfetext, text);
    w->installEventFilter(this);
}

bool frmRechnungPo::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == txtReNummer_Eigen && ev->type() == QEvent::MouseButtonDblClick) {
        txtReNummer_Eigen_DblClick();
        return true;
    }
    if (obj == txtReNummer_Eigen && ev->type() == QEvent::FocusOut)
        txtReNummer_Eigen_LostFocus();
    if (obj == txtReText && ev->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(ev)->text();
        if (t == QStringLiteral("'") || t == QStringLiteral("~") || t == QStringLiteral(";"))
            return true;
    }
    if (ev->type() == QEvent::Enter || ev->type() == QEvent::MouseMove) {
        const QVariant text = obj->property(kHilfetext);
        if (text.isValid() && lbHilfe)
            lbHilfe->setText(text.toString());
    }
    return QDialog::eventFilter(obj, ev);
}

// ---------------------------------------------------------------------------
// Loading

bool frmRechnungPo::Laden()
{
    Programmzustand& P = Prog();
    if (P.RechnungGeoeffnet)
        return true;
    P.RechnungGeoeffnet = true;
    m_geladen = true;

    cboZahlart->ListeLaden();

    const RechnungsVorgaben v = RechnungsVorgabenLesen();
    if (v.Anzahlung)
        chAnzahlung->setChecked(*v.Anzahlung);
    opBerechnung[std::size_t(v.Berechnung)]->setChecked(true);
    RechnungGlobal().BezugZahlungsziel = BezugZahlungszielVon(v.Berechnung);

    RabattTexteLaden();
    RabattBetraegeLaden();
    cboRabattText->setEditText(QStringLiteral("Rabatt"));

    cboGastNeu->setCurrentIndex(-1);

    txtIDBelegung->setText(QString::number(IDBelegung));
    opAnzeige[v.NurEinzel ? 1 : 0]->setChecked(true);
    txtDatumRechnung->setText(Heute());
    MWSTFuellen();
    ArtKategorie();

    FlexgridFuellenPosten(0, 0, v.NurEinzel);
    const bool ergebnis = Rows() == 1;

    qint32 id = txtIDBelegung->text().toInt();
    ZeileAuswerten(id, Zeilenart::Aufenthalt);
    clsRechnung& R = RechnungGlobal();
    txtAlleBelegungen->setText(R.AlleBelegungenAufListen(id, 0));
    const int r = Row();
    KopfUebertragen();
    txtRenummer->setText(QString::number(R.RechnungFinden(id, 0)));
    txtStatus->setText(txtRenummer->text() == QStringLiteral("0") && TextMatrix(r, 5) == QStringLiteral("Ja")
                           ? QStringLiteral("BG")
                           : TextMatrix(r, 1));
    txtZimmer->setText(TextMatrix(r, 9));
    BoundTextSetzen(*cboGastNeu, TextMatrix(r, 2));
    txtBoundtext->setText(TextMatrix(r, 2));
    RechnungGlobal().KopfAdresseGezeigt(BoundText(*cboGastNeu).toInt());
    txtIDadresse->setText(TextMatrix(r, 2));

    CmdNeueDaten_Click();
    txtDatum->setText(Heute());
    txtSchliessenMeldung->setText(QStringLiteral("0"));
    SteuerelementeSetzen();
    if (P.Beispielmodus)
        mnuAuswertung->menuAction()->setEnabled(false);
    return ergebnis;
}

void frmRechnungPo::RabattTexteLaden()
{
    cboRabattText->clear();
    cboRabattText->addItems(RabattTexteLesen());
}

void frmRechnungPo::RabattBetraegeLaden()
{
    cboRabatt_betrag->clear();
    cboRabatt_betrag->addItems(RabattBetraegeLesen());
}

void frmRechnungPo::MWSTFuellen()
{
    QString datum = txtDatumRechnung->text();
    if (datum.trimmed().isEmpty())
        datum = Heute();
    const QString schluessel = MWSTGlobal().AktuelleMwStErmitteln(false, datum);
    cboMwSt->clear();
    for (const MwStEintrag& e : MwStSaetzeLesen(schluessel))
        cboMwSt->addItem(QString::number(e.Steuersatz).replace(u'.', u','), e.ID);
}

void frmRechnungPo::ArtKategorie()
{
    cboArtikel->clear();
    const std::vector<clsArtikel>& a = Prog().ArtKategorien;
    if (a.size() == 1 && a.front().Art_Bez.isEmpty())
        return;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].Art_Bez.isEmpty())
            cboArtikel->addItem(a[i].Art_Bez, int(i));
    cboArtikel->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------
// The item grid

int frmRechnungPo::Rows() const
{
    return ctrPosten->rowCount() + 1;
}

QString frmRechnungPo::TextMatrix(int Zeile, int Spalte) const
{
    if (Zeile == 0) {
        const QTableWidgetItem* k = ctrPosten->horizontalHeaderItem(Spalte);
        return k ? k->text() : QString();
    }
    const QTableWidgetItem* i = ctrPosten->item(Zeile - 1, Spalte);
    return i ? i->text() : QString();
}

int frmRechnungPo::Row() const
{
    return ctrPosten->currentRow() + 1;
}

void frmRechnungPo::SpaltenbreitenSetzen()
{
    const std::optional<std::array<int, kPostenSpalten>> gespeichert = PostenspaltenLesen();
    const std::array<int, kPostenSpalten>& b = gespeichert ? *gespeichert : PostenspaltenVorgabe();
    for (int i = 0; i < kPostenSpalten; ++i) {
        const int breite = i <= 2 ? 0 : b[std::size_t(i)];
        ctrPosten->setColumnHidden(i, breite <= 0);
        if (breite <= 0)
            continue;
        int pixel = gespeichert ? twipsToPixelsX(breite) : ColumnWidthAtLeastHeader(*ctrPosten, i, twipsToPixelsX(breite));
        // The date columns show a whole date at the font in use.
        if (!gespeichert && (i == 6 || i == 7))
            pixel = std::max(pixel, ctrPosten->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 14);
        ctrPosten->setColumnWidth(i, pixel);
    }
}

void frmRechnungPo::FlexgridFuellenPosten(qint32 /*ID*/, qint32 IDAdresse, bool NurEinzel)
{
    try {
        m_zimmerlisteTitel.clear();
        ctrPosten->clearContents();
        ctrPosten->setRowCount(1);
        txtSchliessenMeldung->setText(QStringLiteral("0"));

        const QString raum = Raumkopf();
        const QStringList kopf{QString(), QString(), QString(), QStringLiteral("Gast"),
                               QStringLiteral("Rechnung an:"), QStringLiteral("Abger."), QStringLiteral("Datum"),
                               QStringLiteral("Bis"), QStringLiteral("Gäste"),
                               raum + QStringLiteral("/Reservierungsnummer"), QStringLiteral("Artikel"),
                               QStringLiteral("Menge"), QStringLiteral("Einzelpreis"), QStringLiteral("Gesamtpreis"),
                               QStringLiteral("MwSt"), QStringLiteral("Bemerkungen")};
        ctrPosten->setHorizontalHeaderLabels(kopf);
        for (int c = 0; c < kPostenSpalten; ++c) {
            const bool rechts = c >= 11 && c <= 14;
            ctrPosten->horizontalHeaderItem(c)->setTextAlignment(
                (rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        SpaltenbreitenSetzen();

        const Postenliste l = PostenLesen(IDBelegung, Ist_Angebot, IDAdresse, NurEinzel);
        if (!l.Zeilen.empty()) {
            ctrPosten->setRowCount(int(l.Zeilen.size()));
            QFont fett = ctrPosten->font();
            fett.setBold(true);
            for (int r = 0; r < int(l.Zeilen.size()); ++r) {
                const Postenzeile& z = l.Zeilen[std::size_t(r)];
                const bool aufenthalt = z[1] == QStringLiteral("B");
                for (int c = 0; c < kPostenSpalten; ++c) {
                    auto* i = new QTableWidgetItem(z[std::size_t(c)]);
                    if (c >= 11 && c <= 14)
                        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    if (aufenthalt && c >= 1 && c <= 14)
                        i->setFont(fett);
                    ctrPosten->setItem(r, c, i);
                }
            }
        }
        m_zimmerlisteTitel = l.ZimmerlisteTitel;
        setWindowTitle(QStringLiteral("Rechnungen für ") + QString(raum).remove(u':') + u':' + m_zimmerlisteTitel);
        m_blockAnsichtLaeuft = false;
        m_adressAnsichtLaeuft = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::mnuSpalten_Click()
{
    try {
        QList<int> breiten;
        for (int i = 0; i < kPostenSpalten; ++i)
            breiten << (ctrPosten->isColumnHidden(i) ? 0 : pixelsToTwipsX(ctrPosten->columnWidth(i)));
        PostenspaltenSpeichern(breiten);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::ZeileAuswerten(qint32 ID, Zeilenart Art)
{
    if (OhneAbrechnung || ZeilenauswertungAus())
        return;
    if (Rows() == 1)
        return;
    try {
        QFont fett = ctrPosten->font();
        fett.setBold(true);
        for (int r = 1; r < Rows(); ++r) {
            if (TextMatrix(r, 1) != QStringLiteral("B"))
                continue;
            for (int c = 1; c <= 14; ++c)
                if (QTableWidgetItem* i = ctrPosten->item(r - 1, c))
                    i->setFont(fett);
        }
        int ziel = 1;
        const bool suchen = !TextMatrix(1, 0).isEmpty() && ID != 0;
        if (suchen) {
            ziel = Rows() - 1;
            for (int r = 1; r < Rows(); ++r) {
                bool ok = false;
                const qint64 wert = TextMatrix(r, 0).toLongLong(&ok);
                if (!ok)
                    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
                const bool aufenthalt = TextMatrix(r, 1) == QStringLiteral("B");
                const bool passt = Art == Zeilenart::Beliebig || (Art == Zeilenart::Aufenthalt) == aufenthalt;
                if (wert == ID && passt) {
                    ziel = r;
                    break;
                }
            }
        }
        ctrPosten->setCurrentCell(ziel - 1, 3);
        if (QTableWidgetItem* i = ctrPosten->item(ziel - 1, 3))
            i->setBackground(QColor(kHellgruen));
        if (suchen && Rows() > 14 && ziel != 1)
            ctrPosten->verticalScrollBar()->setValue(ziel - 2);

        const int r = Row();
        clsRechnung& R = RechnungGlobal();
        KopfUebertragen();
        if (TextMatrix(r, 1) == QStringLiteral("B")) {
            txtIDBelegung->setText(TextMatrix(r, 0));
            txtRenummer->setText(txtIDBelegung->text().isEmpty()
                                     ? QStringLiteral("0")
                                     : QString::number(R.RechnungFinden(txtIDBelegung->text().toInt(), 0)));
        } else {
            txtID->setText(TextMatrix(r, 0));
            const qint32 posten = txtID->text().toInt();
            txtRenummer->setText(posten != 0 ? QString::number(R.RechnungFinden(0, posten)) : QStringLiteral("0"));
        }
        txtStatus->setText(TextMatrix(r, 5) == QStringLiteral("Ja") && txtRenummer->text() == QStringLiteral("0")
                               ? QStringLiteral("BG")
                               : TextMatrix(r, 1));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::Kopf(bool an)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cboZahlart, cboRabatt, cboRabatt_betrag, cboRabattText,
                                                      txtReText, txtReNummer_Eigen, chAnzahlung, txtDatumRechnung})
        w->setEnabled(an);
    for (QRadioButton* o : opBerechnung)
        o->setEnabled(an && chAnzahlung->isChecked());
}

void frmRechnungPo::Bezahlen(Bezahlstil stil)
{
    m_bezahlstil = stil;
    Hintergrund(cmdBezahlen, stil == Bezahlstil::Bezahlt ? kHellgruen : kLachs);
    cmdBezahlen->setText(stil == Bezahlstil::Bezahlt ? QStringLiteral("Beza&hlt") : QStringLiteral("Beza&hlen"));
    cmdBezahlen->setEnabled(stil == Bezahlstil::Offen);
    // The status box beside the total says what the button says.
    if (stil == Bezahlstil::Bezahlt)
        txtAbgerechnet->setText(QStringLiteral("Bezahlt"));
    else if (txtAbgerechnet->text() == QLatin1String("Bezahlt"))
        txtAbgerechnet->setText(QStringLiteral("Offen"));
}

void frmRechnungPo::BezahlenNachRechnung()
{
    const clsRechnung& R = RechnungGlobal();
    Bezahlen(!R.Ist_Rechnung ? Bezahlstil::Zu : R.ReIstVollstBezahlt ? Bezahlstil::Bezahlt : Bezahlstil::Offen);
}

void frmRechnungPo::BezahlenNachZahlung()
{
    Bezahlen(RechnungGlobal().ReIstVollstBezahlt ? Bezahlstil::Bezahlt : Bezahlstil::Offen);
}

void frmRechnungPo::Teilung(bool an)
{
    mnuTeilen->setEnabled(an);
    mnuKeineTeilung->setEnabled(an);
}

void frmRechnungPo::SteuerelementeSetzen()
{
    try {
        if (!Prog().RechnungGeoeffnet)
            return;
        const int r = Row();
        bool ok = false;
        const qint32 beleg = txtRenummer->text().trimmed().toInt(&ok);
        if (!ok)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
        KopfUebertragen();
        RechnungGlobal().RechnungsdatumZahlartFinden(beleg > 0 ? beleg : 0);

        const QString art = TextMatrix(r, 1);
        const QString abgerechnet = TextMatrix(r, 5);
        if (abgerechnet == QStringLiteral("Ja")) {
            cmdLoeschen->setEnabled(false);
            cmdSpeichern->setEnabled(art == QStringLiteral("B"));
        } else {
            for (QPushButton* b : {cmdLoeschen, cmdSpeichern, cmdEinzelRechnung[1], cmdEinzelRechnung[2]})
                b->setEnabled(true);
        }
        const QString status = txtStatus->text();
        if (status.isEmpty())
            return;
        const bool dokument = beleg > 0;
        const bool nein = abgerechnet == QStringLiteral("Nein");

        if (Ist_Angebot) {
            cmdEinzelRechnung[2]->hide();
            cmdEinzelRechnung[0]->setEnabled(false);
            Bezahlen(Bezahlstil::Zu);
            cmdDrucken->setEnabled(false);
            Teilung(false);
            cmdEinzelRechnung[1]->setEnabled(dokument);
            cmdAngebot->setVisible(abgerechnet != QStringLiteral("Warten") && status != QStringLiteral("BG"));
            frAdressse->setTitle(QStringLiteral("Adresse für das Angebot"));
            frRechnung->setTitle(QStringLiteral("Angebot"));
        } else {
            frAdressse->setTitle(QStringLiteral("Adresse für die Bestätigung oder Rechnung"));
            frRechnung->setTitle(QStringLiteral("Bestätigung/Rechnung"));
            if (beleg != 0) {
                const QString buchstabe = txtReNummer_Eigen->text().left(1);
                if (buchstabe == QStringLiteral("R"))
                    cmdZahlDetails->setEnabled(true);
                else if (buchstabe == QStringLiteral("B"))
                    cmdEinzelRechnung[2]->setEnabled(true);
            }
            cmdAngebot->hide();

            // (0), (1), (2) of cmdEinzelRechnung; (2) shown or hidden.
            auto setzen = [&](bool kopf, bool e0, bool e1, bool zeige2, bool drucken, bool gast, bool teilen) {
                Kopf(kopf);
                cmdEinzelRechnung[0]->setEnabled(e0);
                cmdEinzelRechnung[1]->setEnabled(e1);
                cmdEinzelRechnung[2]->setVisible(zeige2);
                cmdDrucken->setEnabled(drucken);
                cboGastNeu->setEnabled(gast);
                Teilung(teilen);
            };
            if (status == QStringLiteral("BG")) {
                cboZahlart->setEnabled(false);
                txtDatumRechnung->setEnabled(false);
                cmdEinzelRechnung[0]->setEnabled(false);
                cmdEinzelRechnung[1]->setEnabled(false);
                cmdEinzelRechnung[2]->hide();
                cmdDrucken->setEnabled(false);
                cboGastNeu->setEnabled(abgerechnet == QStringLiteral("Ja"));
                Teilung(true);
                Bezahlen(Bezahlstil::Zu);
            } else if (status == QStringLiteral("Z") || status == QStringLiteral("G")) {
                if (dokument && nein) {
                    setzen(true, true, true, true, true, true, false);
                    cmdEinzelRechnung[2]->setEnabled(true);
                } else if (dokument) {
                    setzen(false, false, true, false, true, false, false);
                } else {
                    setzen(true, true, false, true, true, true, false);
                }
                BezahlenNachRechnung();
            } else if (status == QStringLiteral("B")) {
                if (dokument && nein) {
                    setzen(true, true, true, true, true, true, true);
                    Bezahlen(Bezahlstil::Zu);
                } else if (dokument) {
                    setzen(false, false, true, false, true, false, false);
                    BezahlenNachZahlung();
                } else {
                    setzen(true, true, false, true, true, true, true);
                    Bezahlen(Bezahlstil::Zu);
                }
            }
        }
        if (abgerechnet == QStringLiteral("Warten")) {
            cmdEinzelRechnung[0]->setEnabled(false);
            cmdEinzelRechnung[2]->hide();
            cmdDrucken->setEnabled(false);
            cmdAngebot->hide();
            Bezahlen(Bezahlstil::Zu);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::txtRenummer_Change()
{
    if (NichtFuellen)
        return;
    try {
        clsRechnung& R = RechnungGlobal();
        if (!R.RechDatum.isValid()) {
            R.KopfGeladen.reset();
            txtDatumRechnung->setText(Heute());
            MWSTFuellen();
            cboZahlart->setEditText(QStringLiteral("Bar"));
            txtBrutto->clear();
            txtMWST->clear();
            txtNetto->clear();
            txtReNummer_Eigen->setText(QStringLiteral("0"));
            txtReNummer_Eigen->setEnabled(true);
            chAnzahlung->setEnabled(true);
            cboRabatt->setEditText(QStringLiteral("Betrag"));
            cboRabattText->setEditText(QStringLiteral("Rabatt"));
            cboRabatt_betrag->setEditText(QString());
            txtReText->clear();
            chAnzahlung->setChecked(Prog().RechnungAnzahlungVorgabe == QStringLiteral("Ja"));
            for (QRadioButton* o : opBerechnung)
                o->setEnabled(chAnzahlung->isChecked());
        } else {
            txtDatumRechnung->setText(R.RechDatum.toString(QStringLiteral("dd.MM.yyyy")));
            MWSTFuellen();
            txtReNummer_Eigen->setText(R.Renummer_eigen);
            const int option = R.BezugZahlungsziel == QStringLiteral("Reiseantritt")     ? 1
                               : R.BezugZahlungsziel == QStringLiteral("Rechnungsdatum") ? 0
                                                                                          : 2;
            opBerechnung[std::size_t(option)]->setChecked(true);
            cboZahlart->setEditText(R.RechZahlart);
            chAnzahlung->setChecked(R.RechAnzahlung == QStringLiteral("Y"));
            // Net is gross less VAT in whole cents, so the three add up.
            const qint64 brutto = db::money::cents(R.RechBrutto);
            const qint64 mwst = db::money::cents(R.RechMWST);
            txtBrutto->setText(germanNumber(double(brutto) / 100, 2, false));
            txtMWST->setText(germanNumber(double(mwst) / 100, 2, false));
            txtNetto->setText(germanNumber(double(brutto - mwst) / 100, 2, false));
            cboRabatt->setEditText(R.Rabatt);
            txtReText->setText(R.RE_TEXT);
            cboRabatt_betrag->setEditText(germanNumber(R.Rabatt_betrag, 2, false));
            cboRabattText->setEditText(R.Rabatt_Text);
            // The header as shown now is what a later store writes against.
            KopfUebertragen();
            R.KopfGezeigt(txtRenummer->text().toInt(), Rechnungskopf());
        }
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::txtZimmer_Change()
{
    const QString titel = windowTitle();
    if (titel.isEmpty())
        return;
    const QString letztes = titel.split(u':').last();
    if (letztes.isEmpty())
        return;
    setWindowTitle(QString(titel).replace(letztes, u' ' + QString(txtZimmer->text()).remove(u':')));
}

void frmRechnungPo::txtReNummer_Eigen_Change()
{
    try {
        const bool vorhanden = ReNummerEigenVorhanden(txtReNummer_Eigen->text(), txtRenummer->text().toInt());
        Hintergrund(txtReNummer_Eigen, vorhanden ? kLachs : kHellgruen);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::txtReNummer_Eigen_LostFocus()
{
    if (txtReNummer_Eigen->palette().color(QPalette::Base) == QColor(kLachs))
        txtReNummer_Eigen->clear();
}

void frmRechnungPo::txtReNummer_Eigen_DblClick()
{
    try {
        const qint32 beleg = txtRenummer->text().toInt();
        const qint64 vorschlag = beleg <= 0 ? NaechsteFreieNummer() : beleg;
        txtReNummer_Eigen->setText(QString::number(vorschlag));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::KopfUebertragen()
{
    RechnungsKopf& k = Rechnungskopf();
    k.txtReNummer = txtRenummer->text();
    k.txtReNummer_Eigen = txtReNummer_Eigen->text();
    k.txtDatum = txtDatum->text();
    k.txtDatumRechnung = txtDatumRechnung->text();
    k.cboZahlart = cboZahlart->currentText();
    k.cboGastNeu = BoundText(*cboGastNeu).toInt();
    k.chAnzahlung = chAnzahlung->isChecked();
    k.opBerechnung = -1;
    for (int i = 0; i < 3; ++i)
        if (opBerechnung[std::size_t(i)]->isChecked())
            k.opBerechnung = i;
    k.txtReText = txtReText->text();
    k.txtMWST = txtMWST->text();
    k.txtBrutto = txtBrutto->text();
    k.txtNetto = txtNetto->text();
    k.cboRabatt = cboRabatt->currentText();
    k.cboRabattText = cboRabattText->currentText();
    k.cboRabatt_betrag = cboRabatt_betrag->currentText();
    k.txtIDBelegung = txtIDBelegung->text();
    k.Ist_Angebot = Ist_Angebot;
    k.NichtFuellen = NichtFuellen;
}

void frmRechnungPo::KopfAnzeigen()
{
    const RechnungsKopf& k = Rechnungskopf();
    NichtFuellen = true;
    txtRenummer->setText(k.txtReNummer);
    NichtFuellen = false;
    txtReNummer_Eigen->setText(k.txtReNummer_Eigen);
    txtDatumRechnung->setText(k.txtDatumRechnung);
    cboZahlart->setEditText(k.cboZahlart);
    chAnzahlung->setChecked(k.chAnzahlung);
    if (k.opBerechnung >= 0 && k.opBerechnung < 3)
        opBerechnung[std::size_t(k.opBerechnung)]->setChecked(true);
    txtReText->setText(k.txtReText);
    txtMWST->setText(k.txtMWST);
    txtBrutto->setText(k.txtBrutto);
    txtNetto->setText(k.txtNetto);
    cboRabatt->setEditText(k.cboRabatt);
    cboRabattText->setEditText(k.cboRabattText);
    cboRabatt_betrag->setEditText(k.cboRabatt_betrag);
}

// ---------------------------------------------------------------------------
// Item entry

void frmRechnungPo::LeerenPosten()
{
    txtID->setText(QStringLiteral("0"));
    txtID->setEnabled(false);
    PostenTeilweiseLeeren();
    txtDatum->setText(Heute());
    txtDatum->setEnabled(true);
    txtGaeste->clear();
    txtGaeste->setEnabled(false);
    Hintergrund(txtGaeste, kHellgelb);
    chKeinDatum->setEnabled(true);
    txtDatBis->clear();
    txtDatBis->setEnabled(false);
    Hintergrund(txtDatBis, kHellgelb);
    txtSchliessenMeldung->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Showing

// The tab control answers each layout request by laying itself out anew,
// which asks its parent's layout again, and that its pages: settled one
// round per pass of the event loop, each round after the first paint would
// paint the whole tab control again (three to four times before the window
// is still). Running those rounds here, before the window is mapped, gives
// the same geometry with a single paint.
void frmRechnungPo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    constexpr int kLayoutRunden = 8;
    for (int i = 0; i < kLayoutRunden; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// ---------------------------------------------------------------------------
// Closing

void frmRechnungPo::cmdSchliessen_Click()
{
    close();
}

void frmRechnungPo::closeEvent(QCloseEvent* e)
{
    if (!m_geladen) {
        e->accept();
        return;
    }
    Form_Unload();
    if (m_geladen)
        e->ignore();
    else
        e->accept();
}

// Closing runs the checks in order and stops at the first that keeps the
// window open; only then is everything released.
void frmRechnungPo::Form_Unload()
{
    try {
        if (!SchliessenPruefen())
            return;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    Freigeben();
}

} // namespace kv
