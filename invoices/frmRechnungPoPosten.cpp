// The invoice editor's item entry: taking a stored item into the fields,
// the checks and the save, clearing and deleting, undoing a split, the
// article templates and the three lists of the entry (articles, VAT rates,
// settled state), and the key, change and leave rules of the entry fields.
// The reads and writes are the plain functions of invoices/Postenerfassung.h.
#include "invoices/frmRechnungPo.h"
#include "common/Listenfrage.h"

#include "invoices/Aufteilung.h"

#include "common/DatumPruefen.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "common/clsDoppAnf.h"
#include "invoices/Aufteilung.h"
#include "invoices/Postenerfassung.h"
#include "invoices/clsRechnung.h"
#include "masterdata/Zahleingabe.h"
#include "masterdata/Zahltasten.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace kv {

namespace {

// Yellow is the background of an entry field that is locked for the loaded item, white that of an
// open one; DatenuebergabeArtikel sets colour and enabled state together.
constexpr QRgb kFeldGelb = qRgb(255, 255, 192);   // &HC0FFFF
constexpr QRgb kFeldWeiss = qRgb(255, 255, 255);

// Changes the Base colour in a copy of the widget's own palette and sets that back, so its other
// colours stay as they are.
void Feldfarbe(QWidget* w, QRgb farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(farbe));
    w->setPalette(p);
}

const QString kListeWaehlen = QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.");
const QString kEingabePruefen = QStringLiteral("Bitte überprüfen Sie die Eingabe");
const QString kPostenDatumPruefen = QStringLiteral("Bitte überprüfen Sie das Datum.");

// Leaves the focus in the field that refused its text.
void FokusBehalten(QWidget* w)
{
    // Waits for the next turn of the event loop: the refusal comes while the focus is still on its
    // way to another widget, and that move would undo a direct setFocus. With w as the context the
    // call lapses if the field is destroyed first.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

// Forwards the entry fields' events to the form's rules.
class Postenfilter : public QObject {
public:
    // The form becomes the QObject parent, and eventFilter relies on that: it asks parent()
    // whether the form still exists as a frmRechnungPo.
    Postenfilter(frmRechnungPo* f, std::function<bool(QObject*, QEvent*)> regel)
        : QObject(f), m_regel(std::move(regel))
    {
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        // While the form is being destroyed (its fields going one by one, a
        // focused one sending its focus-out) it is no frmRechnungPo any more:
        // no rule runs then.
        if (!qobject_cast<frmRechnungPo*>(parent()))
            return false;
        // True swallows the event before the field sees it, false lets the field handle it as
        // usual.
        return m_regel(obj, ev);
    }

private:
    // Holds a lambda that captured the form's this pointer, so it may run only while the form is
    // whole.
    std::function<bool(QObject*, QEvent*)> m_regel;
};

// Exactly one character, and that a digit: "7" passes, while "12" and the empty text of a key such
// as Shift do not.
bool Ziffer(const QString& t) { return t.size() == 1 && t.at(0).isDigit(); }

} // namespace

// Wires the entry once, after the widgets exist and cboArtikel is editable, since its lineEdit()
// is used here. A second call would add a second filter and second connections, and a click on
// save would then run twice.
void frmRechnungPo::PostenfelderEinrichten()
{
    auto* filter = new Postenfilter(this, [this](QObject* obj, QEvent* ev) { return PostenEreignis(obj, ev); });
    m_filter.emplace_back(filter);
    // The edit line of cboArtikel is a widget of its own and receives the mouse events on the
    // text, so it needs the filter besides the combo box; the double-click rule depends on it.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDatum, txtDatBis, txtDatumRechnung, txtGaeste, txtMenge,
                                                     txtPreis, txtBemerkung, cboArtikel, cboMwSt, cboAbgerechnet,
                                                     cboArtikel->lineEdit()})
        w->installEventFilter(filter);
    for (const auto& [feld, regeln] : Postenzahlfelder())
        ZahlfeldBenennen(feld, regeln);
    ZahlfeldBenennen(cboMwSt, MwStSatzfeld());

    connect(cmdSpeichern, &QPushButton::clicked, this, &frmRechnungPo::cmdSpeichern_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmRechnungPo::cmdLoeschen_Click);
    connect(mnuKeineTeilung, &QAction::triggered, this, &frmRechnungPo::mnuKeineTeilung_Click);
    connect(cmdArtikel, &QPushButton::clicked, this, &frmRechnungPo::cmdArtikel_Click);
    connect(cmdArtikelSpeichern, &QPushButton::clicked, this, &frmRechnungPo::cmdArtikelSpeichern_Click);
    // activated comes from a choice by the user and not from setCurrentIndex, so filling the entry
    // from code does not run the two list handlers through these connections.
    connect(cboArtikel, &QComboBox::activated, this, [this] { cboArtikel_Click(); });
    connect(cboAbgerechnet, &QComboBox::activated, this, [this] { cboAbgerechnet_Click(); });

    // txtSchliessenMeldung is the entry's change mark: "1" for unsaved input, "0" for none.
    // textChanged also fires when code sets a field, so whoever fills or clears the entry has to
    // put the mark back to "0" afterwards. cboAbgerechnet is not connected here; its click handler
    // sets the mark.
    auto geaendert = [this] { txtSchliessenMeldung->setText(QStringLiteral("1")); };
    for (QLineEdit* e : {txtDatum, txtDatBis, txtGaeste, txtBemerkung})
        connect(e, &QLineEdit::textChanged, this, geaendert);
    connect(cboArtikel, &QComboBox::editTextChanged, this, geaendert);
    connect(cboMwSt, &QComboBox::editTextChanged, this, geaendert);
    connect(chKeinDatum, &QCheckBox::clicked, this, geaendert);
    for (QLineEdit* e : {txtMenge, txtPreis})
        connect(e, &QLineEdit::textChanged, this, [this, geaendert] {
            geaendert();
            GesamtpreisBerechnen();
        });
    // Keeps the key readable as a number: an emptied txtID turns into "0", which the save takes as
    // a new item. The inner setText fires this signal once more, but with "0", so it ends there.
    connect(txtID, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            txtID->setText(QStringLiteral("0"));
    });
    // Enter in the edit line must not add the typed text to the list of states.
    cboAbgerechnet->setInsertPolicy(QComboBox::NoInsert);

    Hilfe(cmdLoeschen, QStringLiteral("Löscht den gewählten Eintrag für Rechnungsposten. Reservierungen können nur "
                                      "im Reservierungsformular gelöscht werden."));
    Hilfe(CmdNeueDaten, QStringLiteral("Leert die Eingabefelder, damit neue Daten gespeichert werden können."));
    Hilfe(cmdArtikel, QStringLiteral("Öffnet die Artikelverwaltung."));
    Hilfe(cmdArtikelSpeichern,
          QStringLiteral("Speichert die Felder Artikel, Einzelpreise, MwSt und Bemerkung als Vorgabe."));
}

