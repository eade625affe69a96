// The invoice editor's widgets built group by group in tab order, their help texts and the window's own handlers.
#include "invoices/frmRechnungPo.h"

#include "common/Adressnamen.h"
#include "common/Werkzeuge.h"
#include "invoices/Eingabeliste.h"
#include "invoices/Rechnungsposten.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// The bytes are read as UTF-8 because some names carry umlauts or an ß, such as "mnuBezÄndern" and
// "fldStraße"; the source must stay saved in that encoding.
void Benennen(QObject* o, const char* n)
{
    o->setObjectName(QString::fromUtf8(n));
}

// Creates a named button owned by its parent, but places it in no layout and gives it no tag. The
// caller does both where they are needed.
QPushButton* NeuerKnopf(const char* n, const QString& text, QWidget* eltern)
{
    // An "&" in the text makes the next letter an Alt shortcut for the whole window. As built
    // here, the menu titles take D, B, E and X, and the buttons S, N, Ö, V, W, R, U, O, Ä, A, H,
    // Z, C, K, T and Ü, with no letter used twice. A new button needs a free letter, since Qt does
    // not click a button whose shortcut is ambiguous.
    auto* b = new QPushButton(text, eltern);
    Benennen(b, n);
    return b;
}

// A tag names the tab page whose tab order the field belongs to.
QLineEdit* NeuesFeld(const char* n, QWidget* eltern, const QString& tag = QString())
{
    auto* e = new QLineEdit(eltern);
    Benennen(e, n);
    // Without a tag the property is not set at all, so property("Tag") yields an invalid QVariant.
    // That is the case for the item entry fields and the hidden state fields, which belong to
    // neither tab page.
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
    return e;
}

