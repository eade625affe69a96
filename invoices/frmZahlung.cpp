/*
 * Runs the modal dialog in which payments for a list of reservations are entered, changed, deleted
 * and assigned to invoices. ZahlungsdialogZeigen stores the caller's presets, Form_Load fills
 * lists and fields from them, and only then does the dialog appear. A change mark kept as text in
 * txtKESchliessenMeldung decides whether leaving a payment asks about saving, so code that fills
 * fields itself sets or restores the mark afterwards. Saving passes through checks of reservation,
 * invoice, amount and date before one write, which compares with the payment as loaded (m_stand)
 * and with a rest taken by double click (m_rest). Prog() carries the selected payment, the
 * reservation list and the request for a new entry between these steps.
 */
#include "invoices/frmZahlung.h"

#include "masterdata/Zahleingabe.h"

#include "common/DatumPruefen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Spalten.h"
#include "common/Werkzeuge.h"
#include "invoices/Sortierliste.h"
#include "invoices/Zahlarten.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Captions.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

using namespace zahlungen;

namespace {

const QColor Hellgruen(149, 255, 173);
// Also serves as a state: lbStatus_Click recognises a loaded payment by this background colour.
const QColor Lachs(255, 187, 164);
const QColor Hellgelb(255, 255, 192);

// The order has to agree with the sp... column constants and with Zahlungsbreiten, since all three
// are used with the same column index.
const QStringList Zahlungskopf = {QStringLiteral("IDZahlung"), QStringLiteral("IdRechnung"),
                                  QStringLiteral("Re-Nummer"), QStringLiteral("Zi.Nr."),
                                  QStringLiteral("Datum"),     QStringLiteral("Betrag"),
                                  QStringLiteral("Zahlart"),   QStringLiteral("Bezahlt als"),
                                  QStringLiteral("Bemerkung"), QStringLiteral("IdBelegung")};
// Widths in twips, converted to pixels when the list is filled. The zeros belong to the three id
// columns, which are hidden.
const QList<int> Zahlungsbreiten = {0, 0, 1200, 1200, 800, 800, 800, 800, 2000, 0};
const QStringList RechnungskopfSpalten = {QStringLiteral("ID "), QStringLiteral("Re-Nummer "), QStringLiteral("Datum "),
                                   QStringLiteral("Summe"), QStringLiteral("Adresse ")};
// Twips again, one per heading above; column 0 is hidden but holds the invoice number that the
// double click reads.
const QList<int> Rechnungsbreiten = {0, 1200, 1200, 1200, 1500};

QString ZahlungHeute()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

void Melden(const QString& text)
{
    MsgBox(text, MsgButtons::OK | MsgIcon::None, Prog().Programmtitel);
}

} // namespace

// The function-local static keeps one set of presets for the whole program run, so values left
// there by one call are still present at the next.
ZahlungsdialogFelder& ZahlungsdialogVorgaben()
{
    static ZahlungsdialogFelder f;
    return f;
}

// An absent reservation or payment kind keeps the value of the previous call, while the amount is
// overwritten each time, so leaving it out clears it.
void ZahlungsdialogZeigen(const ZahlungAufruf& aufruf)
{
    ZahlungsdialogFelder& f = ZahlungsdialogVorgaben();
    if (aufruf.IDBelegungbeiTeilzahlung)
        f.IDBelegungbeiTeilzahlung = *aufruf.IDBelegungbeiTeilzahlung;
    if (aufruf.Zahlart)
        f.Zahlart = *aufruf.Zahlart;
    f.Betrag = aufruf.Betrag;
    frmZahlung dialog(QApplication::activeWindow());
    // Runs before the dialog is shown. The methods it reaches therefore test isVisible() before
    // they set the focus.
    dialog.Form_Load();
    // The amount counts for a single loading; a later load must not offer it again.
    f.Betrag.reset();
    ShowModal(dialog);
    Prog().ZahlungNeuAnlegen = false;
}

frmZahlung::frmZahlung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZahlung"));
    setWindowTitle(QStringLiteral("Zahlungen und Rechnungen"));
    Aufbauen();
}


// Registers a help text for eventFilter. Mouse tracking is switched on because a widget otherwise
// reports movement only while a button is held.
void frmZahlung::Hilfe(QWidget* element, const QString& text)
{
    element->setMouseTracking(true);
    element->installEventFilter(this);
    m_hilfen.append({element, text});
}

// Stores the check but installs no event filter. It runs only for a field whose events already
// reach eventFilter, for example through Hilfe.
void frmZahlung::Pruefung(QWidget* feld, std::function<bool()> pruefen)
{
    m_pruefungen.append({feld, std::move(pruefen)});
}

// Central point for help texts, the clickable status label, text selection on focus and the field
// checks. It swallows nothing itself: the event goes on to QDialog's filter at the end.
bool frmZahlung::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::MouseMove || ev->type() == QEvent::Enter) {
        for (const auto& [w, text] : m_hilfen)
            if (w == obj) {
                // The room text is read at the moment of display, because Form_Load fills it later
                // than the help text is registered.
                lbHilfe->setText(w == txtKERechnung ? QStringLiteral("Anzeige für folgende Zimmer: ")
                                                          + txtKERechnung->text()
                                                    : text);
                break;
            }
    }
    if (obj == lbStatus && ev->type() == QEvent::MouseButtonRelease)
        lbStatus_Click();
    // Deferred until the focus change is complete, since the handler may itself move the focus to
    // another field.
    if (obj == ctrflexZahlung && ev->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this] { Ausfuehren([this] { ctrflexZahlung_GotFocus(); }); });
    // Selecting at once would be undone by the mouse press that gave the focus. The widget is the
    // timer's context, so nothing runs once it has been destroyed.
    if (ev->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(obj))
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        else if (auto* c = qobject_cast<QComboBox*>(obj); c && c->lineEdit())
            QTimer::singleShot(0, c, [c] { c->lineEdit()->selectAll(); });
    }
    // A check may open a message box, which takes the focus and can cause another FocusOut. The
    // flag stops that event from starting a second check.
    if (ev->type() == QEvent::FocusOut && !m_pruefungLaeuft) {
        for (const auto& [feld, pruefen] : m_pruefungen)
            if (feld == obj) {
                m_pruefungLaeuft = true;
                const bool gut = pruefen();
                m_pruefungLaeuft = false;
                if (!gut) {
                    QWidget* w = feld;
                    // The focus is already on its way to another widget here, so it is brought
                    // back only after this event has been handled.
                    QTimer::singleShot(0, w, [w] { w->setFocus(); });
                }
                break;
            }
    }
    return QDialog::eventFilter(obj, ev);
}