// ---------------------------------------------------------------------------
// Key, focus and leave rules

bool frmRechnungPo::PostenEreignis(QObject* obj, QEvent* ev)
{
    // Sorts the events of the watched fields: keys go to PostenTaste, a lost focus to
    // PostenfeldVerlassen. True means the event is used up.
    QWidget* w = qobject_cast<QWidget*>(obj);
    if (!w)
        return false;
    // Has to stand before the next test, which lets the edit line's other events through
    // untouched. The remaining article rules are tied to the combo box itself.
    if (ev->type() == QEvent::MouseButtonDblClick && obj == cboArtikel->lineEdit()) {
        cmdArtikel_Click();
        return true;
    }
    if (obj == cboArtikel->lineEdit())
        return false;
    if (ev->type() == QEvent::KeyPress)
        return PostenTaste(obj, static_cast<QKeyEvent*>(ev));
    // Tested on release, because by then the press has changed the text and currentText() shows
    // the result. Deleting the last character of the article name empties the whole entry.
    if (ev->type() == QEvent::KeyRelease && obj == cboArtikel) {
        // Only a key that edits the text: the Tab that brought the focus
        // here must not clear what was typed in the other fields.
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Backspace and Delete carry no printable text, so they are recognised by key code; other
        // keys count when their text starts with a printable character.
        const bool bearbeitet = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete
                                || (!k->text().isEmpty() && k->text().at(0).isPrint());
        if (bearbeitet && cboArtikel->currentText().trimmed().isEmpty())
            LeerenPosten();
        return false;
    }
    // Selecting is put off to the next turn of the event loop: when the focus comes by mouse, the
    // click that follows would place the cursor and drop a selection made now.
    if (ev->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            QTimer::singleShot(0, e, &QLineEdit::selectAll);
        else if (obj == cboArtikel)
            QTimer::singleShot(0, cboArtikel->lineEdit(), &QLineEdit::selectAll);
        return false;
    }
    if (ev->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ev)->reason();
        // An opening popup, such as the field's own list, or a change of window is not leaving the
        // field. The flag keeps a focus change during a running check, for instance through its
        // message box, from starting a second one. The result is not needed here, as a refusal has
        // already called the focus back.
        if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason && !m_feldPruefungLaeuft)
            PostenfeldVerlassen(w);
    }
    return false;
}

// Returns true for a key the field must not receive, either because it is refused or because it
// has been carried out here.
bool frmRechnungPo::PostenTaste(QObject* obj, QKeyEvent* k)
{
    const QString t = k->text();
    if (obj == txtDatum || obj == txtDatBis || obj == txtDatumRechnung) {
        auto* e = static_cast<QLineEdit*>(obj);
        // Plus and minus step a valid date by one day, so plus on the last day of a month gives
        // the first of the next. With no valid date nothing changes, but the sign is swallowed all
        // the same.
        if (t == QStringLiteral("+") || t == QStringLiteral("-")) {
            QString text = e->text();
            if (DatumPruefen(text))
                e->setText(germanDate(DatumLesen(text).addDays(t == QStringLiteral("+") ? 1 : -1)));
            return true;
        }
        // Refuses printable characters other than digits and the dot. Tab, Backspace, arrows and
        // Ctrl shortcuts have no printable text and pass, so pasted text gets in and is checked
        // when the field is left.
        return !t.isEmpty() && t.at(0).isPrint() && !Ziffer(t) && t != QStringLiteral(".");
    }
    // Enter in the price ends an item: it saves and goes to the article for the next one. This
    // must come before the loop over the number fields, which also contains txtPreis and would
    // return first.
    if (obj == txtPreis && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        cmdSpeichern_Click();
        cboArtikel->setFocus();
        return true;
    }
    // Guests, quantity, price and VAT rate take what the number reader reads.
    if (obj == cboMwSt)
        return ZahltasteAbweisen(obj, *k, MwStSatzfeld());
    for (const auto& [feld, regeln] : Postenzahlfelder())
        if (obj == feld)
            return ZahltasteAbweisen(obj, *k, regeln);
    // These four characters cannot be typed into the remark. The article field further down
    // refuses the same ones except the double quote.
    if (obj == txtBemerkung)
        return t == QStringLiteral("\"") || t == QStringLiteral("'") || t == QStringLiteral("~")
               || t == QStringLiteral(";");
    if (obj == cboArtikel) {
        if (k->key() == Qt::Key_F2) {
            cboArtikel_F2();
            return true;
        }
        // Enter acts like picking the typed name from the list: cboArtikel_Click looks it up and
        // takes over its template.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            cboArtikel_Click();
            return true;
        }
        return t == QStringLiteral("'") || t == QStringLiteral("~") || t == QStringLiteral(";");
    }
    return false;
}