// Counterpart of NeuesFeld for combo boxes. It takes no tag, so boxes on a tab page must have
// "Tag" set by the caller.
QComboBox* NeueAuswahl(const char* n, QWidget* eltern, bool editierbar = true)
{
    auto* c = new QComboBox(eltern);
    Benennen(c, n);
    if (editierbar)
        EditierbarMachen(*c);
    // Qt would otherwise append typed text to the list when Enter is pressed in an editable box.
    // With NoInsert, entries get into the list through code alone.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

// Builds the whole window and is meant to run once: a second call would create another set of
// widgets and overwrite the member pointers. The order of the steps matters twice. Qt's default
// tab order follows the order of creation, and the last three steps use widgets that the earlier
// ones have made.
void frmRechnungPo::Aufbauen()
{
    MenueAufbauen();
    PostenrasterAufbauen();
    SSTab1 = new QTabWidget(this);
    Benennen(SSTab1, "SSTab1");
    // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
    auto* seite0 = new QWidget;
    auto* seite1 = new QWidget;
    // The order of the two addTab calls fixes the page numbers. The currentChanged handler in
    // HandlerVerbinden takes index 1 for the address page, so a page inserted before it would need
    // a change there too.
    SSTab1->addTab(seite0, QStringLiteral("Rechnung/Bestätigung"));
    SSTab1->addTab(seite1, QStringLiteral("Rechnungsadresse ändern"));
    KopfseiteAufbauen(seite0);
    AdressseiteAufbauen(seite1);
    AnsichtAufbauen();
    EingabeAufbauen();
    BelegknoepfeAufbauen();
    ZustandsfelderAufbauen();
    // Needs the grid, the tabs, both frames, the buttons and the help label to exist. It also
    // creates Frame3, to which HilfetexteSetzen attaches a text, so these two calls cannot be
    // swapped.
    Anordnen();
    HilfetexteSetzen();
    // Comes last so that the starting values set while building, such as the "0" in txtID or the
    // checked opRePosten[0], do not set off the handlers connected there.
    HandlerVerbinden();
}

// The menu bar and the grid's pop-up menu.
void frmRechnungPo::MenueAufbauen()
{
    // Only created and filled here; Anordnen puts it at the top of the window through the layout's
    // setMenuBar.
    menuLeiste = new QMenuBar(this);
    Benennen(menuLeiste, "menuLeiste");
    mnuFile = menuLeiste->addMenu(QStringLiteral("&Datei"));
    Benennen(mnuFile, "mnuFile");
    mnuEinstellungen = mnuFile->addAction(QStringLiteral("Ein&stellungen"));
    Benennen(mnuEinstellungen, "mnuEinstellungen");
    mnuFile->addSeparator();
    mnuSchliessen = mnuFile->addAction(QStringLiteral("Schli&eßen"));
    // The object name has an ß although the member is spelled with ss. A search by object name has
    // to use this spelling; the same goes for "mnuBezÄndern", "fldStraße", "cmdÜbersicht",
    // "txtGäste" and "cmdLöschen".
    Benennen(mnuSchliessen, "mnuSchließen");
    mnuEdit = menuLeiste->addMenu(QStringLiteral("&Bearbeiten"));
    Benennen(mnuEdit, "mnuEdit");
    mnuSpalten = mnuEdit->addAction(QStringLiteral("S&paltenbreiten speichern"));
    Benennen(mnuSpalten, "mnuSpalten");
    mnuEdit->addSeparator();
    mnuStatus = mnuEdit->addAction(QStringLiteral("&Status kontrollieren"));
    Benennen(mnuStatus, "mnuStatus");
    mnuReserv = menuLeiste->addMenu(QStringLiteral("R&eservierungen"));
    Benennen(mnuReserv, "mnuReserv");
    mnuTeilen = mnuReserv->addAction(QStringLiteral("Reservierung &aufteilen"));
    Benennen(mnuTeilen, "mnuTeilen");
    mnuKeineTeilung = mnuReserv->addAction(QStringLiteral("&Teilung aufheben"));
    Benennen(mnuKeineTeilung, "mnuKeineTeilung");
    mnuAuswertung = menuLeiste->addMenu(QStringLiteral("E&xtras"));
    Benennen(mnuAuswertung, "mnuAuswertung");
    mnuAdress = mnuAuswertung->addAction(QStringLiteral("&Adressverwaltung"));
    Benennen(mnuAdress, "mnuAdress");
    mnuAuswertung->addSeparator();
    mnuReStatistik = mnuAuswertung->addAction(QStringLiteral("&Rechnungsstatistik"));
    Benennen(mnuReStatistik, "mnuReStatistik");
    // The grid's pop-up menu: not on the bar.
    mnuKontext = new QMenu(QStringLiteral("Kontext"), this);
    Benennen(mnuKontext, "mnuKontext");
    mnuBezAendern = mnuKontext->addAction(QStringLiteral("&Bezeichnung der Reservierung ändern"));
    Benennen(mnuBezAendern, "mnuBezÄndern");
}

// Sets up the grid's shape and behaviour only; column titles and rows are not filled in here.
void frmRechnungPo::PostenrasterAufbauen()
{
    ctrPosten = new QTableWidget(this);
    Benennen(ctrPosten, "ctrPosten");
    ctrPosten->setColumnCount(kPostenSpalten);
    ctrPosten->verticalHeader()->hide();
    // The user cannot type into cells, though code can still change them. Items are edited through
    // the entry fields in Frame1.
    ctrPosten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click marks the whole row. The table widget's default mode also allows several rows to be
    // marked, which the help text for the document buttons relies on.
    ctrPosten->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Makes Qt emit customContextMenuRequested on a right click. Without this policy the handler
    // that opens mnuKontext would not be called.
    ctrPosten->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row height comes from the vertical header even while it is hidden. 240 twips are a sixth of
    // an inch, so 16 pixels at 96 dpi.
    ctrPosten->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    ctrPosten->setMinimumHeight(twipsToPixelsY(3200));
}

// The page "Rechnung/Bestätigung": the header of the selected row's document.
void frmRechnungPo::KopfseiteAufbauen(QWidget* seite0)
{
    // This text has to match the one HandlerVerbinden passes to TabStopsSetzen for this page; a
    // field with another spelling would not be counted as part of it.
    const QString tab0 = QStringLiteral("tab0");
    frRechnung = new QGroupBox(QStringLiteral("Bestätigung/Rechnung"), seite0);
    Benennen(frRechnung, "frRechnung");
    txtDatumRechnung = NeuesFeld("txtDatumRechnung", frRechnung, tab0);
    cboZahlart = new ZahlartAuswahl(ZahlartAuswahl::Fenster::Rechnung, frRechnung);
    cboZahlart->setProperty("Tag", tab0);
    txtReNummer_Eigen = NeuesFeld("txtReNummer_Eigen", frRechnung, tab0);
    // Room for a whole number with its prefix and year ("RE- 0002 2026").
    txtReNummer_Eigen->setMinimumWidth(txtReNummer_Eigen->fontMetrics().horizontalAdvance(QStringLiteral("RE- 00000 0000"))
                                       + 16);
    cboRabatt = NeueAuswahl("cboRabatt", frRechnung);
    cboRabatt->setProperty("Tag", tab0);
    // Index 0 is the amount and index 1 the percentage. Qt selects the first item added to an
    // empty box, so the box starts on "Betrag".
    cboRabatt->addItems({QStringLiteral("Betrag"), QStringLiteral("Prozent")});
    cboRabatt->setToolTip(
        QStringLiteral("Skonto wird vom Bruttowert berechnet, sonst wird der Nettowert zu Grunde gelegt"));
    cboRabattText = NeueAuswahl("cboRabattText", frRechnung);
    cboRabattText->setProperty("Tag", tab0);
    cboRabattText->setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2. "
                                             "(Text für die Rechnung, z.B. Skonto oder Rabatt)"));
    cboRabatt_betrag = NeueAuswahl("cboRabatt_betrag", frRechnung);
    cboRabatt_betrag->setProperty("Tag", tab0);
    cboRabatt_betrag->setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2."));
    cmdMWstWeg = NeuerKnopf("cmdMWstWeg", QStringLiteral("Brutto"), frRechnung);
    cmdMWstWeg->setProperty("Tag", tab0);
    txtNetto = NeuesFeld("txtNetto", frRechnung, tab0);
    txtMWST = NeuesFeld("txtMWST", frRechnung, tab0);
    txtBrutto = NeuesFeld("txtBrutto", frRechnung, tab0);
    // The three totals are for display: the user can select and copy them but not type, while
    // setText from code still works.
    for (QLineEdit* e : {txtNetto, txtMWST, txtBrutto}) {
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(true);
    }
    chAnzahlung = new QCheckBox(QStringLiteral("An- und Rest- zahlung ausweisen"), frRechnung);
    Benennen(chAnzahlung, "chAnzahlung");
    chAnzahlung->setProperty("Tag", tab0);
    frAnzahlung = new QGroupBox(QStringLiteral("Berechnung der Zahlungsziele"), frRechnung);
    Benennen(frAnzahlung, "frAnzahlung");
    {
        auto* l = new QVBoxLayout(frAnzahlung);
        const QStringList texte{QStringLiteral("nach Rechnungsdatum"), QStringLiteral("vor Reiseantritt"),
                                QStringLiteral("geteilt")};
        for (int i = 0; i < 3; ++i) {
            // Radio buttons with the same parent exclude one another in Qt, so no button group is
            // needed. None is checked here; the choice has to be set by other code. The index is
            // the meaning: 0 counts from the invoice date, 1 from the arrival, 2 splits the two,
            // and HilfetexteSetzen uses the same numbering.
            opBerechnung[std::size_t(i)] = new QRadioButton(texte[i], frAnzahlung);
            opBerechnung[std::size_t(i)]->setObjectName(QStringLiteral("opBerechnung_%1").arg(i));
            opBerechnung[std::size_t(i)]->setProperty("Tag", tab0);
            l->addWidget(opBerechnung[std::size_t(i)]);
        }
    }
    txtReText = NeuesFeld("txtReText", frRechnung, tab0);
    chFruestueckUnterdruecken = new QCheckBox(QStringLiteral("Text für die Verpflegung unterdrücken"), frRechnung);
    Benennen(chFruestueckUnterdruecken, "chFruestueckUnterdruecken");
    chFruestueckUnterdruecken->setProperty("Tag", tab0);
    txtAbgerechnet = NeuesFeld("txtAbgerechnet", frRechnung, tab0);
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
        // Starts at row 3, column 2 and spans two rows and three columns, so it fills columns 2 to
        // 4 of rows 3 and 4. Columns 0 and 1 stay free for the two check boxes, one in each row.
        g->addWidget(frAnzahlung, 3, 2, 2, 3);
        g->addWidget(chFruestueckUnterdruecken, 4, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Text "), frRechnung), 5, 0);
        g->addWidget(txtReText, 5, 1, 1, 4);
    }
    (new QVBoxLayout(seite0))->addWidget(frRechnung);
}