// Keeps exceptions from leaving a Qt handler. The remaining steps of the action are skipped, while
// code after the Ausfuehren call still runs.
void frmZahlung::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Empty or non-numeric text converts to 0 and so counts as unchanged.
bool frmZahlung::Ungespeichert() const
{
    return txtKESchliessenMeldung->text().trimmed().toInt() != 0;
}

// To fill fields without counting it as input, callers either clear the mark afterwards or save
// Ungespeichert() first and restore it.
void frmZahlung::MarkeSetzen(bool geaendert)
{
    txtKESchliessenMeldung->setText(geaendert ? QStringLiteral("1") : QStringLiteral("0"));
}

// An empty field and "0" both give 0, which stands for a payment not stored yet.
qint32 frmZahlung::TextID() const
{
    return txtID->text().trimmed().toInt();
}

// The colour set here is more than decoration, as lbStatus_Click tests it.
void frmZahlung::StatusZeigen()
{
    const bool neu = TextID() == 0;
    QPalette p = lbStatus->palette();
    p.setColor(QPalette::Window, neu ? Hellgruen : Lachs);
    lbStatus->setPalette(p);
    lbStatus->setText(neu ? QStringLiteral("Eingabe einer neuen Zahlung")
                          : QStringLiteral("Achtung: Sie ändern die Daten der gewählten Zahlung."));
}

// Has an effect only while an existing payment is shown; it then changes to the entry of a new
// one.
void frmZahlung::lbStatus_Click()
{
    if (lbStatus->palette().color(QPalette::Window) != Lachs)
        return;
    Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
    Ausfuehren([this] { NeueZahlung(); });
}

// ---- loading ----

void frmZahlung::Form_Load()
{
    // The waiting cursor lasts for the whole method, because the object lives until its end.
    BusyCursor sanduhr;
    // Declared outside the action so that the mark can be set after all filling is done, and also
    // when the action ended in an error.
    bool betragVorgegeben = false;
    Ausfuehren([this, &betragVorgegeben] {
        Programmzustand& P = Prog();
        const QString liste = P.ZahlungBelegungsListe;
        // Without a list both fields keep their content, and the later steps read
        // txtKEIDBelegungen instead of the list.
        if (!liste.isEmpty()) {
            txtKERechnung->setText(ZimmerTextBilden(Arbeitsdatenbank(), liste));
            txtKEIDBelegungen->setText(liste);
        }
        txtKESortMerken->setText(QStringLiteral("1"));
        RechnungsListe.clear();
        cboZahlart->ListeLaden();
        txtID->clear();
        StatusZeigen();
        cboZahlart->setEditText(QStringLiteral("Bar"));
        txtZahlDatum->setText(ZahlungHeute());
        MarkeSetzen(false);
        // The billing state first: the room and invoice presets below read it.
        AbrechnungsStand = txtKEIDBelegungen->text().isEmpty() ? QString() : OffenePostenArt(txtKEIDBelegungen->text());

        // A given payment id selects that row. The dialog then either starts an empty entry or
        // loads exactly this payment.
        if (P.ZahlungVorgabeID != 0) {
            FlexgridFuellenZahlung(P.ZahlungVorgabeID);
            MarkeSetzen(false);
            DoEvents();
            if (P.ZahlungNeuAnlegen) {
                P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
                NeueZahlung();
            } else {
                DatenuebergabeZahlung(P.ZahlungVorgabeID);
            }
        } else {
            // At most two rounds: continue needs runde == 0, a current row without an id and at
            // least one completed record. The second round shows the refilled list and ends in
            // break.
            for (int runde = 0;; ++runde) {
                FlexgridFuellenZahlung(0);
                if (P.ZahlungNeuAnlegen) {
                    // A single room is taken directly. With several, the reservation from the
                    // presets decides, and findData gives -1, meaning no selection, if it is not
                    // listed.
                    const ZahlungsdialogFelder& f = ZahlungsdialogVorgaben();
                    if (cboZimmer->count() == 1)
                        cboZimmer->setCurrentIndex(0);
                    else if (cboZimmer->count() > 1)
                        cboZimmer->setCurrentIndex(cboZimmer->findData(f.IDBelegungbeiTeilzahlung));
                    else
                        cboZimmer->setEditText(QString());
                    if (!f.Zahlart.isEmpty())
                        cboZahlart->setEditText(f.Zahlart);
                    cboWasBezahlt->setEditText(QStringLiteral("Teilzahlung"));
                    // A part payment typed in the settle dialog is the
                    // user's input: closing without saving asks.
                    if (f.Betrag)
                        txtPreis->setText(germanNumber(*f.Betrag, 2, true));
                    betragVorgegeben = f.Betrag.has_value();
                    MarkeSetzen(false);
                } else if (ctrflexZahlung->rowCount() == 0) {
                    P.ZahlungVorgabeID = 0;
                } else if (runde == 0 && ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow())) == 0
                           && ZahlungdatenErgaenzen(Arbeitsdatenbank()) > 0) {
                    continue;
                } else {
                    P.ZahlungVorgabeID = ctrflexZahlung->ID(ctrflexZahlung->currentRow());
                    MarkeSetzen(false);
                    DatenuebergabeZahlung(P.ZahlungVorgabeID);
                }
                break;
            }
        }
        if (!liste.isEmpty())
            RechnungsListe = RechnungenDerBelegungen(Arbeitsdatenbank(), liste);
        // The comma tells one reservation from several: "12" is a single one, "12,15" is more than
        // one.
        const QString warnung = Abrechnungswarnung(AbrechnungsStand, liste.contains(QLatin1Char(',')));
        if (!warnung.isEmpty()) {
            cmdWarnung->setText(warnung);
            cmdWarnung->show();
        }
        FlexgridFuellenRechnungsliste();
    });
    // Overrides what the filling left behind. A preset amount of 50 leaves the mark at "1", so
    // closing asks; without a preset amount it ends at "0".
    MarkeSetzen(betragVorgegeben);
    DoEvents();
}

