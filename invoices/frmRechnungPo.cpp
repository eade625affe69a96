/*
 * Runs the modal invoice window of a stay, from loading through item selection to closing. Laden
 * fills the lists and the item grid, ZeileAuswerten selects a row and looks up its invoice number,
 * and SteuerelementeSetzen derives from row type, settled column and number what the user may do.
 * The header fields travel through the shared Rechnungskopf(): KopfUebertragen writes them there,
 * KopfAnzeigen brings them back, and txtRenummer_Change fills them from RechnungGlobal(). The
 * program-wide flag RechnungGeoeffnet keeps a second window from loading, and closing counts as
 * refused while m_geladen is still set after Form_Unload.
 */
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

// Name of the dynamic property in which Hilfe stores a widget's help text and from which
// eventFilter reads it; both sides must use the same name.
const char* const kHilfetext = "kvHilfetext";
// Today with a two-digit year, so 5 March 2024 gives "05.03.24". Dates of stored invoices are
// shown with four digits instead, see txtRenummer_Change.
QString HeuteText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

// The heading comes from a callback that need not be set; without it the text is empty and the
// column title starts with the slash.
QString Raumkopf()
{
    const Fensterdienste& f = Fenster();
    return f.ZimmerUeberschrift ? f.ZimmerUeberschrift() : QString();
}

} // namespace

// Oeffnen keeps the dialog on the stack, so it must not delete itself on close; WA_DeleteOnClose
// therefore stays off.
frmRechnungPo::frmRechnungPo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRechnungPo"));
    setWindowTitle(QStringLiteral("Rechnungen"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Aufbauen();
    RechnungsadresseAufbauen();
    DatenpflegeAufbauen();
}

// The QPointers read null for filters that are already gone, and deleting null does nothing.
// Freigeben also runs here when Laden failed or the window was never shown.
frmRechnungPo::~frmRechnungPo()
{
    // The dialog base hides the window while it is destroyed; the filters
    // would then see its events with this window's members already gone.
    for (const QPointer<QObject>& f : m_filter)
        delete f.data();
    Freigeben();
}

// Loads first and shows afterwards. An error in Laden is reported and ends the call; a true result
// also ends it without a window, so true here means "do not show", not "loaded".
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
    // ZeileAuswerten may have replaced this field with the ID of the selected row; the stay the
    // caller asked for is put back before the window appears.
    f.txtIDBelegung->setText(QString::number(IDBelegung));
    ShowModal(f);
}

// ---------------------------------------------------------------------------
// Background colours and the help line