// The page "Rechnungsadresse ändern".
void frmRechnungPo::AdressseiteAufbauen(QWidget* seite1)
{
    const QString tab1 = QStringLiteral("tab1");
    frAdressse = new QGroupBox(QStringLiteral("Adresse für die Bestätigung oder Rechnung"), seite1);
    Benennen(frAdressse, "frAdressse");
    // The billing address: a window of the address list read as needed.
    m_adressauswahl = new Adressauswahl(Adresstext::Name, frAdressse);
    // Both members point to the same widget, once as its own class and once as a plain combo box.
    // Whoever replaces one must replace the other; frAdressse owns the object.
    cboGastNeu = m_adressauswahl;
    Benennen(cboGastNeu, "cboGastNeu");
    // Set by hand because NeueAuswahl would create an ordinary QComboBox instead of the address
    // list.
    cboGastNeu->setEditable(true);
    cboGastNeu->setInsertPolicy(QComboBox::NoInsert);
    cboGastNeu->setProperty("Tag", tab1);
    txtVorname = NeuesFeld("txtVorname", frAdressse, tab1);
    fldStrasse = NeuesFeld("fldStraße", frAdressse, tab1);
    fldPLZ = NeuesFeld("fldPLZ", frAdressse, tab1);
    fldStadt = NeuesFeld("fldStadt", frAdressse, tab1);
    // The address is shown, not edited, in these four fields; the name box beside them is the one
    // place on this page where text can be entered.
    for (QLineEdit* e : {txtVorname, fldStrasse, fldPLZ, fldStadt}) {
        e->setReadOnly(true);
        Hintergrund(e, kHellgelb);
    }
    cmdAdressZU = NeuerKnopf("cmdAdressZU", QStringLiteral("Re&chnungsadresse zuordnen"), frAdressse);
    cmdAktualisieren = NeuerKnopf("cmdAktualisieren", QStringLiteral("A&ktualisieren"), frAdressse);
    cmdADressverw = NeuerKnopf("cmdADressverw", QStringLiteral("Adressverwal&tung"), frAdressse);
    cmdUeebersicht = NeuerKnopf("cmdÜebersicht", QStringLiteral("Adress&übersicht"), frAdressse);
    // NeuerKnopf takes no tag, so the buttons get theirs here, to be part of this page's tab
    // order.
    for (QPushButton* b : {cmdAdressZU, cmdAktualisieren, cmdADressverw, cmdUeebersicht})
        b->setProperty("Tag", tab1);
    opRePosten[0] = new QRadioButton(QStringLiteral("Alle Posten"), frAdressse);
    opRePosten[1] = new QRadioButton(QStringLiteral("Posten für diese Rechnungsadresse"), frAdressse);
    for (int i = 0; i < 2; ++i) {
        opRePosten[std::size_t(i)]->setObjectName(QStringLiteral("opRePosten_%1").arg(i));
        opRePosten[std::size_t(i)]->setProperty("Tag", tab1);
    }
    // The window starts with all items shown. As the two buttons share a parent, checking the
    // other one clears this one.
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
        // The buttons get a row of their own, spanning all three grid columns, so that their
        // widths do not stretch the columns of the address fields.
        auto* knoepfe = new QHBoxLayout;
        for (QPushButton* b : {cmdAdressZU, cmdAktualisieren, cmdADressverw, cmdUeebersicht})
            knoepfe->addWidget(b);
        g->addLayout(knoepfe, 4, 0, 1, 3);
    }
    (new QVBoxLayout(seite1))->addWidget(frAdressse);
}