// ---- rooms and invoices ----

void frmZahlung::ZimmerlisteFuellen(const QString& Bezug, const QString& Wert)
{
    // The chosen room stays chosen when the refilled list still holds it.
    const QVariant vorher = cboZimmer->currentData();
    {
        // Clearing and refilling would otherwise emit a selection change for intermediate states,
        // since a combo box selects the first entry added to an empty list.
        const QSignalBlocker sperre(cboZimmer);
        cboZimmer->clear();
        if (!Wert.trimmed().isEmpty())
            for (const Zimmerwahl& z : ZimmerlisteLesen(Arbeitsdatenbank(), Bezug, Wert))
                cboZimmer->addItem(z.Text, z.IDBelegung);
        // Takes back the automatic selection of the first entry, so no room appears chosen that
        // nobody picked.
        cboZimmer->setCurrentIndex(-1);
        cboZimmer->setEditText(QString());
    }
    // The blocker is gone by now, so restoring the room announces the change as a normal choice
    // does. In the other case no signal comes, and the invoices are loaded directly.
    if (vorher.isValid() && cboZimmer->findData(vorher) >= 0)
        cboZimmer->setCurrentIndex(cboZimmer->findData(vorher));
    else
        RechnungenDesZimmersLaden();
}

// Rebuilds the invoice choice for the current room. ZimmerRechnungen and the entries of
// cboRechnung keep the same order, which RechnungsadresseAnzeigen relies on. Without a room both
// are empty and the combo box is disabled.
void frmZahlung::RechnungenDesZimmersLaden()
{
    ZimmerRechnungen.clear();
    {
        const QSignalBlocker sperre(cboRechnung);
        cboRechnung->clear();
        cboRechnung->setEditText(QString());
    }
    if (cboZimmer->currentIndex() >= 0) {
        ZimmerRechnungen = RechnungenDesZimmers(Arbeitsdatenbank(), cboZimmer->currentData().toInt());
        // A disabled invoice field tells RechnungZuordnen that there is nothing to ask about.
        cboRechnung->setEnabled(!ZimmerRechnungen.empty());
        const QSignalBlocker sperre(cboRechnung);
        for (const RechnungsEintrag& e : ZimmerRechnungen)
            cboRechnung->addItem(e.Renummer_eigen, e.ReNummer);
        cboRechnung->setCurrentIndex(-1);
        cboRechnung->setEditText(QString());
    } else {
        cboRechnung->setEnabled(false);
    }
    // A single invoice is preselected only when no billing state was reported; otherwise the
    // choice stays with the user or with the save step.
    if (AbrechnungsStand.isEmpty() && cboRechnung->count() == 1)
        cboRechnung->setCurrentIndex(0);
    RechnungsadresseAnzeigen();
}

void frmZahlung::RechnungsadresseAnzeigen()
{
    const int i = cboRechnung->currentIndex();
    // Index -1 (nothing chosen) and an index beyond the list both lead to an empty address.
    txtRechnungsAdresse->setText(i >= 0 && i < int(ZimmerRechnungen.size())
                                     ? RechnungsadresseText(ZimmerRechnungen[size_t(i)])
                                     : QString());
}

// An id that is not in the list gives index -1 and so clears the selection.
void frmZahlung::RaumWaehlen(qint32 IDBelegung)
{
    cboZimmer->setCurrentIndex(cboZimmer->findData(IDBelegung));
}

// Returns true when the field may be left. Typed text that equals an entry is turned into a real
// selection, because saving reads the reservation id from the selected entry.
bool frmZahlung::cboZimmer_Validate()
{
    const QString text = cboZimmer->currentText();
    if (text.isEmpty() || (cboZimmer->currentIndex() >= 0 && cboZimmer->itemText(cboZimmer->currentIndex()) == text))
        return true;
    // With an empty list no text could match, so it is removed instead of holding the user in the
    // field.
    if (cboZimmer->count() == 0) {
        cboZimmer->setEditText(QString());
        return true;
    }
    const int i = cboZimmer->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        cboZimmer->setCurrentIndex(i);
        return true;
    }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
    return false;
}

// Follows cboZimmer_Validate, but ignores case and spaces around the listed number: the entry "
// R-12 " is found by typing "r-12". Spaces in the typed text are not removed.
bool frmZahlung::cboRechnung_Validate()
{
    const QString text = cboRechnung->currentText();
    if (text.isEmpty()
        || (cboRechnung->currentIndex() >= 0 && cboRechnung->itemText(cboRechnung->currentIndex()) == text))
        return true;
    if (cboRechnung->count() == 0) {
        cboRechnung->setEditText(QString());
        return true;
    }
    for (int i = 0; i < cboRechnung->count(); ++i)
        if (cboRechnung->itemText(i).trimmed().toLower() == text.toLower()) {
            cboRechnung->setCurrentIndex(i);
            return true;
        }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
    return false;
}