// Checks one field as it is left and brings its text into the stored form. False means the text
// was refused, the message shown and the focus sent back; fields without a rule of their own give
// true.
bool frmRechnungPo::PostenfeldVerlassen(QWidget* feld)
{
    m_feldPruefungLaeuft = true;
    // Resets the flag on each way out, the early returns of ablehnen and exceptions included. Were
    // it left set, PostenEreignis would skip the leave checks from then on.
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende{m_feldPruefungLaeuft};
    auto ablehnen = [&](const QString& meldung, MsgStyle stil) {
        MsgBox(meldung, stil);
        FokusBehalten(feld);
        return false;
    };
    try {
        if (feld == txtDatum || feld == txtDatBis) {
            auto* e = static_cast<QLineEdit*>(feld);
            // An empty date is allowed here, and one made of blanks is reduced to empty. Whether a
            // date is required is decided at the save.
            if (e->text().trimmed().isEmpty()) {
                e->clear();
            } else if (!DatumPruefen(*e)) {
                return ablehnen(kPostenDatumPruefen, MsgButtons::OK);
            }
            // With both dates filled, the day count replaces the quantity, even one typed by hand;
            // the total follows through txtMenge's change signal. If no count can be formed, the
            // quantity stays.
            if (!txtDatum->text().trimmed().isEmpty() && !txtDatBis->text().trimmed().isEmpty())
                if (const std::optional<qint64> tage = TageZwischen(txtDatum->text(), txtDatBis->text()))
                    txtMenge->setText(QString::number(*tage));
        } else if (feld == txtDatumRechnung) {
            if (!txtDatumRechnung->text().trimmed().isEmpty() && !DatumPruefen(*txtDatumRechnung))
                return ablehnen(kPostenDatumPruefen, MsgButtons::OK);
            // The list of VAT rates depends on the invoice date, so it is rebuilt and the former
            // rate looked up by its text. If that rate is no longer in the list, the selection
            // MWSTFuellen made remains.
            const QString satz = cboMwSt->currentText();
            MWSTFuellen();
            const int i = cboMwSt->findText(satz);
            if (i >= 0)
                cboMwSt->setCurrentIndex(i);
        } else if (feld == txtGaeste) {
            if (txtGaeste->text().isEmpty())
                txtGaeste->setText(QStringLiteral("1"));
        } else if (feld == txtMenge || feld == txtPreis) {
            auto* e = static_cast<QLineEdit*>(feld);
            if (!e->text().trimmed().isEmpty()) {
                const std::optional<double> z =
                    feld == txtMenge ? PostenmengeLesen(e->text()) : PostenpreisLesen(e->text());
                // The indexes follow the order in Postenzahlfelder: 0 is the quantity, 1 the
                // price. An empty field does not get here and is accepted on leaving.
                if (!z)
                    return ablehnen(ZahlfeldMeldung(feld == txtMenge ? Postenzahlfelder()[0].second
                                                                     : Postenzahlfelder()[1].second),
                                    MsgButtons::OK | MsgIcon::Exclamation);
                // Writes the number back in the uniform price format, so that the field shows what
                // was read from it.
                if (feld == txtPreis)
                    txtPreis->setText(PreisText(*z));
                // A quantity of 0 is stored as 1: the field shows it, and
                // the total follows.
                if (feld == txtMenge && db::money::cents(*z) == 0)
                    txtMenge->setText(QStringLiteral("1"));
            }
        } else if (feld == txtBemerkung) {
            if (clsDoppAnf().DoppZeichen(txtBemerkung->text()))
                txtBemerkung->setText(txtBemerkung->text() + u'"');
        } else if (feld == cboArtikel) {
            if (clsDoppAnf().DoppZeichen(cboArtikel->currentText()))
                cboArtikel->setEditText(cboArtikel->currentText() + u'"');
        } else if (feld == cboMwSt) {
            // Turns typed text into a real selection, because the tax key hangs on the list entry
            // and not on the text. An emptied field takes the first rate; text that matches no
            // entry is refused below.
            const QString text = cboMwSt->currentText();
            if (text.isEmpty()) {
                cboMwSt->setCurrentIndex(cboMwSt->count() > 0 ? 0 : -1);
            } else {
                QStringList saetze;
                for (int i = 0; i < cboMwSt->count(); ++i)
                    saetze << cboMwSt->itemText(i);
                const int i = MwStEintragFinden(saetze, text);
                if (i >= 0)
                    cboMwSt->setCurrentIndex(i);
            }
            if (!MwStGewaehlt())
                return ablehnen(kListeWaehlen, MsgButtons::OK);
        } else if (feld == cboAbgerechnet) {
            // The list is editable, so the text has to be compared: exactly one of these three
            // words, with this capitalisation. An empty state is refused as well.
            const QString t = cboAbgerechnet->currentText();
            if (t != QStringLiteral("Ja") && t != QStringLiteral("Nein") && t != QStringLiteral("Warten"))
                return ablehnen(kListeWaehlen, MsgButtons::OK);
        }
    } catch (const std::exception& e) {
        // Exceptions must end here: this runs inside an event filter, and Qt does not support
        // letting them pass through its event loop. An error counts as a refusal.
        FehlerMelden(e);
        FokusBehalten(feld);
        return false;
    }
    return true;
}