// The view frame: block booking or the one reservation.
void frmRechnungPo::AnsichtAufbauen()
{
    Frame2 = new QGroupBox(QStringLiteral("Ansicht"), this);
    Benennen(Frame2, "Frame2");
    opAnzeige[0] = new QRadioButton(QStringLiteral("auch Blockbuchungen"), Frame2);
    opAnzeige[0]->setToolTip(
        QStringLiteral("Posten und Übernachtungen  für alle zur Blockbuchung gehörenden Reservierungen"));
    opAnzeige[1] = new QRadioButton(QStringLiteral("nur Einzelreservierung"), Frame2);
    opAnzeige[1]->setToolTip(QStringLiteral("Posten und Übernachtung für ein Zimmer"));
    {
        auto* l = new QVBoxLayout(Frame2);
        // The index stands for the view: 0 includes block bookings, 1 is the single reservation.
        // Neither button is checked here, so the starting view must be set elsewhere.
        for (int i = 0; i < 2; ++i) {
            opAnzeige[std::size_t(i)]->setObjectName(QStringLiteral("opAnzeige_%1").arg(i));
            l->addWidget(opAnzeige[std::size_t(i)]);
        }
    }
}

// The item entry frame.
void frmRechnungPo::EingabeAufbauen()
{
    Frame1 = new QGroupBox(QStringLiteral("Zusatzposten anlegen oder ändern"), this);
    Benennen(Frame1, "Frame1");
    // Kept as a member, unlike the other captions of this frame, because HilfetexteSetzen gives it
    // a help text.
    lbArtikel = new QLabel(QStringLiteral("Artikel* "), Frame1);
    Benennen(lbArtikel, "lbArtikel");
    cboArtikel = NeueAuswahl("cboArtikel", Frame1);
    cboArtikel->setToolTip(QStringLiteral("Löschen von Artikelvorgaben mit F2."));
    txtBemerkung = NeuesFeld("txtBemerkung", Frame1);
    txtMenge = NeuesFeld("txtMenge", Frame1);
    txtPreis = NeuesFeld("txtPreis", Frame1);
    txtPreisGesamt = NeuesFeld("txtPreisGesamt", Frame1);
    // The same yellow as the read-only address fields, but no read-only flag is set here, so the
    // colour alone does not tell whether a field is locked.
    Hintergrund(txtPreisGesamt, kHellgelb);
    for (QLineEdit* e : {txtMenge, txtPreis, txtPreisGesamt})
        e->setAlignment(Qt::AlignRight);
    cboMwSt = NeueAuswahl("cboMwSt", Frame1);
    cboMwSt->setToolTip(QStringLiteral("Ändern und Hinzufügen der MwSt Sätze in den Einstellungen der Hauptübersicht."));
    cboAbgerechnet = NeueAuswahl("cboAbgerechnet", Frame1);
    // The first item becomes the current one in the empty box, so a fresh form starts with "Nein".
    cboAbgerechnet->addItems({QStringLiteral("Nein"), QStringLiteral("Warten")});
    txtDatum = NeuesFeld("txtDatum", Frame1);
    txtDatBis = NeuesFeld("txtDatBis", Frame1);
    txtGaeste = NeuesFeld("txtGäste", Frame1);
    chKeinDatum = new QCheckBox(QStringLiteral("kein Datum"), Frame1);
    Benennen(chKeinDatum, "chKeinDatum");
    txtZimmer = NeuesFeld("txtZimmer", Frame1);
    // Filled from code only. Its textChanged signal fires for setText as well, and that is how
    // txtZimmer_Change gets called.
    txtZimmer->setReadOnly(true);
    cmdSpeichern = NeuerKnopf("cmdSpeichern", QStringLiteral("&Speichern"), Frame1);
    CmdNeueDaten = NeuerKnopf("CmdNeueDaten", QStringLiteral("&Neuer Eintrag"), Frame1);
    cmdLoeschen = NeuerKnopf("cmdLöschen", QStringLiteral("L&öschen"), Frame1);
    cmdArtikelSpeichern = NeuerKnopf("cmdArtikelSpeichern", QStringLiteral("Artikel als &Vorgabe speichern"), Frame1);
    cmdArtikel = NeuerKnopf("cmdArtikel", QStringLiteral("Artikelver&waltung"), Frame1);
    {
        // Five columns: the article box spans columns 1 to 3 to leave column 4 for the room, and
        // the row of buttons at the bottom spans all five.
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
}

// The document buttons and the help line.
void frmRechnungPo::BelegknoepfeAufbauen()
{
    // The buttons start as children of the window. When Anordnen adds them to the layout of
    // Frame3, Qt makes them children of that frame.
    cmdDrucken = NeuerKnopf("cmdDrucken", QStringLiteral("&Rechnung"), this);
    // The position in this list is the index in cmdEinzelRechnung and the number in the object
    // name: 0 is the invoice without printing, 1 the cancellation, 2 the confirmation.
    const QStringList einzel{QStringLiteral("Rechnung ohne Dr&uck"), QStringLiteral("St&orno"),
                             QStringLiteral("Best&ä- tigung")};
    for (int i = 0; i < 3; ++i) {
        cmdEinzelRechnung[std::size_t(i)] = new QPushButton(einzel[i], this);
        cmdEinzelRechnung[std::size_t(i)]->setObjectName(QStringLiteral("cmdEinzelRechnung_%1").arg(i));
    }
    cmdAngebot = NeuerKnopf("cmdAngebot", QStringLiteral("&Angebot"), this);
    cmdBezahlen = NeuerKnopf("cmdBezahlen", QStringLiteral("Beza&hlen"), this);
    Hintergrund(cmdBezahlen, kLachs);
    cmdZahlDetails = NeuerKnopf("cmdZahlDetails", QStringLiteral("Übersicht &Zahlungen"), this);
    cmdSchliessen = NeuerKnopf("cmdSchliessen", QStringLiteral("Schließen"), this);
    lbHilfe = new QLabel(this);
    Benennen(lbHilfe, "lbHilfe");
    lbHilfe->setWordWrap(true);
    lbHilfe->setFrameShape(QFrame::Panel);
    lbHilfe->setFrameShadow(QFrame::Sunken);
    // Keeps the line at a third of an inch, 32 pixels at 96 dpi, even with a short text or none.
    // Otherwise the layout above could shift as the pointer moves from one control to another.
    lbHilfe->setMinimumHeight(twipsToPixelsY(480));
}

// The hidden fields that carry the window's state.
void frmRechnungPo::ZustandsfelderAufbauen()
{
    // State is held in line edits, so code can react to a change through textChanged. The explicit
    // hide() matters: without it, Qt would show these children together with the window, and they
    // are in no layout.
    auto versteckt = [&](const char* n) {
        auto* e = NeuesFeld(n, this);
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
}

// Puts the finished widgets into layouts: the grid on top, below it the tabs on the left and the
// two frames on the right, then the buttons and the help line. It ends by setting the window's
// size.
void frmRechnungPo::Anordnen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setMenuBar(menuLeiste);
    // The stretch of 1 gives extra height to the grid, as the lower half is added with a stretch
    // of 0.
    haupt->addWidget(ctrPosten, 1);
    auto* unten = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(SSTab1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Frame1);
    rechts->addWidget(Frame2);
    // Equal stretch factors share the extra width evenly between the tabs and the frames.
    unten->addLayout(links, 1);
    unten->addLayout(rechts, 1);
    haupt->addLayout(unten);
    // The document buttons sit in a frame of their own, which has its own
    // help text between the buttons.
    Frame3 = new QWidget(this);
    Benennen(Frame3, "Frame3");
    auto* knoepfe = new QHBoxLayout(Frame3);
    // Without this the frame would add its own margins to those of the surrounding layout, and the
    // buttons would be indented against the help line.
    knoepfe->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmdDrucken, cmdEinzelRechnung[0], cmdEinzelRechnung[1], cmdEinzelRechnung[2], cmdAngebot,
                           cmdBezahlen, cmdZahlDetails})
        knoepfe->addWidget(b);
    // Takes up the free width, which pushes "Schließen" to the right edge, away from the document
    // buttons.
    knoepfe->addStretch();
    knoepfe->addWidget(cmdSchliessen);
    // On a small screen the items and the two frames scroll; the document
    // buttons ("Schließen" among them) and the help line stay in sight
    // below them.
    const QMargins rand = haupt->contentsMargins();
    // The margins are copied before this call, and haupt is not used after it, because the call
    // rearranges the window's content. What follows asks for the window's layout afresh through
    // layout().
    ScrollableContent(*this);
    auto* fuss = new QVBoxLayout;
    fuss->setContentsMargins(rand.left(), rand.top(), rand.right(), rand.bottom());
    fuss->addWidget(Frame3);
    fuss->addWidget(lbHilfe);
    // The cast is unchecked: it relies on the window having a box layout after ScrollableContent.
    // Adding the footer here, and not to haupt, keeps it out of the scrolling part.
    static_cast<QBoxLayout*>(layout())->addLayout(fuss);
    // As large as the design or its content asks, where the screen allows.
    resize(QSize(twipsToPixelsX(14800), twipsToPixelsY(9800)).expandedTo(sizeHint()));
    // Must follow the resize, since it works on the size just set. The design size of 14800 by
    // 9800 twips is about 987 by 653 pixels at 96 dpi; expandedTo takes the larger value for width
    // and height separately, so a wider size hint does not change the height.
    FitOnScreen(*this);
}