// ---- field checks ----

bool frmZahlung::txtZahlDatum_Validate()
{
    return DatumOderLeerPruefen(txtZahlDatum->text());
}

// Accepts an empty field, since BetragUndDatumPruefen refuses it at saving, and rewrites a
// readable amount in the standard notation.
bool frmZahlung::txtPreis_Validate()
{
    const QString text = txtPreis->text();
    if (text.isEmpty())
        return true;
    const std::optional<double> betrag = BetragLesen(text);
    if (!betrag) {
        MsgBox(ZahlfeldMeldung(Zahlungsbetragsfeld()), MsgButtons::OK | MsgIcon::Information);
        return false;
    }
    // Rewriting the notation is no new input, so the mark is carried over the setText call.
    const bool marke = Ungespeichert();
    const QString neu = Betragstext(*betrag);
    if (neu != text) {
        txtPreis->setText(neu);
        MarkeSetzen(marke);
    }
    return true;
}

// ---- payments ----

void frmZahlung::DatenuebergabeZahlung(qint32 id)
{
    // Loads a stored payment into the fields, after settling what happens to pending input. If
    // there is no stored row under the id, the fields keep their content.
    try {
        if (Ungespeichert()) {
            const MsgResult a = MsgBox(QStringLiteral("Änderung bzw. neue Daten speichern?"),
                                       MsgButtons::YesNoCancel | MsgIcon::None);
            if (a == MsgResult::Yes) {
                // A refused save leaves the old payment in the fields, so the list selection goes
                // back to it and nothing is loaded.
                if (!ZahlungSpeichern()) {
                    ZeileMarkieren(TextID());
                    return;
                }
                // Saving has moved the selection to the saved payment, so the requested row is
                // marked again, with the mark off so that this does not raise the question anew.
                MarkeSetzen(false);
                ZeileMarkieren(id);
                MarkeSetzen(false);
            } else if (a == MsgResult::Cancel) {
                // The mark is off only while the row is marked, as that processes events and could
                // lead back to the question. The input is still unsaved afterwards, hence true
                // again.
                MarkeSetzen(false);
                ZeileMarkieren(TextID());
                MarkeSetzen(true);
                return;
            }
        }
        // The stored row before the fields: the next save writes only what
        // the user changed against the payment as shown.
        m_stand = ZahlungsstandLesen(Arbeitsdatenbank(), id);
        const std::optional<ZahlungsDaten> z = m_stand ? std::optional<ZahlungsDaten>(m_stand->Daten) : std::nullopt;
        if (!z)
            return;
        // A rest taken by double click belongs to the entry being left, not to the payment now
        // loaded.
        m_rest.reset();
        txtID->setText(QString::number(z->IDZahlung));
        txtZahlDatum->setText(germanDate(z->ZahlDatum));
        txtPreis->setText(z->Betrag ? Betragstext(*z->Betrag) : QString());
        txtBemerkung->setText(z->Zahlung_Bem);
        cboZahlart->setEditText(z->Zahlart);
        cboWasBezahlt->setEditText(z->WasBezahlt);
        {
            // Without a current room, ZimmerlisteFuellen has nothing to restore and the previous
            // payment's room cannot carry over.
            const QSignalBlocker sperre(cboZimmer);
            cboZimmer->setCurrentIndex(-1);
        }
        // The invoice narrows the rooms most closely, then the payment's own reservation; with
        // neither, all reservations of the dialog are offered.
        if (z->IdRechnung)
            ZimmerlisteFuellen(QStringLiteral("IDRechnung"), QString::number(*z->IdRechnung));
        else if (z->IdBelegung)
            ZimmerlisteFuellen(QStringLiteral("IDBelegung"), QString::number(*z->IdBelegung));
        else
            ZimmerlisteFuellen(QStringLiteral("IDBelegung"), txtKEIDBelegungen->text());
        // The room comes before the invoice, because the invoice list depends on the chosen room.
        if (z->IdBelegung && cboZimmer->count() > 0)
            RaumWaehlen(*z->IdBelegung);
        else
            cboZimmer->setEditText(QString());
        if (z->IdRechnung && cboRechnung->isEnabled()) {
            cboRechnung->setCurrentIndex(cboRechnung->findData(*z->IdRechnung));
        } else {
            cboRechnung->setCurrentIndex(-1);
            cboRechnung->setEditText(QString());
            txtRechnungsAdresse->clear();
        }
        // All the fields above were filled by the program, so the payment counts as unchanged from
        // here on.
        MarkeSetzen(false);
        DoEvents();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmZahlung::ZahlungAnzeigen()
{
    if (ctrflexZahlung->rowCount() > 0) {
        // Without a current row, currentRow() is -1, and qMax turns that into the first row.
        Prog().ZahlungVorgabeID = ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow()));
        DatenuebergabeZahlung(Prog().ZahlungVorgabeID);
    } else {
        Prog().ZahlungVorgabeID = 0;
    }
    MarkeSetzen(false);
    DoEvents();
}