void frmRechnungPo::Hintergrund(QWidget* w, QRgb farbe)
{
    // Edit fields paint with Base and buttons with Button, so both roles get the colour. The Base
    // colour is also read back as state by txtReNummer_Eigen_LostFocus.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(farbe));
    p.setColor(QPalette::Button, QColor(farbe));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void frmRechnungPo::Hilfe(QWidget* w, const QString& text)
{
    // The text only reaches lbHilfe through eventFilter, hence the filter on the widget. Several
    // calls for one widget simply replace its text.
    w->setProperty(kHilfetext, text);
    w->installEventFilter(this);
}

bool frmRechnungPo::eventFilter(QObject* obj, QEvent* ev)
{
    // Consumed with true, so the edit field does not also run its own double-click handling, which
    // would select a word.
    if (obj == txtReNummer_Eigen && ev->type() == QEvent::MouseButtonDblClick) {
        txtReNummer_Eigen_DblClick();
        return true;
    }
    // Falls through on purpose: the field still needs the FocusOut itself for its cursor and its
    // own signals.
    if (obj == txtReNummer_Eigen && ev->type() == QEvent::FocusOut)
        txtReNummer_Eigen_LostFocus();
    // These three characters are swallowed as they are typed, so the key press never reaches the
    // text field.
    if (obj == txtReText && ev->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(ev)->text();
        if (t == QStringLiteral("'") || t == QStringLiteral("~") || t == QStringLiteral(";"))
            return true;
    }
    if (ev->type() == QEvent::Enter || ev->type() == QEvent::MouseMove) {
        // Widgets without the property give an invalid QVariant, which leaves the last help text
        // standing. lbHilfe is tested because events can arrive before it is built.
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
    // Returns true when the window is not to be shown, at once if another one is already loaded.
    // The order matters: lists and defaults first, then the grid, then the row selection, and the
    // state of the controls last, because it depends on the number and status found before.
    Programmzustand& P = Prog();
    if (P.RechnungGeoeffnet)
        return true;
    // Set before the filling starts, because SteuerelementeSetzen returns without doing anything
    // while this flag is off. m_geladen marks this instance as the one closeEvent has to check and
    // release.
    P.RechnungGeoeffnet = true;
    m_geladen = true;

    cboZahlart->ListeLaden();

    const RechnungsVorgaben v = RechnungsVorgabenLesen();
    // An unset default leaves the check box as it was built.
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
    // Must come before MWSTFuellen, which chooses the VAT rates by this date.
    txtDatumRechnung->setText(HeuteText());
    MWSTFuellen();
    ArtKategorie();

    FlexgridFuellenPosten(0, 0, v.NurEinzel);
    const bool ergebnis = Rows() == 1;

    // Read before ZeileAuswerten, which can overwrite txtIDBelegung with the ID of the row it
    // selects; the lookups below still need the stay that was opened.
    qint32 id = txtIDBelegung->text().toInt();
    ZeileAuswerten(id, Zeilenart::Aufenthalt);
    clsRechnung& R = RechnungGlobal();
    txtAlleBelegungen->setText(R.AlleBelegungenAufListen(id, 0));
    // Valid from here on because ZeileAuswerten has set the current cell; the fields below are
    // taken from that row.
    const int r = Row();
    KopfUebertragen();
    txtRenummer->setText(QString::number(R.RechnungFinden(id, 0)));
    // "BG" stands for a row marked settled in column 5 for which no invoice was found. Number "0"
    // with "Ja" gives "BG"; number "57" with "Ja" gives the row type from column 1, such as "B".
    txtStatus->setText(txtRenummer->text() == QStringLiteral("0") && TextMatrix(r, 5) == QStringLiteral("Ja")
                           ? QStringLiteral("BG")
                           : TextMatrix(r, 1));
    txtZimmer->setText(TextMatrix(r, 9));
    BoundTextSetzen(*cboGastNeu, TextMatrix(r, 2));
    txtBoundtext->setText(TextMatrix(r, 2));
    RechnungGlobal().KopfAdresseGezeigt(BoundText(*cboGastNeu).toInt());
    txtIDadresse->setText(TextMatrix(r, 2));

    CmdNeueDaten_Click();
    txtDatum->setText(HeuteText());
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
    // The rates depend on the invoice date, so this has to be called again after each change of
    // that date. An empty date counts as today.
    QString datum = txtDatumRechnung->text();
    if (datum.trimmed().isEmpty())
        datum = HeuteText();
    const QString schluessel = MWSTGlobal().AktuelleMwStErmitteln(false, datum);
    cboMwSt->clear();
    // The text shows a decimal comma, 7.5 becoming "7,5", while the item data holds the record's
    // ID; the ID identifies the rate, not the text or the position.
    for (const MwStEintrag& e : MwStSaetzeLesen(schluessel))
        cboMwSt->addItem(QString::number(e.Steuersatz).replace(u'.', u','), e.ID);
}

// Fills the article list with the index into ArtKategorien as item data. Entries without a name
// are skipped, so position and index can differ: from "A", "", "C" the entry "C" stands at
// position 1 but carries index 2.
void frmRechnungPo::ArtKategorie()
{
    cboArtikel->clear();
    const std::vector<clsArtikel>& a = Prog().ArtKategorien;
    // A single nameless entry means there are no categories; the list stays empty.
    if (a.size() == 1 && a.front().Art_Bez.isEmpty())
        return;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].Art_Bez.isEmpty())
            cboArtikel->addItem(a[i].Art_Bez, int(i));
    // Qt selects the first entry on its own when an empty combo box is filled; this takes the
    // selection back.
    cboArtikel->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------
// The item grid

int frmRechnungPo::Rows() const
{
    // Counts the header as row 0, as Row and TextMatrix do. A table with 3 rows gives 4, and 1
    // means there is nothing but the header. Calls to ctrPosten itself therefore need the row
    // number less one.
    return ctrPosten->rowCount() + 1;
}

QString frmRechnungPo::TextMatrix(int Zeile, int Spalte) const
{
    // Row 0 reads the header. Cells without an item read as empty text, so callers may query the
    // blank row of an empty grid.
    if (Zeile == 0) {
        const QTableWidgetItem* k = ctrPosten->horizontalHeaderItem(Spalte);
        return k ? k->text() : QString();
    }
    const QTableWidgetItem* i = ctrPosten->item(Zeile - 1, Spalte);
    return i ? i->text() : QString();
}

int frmRechnungPo::Row() const
{
    // With no current cell Qt reports -1, which becomes 0, the header row. TextMatrix then returns
    // column titles instead of item data.
    return ctrPosten->currentRow() + 1;
}

void frmRechnungPo::SpaltenbreitenSetzen()
{
    // Widths stored by the user are taken as they are; only the defaults are widened to fit their
    // contents below.
    const std::optional<std::array<int, kPostenSpalten>> gespeichert = PostenspaltenLesen();
    const std::array<int, kPostenSpalten>& b = gespeichert ? *gespeichert : PostenspaltenVorgabe();
    for (int i = 0; i < kPostenSpalten; ++i) {
        // Columns 0 to 2 hold the row ID, the row type and the address ID for the code, and stay
        // hidden whatever was stored. Any other column is hidden by a width of 0.
        const int breite = i <= 2 ? 0 : b[std::size_t(i)];
        ctrPosten->setColumnHidden(i, breite <= 0);
        if (breite <= 0)
            continue;
        // A default width fits the header and the rows' texts (a guest's
        // name at the Linux font), up to three times the default.
        int pixel =
            gespeichert ? twipsToPixelsX(breite) : ColumnWidthAtLeastContent(*ctrPosten, i, twipsToPixelsX(breite));
        // The date columns show a whole date at the font in use.
        if (!gespeichert && (i == 6 || i == 7))
            pixel = std::max(pixel, ctrPosten->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 14);
        ctrPosten->setColumnWidth(i, pixel);
    }
}

// Rebuilds the grid for the member IDBelegung; the first parameter is not used. After an error the
// message is shown and the title and the two view flags keep their former values.
void frmRechnungPo::FlexgridFuellenPosten(qint32 /*ID*/, qint32 IDAdresse, bool NurEinzel)
{
    try {
        m_zimmerlisteTitel.clear();
        ctrPosten->clearContents();
        // One blank row remains if nothing is found, so Rows() is then 2 and the cells read as
        // empty. ZeileAuswerten recognises this case by the empty ID in row 1.
        ctrPosten->setRowCount(1);
        txtSchliessenMeldung->setText(QStringLiteral("0"));

        const QString raum = Raumkopf();
        const QStringList kopf{QString(), QString(), QString(), QStringLiteral("Gast"),
                               QStringLiteral("Rechnung an:"), QStringLiteral("Abger."), QStringLiteral("Datum"),
                               QStringLiteral("Bis"), QStringLiteral("Gäste"),
                               raum + QStringLiteral("/Reservierungsnummer"), QStringLiteral("Artikel"),
                               QStringLiteral("Menge"), QStringLiteral("Einzelpreis"), QStringLiteral("Gesamtpreis"),
                               QStringLiteral("MwSt"), QStringLiteral("Bemerkungen")};
        // Must precede the loop and the width calculation: it creates the header items that the
        // loop dereferences, and the default widths are measured against these titles.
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
                    // The table takes ownership in setItem and deletes the item when it is
                    // replaced or its row is removed.
                    auto* i = new QTableWidgetItem(z[std::size_t(c)]);
                    if (c >= 11 && c <= 14)
                        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    if (aufenthalt && c >= 1 && c <= 14)
                        i->setFont(fett);
                    ctrPosten->setItem(r, c, i);
                }
            }
            // The widths again, now for the rows' texts.
            SpaltenbreitenSetzen();
        }
        m_zimmerlisteTitel = l.ZimmerlisteTitel;
        // Colons are taken out of the room heading and one is set behind it, because
        // txtZimmer_Change looks for the last colon to find the part it may exchange.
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
        // Hidden columns are stored as 0, which SpaltenbreitenSetzen reads back as hidden. Storing
        // twips keeps the widths independent of the screen's pixel density.
        for (int i = 0; i < kPostenSpalten; ++i)
            breiten << (ctrPosten->isColumnHidden(i) ? 0 : pixelsToTwipsX(ctrPosten->columnWidth(i)));
        PostenspaltenSpeichern(breiten);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::ZeileAuswerten(qint32 ID, Zeilenart Art)
{
    // Both switches suppress the selection, so callers must not rely on Row or the number fields
    // having changed afterwards.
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
        // Without a search the first row is chosen. That happens for ID 0 and for the blank row of
        // an empty grid.
        int ziel = 1;
        const bool suchen = !TextMatrix(1, 0).isEmpty() && ID != 0;
        if (suchen) {
            // Starts with the last row as the result if no row matches. With three item rows and
            // an unknown ID, Rows() is 4 and ziel stays 3.
            ziel = Rows() - 1;
            for (int r = 1; r < Rows(); ++r) {
                bool ok = false;
                // A row ID that is not a number ends the whole evaluation with a message, before
                // the selection is moved.
                const qint64 wert = TextMatrix(r, 0).toLongLong(&ok);
                if (!ok)
                    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
                const bool aufenthalt = TextMatrix(r, 1) == QStringLiteral("B");
                // The row type is compared as well as the ID, since a stay and an item may carry
                // the same number. Looking for a stay with ID 40 passes over an item with ID 40.
                const bool passt = Art == Zeilenart::Beliebig || (Art == Zeilenart::Aufenthalt) == aufenthalt;
                if (wert == ID && passt) {
                    ziel = r;
                    break;
                }
            }
        }
        // Column 3 is the first one not forced hidden. The call also sets the current row that
        // Row() returns below.
        ctrPosten->setCurrentCell(ziel - 1, 3);
        if (QTableWidgetItem* i = ctrPosten->item(ziel - 1, 3))
            i->setBackground(QColor(kHellgruen));
        // For lists of 14 rows or more, scrolls so that the row before the target stays in view
        // above it. With row-wise scrolling, ziel 20 is table row 19 and the value 18 puts its
        // predecessor on top.
        if (suchen && Rows() > 14 && ziel != 1)
            ctrPosten->verticalScrollBar()->setValue(ziel - 2);

        const int r = Row();
        clsRechnung& R = RechnungGlobal();
        KopfUebertragen();
        // A stay row is looked up by its stay ID, any other row by its item ID; RechnungFinden
        // takes the two in different parameters, with 0 for the one not meant. An item row leaves
        // txtIDBelegung unchanged.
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
        // Comes after the lookup because "BG" depends on the number just found; the rule is the
        // same as in Laden.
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
    // The choice of the payment term belongs to the down payment, so it opens only if the header
    // is open and chAnzahlung is checked.
    for (QRadioButton* o : opBerechnung)
        o->setEnabled(an && chAnzahlung->isChecked());
}