// The texts the help line shows while the pointer is over a control.
void frmRechnungPo::HilfetexteSetzen()
{
    Hilfe(this, QString());
    Hilfe(Frame1, QString());
    Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
    const QString ansicht =
        QStringLiteral("Klicken Sie hier und drücken danach die Taste 'F2', um einzustellen, ob das Rechnungsformular"
                       " beim Öffnen alle Posten auch für zugehörende Blockbuchungen anzeigen soll oder ob nur die"
                       " Posten einer Reservierung angezeigt werden sollen.");
    // The frame and both buttons get the same text, so the help stays the same while the pointer
    // crosses from one to the other.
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
          QStringLiteral("Berechnet die Anzahlung und Restzahlung unter Verwendung des Anreisedatums.") + vorgabe);
    Hilfe(opBerechnung[2], QStringLiteral("Berechnet die Anzahlung unter Verwendung des Rechnungsdatum und die "
                                          "Restzahlung unter Verwendung des Anreisedatums.")
                               + vorgabe);
    Hilfe(txtReNummer_Eigen,
          QStringLiteral("Die Rechnungsnummer kann generell angepasst werden unter 'Datei-Einstellungen' oder bei jeder "
                         "Rechnung eingegeben werden. Grüner Hintergrund bedeutet, dass eine eindeutige Rechnungsnummer "
                         "gefunden wurde. Bei Doppelklick wird die nächste freie Nummer angezeigt."));
    Hilfe(txtReText, QStringLiteral("Dieser Text erscheint unterhalb der Aufstellung in der Rechnung oder "
                                    "Reservierungsbesätigung."));
    // Shared by both date fields of the entry frame. The invoice date has its own wording, so a
    // change to these keys has to be made in that text as well.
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
}