// Returns the form to the defaults of a new entry. Dropping m_rest and m_stand matters as much as
// the fields: otherwise the next save could be measured against an earlier payment.
void frmZahlung::ZahlungLeeren()
{
    m_rest.reset();
    m_stand.reset();
    for (QLineEdit* e : {txtID, txtZahlDatum, txtPreis, txtBemerkung, txtRechnungsAdresse})
        e->clear();
    // cboZahlart has a type of its own, and the cast gives the braced list one common pointer
    // type.
    for (QComboBox* c : {cboRechnung, cboZimmer, static_cast<QComboBox*>(cboZahlart), cboWasBezahlt}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    txtZahlDatum->setText(ZahlungHeute());
    cboWasBezahlt->setEditText(QStringLiteral("Gesamtzahlung"));
    cboZahlart->setEditText(QStringLiteral("Bar"));
    if (cboZimmer->count() > 0)
        cboZimmer->setCurrentIndex(0);
}

// Offers to save pending input, then empties the form and offers the rooms of all the dialog's
// reservations again.
void frmZahlung::NeueZahlung()
{
    if ((!txtZahlDatum->text().isEmpty() || !txtPreis->text().isEmpty()) && Ungespeichert()) {
        if (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNo | MsgIcon::None,
                   QStringLiteral("Änderungen speichern"))
            == MsgResult::Yes)
            ZahlungSpeichern();
    }
    ZahlungLeeren();
    {
        // ZahlungLeeren has just chosen the first room. Without this step ZimmerlisteFuellen would
        // restore it, even with several rooms to choose from.
        const QSignalBlocker sperre(cboZimmer);
        cboZimmer->setCurrentIndex(-1);
    }
    ZimmerlisteFuellen(QStringLiteral("IDBelegung"), txtKEIDBelegungen->text());
    if (cboZimmer->count() == 1)
        cboZimmer->setCurrentIndex(0);
    if (AbrechnungsStand.isEmpty() && cboRechnung->count() == 1)
        cboRechnung->setCurrentIndex(0);
    cboZahlart->setEditText(QStringLiteral("Bar"));
    // Today's date and the other defaults are not user input, so closing right after this asks
    // nothing.
    MarkeSetzen(false);
    DoEvents();
    if (isVisible())
        cboZimmer->setFocus();
}