void frmRechnungPo::GesamtpreisBerechnen()
{
    // Always the typed unit price: the one that is saved and billed.
    txtPreisGesamt->setText(Gesamtpreis(txtMenge->text(), txtPreis->text()));
}

// ---------------------------------------------------------------------------
// Taking a stored item into the entry

void frmRechnungPo::DatenuebergabeArtikel(qint64 ID)
{
    // While the two flags are set, cboArtikel_Click does not put a template over the stored values
    // and cboAbgerechnet_Click asks no question. The exception below is swallowed so that both are
    // reset at the end in that case too.
    m_postenUebernahmeLaeuft = true;
    m_keineStatusfrage = true;
    try {
        // Dropped before the read: if the item is not found, no state of the item loaded before
        // may remain for the next save. The fields then keep their contents.
        m_postenstand.reset();
        if (std::optional<PostenUebernahme> u = PostenUebernehmen(ID)) {
            const PostenDaten* p = &u->Daten;
            // Moves out only the Stand part; p points at Daten, which stays in u and remains valid
            // for the lines below. PostenSpeichern hands this state on when the same item is
            // written back.
            m_postenstand = std::move(u->Stand);
            txtDatum->setText(germanDate(p->DatumPo));
            txtID->setText(QString::number(p->IDRePosten));
            // Two steps, since the name may be missing from the list, for example after its
            // template was deleted. The index is then -1, which empties the edit line, and
            // setEditText puts the stored name in.
            cboArtikel->setCurrentIndex(cboArtikel->findText(p->ArtikelPo, Qt::MatchExactly | Qt::MatchCaseSensitive));
            cboArtikel->setEditText(p->ArtikelPo);
            cboMwSt->setCurrentIndex(MwStIndexVonSchluessel(p->IDSteuerschluessel));
            txtBemerkung->setText(p->BemerkungPo);
            txtPreis->setText(PreisText(p->PreisPo));
            txtMenge->setText(SatzText(p->MengePo));
            txtIDBelegung->setText(QString::number(p->IDBelegung));
            const QString abgerechnet = p->AbgerechnetPo.value_or(QString());
            cboAbgerechnet->setCurrentIndex(cboAbgerechnet->findText(abgerechnet));
            cboAbgerechnet->setEditText(abgerechnet);
            // A settled item is shown with its state locked; PostenTeilweiseLeeren unlocks the
            // list again.
            cboAbgerechnet->setEnabled(abgerechnet != QStringLiteral("Ja"));
            // First round: until-date and guest count are open if the item has an until-date. The
            // cases on IST_Belegung further down then overrule this for txtDatBis, but not for
            // txtGaeste.
            const bool bis = p->DatumPoBis.has_value();
            txtDatBis->setEnabled(bis);
            Feldfarbe(txtDatBis, bis ? kFeldWeiss : kFeldGelb);
            txtDatBis->setText(bis ? p->DatumPoBis->toString(QStringLiteral("dd.MM.yy")) : QString());
            chKeinDatum->setChecked(p->KeinDatum);
            txtGaeste->setEnabled(bis);
            Feldfarbe(txtGaeste, bis ? kFeldWeiss : kFeldGelb);
            txtGaeste->setText(bis && p->AnzGaeste ? QString::number(*p->AnzGaeste) : QString());
            // Three cases: "Y", no value, and any other value. An item with an until-date but no
            // IST_Belegung ends with txtDatBis filled, locked and yellow, while txtGaeste stays
            // open and white from the step above.
            if (p->IST_Belegung == QStringLiteral("Y")) {
                txtDatum->setEnabled(true);
                txtDatBis->setEnabled(true);
                Feldfarbe(txtDatBis, kFeldWeiss);
                chKeinDatum->setEnabled(false);
            } else if (!p->IST_Belegung) {
                txtDatum->setEnabled(true);
                txtDatBis->setEnabled(false);
                Feldfarbe(txtDatBis, kFeldGelb);
                chKeinDatum->setEnabled(true);
            } else {
                txtDatum->setEnabled(false);
                txtDatBis->setEnabled(false);
                Feldfarbe(txtDatBis, kFeldGelb);
                chKeinDatum->setEnabled(true);
            }
            GesamtpreisBerechnen();
            // Has to come last, because filling the fields has set the change mark to "1" through
            // their signals.
            txtSchliessenMeldung->setText(QStringLiteral("0"));
        }
    } catch (const std::exception&) {
        // A value a field cannot take ends the take-over silently.
    }
    m_postenUebernahmeLaeuft = false;
    m_keineStatusfrage = false;
}

// ---------------------------------------------------------------------------
// Saving

void frmRechnungPo::cmdSpeichern_Click()
{
    fktPostenSpeichern(false, false, false);
}