// The handlers of the window itself; the other concerns wire up their own.
void frmRechnungPo::HandlerVerbinden()
{
    connect(mnuSpalten, &QAction::triggered, this, &frmRechnungPo::mnuSpalten_Click);
    // The menu entry and the button share one handler, so closing follows the same path from
    // either.
    connect(mnuSchliessen, &QAction::triggered, this, &frmRechnungPo::cmdSchliessen_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmRechnungPo::cmdSchliessen_Click);
    DruckknoepfeVerbinden();
    connect(CmdNeueDaten, &QPushButton::clicked, this, &frmRechnungPo::CmdNeueDaten_Click);
    // textChanged fires only when the text differs from before. Going from the empty start to "0"
    // therefore runs the handler, while a field that already held "0" would stay silent.
    connect(txtRenummer, &QLineEdit::textChanged, this, &frmRechnungPo::txtRenummer_Change);
    connect(txtZimmer, &QLineEdit::textChanged, this, &frmRechnungPo::txtZimmer_Change);
    connect(txtReNummer_Eigen, &QLineEdit::textChanged, this, &frmRechnungPo::txtReNummer_Eigen_Change);
    // The window's eventFilter sees the events of this field before the field does. This is needed
    // for input that QLineEdit has no signal for, such as the double click mentioned in the help
    // text.
    txtReNummer_Eigen->installEventFilter(this);
    txtReText->installEventFilter(this);
    // A scrolling widget reports the position relative to its viewport, not to its outer frame.
    // Mapping it through ctrPosten itself would move the menu up by the height of the column
    // header. popup() returns at once and does not wait for a choice.
    connect(ctrPosten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuKontext->popup(ctrPosten->viewport()->mapToGlobal(p)); });
    // Switches the tab stops to the page now in front; any index other than 1 counts as the first
    // page. The first page became current before this connection was made, so the handler does not
    // run for it while the window is built.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int seite) {
        TabStopsSetzen(this, seite == 1 ? QStringLiteral("tab1") : QStringLiteral("tab0"));
    });
    // The item entry's handlers and field rules (frmRechnungPoPosten.cpp).
    PostenfelderEinrichten();
}

} // namespace kv