// Runs the checks in a fixed order, each of which tells the user itself what is missing. The
// reservation comes first because the invoice assignment needs it. False means that nothing was
// saved.
bool frmZahlung::ZahlungSpeichern()
{
    try {
        db::Database& d = Arbeitsdatenbank();
        const std::optional<qint32> belegung = BelegungPruefen();
        if (!belegung)
            return false;
        bool ohneRechnung = false;
        if (!RechnungZuordnen(d, *belegung, ohneRechnung))
            return false;
        std::optional<double> betrag;
        QDate datum;
        if (!BetragUndDatumPruefen(betrag, datum))
            return false;
        // betrag may be dereferenced here because BetragUndDatumPruefen returns true only after it
        // has been filled.
        return ZahlungSchreibenUndZeigen(d, *belegung, ohneRechnung, *betrag, datum);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// Returns false in each case, so a check can report, set the focus and refuse in a single return
// statement.
bool frmZahlung::Verweigern(const QString& text, QWidget* feld)
{
    Melden(text);
    if (isVisible())
        feld->setFocus();
    return false;
}

// The payment date, room and payment kind are there, and the room is one of
// the listed rooms: only those give a reservation.
std::optional<qint32> frmZahlung::BelegungPruefen()
{
    if (txtZahlDatum->text().trimmed().isEmpty()) {
        Verweigern(QStringLiteral("Das Feld 'Zahldatum' darf zum Speichern nicht leer sein"), txtZahlDatum);
        return std::nullopt;
    }
    if (cboZimmer->currentText().isEmpty()) {
        Verweigern(QStringLiteral("Das Feld 'Zimmer' darf zum Speichern nicht leer sein"), cboZimmer);
        return std::nullopt;
    }
    if (cboZahlart->currentText().isEmpty()) {
        Verweigern(QStringLiteral("Das Feld 'Zahlart' darf zum Speichern nicht leer sein"), cboZahlart);
        return std::nullopt;
    }
    // Text typed without selecting an entry is looked up and selected, so that currentData() below
    // belongs to the room whose name is displayed.
    if (cboZimmer->currentIndex() < 0 || cboZimmer->itemText(cboZimmer->currentIndex()) != cboZimmer->currentText()) {
        const int i = cboZimmer->findText(cboZimmer->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0) {
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
            if (isVisible())
                cboZimmer->setFocus();
            return std::nullopt;
        }
        cboZimmer->setCurrentIndex(i);
    }
    return cboZimmer->currentData().toInt();
}

// With no invoice chosen: asks whether the payment is saved without one, or
// picks the only or first invoice. False when the user goes back to choose.
bool frmZahlung::RechnungZuordnen(db::Database& d, qint32 belegung, bool& ohneRechnung)
{
    // A disabled field passes without a question: either the room has no invoices, or the double
    // click has already fixed the invoice.
    if (cboRechnung->isEnabled() && cboRechnung->currentIndex() < 0) {
        // Determined for this one reservation, whereas AbrechnungsStand covers the whole list of
        // the dialog.
        const QString stand = OffenePostenArt(QString::number(belegung));
        if (stand.isEmpty()) {
            // Yes saves without an invoice. After No a single invoice is taken at once, while with
            // several the save stops and the user chooses.
            if (MsgBox(QStringLiteral("Möchten Sie diese Zahlung ohne Zuordnung zur Rechnung speichern?"),
                       MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Zahlungen speichern"))
                == MsgResult::Yes) {
                ohneRechnung = true;
            } else if (cboRechnung->count() == 1) {
                cboRechnung->setCurrentIndex(0);
            } else {
                if (isVisible())
                    cboRechnung->setFocus();
                return false;
            }
        } else if (!RechnungenDerBelegungen(d, QString::number(belegung)).empty()
                   || stand.contains(QStringLiteral("Zusatzposten"), Qt::CaseInsensitive)) {
            // Open items exist and the reservation already has invoices, or the state names
            // Zusatzposten, so the payment is saved without an invoice and without a question.
            ohneRechnung = true;
        } else if (cboRechnung->count() > 0) {
            cboRechnung->setCurrentIndex(0);
        }
    }
    return true;
}

// The amount is there, readable and not zero, the remark fits, the date is a date.
bool frmZahlung::BetragUndDatumPruefen(std::optional<double>& betrag, QDate& datum)
{
    const QString betragText = txtPreis->text();
    if (betragText.trimmed().isEmpty())
        return Verweigern(QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht leer sein"), txtPreis);
    // Filled for the caller as well; an empty result means that the text could not be read as an
    // amount.
    betrag = BetragLesen(betragText);
    if (!betrag) {
        MsgBox(ZahlfeldMeldung(Zahlungsbetragsfeld()), MsgButtons::OK | MsgIcon::Information);
        if (isVisible())
            txtPreis->setFocus();
        return false;
    }
    // "0", "-0" and "0,00" alike: no payment.
    if (db::money::cents(*betrag) == 0)
        return Verweigern(QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein"), txtPreis);
    // 255 characters are accepted, 256 are refused before anything is written.
    if (txtBemerkung->text().size() > 255)
        return Verweigern(
            QStringLiteral("Der Text ist zu lang für das Feld 'Bemerkung' (höchstens 255 Zeichen)."),
            txtBemerkung);
    datum = DatumLesen(txtZahlDatum->text().trimmed());
    if (!datum.isValid()) {
        MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation,
               Prog().Programmtitel);
        if (isVisible())
            txtZahlDatum->setFocus();
        return false;
    }
    return true;
}

// Asks before an existing payment's amount changes, writes the payment and
// shows it saved; when the rest a double click took has changed meanwhile,
// shows the new rest instead.
bool frmZahlung::ZahlungSchreibenUndZeigen(db::Database& d, qint32 belegung, bool ohneRechnung, double betrag,
                                           const QDate& datum)
{
    const QString titel = Prog().Programmtitel;
    // From here the field holds "0" for a new payment, even if the save is then declined or fails.
    if (txtID->text().isEmpty())
        txtID->setText(QStringLiteral("0"));
    ZahlungsDaten z;
    z.IDZahlung = TextID();
    // A new payment has no stored row and so raises no question. For an existing one, 80 stored
    // and 80 entered passes silently, 85 asks; a stored row without an amount asks too.
    if (const std::optional<ZahlungsDaten> alt = ZahlungLesen(d, z.IDZahlung);
        alt && (!alt->Betrag || !db::money::equal(*alt->Betrag, betrag))) {
        if (MsgBox(QStringLiteral("Möchten Sie den Betrag einer vorhandenen Zahlung wirklich ändern?"),
                   MsgButtons::YesNo | MsgIcon::Critical, titel)
            != MsgResult::Yes)
            return false;
    }
    z.IdBelegung = belegung;
    // IdRechnung stays empty if the user saves without an invoice or if none is selected; the
    // choice of zuordnung below tells the two cases apart.
    if (!ohneRechnung && cboRechnung->currentIndex() >= 0)
        z.IdRechnung = cboRechnung->currentData().toInt();
    z.Betrag = betrag;
    z.ZahlDatum = datum;
    z.Zahlung_Bem = txtBemerkung->text();
    z.Zahlart = cboZahlart->currentText();
    z.WasBezahlt = cboWasBezahlt->currentText();
    const Zuordnung zuordnung = ohneRechnung ? Zuordnung::Ohne
                                : z.IdRechnung ? Zuordnung::Gewaehlt
                                               : Zuordnung::Automatisch;
    // The rest a double click took counts only while the amount and the
    // invoice are still the taken ones.
    std::optional<GenommenerRest> rest;
    // Compared in whole cents, so rounding in double cannot matter. If a rest of 120.50 was taken
    // (12050) and 100 is entered (10000), the save counts as an ordinary payment.
    if (m_rest && z.IdRechnung == m_rest->ReNummer && db::money::cents(betrag) == m_rest->Cent)
        rest = m_rest;
    // Points into m_stand, which must not be changed before the write is done. A state loaded for
    // a different payment is not passed on.
    const Zahlungsstand* geladen = m_stand && m_stand->Daten.IDZahlung == z.IDZahlung ? &*m_stand : nullptr;
    Zahlungsstand nachher;
    const std::optional<qint32> id = ZahlungSchreiben(d, z, zuordnung, rest, geladen, &nachher);
    // An empty result is treated as a changed rest, and this branch relies on m_rest being set.
    if (!id) {
        MsgBox(RestGeaendertText(), MsgButtons::OK | MsgIcon::None, titel);
        // m_rest keeps its invoice and takes the new rest, so a second save with the displayed
        // amount is checked against that value. A rest of 4550 cents is shown as 45.50.
        m_rest->Cent = RestCent(d, m_rest->ReNummer);
        const bool marke = Ungespeichert();
        txtPreis->setText(Betragstext(m_rest->Cent / 100.0));
        MarkeSetzen(marke);
        RechnungsListe = RechnungenDerBelegungen(d, txtKEIDBelegungen->text());
        FlexgridFuellenRechnungsliste();
        return false;
    }
    m_rest.reset();
    // The id has to be in the field before the list is refilled: ctrflexZahlung_SelChange compares
    // the marked row with it and then does not load the payment again.
    txtID->setText(QString::number(*id));
    // What was saved is the state the next save compares with (read inside
    // the save's transaction).
    m_stand.reset();
    if (nachher.Zeile.gefunden())
        m_stand = std::move(nachher);
    MarkeSetzen(false);
    DoEvents();
    FlexgridFuellenZahlung(*id);
    return true;
}

// After a successful save the form goes straight on to the next new payment; after a refused one
// everything stays as entered.
void frmZahlung::SpeichernAusfuehren()
{
    if (!ZahlungSpeichern())
        return;
    Ausfuehren([this] {
        Programmzustand& P = Prog();
        // With this flag set, the next focus on the payments list is passed on to the amount field
        // by ctrflexZahlung_GotFocus.
        P.ZahlungNeuAnlegen = true;
        MarkeSetzen(false);
        DoEvents();
        if (!P.ZahlungBelegungsListe.isEmpty())
            RechnungsListe = RechnungenDerBelegungen(Arbeitsdatenbank(), P.ZahlungBelegungsListe);
        // The open rest shown in the invoice list depends on the payments, so it is rebuilt after
        // the save.
        FlexgridFuellenRechnungsliste();
        P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        NeueZahlung();
        MarkeSetzen(false);
        DoEvents();
    });
}

// Deletes the row current in the list, after a question, and then starts a new entry. With an
// empty list nothing happens.
void frmZahlung::ZahlungLoeschen()
{
    Ausfuehren([this] {
        if (ctrflexZahlung->rowCount() == 0)
            return;
        const qint32 id = ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow()));
        if (MsgBox(QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden??"),
                   MsgButtons::YesNo | MsgIcon::Question, Prog().Programmtitel)
            != MsgResult::Yes)
            return;
        ZahlungEntfernen(Arbeitsdatenbank(), id);
        // FlexgridFuellenZahlung carries the mark through the refill. While it is set,
        // ctrflexZahlung_GotFocus does not take the branch that shows a payment in an unmarked
        // empty form.
        MarkeSetzen(true);
        FlexgridFuellenZahlung(0);
        ZahlungLeeren();
        // Off again before NeueZahlung, which would otherwise offer to save the form just emptied.
        MarkeSetzen(false);
        DoEvents();
        if (ctrflexZahlung->rowCount() == 0)
            ZeileMarkieren(0);
        FlexgridFuellenRechnungsliste();
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        NeueZahlung();
    });
}

// ---- payments list ----

void frmZahlung::FlexgridFuellenZahlung(qint32 id)
{
    // Column widths changed by the user are stored first, because rebuilding the list sets them
    // anew.
    SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
    // Refreshing the room choice is no change of the user's input.
    const bool marke = Ungespeichert();
    ZimmerlisteFuellen(Prog().ZahlungBezugsfeld, Prog().ZahlungBelegungsListe);
    MarkeSetzen(marke);
    std::vector<QStringList> zeilen;
    // Without reservations nothing is read, and the list is filled with headings only.
    if (!txtKEIDBelegungen->text().trimmed().isEmpty())
        zeilen = ZahlungslisteLesen(Arbeitsdatenbank(), txtKEIDBelegungen->text(), ctrflexZahlung->Sortierspalte(),
                                    ctrflexZahlung->Absteigend());
    ctrflexZahlung->Fuellen(Zahlungskopf, zeilen);
    for (int r = 0; r < ctrflexZahlung->rowCount(); ++r)
        if (QTableWidgetItem* i = ctrflexZahlung->item(r, spBetrag))
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Default widths come first; stored ones replace them below where present, so a column without
    // a stored width keeps its default.
    for (int c = 0; c < ZahlungsspaltenAnzahl; ++c)
        ctrflexZahlung->setColumnWidth(
            c, ColumnWidthAtLeastContent(*ctrflexZahlung, c, twipsToPixelsX(Zahlungsbreiten.value(c))));
    if (!zeilen.empty()) {
        clsSpalten& s = SpaltenGlobal();
        s.BreitenAbrufen(objectName(), *ctrflexZahlung);
        if (s.SpaltenbreitenListe.size() > 1)
            for (int c = spReNummer; c <= spBemerkung; ++c)
                if (!s.SpaltenbreitenListe.value(c).isEmpty())
                    ctrflexZahlung->setColumnWidth(
                        c, ColumnWidthAtLeastContent(*ctrflexZahlung, c,
                                                     twipsToPixelsX(s.SpaltenbreitenListe.value(c).toInt())));
    }
    // The id columns are hidden rather than left out, so the ids remain part of each row.
    for (int c : {int(spIDZahlung), int(spIdRechnung), int(spIdBelegung)})
        ctrflexZahlung->setColumnHidden(c, true);
    if (!zeilen.empty())
        ZeileMarkieren(id);
}

// Also makes the id the program-wide selected payment, so a call with 0 clears that selection.
void frmZahlung::ZeileMarkieren(qint32 id)
{
    DoEvents();
    ctrflexZahlung->ZeileMarkieren(id, spBezahltAls);
    Prog().ZahlungVorgabeID = id;
}

void frmZahlung::ctrflexZahlung_SelChange()
{
    // A click on the heading is no choice of a payment and must not replace the fields.
    if (ctrflexZahlung->KopfzeileGeklickt || ctrflexZahlung->LetzteMausY < 240)
        return;
    if (ctrflexZahlung->rowCount() == 0) {
        Prog().ZahlungVorgabeID = 0;
        return;
    }
    const qint32 id = ctrflexZahlung->ID(ctrflexZahlung->currentRow());
    Prog().ZahlungVorgabeID = id;
    // Choosing the payment already displayed only marks its row; loading it again would ask about
    // pending input or overwrite it.
    if (id != TextID())
        DatenuebergabeZahlung(id);
    else
        ZeileMarkieren(id);
}

// Decides what the focus on the list means: a requested new entry leads to the amount field once,
// and an unmarked form without a payment shows the current row.
void frmZahlung::ctrflexZahlung_GotFocus()
{
    Programmzustand& P = Prog();
    if (P.ZahlungNeuAnlegen) {
        // A reservation from the presets was already selected by Form_Load, so the first room is
        // taken only if none was given.
        if (cboZimmer->count() > 0 && ZahlungsdialogVorgaben().IDBelegungbeiTeilzahlung == 0)
            cboZimmer->setCurrentIndex(0);
        if (isVisible())
            txtPreis->setFocus();
        MarkeSetzen(false);
        P.ZahlungNeuAnlegen = false;
    } else if (!Ungespeichert() && TextID() == 0) {
        ZahlungAnzeigen();
    } else if (Ungespeichert() && ctrflexZahlung->rowCount() == 1 && txtID->text().isEmpty()) {
        ctrflexZahlung_SelChange();
    }
}

// ---- invoices list ----

void frmZahlung::FlexgridFuellenRechnungsliste()
{
    QTableWidget* g = ctrFlexRechnungen;
    // Before the first fill the table does not have its five columns yet, so there are no widths
    // worth storing.
    if (g->columnCount() == 5)
        SpaltenGlobal().BreitenSpeichern(*this, *g);
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(5);
    g->setHorizontalHeaderLabels(RechnungskopfSpalten);
    const std::vector<Rechnungszeile> zeilen = RechnungszeilenBilden(Arbeitsdatenbank(), RechnungsListe);
    g->setRowCount(int(zeilen.size()));
    for (int r = 0; r < int(zeilen.size()); ++r) {
        const Rechnungszeile& z = zeilen[size_t(r)];
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(z.Zellen.value(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (z.Hintergrund == Rechnungszeile::Gelb)
                item->setBackground(Hellgelb);
            else if (z.Hintergrund == Rechnungszeile::Lachs)
                item->setBackground(Lachs);
            // The hidden first cell also carries whether the row is open;
            // ctrFlexRechnungen_DblClick reads it before taking a rest.
            if (c == 0)
                item->setData(Qt::UserRole, z.Offen);
            g->setItem(r, c, item);
        }
    }
    // The widths once the rows are in: a default fits its texts
    // ("noch zu zahlen:", the document number).
    clsSpalten& s = SpaltenGlobal();
    s.BreitenAbrufen(objectName(), *g);
    for (int c = 0; c < 5; ++c) {
        // A missing or empty stored width leads to the default from Rechnungsbreiten.
        const QString gespeichert = s.SpaltenbreitenListe.size() > 1 ? s.SpaltenbreitenListe.value(c) : QString();
        // A stored width too shows the texts whole (up to three times its size).
        g->setColumnWidth(c, ColumnWidthAtLeastContent(*g, c, twipsToPixelsX(gespeichert.isEmpty()
                                                                                  ? Rechnungsbreiten.value(c)
                                                                                  : gespeichert.toInt())));
    }
    g->setColumnHidden(0, true);
}

void frmZahlung::ctrFlexRechnungen_DblClick()
{
    // An empty list has nothing to take.
    if (ctrFlexRechnungen->rowCount() < 3 || ctrFlexRechnungen->currentRow() < 0)
        return;
    Ausfuehren([this] {
        // Rechnungskopfzeile and Restzeile count rows from 1, the table from 0. Table row 4 is
        // passed as 5, and a result of 6 means table row 5.
        const int r = ctrFlexRechnungen->currentRow() + 1;
        const int kopf = Rechnungskopfzeile(r) - 1;
        const int restzeile = Restzeile(r) - 1;
        if (!ctrFlexRechnungen->item(restzeile, 0)->data(Qt::UserRole).toBool())
            return;
        // The three texts are copied before NeueZahlung, because saving pending input there can
        // rebuild this list and delete its cells.
        const QString rest = ctrFlexRechnungen->item(restzeile, 3)->text();
        const qint32 nummer = ctrFlexRechnungen->item(kopf, 0)->text().toInt();
        const QString eigen = ctrFlexRechnungen->item(kopf, 1)->text();
        NeueZahlung();
        // Limits the rooms to those of the invoice, replacing the full list that NeueZahlung has
        // just offered.
        ZimmerlisteFuellen(QStringLiteral("IDRechnung"), QString::number(nummer));
        // Set only while the room is preset here, which marks this selection as the program's and
        // not the user's.
        ZimmerVorbelegung = true;
        if (cboZimmer->count() > 0)
            cboZimmer->setCurrentIndex(0);
        else
            cboZimmer->setEditText(QString());
        ZimmerVorbelegung = false;
        if (cboRechnung->count() > 0)
            cboRechnung->setCurrentIndex(cboRechnung->findText(eigen, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // The rest belongs to this invoice, so the choice is locked; RechnungZuordnen then asks
        // nothing and the selected entry is used for saving.
        cboRechnung->setEnabled(false);
        txtPreis->setText(rest);
        // Must follow NeueZahlung, which clears m_rest through ZahlungLeeren. Cents are kept so
        // that the save can tell exactly whether the amount is still the one taken.
        m_rest = GenommenerRest{nummer, db::money::cents(BetragLesen(rest).value_or(0))};
    });
}

// ---- closing ----

bool frmZahlung::SchliessenPruefen()
{
    SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
    // The mark alone is not enough: with date and amount both empty there is no payment to save,
    // and the dialog closes without a question.
    if (Ungespeichert() && (!txtZahlDatum->text().trimmed().isEmpty() || !txtPreis->text().trimmed().isEmpty())) {
        switch (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"),
                       MsgButtons::YesNoCancel | MsgIcon::Question, QString())) {
        case MsgResult::Yes:
            // If the save is refused, the dialog stays open with the input.
            return ZahlungSpeichern();
        case MsgResult::No:
            return true;
        default:
            return false;
        }
    }
    return true;
}

// QDialog leads accepting, rejecting and the Escape key through done, so the question about
// unsaved input belongs here. Without permission the base method is not called and the dialog
// stays open.
void frmZahlung::done(int r)
{
    // Starts as false, so an exception during the check or while storing the widths before darf is
    // set does not close the dialog.
    bool darf = false;
    try {
        darf = SchliessenPruefen();
        if (darf) {
            SpaltenGlobal().BreitenSpeichern(*this, *ctrFlexRechnungen);
            SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    Prog().ZahlungNeuAnlegen = false;
    if (darf)
        QDialog::done(r);
}

} // namespace kv