// Checks, writes, clears and reloads, in that order; true means an item was really written.
// OhneNeuerEintrag leaves out the clearing, OhneAuswertung the reloading, and NachPostenID selects
// the row to reload by item key instead of by txtIDBelegung.
bool frmRechnungPo::fktPostenSpeichern(bool OhneAuswertung, bool OhneNeuerEintrag, bool NachPostenID)
{
    PostenEingabe e{txtDatum->text(),        txtDatBis->text(),     txtDatBis->isEnabled(),
                    cboArtikel->currentText(), txtMenge->text(), txtPreis->text()};
    if (const std::optional<Postenfehler> f = PostenPruefen(e)) {
        MsgBox(f->Meldung, MsgButtons::OK);
        // Any field PostenPruefen reports other than the two dates and the article leads to the
        // price.
        QWidget* ziel = f->Feld == Postenfeld::Datum      ? static_cast<QWidget*>(txtDatum)
                        : f->Feld == Postenfeld::DatumBis ? static_cast<QWidget*>(txtDatBis)
                        : f->Feld == Postenfeld::Artikel  ? static_cast<QWidget*>(cboArtikel)
                                                          : static_cast<QWidget*>(txtPreis);
        ziel->setFocus();
        return false;
    }
    // The check can change the quantity in e, so the field takes it over before the number checks
    // below read it.
    txtMenge->setText(e.Menge);
    if (cboArtikel->currentText().size() > 50) {
        MsgBox(QStringLiteral("Der Text ist zu lang für das Feld 'Artikel' (höchstens 50 Zeichen)."),
               MsgButtons::OK);
        cboArtikel->setFocus();
        return false;
    }
    // Quantity, price and guests within their fields' limits before anything
    // is asked or written.
    for (const auto& [feld, grenzen] : Postenzahlfelder()) {
        // A locked field is not judged, since the user could not correct it. An empty guest count
        // passes because PostenSpeichern enters 1 for it.
        if (!feld->isEnabled() || (feld == txtGaeste && feld->text().trimmed().isEmpty()))
            continue;
        if (!ZahlLesen(feld->text(), grenzen)) {
            MsgBox(ZahlfeldMeldung(grenzen), MsgButtons::OK);
            feld->setFocus();
            return false;
        }
    }
    // Rate text typed but not chosen gets one attempt to be matched with the list.
    // MwStEintragWaehlen reports a failure itself, so no second message follows here.
    if (!MwStGewaehlt()) {
        MwStEintragWaehlen();
        if (!MwStGewaehlt())
            return false;
    }
    m_keineStatusfrage = true;
    // Tells two kinds of false apart. With the button locked PostenSpeichern writes nothing, which
    // is no refusal, and clearing and reloading go on; with the button open, false means an error,
    // and the input must stay.
    const bool versucht = cmdSpeichern->isEnabled();
    const bool geschrieben = PostenSpeichern(txtID->text().toLongLong() == 0);
    if (versucht && !geschrieben) {
        // Refused (its message is shown): the input stays in the entry.
        m_keineStatusfrage = false;
        SpeichernAngefordert = false;
        return false;
    }
    // PostenSpeichern has emptied fields and so set the mark to "1". It must be "0" before
    // CmdNeueDaten_Click, which takes "1" together with a filled article as unsaved input and
    // would ask about saving again.
    txtSchliessenMeldung->setText(QStringLiteral("0"));
    if (!OhneNeuerEintrag)
        CmdNeueDaten_Click();
    if (!OhneAuswertung) {
        if (NachPostenID)
            ZeileAuswerten(txtID->text().toInt(), Zeilenart::Posten);
        else
            ZeileAuswerten(txtIDBelegung->text().toInt(), Zeilenart::Aufenthalt);
        SteuerelementeSetzen();
    }
    // Clearing and reloading have changed fields once more, so the mark is reset a second time.
    txtSchliessenMeldung->setText(QStringLiteral("0"));
    m_keineStatusfrage = false;
    SpeichernAngefordert = false;
    return geschrieben;
}

// The order is fixed: quantity 0, price 1, guests 2. PostenfeldVerlassen, PostenSpeichern and
// ArtikelvorgabeSpeichern pick the limits by these numbers, so a new field belongs at the end.
std::vector<std::pair<QLineEdit*, Zahlfeld>> frmRechnungPo::Postenzahlfelder() const
{
    return {{txtMenge, Mengenfeld()},
            {txtPreis, Postenpreisfeld()},
            {txtGaeste, Anzahlfeld16(QStringLiteral("Gäste"))}};
}