void frmRechnungPo::Bezahlen(Bezahlstil stil)
{
    // Sets colour, caption and availability together. The button can be pressed only in the state
    // Offen; Zu looks the same but is locked, and Bezahlt is green and locked.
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
    // A document that is not an invoice cannot be paid, so Ist_Rechnung is tested before the
    // payment state.
    Bezahlen(!R.Ist_Rechnung ? Bezahlstil::Zu : R.ReIstVollstBezahlt ? Bezahlstil::Bezahlt : Bezahlstil::Offen);
}

void frmRechnungPo::BezahlenNachZahlung()
{
    // Leaves out the test of Ist_Rechnung; SteuerelementeSetzen uses it for stay rows that have a
    // document and are not marked "Nein".
    Bezahlen(RechnungGlobal().ReIstVollstBezahlt ? Bezahlstil::Bezahlt : Bezahlstil::Offen);
}

void frmRechnungPo::Teilung(bool an)
{
    mnuTeilen->setEnabled(an);
    mnuKeineTeilung->setEnabled(an);
}

void frmRechnungPo::SteuerelementeSetzen()
{
    // Works from the selected row, txtRenummer and txtStatus, so these must be current before the
    // call. Later steps override earlier ones: first the settled state, then offer or invoice, and
    // finally "Warten".
    try {
        if (!Prog().RechnungGeoeffnet)
            return;
        const int r = Row();
        bool ok = false;
        const qint32 beleg = txtRenummer->text().trimmed().toInt(&ok);
        // An empty or non-numeric field is an error, not 0. The throw comes before any control is
        // touched, so the former state remains.
        if (!ok)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
        KopfUebertragen();
        RechnungGlobal().RechnungsdatumZahlartFinden(beleg > 0 ? beleg : 0);

        const QString art = TextMatrix(r, 1);
        const QString abgerechnet = TextMatrix(r, 5);
        // Settled rows cannot be deleted, and only a stay row can still be saved.
        if (abgerechnet == QStringLiteral("Ja")) {
            cmdLoeschen->setEnabled(false);
            cmdSpeichern->setEnabled(art == QStringLiteral("B"));
        } else {
            for (QPushButton* b : {cmdLoeschen, cmdSpeichern, cmdEinzelRechnung[1], cmdEinzelRechnung[2]})
                b->setEnabled(true);
        }
        const QString status = txtStatus->text();
        // Without a status the remaining controls keep their state; the settings for deleting and
        // saving above have already taken effect.
        if (status.isEmpty())
            return;
        const bool dokument = beleg > 0;
        const bool nein = abgerechnet == QStringLiteral("Nein");

        // An offer can be neither paid, printed with cmdDrucken nor split, whatever the row says.
        // Only cmdEinzelRechnung[1], which needs an existing document, and cmdAngebot vary.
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
            // The first letter of the own number decides which extra button opens: "R12" enables
            // cmdZahlDetails, "B12" cmdEinzelRechnung[2]. Other numbers change nothing here, and
            // the status branches below can still hide the second button.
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
            // Settled without a document: header date, payment kind and document buttons are
            // locked, but splitting stays possible.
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
        // Must stay last, since it takes back what the branches above have enabled for a row that
        // is waiting.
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
    // KopfAnzeigen sets this flag while it restores the number; without the guard this method
    // would replace the restored header by the loaded invoice.
    if (NichtFuellen)
        return;
    try {
        clsRechnung& R = RechnungGlobal();
        // An invalid date means that no invoice is loaded: the header gets the defaults for a new
        // one, and the loaded header is dropped so that nothing is compared against it.
        if (!R.RechDatum.isValid()) {
            R.KopfGeladen.reset();
            // The date has to be in place before MWSTFuellen chooses the rates by it.
            txtDatumRechnung->setText(HeuteText());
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
            // Turns the stored text into the index of the option button; any text other than these
            // two, an empty one included, selects the third option.
            const int option = R.BezugZahlungsziel == QStringLiteral("Reiseantritt")     ? 1
                               : R.BezugZahlungsziel == QStringLiteral("Rechnungsdatum") ? 0
                                                                                          : 2;
            opBerechnung[std::size_t(option)]->setChecked(true);
            cboZahlart->setEditText(R.RechZahlart);
            chAnzahlung->setChecked(R.RechAnzahlung == QStringLiteral("Y"));
            // Net is gross less VAT in whole cents, so the three add up.
            const qint64 brutto = db::money::cents(R.RechBrutto);
            // With 53.50 gross and 3.50 VAT the cents are 5350 and 350, which leaves 5000, shown
            // as 50.00 net.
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
    // Exchanges the part of the title behind the last colon: "Rechnungen für Zimmer: 12" becomes
    // "Rechnungen für Zimmer: 14" when the field changes to 14.
    const QString titel = windowTitle();
    if (titel.isEmpty())
        return;
    const QString letztes = titel.split(u':').last();
    // A title ending in a colon has no part to exchange, and QString::replace with an empty search
    // text would insert the room between all characters.
    if (letztes.isEmpty())
        return;
    // Colons in the room text are removed, so the next change still finds the same last colon.
    setWindowTitle(QString(titel).replace(letztes, u' ' + QString(txtZimmer->text()).remove(u':')));
}

void frmRechnungPo::txtReNummer_Eigen_Change()
{
    try {
        // Salmon marks a number reported as taken, green a free one. The colour is the only record
        // of the result, and txtReNummer_Eigen_LostFocus acts on it.
        const bool vorhanden = ReNummerEigenVorhanden(txtReNummer_Eigen->text(), txtRenummer->text().toInt());
        Hintergrund(txtReNummer_Eigen, vorhanden ? kLachs : kHellgruen);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::txtReNummer_Eigen_LostFocus()
{
    // Clears a number marked as taken when the field is left. The test reads the background
    // colour, so another use of kLachs on this field would clear it too.
    if (txtReNummer_Eigen->palette().color(QPalette::Base) == QColor(kLachs))
        txtReNummer_Eigen->clear();
}

void frmRechnungPo::txtReNummer_Eigen_DblClick()
{
    try {
        const qint32 beleg = txtRenummer->text().toInt();
        // Suggests the invoice's own record number if there is one, otherwise the next free
        // number. An unreadable field converts to 0 and so counts as having no invoice.
        const qint64 vorschlag = beleg <= 0 ? NaechsteFreieNummer() : beleg;
        txtReNummer_Eigen->setText(QString::number(vorschlag));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::KopfUebertragen()
{
    // The shared header does not follow the fields by itself; it holds the state of the last call.
    // This has to run before code that reads Rechnungskopf() and expects what is on screen.
    RechnungsKopf& k = Rechnungskopf();
    k.txtReNummer = txtRenummer->text();
    k.txtReNummer_Eigen = txtReNummer_Eigen->text();
    k.txtDatum = txtDatum->text();
    k.txtDatumRechnung = txtDatumRechnung->text();
    k.cboZahlart = cboZahlart->currentText();
    // Stores the ID bound to the chosen entry, not its text; without a number there it is 0.
    k.cboGastNeu = BoundText(*cboGastNeu).toInt();
    k.chAnzahlung = chAnzahlung->isChecked();
    // -1 records that no option is chosen, and KopfAnzeigen then leaves the buttons as they are.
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
    // Counterpart of KopfUebertragen, but not a full one: txtDatum, the guest, the stay ID and
    // Ist_Angebot are not written back to the window.
    const RechnungsKopf& k = Rechnungskopf();
    // Covers just the number field, so that txtRenummer_Change does not fill the header from
    // RechnungGlobal() while the saved one is being shown.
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
    // Drops the remembered state of the item last shown, so the next entry is not tied to it. ID 0
    // stands for "no item", as in ZeileAuswerten.
    m_postenstand.reset();
    txtID->setText(QStringLiteral("0"));
    txtID->setEnabled(false);
    PostenTeilweiseLeeren();
    txtDatum->setText(HeuteText());
    txtDatum->setEnabled(true);
    txtGaeste->clear();
    // The guest count and the end date start locked and yellow for a new item; the start date is
    // open and preset to today.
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
    // The null receiver reaches all objects of this thread, while the event type leaves other
    // posted events to the normal loop. With no layout request pending, a round does nothing.
    for (int i = 0; i < kLayoutRunden; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// ---------------------------------------------------------------------------
// Closing

void frmRechnungPo::cmdSchliessen_Click()
{
    // Goes through closeEvent, so the button is subject to the same checks as the window frame.
    close();
}

void frmRechnungPo::closeEvent(QCloseEvent* e)
{
    // A window that never loaded, or is already released, has nothing to check and closes at once.
    if (!m_geladen) {
        e->accept();
        return;
    }
    Form_Unload();
    // Form_Unload returns no result; m_geladen tells it. Still set means a check refused or
    // failed, so the window stays open.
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
        // A check that throws counts as a refusal: nothing is released and the user can try again
        // after the message.
        FehlerMelden(e);
        return;
    }
    Freigeben();
}

} // namespace kv