// Collects the fields into PostenWerte and writes them. Anything unusable is thrown, shown by the
// catch at the end and answered with false; clearing comes after the write, so a failed save
// leaves the input in place.
bool frmRechnungPo::PostenSpeichern(bool Neu)
{
    if (!cmdSpeichern->isEnabled())
        return false;
    try {
        PostenWerte w;
        w.IDBelegung = txtIDBelegung->text().toInt();
        const std::optional<qint32> reservierung = RechnungsadresseDerBelegung(w.IDBelegung);
        const QString gebunden = BoundText(*cboGastNeu);
        std::optional<qint32> gewaehlt;
        if (!gebunden.isEmpty())
            gewaehlt = gebunden.toInt();
        // No question is needed if one of the addresses is missing or both agree. With 12 chosen
        // and none at the reservation it is 12, with none chosen and 7 at the reservation it is 7;
        // 12 against 7 leads to the question below.
        if (!gewaehlt || !reservierung || gewaehlt == reservierung) {
            w.IDAdresse = gewaehlt ? gewaehlt : reservierung;
        } else {
            const MsgResult a = MsgBox(
                QStringLiteral("Die Rechnungsadresse dieses Zusatzpostens entspricht nicht der Rechnungsadresse der "
                               "dazugehörenden Reservierung.")
                    + QStringLiteral(" Wählen Sie 'Ja', wenn die Daten so gespeichert werden sollen. Wählen Sie "
                                     "'Nein', wenn die Rechnungsadresse der Grundbuchung ")
                    + QStringLiteral("gespeichert werden soll."),
                MsgButtons::YesNoCancel);
            w.IDAdresse = a == MsgResult::Yes ? gewaehlt : reservierung;
        }
        w.Datum = DatumLesen(txtDatum->text());
        if (!txtDatBis->text().trimmed().isEmpty())
            w.DatumBis = DatumLesen(txtDatBis->text());
        w.Artikel = cboArtikel->currentText();
        const std::optional<double> menge = PostenmengeLesen(txtMenge->text());
        const std::optional<double> preis = PostenpreisLesen(txtPreis->text());
        // Names the field at fault: with an unreadable quantity index 0, otherwise 1 for the
        // price. If both fail, the quantity is reported first.
        if (!menge || !preis)
            throw std::invalid_argument(
                ZahlfeldMeldung(Postenzahlfelder()[menge ? 1 : 0].second).toStdString());
        if (!w.Datum.isValid() || (w.DatumBis && !w.DatumBis->isValid()))
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
        w.Menge = *menge;
        w.Preis = *preis;
        w.KeinDatum = chKeinDatum->isChecked();
        w.Abgerechnet = cboAbgerechnet->currentText();
        // Needed before currentData(): an editable list keeps its old index while other text is
        // typed, and the tax key read would then belong to a rate that is no longer shown.
        if (!MwStGewaehlt())
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein MwSt-Satz gewählt."), 0, 0);
        w.IDSteuerschluessel = cboMwSt->currentData().toInt();
        w.Bemerkung = txtBemerkung->text();
        // With the field locked, w.Gaeste is left unassigned, so the item is written without a
        // count from the entry.
        if (txtGaeste->isEnabled()) {
            if (txtGaeste->text().isEmpty())
                txtGaeste->setText(QStringLiteral("1"));
            const std::optional<double> g = ZahlLesen(txtGaeste->text(), Postenzahlfelder()[2].second);
            if (!g)
                throw std::invalid_argument(ZahlfeldMeldung(Postenzahlfelder()[2].second).toStdString());
            w.Gaeste = int(*g);
        }
        const qint64 schluessel = Neu ? 0 : txtID->text().toLongLong();
        // The state from loading goes along only if it belongs to the very item being written;
        // after a change of txtID it would describe another row. The pointer leads into
        // m_postenstand and is no copy.
        Postenstand* stand =
            m_postenstand && m_postenstand->Zeile.ID.toLongLong() == schluessel ? &*m_postenstand : nullptr;
        const qint64 id = PostenSchreiben(w, schluessel, stand);
        // A new item receives its key from the write, so txtID is set from the result and not from
        // the key passed in.
        txtID->setText(QString::number(id));
        PostenTeilweiseLeeren();
        AnsichtNeuFuellen();
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// Resets the item's own fields to their defaults and leaves dates, guest count, txtID and
// txtIDBelegung alone. The change signals set the mark to "1", which the callers reset afterwards.
void frmRechnungPo::PostenTeilweiseLeeren()
{
    txtBemerkung->clear();
    cboArtikel->setCurrentIndex(-1);
    cboArtikel->setEditText(QString());
    cboMwSt->setCurrentIndex(cboMwSt->count() > 0 ? 0 : -1);
    txtMenge->setText(QStringLiteral("1"));
    txtPreis->setText(QStringLiteral("0,00"));
    chKeinDatum->setChecked(false);
    cboAbgerechnet->setCurrentIndex(0);
    cboAbgerechnet->setEnabled(true);
}

void frmRechnungPo::AnsichtNeuFuellen()
{
    // The address chosen in cboGastNeu counts only with opRePosten[1] checked; otherwise, and also
    // when nothing is chosen there, 0 is passed.
    const qint32 adresse = opRePosten[1]->isChecked() ? BoundText(*cboGastNeu).toInt() : 0;
    FlexgridFuellenPosten(txtIDBelegung->text().toInt(), adresse, opAnzeige[1]->isChecked());
}

// ---------------------------------------------------------------------------
// Clearing, deleting, undoing a split

void frmRechnungPo::CmdNeueDaten_Click()
{
    if (!cboArtikel->currentText().isEmpty()) {
        // With the save button locked the changes could not be stored, so the mark is dropped and
        // the question below does not appear.
        if (!cmdSpeichern->isEnabled() && txtSchliessenMeldung->text() == QStringLiteral("1"))
            txtSchliessenMeldung->setText(QStringLiteral("0"));
        // Answering Yes leads through fktPostenSpeichern back into this method. By then the mark
        // is "0", so the inner call clears without asking a second time.
        if (txtSchliessenMeldung->text() == QStringLiteral("1")
            && MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNo,
                      QStringLiteral("Änderungen speichern"))
                   == MsgResult::Yes)
            cmdSpeichern_Click();
    }
    LeerenPosten();
    cmdSpeichern->setEnabled(true);
    cmdLoeschen->setEnabled(true);
}

void frmRechnungPo::cmdLoeschen_Click()
{
    try {
        txtSchliessenMeldung->setText(QStringLiteral("1"));
        const int r = Row();
        // Column 1 holds the kind of the row; "B" is an overnight stay and is deleted in the
        // reservation form, not here.
        if (TextMatrix(r, 1) == QStringLiteral("B")) {
            MsgBox(QStringLiteral("Eine Übernachtung kann an dieser Stelle nicht gelöscht werden."), MsgButtons::OK);
            return;
        }
        // Column 0 holds the item's key. An empty or non-numeric cell gives 0, and then nothing is
        // asked or deleted.
        const qint64 id = TextMatrix(r, 0).toLongLong();
        if (id != 0
            && MsgBox(QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden"),
                      MsgButtons::YesNo | MsgIcon::Question)
                   == MsgResult::Yes) {
            PostenLoeschen(id);
            // The deleted key must not stay in the entry: with "0" the next save creates a new
            // item instead of writing to the row that is gone.
            txtID->setText(QStringLiteral("0"));
            txtID->setEnabled(false);
            PostenTeilweiseLeeren();
            AnsichtNeuFuellen();
            ZeileAuswerten(0);
        }
        // Reset before CmdNeueDaten_Click, which would otherwise offer to save what is about to be
        // cleared.
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        CmdNeueDaten_Click();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::mnuKeineTeilung_Click()
{
    try {
        const qint32 belegung = txtIDBelegung->text().toInt();
        if (RechnungGlobal().IstGeteilt(belegung) != QStringLiteral("Y")) {
            MsgBox(QStringLiteral("Diese Reservierung ist nicht aufgeteilt."), MsgButtons::OK);
        } else {
            // Read before AnsichtNeuFuellen refills the grid, since the current row may be a
            // different one afterwards; the key then finds the item again for ZeileAuswerten.
            const qint64 id = TextMatrix(Row(), 0).toLongLong();
            bool aufgehoben = false;
            // The inner try gives database errors their own message and brings the controls up to
            // date; other exceptions reach the outer catch. A false from TeilungAufheben is no
            // error but means that a part has already been billed.
            try {
                aufgehoben = TeilungAufheben(belegung);
            } catch (const db::DbError&) {
                // The transaction was rolled back: nothing changed.
                MsgBox(QStringLiteral("Der Vorgang konnte nicht ausgeführt werden."), MsgButtons::OK,
                       Prog().Programmtitel);
                SteuerelementeSetzen();
                txtSchliessenMeldung->setText(QStringLiteral("0"));
                return;
            }
            if (aufgehoben) {
                AnsichtNeuFuellen();
                ZeileAuswerten(qint32(id));
            } else {
                MsgBox(QStringLiteral("Eine oder mehrere der aufgeteilten Reservierungen wurden bereits abgerechnet. "
                                      "Stornieren Sie zum Ändern zunächst die Rechnung."),
                       MsgButtons::OK, Prog().Programmtitel);
            }
        }
        SteuerelementeSetzen();
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Article templates

void frmRechnungPo::ArtikelvorgabeUebernehmen(int Index)
{
    // Index is a position in ArtKategorien, as the list entries carry it in their item data, and
    // not the row in the list. A position past the end is filled up with empty templates.
    std::vector<clsArtikel>& a = Prog().ArtKategorien;
    if (Index < 0)
        return;
    if (std::size_t(Index) >= a.size())
        a.resize(std::size_t(Index) + 1);
    // Taken after the resize, which may move the vector's elements and leave an earlier reference
    // dangling.
    const clsArtikel& v = a[std::size_t(Index)];
    txtPreis->setText(PreisText(v.dblPreis));
    cboMwSt->setCurrentIndex(MwStIndexVonSchluessel(v.MWST_SL));
    txtBemerkung->setText(v.Art_Bem);
    chKeinDatum->setChecked(v.Kein_Datum);
    txtMenge->setText(QStringLiteral("1"));
}

void frmRechnungPo::cboArtikel_Click()
{
    if (!m_postenUebernahmeLaeuft && !cboArtikel->currentText().trimmed().isEmpty()) {
        // The name has to match exactly, capitals included. With a name that has no template,
        // price, rate and remark go back to their defaults, so nothing is left over from the
        // article chosen before.
        const int i = cboArtikel->findText(cboArtikel->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) {
            ArtikelvorgabeUebernehmen(cboArtikel->itemData(i).toInt());
        } else {
            txtPreis->setText(QStringLiteral("0,00"));
            cboMwSt->setCurrentIndex(MwStIndexVonSchluessel(0));
            txtBemerkung->clear();
        }
    }
    txtSchliessenMeldung->setText(QStringLiteral("1"));
}

// Deletes the template of the name in the field, after a confirmation; a name that is not in the
// list does nothing.
void frmRechnungPo::cboArtikel_F2()
{
    const QString name = cboArtikel->currentText();
    const int i = name.isEmpty() ? -1 : cboArtikel->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return;
    if (!ListeneintragEntfernenBestaetigt())
        return;
    try {
        // The stored template goes first: if this throws, the list and the templates in memory
        // stay as they were.
        ArtikelvorgabeLoeschen(name);
        std::vector<clsArtikel>& a = Prog().ArtKategorien;
        const std::size_t k = std::size_t(cboArtikel->itemData(i).toInt());
        if (k >= a.size())
            a.resize(k + 1);
        // Blanked instead of erased: the other list entries hold positions in this vector, and
        // erasing element 2 would make the entry holding 3 point at the template after its own.
        a[k] = clsArtikel();
        cboArtikel->removeItem(i);
        LeerenPosten();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Stores the entry's fields as the template of the article name, new or existing. Errors are
// thrown and shown by cmdArtikelSpeichern_Click.
void frmRechnungPo::ArtikelvorgabeSpeichern()
{
    const QString name = cboArtikel->currentText();
    const int i = cboArtikel->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!MwStGewaehlt())
        throw db::DbError(db::ErrorKind::Other, kListeWaehlen, 0, 0);
    // An empty price is allowed and stored as 0; text that is no valid price stops the save before
    // anything is written.
    double preis = 0;
    if (!txtPreis->text().trimmed().isEmpty()) {
        const std::optional<double> p = PostenpreisLesen(txtPreis->text());
        if (!p)
            throw std::invalid_argument(ZahlfeldMeldung(Postenzahlfelder()[1].second).toStdString());
        preis = db::money::round2(*p);
    }
    const qint32 schluessel = cboMwSt->currentData().toInt();
    // Written before the list and the memory are touched, so that both show only what was really
    // stored.
    ArtikelvorgabeSchreiben(name, preis, schluessel, txtBemerkung->text());
    std::vector<clsArtikel>& a = Prog().ArtKategorien;
    std::size_t k = 0;
    if (i < 0) {
        // The old size is the position of the element about to be added: with five templates the
        // new one gets 5, and the list entry carries that number as its data.
        k = a.size();
        a.emplace_back();
        cboArtikel->addItem(name, int(k));
        cboArtikel->setCurrentIndex(cboArtikel->count() - 1);
    } else {
        k = std::size_t(cboArtikel->itemData(i).toInt());
        if (k >= a.size())
            a.resize(k + 1);
    }
    // Bound only now, since emplace_back and resize above may move the elements.
    clsArtikel& v = a[k];
    v.Art_Bem = txtBemerkung->text();
    v.Art_Bez = name;
    v.dblPreis = preis;
    v.MWST_SL = schluessel;
}

void frmRechnungPo::cmdArtikelSpeichern_Click()
{
    try {
        if (cboArtikel->currentText().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Bitte geben Sei eine Bezeichnung für den Artikel ein."), MsgButtons::OK);
            cboArtikel->setFocus();
            return;
        }
        ArtikelvorgabeSpeichern();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::cmdArtikel_Click()
{
    try {
        // Remembered because MWSTFuellen rebuilds the list of rates further down.
        const QString satz = cboMwSt->currentText();
        Prog().ArtikelVorgabeID = 0;
        rufe(Fenster().ArtikelZeigen);
        ArtKategorienLaden();
        ArtKategorie();
        MWSTFuellen();
        const int i = cboMwSt->findText(satz);
        // If the rate is gone, the index becomes -1 and the next line puts its text back. It stays
        // visible but does not count as chosen, so MwStGewaehlt is false until a listed rate is
        // taken.
        cboMwSt->setCurrentIndex(i);
        cboMwSt->setEditText(satz);
        cboArtikel->setEditText(QString());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// The VAT and settled-state lists

int frmRechnungPo::MwStIndexVonSchluessel(qint32 Schluessel) const
{
    // The first entry with the key wins. For an unknown key the first rate of the list stands in,
    // and -1 is returned if the list is empty.
    for (int i = 0; i < cboMwSt->count(); ++i)
        if (cboMwSt->itemData(i).toInt() == Schluessel)
            return i;
    return cboMwSt->count() > 0 ? 0 : -1;
}

// The index alone is not enough: typing over an entry leaves it unchanged. If 19 is selected and
// 18 typed over it, the texts differ and nothing counts as chosen.
bool frmRechnungPo::MwStGewaehlt() const
{
    const int i = cboMwSt->currentIndex();
    return i >= 0 && cboMwSt->itemText(i) == cboMwSt->currentText();
}

// Tries to select the entry that fits the typed text; an empty field is looked up as "0". Callers
// learn the outcome from MwStGewaehlt.
void frmRechnungPo::MwStEintragWaehlen()
{
    QString text = cboMwSt->currentText();
    if (text.isEmpty())
        text = QStringLiteral("0");
    QStringList saetze;
    for (int i = 0; i < cboMwSt->count(); ++i)
        saetze << cboMwSt->itemText(i);
    const int i = MwStEintragFinden(saetze, text);
    if (i < 0) {
        // Order matters: setting -1 empties the edit line, so the rejected text is put back
        // afterwards and the user can see and correct it.
        cboMwSt->setCurrentIndex(-1);
        cboMwSt->setEditText(text);
        FehlerMelden(QStringLiteral("Der MwSt-Satz %1 ist zum Rechnungsdatum nicht gültig.").arg(text));
        return;
    }
    cboMwSt->setCurrentIndex(i);
}

void frmRechnungPo::cboAbgerechnet_Click()
{
    try {
        const QString gewaehlt = cboAbgerechnet->currentText();
        // Column 5 holds the state of the current row. Choosing the same state again, compared
        // without regard to capitals, is no change and leaves the mark alone.
        if (TextMatrix(Row(), 5).toLower() == gewaehlt.toLower())
            return;
        // During loading and saving the flag is set: the change is marked, but nothing is asked.
        if (m_keineStatusfrage) {
            txtSchliessenMeldung->setText(QStringLiteral("1"));
            return;
        }
        // Only the step to "Nein" has to be confirmed; other states are marked as changed straight
        // away.
        if (gewaehlt == QStringLiteral("Nein")) {
            if (MsgBox(QStringLiteral("Für diesen Artikel wurde bereits eine Rechnung erstellt.")
                           + QStringLiteral(" Möchten Sie den Status trotzdem ändern?"),
                       MsgButtons::OKCancel | MsgIcon::Exclamation, QStringLiteral("Rechnungen verwalten"))
                == MsgResult::OK) {
                txtSchliessenMeldung->setText(QStringLiteral("1"));
            } else {
                m_keineStatusfrage = true;
                // On Cancel the list goes back to "Ja" as plain text with no entry selected; the
                // change mark is not set.
                cboAbgerechnet->setCurrentIndex(-1);
                cboAbgerechnet->setEditText(QStringLiteral("Ja"));
                m_keineStatusfrage = false;
            }
            return;
        }
        txtSchliessenMeldung->setText(QStringLiteral("1"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
