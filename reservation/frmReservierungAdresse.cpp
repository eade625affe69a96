// The reservation editor's address block: the guest and billing combos, the fields, postcode, town and country.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"
#include "common/Listenfrage.h"

#include "addresses/Adressblock.h"
#include "addresses/Adressverwaltung.h"
#include "addresses/frmWeitere.h"
#include "common/Adressverwendung.h"
#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Planfenster.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/Adressregeln.h"
#include "reservation/frmCollision.h"
#include "reservation/Feldereignisse.h"
#include "reservation/Speichern.h"
#include "reservation/frmZimmerauswahl.h"

#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// ---------------------------------------------------------------------------
// The address block: guest and billing combo, the address fields, the
// country combo and the regular-customer box. The reads and writes live in
// addresses/Adressblock.h; here are the widgets' reactions.

void frmReservierung::AdressblockVerbinden()
{
    // The postcode's textChanged also fires when AdresseLaden fills the field, which would reach
    // Geaendert as if the user had typed. Typing is reported below through textEdited, which
    // setText does not emit.
    disconnect(fldPLZ, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    // Without Qt's completer the guest name's type-ahead belongs to cboGastNeu_KeyPress alone, and
    // NoInsert keeps Enter from adding the typed text as a list row. The filter sits on the combo
    // and on its line edit because the pointer's events over the text arrive at the line edit;
    // AdressEreignis maps both to the combo.
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt}) {
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    // Mouse tracking delivers MouseMove without a pressed button, which the help line in
    // AdressHilfeZeigen needs. The length of 255 also cuts text set by the program, not only typed
    // text.
    for (QLineEdit* e : {txtVorname, fldFirma, fldStrasse, fldPLZ, fldTelefon, fldFax, fldEmail, txtBemerkAdr}) {
        e->setMaxLength(255);
        e->setMouseTracking(true);
        e->installEventFilter(this);
    }
    for (QComboBox* c : {cboGastNeu, txtAnrede, fldStadt, cboLand})
        c->lineEdit()->setMaxLength(255);
    chStammkunde->installEventFilter(this);
    chStammkunde->setMouseTracking(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtVorname, fldFirma, fldStrasse, fldPLZ, fldTelefon, fldFax,
                                                      fldEmail, txtBemerkAdr, chStammkunde})
        m_adressObjekte.insert(w);
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt}) {
        m_adressObjekte.insert(c);
        m_adressObjekte.insert(c->lineEdit());
    }

    // Both signals are needed: moving between two rows with the same name changes the index but
    // not the text, while typing changes the text but need not change the index. One choice can
    // therefore call cboGastNeu_Change twice. The signal activated comes only from the user's own
    // choice.
    connect(cboGastNeu, &QComboBox::editTextChanged, this, &frmReservierung::cboGastNeu_Change);
    connect(cboGastNeu, &QComboBox::currentIndexChanged, this, &frmReservierung::cboGastNeu_Change);
    connect(cboGastNeu, &QComboBox::activated, this, &frmReservierung::cboGastNeu_Click);
    connect(fldPLZ, &QLineEdit::textEdited, this, &frmReservierung::fldPLZ_Change);
    connect(fldStadt, &QComboBox::activated, this, &frmReservierung::fldStadt_Click);
    // The signals textEdited, activated and clicked come from the user, not from setText,
    // setCurrentIndex or setChecked. So filling the block in AdresseLaden does not mark the
    // address as changed.
    for (QComboBox* c : {txtAnrede, fldStadt})
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(kJa); });
    connect(cboLand, &QComboBox::activated, this, [this] { AdressAenderung->setText(kJa); });
    connect(chStammkunde, &QCheckBox::clicked, this, [this] { AdressAenderung->setText(kJa); });
    connect(cmdNeuAdress, &QPushButton::clicked, this, &frmReservierung::cmdNeuAdress_Click);
    connect(cmdEditAdress, &QPushButton::clicked, this, &frmReservierung::cmdEditAdress_Click);
    connect(cmdAuswahl, &QPushButton::clicked, this, &frmReservierung::cmdAuswahl_Click);
    connect(cmdAdresseSpeichern, &QPushButton::clicked, this, &frmReservierung::cmdAdresseSpeichern_Click);

    Hilfe(cmdAdresseSpeichern, QStringLiteral("Speichert nur die Änderungen der Adresse und exportiert die Daten in "
                                              "die Datei ")
                                   + ImProgrammordner(QStringLiteral("adresse.doc")) + u'.');
    Hilfe(chStammkunde, QStringLiteral("Sie können mit der Taste 'F2' den Vorgabewert für das Kästchen 'Stammkunde' "
                                       "einstellen. Mit Hilfe der Einstellung können in der Übersicht Daten gefiltert "
                                       "werden."));
    // The callback is how an address chosen in the address program comes back, as its ID, to
    // AdresseUebernehmen. The object must exist before AdressverwaltungOeffnen runs, since that
    // calls starten on it without a check.
    m_uebergabe = std::make_unique<Adressuebergabe>(this, [this](qint32 N) { AdresseUebernehmen(N); });
    connect(mnuAdressen, &QAction::triggered, this, &frmReservierung::mnuAdressen_Click);
    connect(mnuWeiterePersonen, &QAction::triggered, this, &frmReservierung::mnuWeiterePersonen_Click);
    connect(mnuAehnlich, &QAction::triggered, this, &frmReservierung::mnuAehnlich_Click);
    AdressfelderSperren();
}

// Reads the property that AdressfelderSchalten sets. A widget that never received it gives an
// invalid QVariant and so counts as unlocked.
bool frmReservierung::AdressfeldGesperrt(const QWidget* w) const
{
    return w->property(kGesperrt).toBool();
}

// Runs a Validate handler when the focus leaves a control for another one of
// this window; a refusal puts the focus back.
void frmReservierung::Validieren(QWidget* w, const std::function<bool()>& pruefung)
{
    // A handler may open a message box, which takes the focus and sends another FocusOut. While
    // this flag is set AdressFokusVerloren returns at once, so no second check starts inside the
    // first. An exception is reported and leaves the entry accepted, so the focus is not forced
    // back.
    m_pruefungLaeuft = true;
    bool gueltig = true;
    try {
        gueltig = pruefung();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_pruefungLaeuft = false;
    // The focus change is still being processed here, so setting it back waits for the next pass
    // of the event loop. With w as the timer's context, nothing runs if the widget is gone by
    // then.
    if (!gueltig)
        QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

// The address block's text boxes, and all its fields with the three
// combos that lock with them.
QList<QWidget*> frmReservierung::AdressTextfelder() const
{
    return {txtVorname, fldFirma, fldStrasse, fldPLZ, fldTelefon, fldFax, fldEmail, txtBemerkAdr};
}

// The guest combo, the billing combo and the regular-customer box are left out on purpose: callers
// use this list to ask which fields carry the lock, and the guest combo stays usable for choosing
// while the block is locked.
QList<QWidget*> frmReservierung::AdressFelder() const
{
    return AdressTextfelder() + QList<QWidget*>{txtAnrede, fldStadt, cboLand};
}

// Sorts the events of the block's widgets to their handlers. True means the event is used up and
// the widget must not see it; false lets it go on. Objects outside m_adressObjekte are left alone
// at once.
bool frmReservierung::AdressEreignis(QObject* o, QEvent* e)
{
    if (!m_adressObjekte.contains(o))
        return false;
    // Events of a combo's line edit count as the combo's.
    QObject* ziel = o;
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt})
        if (o == c->lineEdit())
            ziel = c;
    auto* w = qobject_cast<QWidget*>(ziel);
    const QList<QWidget*> felder = AdressFelder();
    if (!w || !(felder.contains(w) || w == cboGastNeu || w == cboAdrRechnung || w == chStammkunde))
        return false;

    switch (e->type()) {
    case QEvent::KeyPress:
        // A key counts where it arrives at the control itself. One delivered straight to a combo's
        // line edit passes through, so that the same key is not handled twice.
        if (o != ziel && o != w)
            return false;
        return AdressTaste(w, static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease:
        // Holding a key down sends repeated releases. Without this test a held F2 could ask again
        // and again whether the address is to be deleted.
        if (w == cboGastNeu && o == ziel && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            cboGastNeu_KeyUp(Tastennummer(static_cast<QKeyEvent*>(e)));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return AdressMausGedrueckt(o, w, static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        if (w == chStammkunde && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            chStammkunde_KeyDown(kF2);
        return false;
    case QEvent::Enter:
    case QEvent::MouseMove:
        AdressHilfeZeigen(w);
        return false;
    case QEvent::FocusIn:
        if (o == ziel || o == w)
            AdressFokusErhalten(w, static_cast<QFocusEvent*>(e)->reason());
        return false;
    case QEvent::FocusOut:
        if (o == ziel || o == w)
            AdressFokusVerloren(w, static_cast<QFocusEvent*>(e)->reason());
        return false;
    default:
        return false;
    }
}

// A key in the address block; true when it is used up here.
bool frmReservierung::AdressTaste(QWidget* w, QKeyEvent* k)
{
    // A locked field takes no key but Tab, Escape and copying; a key that
    // would have been typed says what opens the block.
    if (AdressFelder().contains(w) && AdressfeldGesperrt(w) && k->key() != Qt::Key_Tab
        && k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Escape && !k->matches(QKeySequence::Copy)) {
        // Only a key that would have typed something gets the beep and the hint: the letter a
        // does, an arrow or a function key is swallowed silently.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            QApplication::beep();
            sspHilfe->setText(GesperrtHinweis());
        }
        return true;
    }
    if (w == chStammkunde) {
        if (k->key() == Qt::Key_F2) {
            chStammkunde_KeyDown(kF2);
            return true;
        }
        return false;
    }
    if (w == cboAdrRechnung) {
        const int n = Tastennummer(k);
        if (n == 37 || n == 39) {
            // The arrows open and close the list.
            if (cboAdrRechnung->view()->isVisible())
                cboAdrRechnung->hidePopup();
            else
                cboAdrRechnung->showPopup();
            return true;
        }
        return false;
    }
    if (w == cboLand && (Tastennummer(k) == kEnter || Tastennummer(k) == kF2)) {
        cboLand_KeyDown(Tastennummer(k));
        return true;
    }
    int code = Tastencode(k);
    if (w == cboGastNeu) {
        // Enter ends the typing of an unknown name and brings the question that
        // cboGastNeu_KeyPress put off. The argument false says that the combo is not being left,
        // so the focus returns to it after a yes.
        if (code == kEnter && m_NeueAdresseFragen) {
            NeueAdresseFragen(false);
            return true;
        }
        if (code == 0)
            return false;
        // The handler takes the code by reference and sets it to 0 when it has written the text
        // itself or refused the key. The event must then stop here, or the line edit would type
        // the character a second time.
        cboGastNeu_KeyPress(code);
        return code == 0;
    }
    if (code == 0)
        return false;
    if (Trennzeichen(code))
        return true;
    // Code 34 is the double quote, which the remark does not take from the keyboard. Text that
    // gets in another way still has an unpaired quote closed in AdressFokusVerloren.
    if (w == txtBemerkAdr && (code == 34 || txtBemerkAdr->text().size() >= 255))
        return true;
    return false;
}

// A press or double click in the address block; true when it is used up.
bool frmReservierung::AdressMausGedrueckt(QObject* o, QWidget* w, QMouseEvent* e)
{
    if (AdressFelder().contains(w) && AdressfeldGesperrt(w)) {
        // The click gave the field the focus (the keys go nowhere else);
        // a typed name no address has is offered as a new address, which
        // opens the block with the focus in the field clicked.
        if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
            GesperrtesFeldGeklickt(w);
        return true;   // a locked combo does not open its list
    }
    // A double click into a combo's text reaches the combo a second
    // time when the text box passes it on: it counts once.
    if (auto* c = qobject_cast<QComboBox*>(w);
        e->type() == QEvent::MouseButtonDblClick
        && !(c && o == c && c->lineEdit() && c->lineEdit()->geometry().contains(e->position().toPoint()))) {
        if (w == cboGastNeu)
            cboGastNeu_DblClick();
        else if (w == cboAdrRechnung)
            cboAdrRechnung_DblClick();
    }
    return false;
}

// True for a name that was typed but stands for no list row, while neither a new address nor a
// change is under way. An empty bound text is what tells a typed name from a chosen address.
bool frmReservierung::NameOhneAdresse() const
{
    return !m_NeueAdresse && !m_AdresseAendern && !cboGastNeu->currentText().trimmed().isEmpty()
           && BoundText(*cboGastNeu).isEmpty();
}

QString frmReservierung::GesperrtHinweis() const
{
    if (BoundText(*cboGastNeu).isEmpty() && !m_AdresseAendern)
        return QStringLiteral("Für eine neue Adresse klicken Sie zuerst auf die Schaltfläche 'Neue Adresse'.");
    return QStringLiteral("Zum Ändern der Adresse klicken Sie zuerst auf die Schaltfläche 'Adresse ändern'.");
}

void frmReservierung::GesperrtesFeldGeklickt(QWidget* w)
{
    if (NameOhneAdresse()) {
        NeueAdresseFragen(true);
        // The lock itself tells the answer: on OK, NeueAdresseFragen goes through
        // NeueAdresseBeginnen, which unlocks the block, and the clicked field gets the focus.
        // After Cancel the field is still locked and the hint is shown instead.
        if (!AdressfeldGesperrt(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
    }
    sspHilfe->setText(GesperrtHinweis());
}

// The help line for the text box under the pointer.
void frmReservierung::AdressHilfeZeigen(QWidget* w)
{
    if (!AdressTextfelder().contains(w))
        return;
    // The background colour serves as the sign of the lock here. AdressfelderSchalten sets white
    // for open fields, so another colour there would bring up the wrong help text.
    if (Farbe(w) != kWeissBgr)
        sspHilfe->setText(QStringLiteral("Zum Ändern der Adresse klicken Sie zuerst auf die Schaltfläche "
                                         "'Adresse ändern'."));
    else if (w == fldPLZ)
        sspHilfe->setText(QStringLiteral(
            "Beim Verlassen des Feldes wird das Feld Ort mit allen Orten gefüllt, die für die eingegebene "
            "Postleitzahl gefunden wurden. Wenn die Postleitzahl nicht vollständig war, wird sie durch die "
            "Auswahl eines Ortes ergänzt. Für eine neue Suche löschen Sie den Inhalt des Feldes Ort oder "
            "Postleitzahl."));
    else
        sspHilfe->clear();
}

// Entering a field: the guest combo's own step, then the text from the
// cursor on is selected.
void frmReservierung::AdressFokusErhalten(QWidget* w, Qt::FocusReason grund)
{
    // Coming back from another window or from a closed drop-down list is not entering the field.
    // Without this, closing a message box could run cboGastNeu_GotFocus and its question again.
    if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
        return;
    if (w == cboGastNeu) {
        try {
            cboGastNeu_GotFocus();
        } catch (const std::exception& x) {
            FehlerMelden(x);
        }
    }
    QLineEdit* le = qobject_cast<QLineEdit*>(w);
    if (auto* c = qobject_cast<QComboBox*>(w))
        le = c->lineEdit();
    // The filter runs before the widget's own focus handling, which may select or move the cursor,
    // so the selection is set afterwards. Qt cuts the length at the end of the text: with the
    // cursor at 3 in a text of 8 characters, positions 3 to 7 are selected. The guest combo is
    // left out, as its selection belongs to the type-ahead.
    if (le && AdressFelder().contains(w))
        QTimer::singleShot(0, le, [le] { le->setSelection(le->cursorPosition(), le->text().size()); });
}

// Leaving a field: the combos and the postcode check what was typed; the
// other fields close an unpaired double quote.
void frmReservierung::AdressFokusVerloren(QWidget* w, Qt::FocusReason grund)
{
    if (m_pruefungLaeuft || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
        return;
    // A locked field was only looked at: nothing typed there to check.
    if (AdressFelder().contains(w) && AdressfeldGesperrt(w))
        return;
    if (w == cboGastNeu) {
        // The steps keep this order: first the name is completed with its closing quote, then the
        // question about a new address uses that name, and last cboGastNeu_LostFocus sets the ID,
        // loads what is still missing and calls KuerzelBilden with the final state.
        Validieren(w, [this] {
            bool cancel = false;
            cboGastNeu_Validate(cancel);
            return !cancel;
        });
        // Moving to another field of the window asks about a new address;
        // the new-address and close buttons do their own, and so does a
        // click into the locked address block (its press asks).
        QWidget* neu = QApplication::focusWidget();
        // Qt has already set the new focus widget when FocusOut arrives. If it is a combo's line
        // edit it is replaced by its combo, because the lock property and the list from
        // AdressFelder know only the combo.
        QWidget* feld = neu;
        for (QComboBox* c : {txtAnrede, fldStadt, cboLand})
            if (neu && neu == c->lineEdit())
                feld = c;
        const bool gesperrtGeklickt =
            grund == Qt::MouseFocusReason && feld && AdressFelder().contains(feld) && AdressfeldGesperrt(feld);
        // Where the question is skipped, m_NeueAdresseFragen stays set, so it can still be asked
        // later. If no widget has the focus at all, neu is null and the question is asked.
        if (m_NeueAdresseFragen && neu != cmdNeuAdress && neu != cmdZu && !(neu && neu->window() != window())
            && !gesperrtGeklickt)
            NeueAdresseFragen(true);
        cboGastNeu_LostFocus();
    } else if (w == cboAdrRechnung) {
        Validieren(w, [this] {
            bool cancel = false;
            cboAdrRechnung_Validate(cancel);
            return !cancel;
        });
    } else if (w == cboLand) {
        Validieren(w, [this] {
            bool cancel = false;
            cboLand_Validate(cancel);
            return !cancel;
        });
    } else if (w == fldPLZ) {
        fldPLZ_Validate();
    } else if (AdressFelder().contains(w)) {
        // An unpaired double quote gets its partner.
        QLineEdit* le = qobject_cast<QLineEdit*>(w);
        if (auto* c = qobject_cast<QComboBox*>(w))
            le = c->lineEdit();
        // The text is written back only if a quote was added, because setText also moves the
        // cursor and drops the selection.
        if (le) {
            const QString geschlossen = AnfuehrungszeichenSchliessen(le->text());
            if (geschlossen != le->text())
                le->setText(geschlossen);
        }
    }
}

// The lock: a locked block is light yellow, read-only and out of the tab
// order; the guest combo is disabled only for a settled reservation.
void frmReservierung::AdressfelderSperren()
{
    AdressfelderSchalten(true);
    // The settled state is read from the button's green colour, so recolouring cmdAbgerechnet
    // changes what is locked. This function never enables the combo again; AdressfelderFreigeben
    // does.
    if (Farbe(cmdAbgerechnet) == FarbeGruen)
        cboGastNeu->setEnabled(false);
}

void frmReservierung::AdressfelderFreigeben()
{
    AdressfelderSchalten(false);
    cboGastNeu->setEnabled(true);
}

void frmReservierung::AdressfelderSchalten(bool gesperrt)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtAnrede, txtVorname, fldFirma, fldStrasse, fldPLZ, fldStadt,
                                                      fldTelefon, fldFax, fldEmail, cboLand, txtBemerkAdr}) {
        // Colour, property and read-only state have to change together: AdressHilfeZeigen goes by
        // the colour, key and mouse handling by the property. Read-only stops typing in a combo's
        // text but not its list, which AdressMausGedrueckt keeps closed.
        FarbeSetzen(w, gesperrt ? kHellgelbBgr : kWeissBgr);
        w->setProperty(kGesperrt, gesperrt);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(gesperrt);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->lineEdit()->setReadOnly(gesperrt);
        // Locked, out of the tab order, yet a click takes the focus: the
        // keys typed then go nowhere, never into the field left.
        w->setFocusPolicy(gesperrt ? Qt::ClickFocus : Qt::StrongFocus);
    }
    // A check box has no read-only state, so it is disabled instead.
    chStammkunde->setEnabled(!gesperrt);
    chStammkunde->setFocusPolicy(gesperrt ? Qt::NoFocus : Qt::StrongFocus);
    txtAnrede->lineEdit()->deselect();
    fldStadt->lineEdit()->deselect();
}

// Chooses the address row of this ID in the guest combo, or, for ID 0,
// no row with the given text.
void frmReservierung::GastTextSetzen(qint32 AdressID, const QString& Text)
{
    // Changing the combo fires cboGastNeu_Change. cboGastNeu_KeyPress therefore raises
    // m_SucheLaeuft around this call; otherwise an address would be loaded in the middle of
    // typing.
    const int zeile = m_gastAuswahl->adresseWaehlen(AdressID);
    if (zeile < 0)
        cboGastNeu->setEditText(Text);
}

// The country combo shows this name: its row when the list has it.
void frmReservierung::LandTextSetzen(const QString& Land)
{
    // MatchFixedString ignores case, so "deutschland" finds the row "Deutschland". Without a hit
    // the index becomes -1, which also empties the text, so the name has to be written after it.
    const int zeile = cboLand->findText(Land, Qt::MatchFixedString);
    cboLand->setCurrentIndex(zeile);
    if (zeile < 0)
        cboLand->setEditText(Land);
}

void frmReservierung::AdressfelderLeeren()
{
    for (QLineEdit* e : {txtVorname, fldPLZ, fldFirma, fldEmail, txtBemerkAdr, fldStrasse, fldTelefon, fldFax})
        e->clear();
    fldStadt->clear();
    fldStadt->setEditText(QString());
    txtAnrede->setCurrentIndex(-1);
    txtAnrede->setEditText(QString());
    LandTextSetzen(QStringLiteral("Deutschland"));
    // With no loaded address and no remembered stored row, the emptied block can't be taken for
    // the address shown before. The regular-customer box is not touched here; NeueAdresseBeginnen
    // and the type-ahead set it to the default afterwards.
    m_geladeneAdresse = 0;
    m_adressstand.reset();
}

// Fills the block from the stored address; ID 0 stands for the one chosen in the guest combo. The
// guest combo and txtIDadresse are left as they are. If the address is not found, the fields and
// m_geladeneAdresse keep their old values, and AdressePruefen recognises the failed load by just
// that.
void frmReservierung::AdresseLaden(qint32 AdressID)
{
    const qint32 id = AdressID != 0 ? AdressID : Zahl(BoundText(*cboGastNeu));
    // The stored row before the block: the next save writes only what the
    // user changed against the block as shown now.
    std::optional<Adressstand> stand;
    try {
        stand = AdressstandLesen(id);
    } catch (const std::exception&) {
        // The save then compares with the stored row.
    }
    const std::optional<Adressfelder> a = AdresseLesen(id);
    if (!a)
        return;
    chStammkunde->setChecked(a->Stammkunde);
    txtVorname->setText(a->Vorname);
    fldStrasse->setText(a->Strasse);
    fldPLZ->setText(a->PLZ);
    txtAnrede->setCurrentIndex(-1);
    txtAnrede->setEditText(a->Anrede);
    fldFirma->setText(a->Firma);
    // The country is bound by its ID if the list still has that row. Otherwise the name stored
    // with the address is shown unbound, so it stays visible.
    if (!a->IDLand.isEmpty() && m_laender->zeileVon(a->IDLand.toInt()) >= 0) {
        BoundTextSetzen(*cboLand, a->IDLand);
    } else {
        cboLand->setCurrentIndex(-1);
        cboLand->setEditText(a->Land);
    }
    txtBemerkAdr->setText(a->Bemerkung);
    fldEmail->setText(a->Email);
    fldStadt->setEditText(a->Ort);
    fldTelefon->setText(a->Telefon);
    fldFax->setText(a->Fax);
    m_geladeneAdresse = id;
    // The old state goes first, so that a failed read leaves none rather than that of the address
    // shown before.
    m_adressstand.reset();
    if (stand && stand->Zeile.gefunden()) {
        // The comparison values are taken from the widgets, not from the record read: a stored
        // text longer than 255 characters is cut by its field and would otherwise look like a
        // change made by the user.
        stand->Felder = AdressfelderAusFenster();
        m_adressstand = std::move(stand);
    }
}

// What a changed guest name means depends on the mode. When showing, the ID follows the combo and
// the address is loaded. For a new address the fields already filled in stay. When changing, the
// ID stays too, so that a corrected surname is still saved to the same address, and only the
// change is marked.
void frmReservierung::cboGastNeu_Change()
{
    try {
        if (m_SucheLaeuft)
            return;
        if (!m_AdresseAendern)
            txtIDadresse->setText(BoundText(*cboGastNeu));
        if (m_NeueAdresse)
            return;
        if (!m_AdresseAendern)
            AdresseLaden(0);
        else
            AdressAenderung->setText(kJa);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboGastNeu_Click()
{
    try {
        GastUebernehmen();
        Aenderung->setText(kJa);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::GastUebernehmen()
{
    const QString alt = txtIDadresse->text();
    const QString gebunden = BoundText(*cboGastNeu);
    if (!m_AdresseAendern)
        txtIDadresse->setText(gebunden);
    if (Zahl(gebunden) == 0)
        return;
    DoEvents();
    // An entry that reads only as a comma is not loaded; the combo is shown empty instead.
    if (cboGastNeu->currentText() == QLatin1String(",")) {
        cboGastNeu->setEditText(QString());
        return;
    }
    if (!m_NeueAdresse)
        AdresseLaden(0);
    // A different ID means another guest, which changes the reservation. The same ID after the
    // address program was started means that its data may have changed there, so the lists are
    // read again and the flag is cleared; this is no edit by the user, hence kNein.
    if (txtIDadresse->text() != alt) {
        Aenderung->setText(kJa);
    } else if (m_AdressprogrammGestartet) {
        DoEvents();
        AdresslisteAktualisieren(txtIDadresse->text(), BoundText(*cboAdrRechnung));
        DoEvents();
        AdressAenderung->setText(kNein);
        m_AdressprogrammGestartet = false;
    }
}

// Reads both combos' lists again. Callers that want to keep a choice note the bound IDs before and
// set them again afterwards, as AdresseGespeichert does.
void frmReservierung::AdresslistenNeuLesen()
{
    m_gastAuswahl->neuLaden();
    m_rechnungAuswahl->neuLaden();
}

void frmReservierung::AdresslisteAktualisieren(const QString& GastID, const QString& RechnungID)
{
    // Setting the combos again can run their change handlers. The reservation's change mark is put
    // back at the end, so that a mere refresh does not count as an edit.
    const QString aenderung = Aenderung->text();
    m_AdressprogrammGestartet = false;
    AdresslistenNeuLesen();
    DoEvents();
    BoundTextSetzen(*cboGastNeu, GastID);
    BoundTextSetzen(*cboAdrRechnung, RechnungID);
    Aenderung->setText(aenderung);
}

// Returning to the guest combo with an unsaved address change offers to save it. A no keeps the
// changed fields and the change mode; only the mark is cleared, so the question comes again only
// after a further edit.
void frmReservierung::cboGastNeu_GotFocus()
{
    if (m_AdresseAendern) {
        if (AdressAenderung->text() == kJa
            && MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
                   == MsgResult::Yes)
            cmdAdresseSpeichern_Click();
        AdressAenderung->setText(kNein);
    }
}

void frmReservierung::cboGastNeu_LostFocus()
{
    try {
        if (!m_AdresseAendern) {
            // The type-ahead chooses its row under m_SucheLaeuft, so cboGastNeu_Change skipped
            // both the ID and the loading. This is where they are caught up. While an address is
            // being changed its ID must not follow the combo.
            txtIDadresse->setText(BoundText(*cboGastNeu));
            // A name completed by the type-ahead chose its address without
            // loading it: load it now, so the block never shows one address
            // under another's ID.
            const qint32 id = Zahl(txtIDadresse->text());
            if (AdresseNachladen(AdressmodusAus(m_NeueAdresse, m_AdresseAendern), id, m_geladeneAdresse))
                AdresseLaden(id);
        }
        KuerzelBilden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Only closes an unpaired quote and never refuses, so leaving the guest combo is always possible.
// An unknown name is dealt with by the question about a new address.
void frmReservierung::cboGastNeu_Validate(bool&)
{
    const QString text = AnfuehrungszeichenSchliessen(cboGastNeu->currentText());
    if (text != cboGastNeu->currentText())
        cboGastNeu->setEditText(text);
}

// Type-ahead for the guest name: it works out the text the key would give, searches for a surname
// that begins so and writes the completed name itself. On return KeyAscii is 0 if the key is used
// up; unchanged, it goes on to the line edit.
void frmReservierung::cboGastNeu_KeyPress(int& KeyAscii)
{
    QLineEdit* le = cboGastNeu->lineEdit();
    // A typed character replaces the selection, so its place is where the selection starts. That
    // is how the proposed rest of a name is overwritten by the next key.
    const int P = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const Namenstaste taste = NamenstasteBestimmen(cboGastNeu->currentText(), P, KeyAscii,
                                                   AdressmodusAus(m_NeueAdresse, m_AdresseAendern));
    switch (taste.art) {
    case Namenstaste::Art::Durchlassen:
        return;
    case Namenstaste::Art::Verwerfen:
        KeyAscii = 0;
        return;
    case Namenstaste::Art::Suchen:
    case Namenstaste::Art::Leeren:
        break;
    }
    const QString& S = taste.S;
    const int N = taste.N;
    KeyAscii = 0;   // the text is written here
    // The code is already 0 at this point, so a key that arrives during a search is dropped and
    // not written into the half-changed text.
    if (m_SucheLaeuft)
        return;

    const Namenstreffer t = taste.art == Namenstaste::Art::Leeren ? Namenstreffer{} : NachnameSuchen(S);
    if (t.ID != 0) {
        m_NeueAdresseFragen = false;
        m_SucheLaeuft = true;
        m_GefundenerNachname = t.Nachname;
        GastTextSetzen(t.ID, t.Nachname);
        // The proposed rest is selected from N on. With N = 2 and the name "Meier" this selects 3
        // characters, "ier", and the next key then continues at position 2.
        le->setSelection(N, int(m_GefundenerNachname.size()) - N);
        m_SucheLaeuft = false;
        return;
    }

    // Nothing starts so: the block is emptied for a new address, and the
    // name goes on being typed at its end. The question waits until the
    // name is finished (Enter or leaving the combo): a question shown now
    // would take the keys still being typed.
    m_SucheLaeuft = true;
    AdressfelderLeeren();
    GastTextSetzen(0, S);
    le->setCursorPosition(int(S.size()));
    chStammkunde->setChecked(StammkundenVorgabe());
    txtIDadresse->setText(QStringLiteral("0"));
    m_SucheLaeuft = false;
    // The flag makes the beep sound only at the first key without a match; further keys find it
    // already set. A later match clears it, and with N = 0 no question is raised.
    if (N != 0 && !m_NeueAdresseFragen) {
        QApplication::beep();
        m_NeueAdresseFragen = true;
    }
}

void frmReservierung::NeueAdresseFragen(bool verlassen)
{
    // Cleared before anything else, so either answer settles the question until a key again finds
    // no name. The state is checked once more because an address may have been chosen or a mode
    // started since the key was typed.
    m_NeueAdresseFragen = false;
    const QString name = cboGastNeu->currentText();
    if (m_NeueAdresse || m_AdresseAendern || name.trimmed().isEmpty() || !BoundText(*cboGastNeu).isEmpty())
        return;
    // The message box takes the focus from the window; the flag keeps AdressFokusVerloren from
    // checking fields meanwhile.
    m_pruefungLaeuft = true;
    const bool ok =
        MsgBox(QStringLiteral("Neue Adresse anlegen?"), MsgButtons::OKCancel, Prog().Programmtitel) == MsgResult::OK;
    m_pruefungLaeuft = false;
    if (ok) {
        // The whole typed name stays; leaving went on to the next field.
        NeueAdresseBeginnen(name);
        if (!verlassen)
            cboGastNeu->setFocus(Qt::OtherFocusReason);
    }
}

void frmReservierung::cboGastNeu_KeyUp(int KeyCode)
{
    try {
        if (!m_AdresseAendern)
            txtIDadresse->setText(BoundText(*cboGastNeu));
        const qint32 id = Zahl(BoundText(*cboGastNeu));
        if (KeyCode == kF2 && id != 0)
            AdresseLoeschen(id);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::AdresseLoeschen(qint32 AdressID)
{
    const QString titel = Prog().Programmtitel;
    UnbenutzteAdressenMarkieren();
    if (MsgBox(QStringLiteral("Soll die ausgewählte Adresse gelöscht werden?"), MsgButtons::OKCancel, titel)
        != MsgResult::OK)
        return;
    if (!AdresseInGebrauch(AdressID)) {
        MsgBox(QStringLiteral("Die ausgewählte Adresse wird noch  benutzt und kann deswegen nicht gelöscht werden."),
               MsgButtons::OK, titel);
        return;
    }
    AdresseEntfernen(AdressID);
    AdresslistenNeuLesen();
    m_AdresseAendern = false;
    // The deleted address may have been chosen in either combo, so both are emptied. Emptying the
    // block also forgets m_geladeneAdresse and the remembered row, so that nothing refers to the
    // deleted record any more.
    BoundTextSetzen(*cboGastNeu, QString());
    BoundTextSetzen(*cboAdrRechnung, QString());
    AdressfelderLeeren();
}

void frmReservierung::cboGastNeu_DblClick()
{
    try {
        // Unsaved changes are offered for saving before the address program opens. Once it has
        // started, m_AdressprogrammGestartet makes the next GastUebernehmen or cmdEditAdress_Click
        // read the address again.
        if (m_AdresseAendern && AdressAenderung->text() == kJa
            && MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
                   == MsgResult::Yes)
            cmdAdresseSpeichern_Click();
        DoEvents();
        AdressverwaltungOeffnen(AdressprogrammID(BoundText(*cboGastNeu), QStringLiteral("0")));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// A billing address must be a row of the list. A valid choice stays, a text that can be assigned
// is bound to its ID, and anything else brings a message and sets Cancel, upon which Validieren
// returns the focus.
void frmReservierung::cboAdrRechnung_Validate(bool& Cancel)
{
    const Rechnungsadresswahl wahl =
        RechnungsadresseZuordnen(cboAdrRechnung->currentText(), BoundText(*cboAdrRechnung));
    switch (wahl.art) {
    case Rechnungsadresswahl::Art::Behalten:
        return;
    case Rechnungsadresswahl::Art::Binden:
        BoundTextSetzen(*cboAdrRechnung, QString::number(wahl.ID));
        return;
    case Rechnungsadresswahl::Art::Unbekannt:
        break;
    }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK, Prog().Programmtitel);
    Cancel = true;
}

void frmReservierung::cboAdrRechnung_DblClick()
{
    try {
        bool cancel = false;
        // Checking first binds a typed name to its row, so that the bound ID read next belongs to
        // the text shown.
        cboAdrRechnung_Validate(cancel);
        AdressverwaltungOeffnen(AdressprogrammID(BoundText(*cboAdrRechnung), QStringLiteral("0")));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Postcode and town: leaving the postcode with an empty town lists the towns
// of every postcode that begins so; choosing a town completes the postcode.
void frmReservierung::fldPLZ_Change()
{
    if (m_PLZWirdGesetzt)
        return;
    AdressAenderung->setText(kJa);
    // A town that is emptied here is looked up again on leaving the postcode, because
    // fldPLZ_Validate takes the town's text into account.
    if (OrtLeerenNachPLZ(fldPLZ->text(), fldStadt->currentText())) {
        fldStadt->clear();
        fldStadt->setEditText(QString());
    }
}

void frmReservierung::fldPLZ_Validate()
{
    try {
        const QString plz = AnfuehrungszeichenSchliessen(fldPLZ->text());
        if (plz != fldPLZ->text())
            fldPLZ->setText(plz);
        if (!OrteNachschlagen(fldPLZ->text(), fldStadt->currentText()))
            return;
        OrteZurPLZ(fldPLZ->text());
        fldStadt->clear();
        const std::vector<OrtEintrag>& orte = OrteListe();
        if (!orte.empty() && !orte.front().Ort.isEmpty()) {
            // Each row carries its index in OrteListe, by which fldStadt_Click finds the postcode.
            // Rows and list belong together: the combo has to be filled anew whenever OrteZurPLZ
            // has run.
            for (std::size_t i = 0; i < orte.size(); ++i)
                fldStadt->addItem(orte[i].Ort, int(i));
            // The first town is only proposed. The flag stops fldStadt_Click from completing the
            // postcode before the user has chosen a town.
            m_OrteWerdenGeladen = true;
            fldStadt->setCurrentIndex(0);
            fldStadt->lineEdit()->deselect();
            m_OrteWerdenGeladen = false;
        } else {
            fldStadt->setEditText(QString());
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::fldStadt_Click(int Index)
{
    try {
        if (m_OrteWerdenGeladen || Index < 0)
            return;
        const int eintrag = fldStadt->itemData(Index).toInt();
        const std::vector<OrtEintrag>& orte = OrteListe();
        // The index was stored when the combo was filled; one that no longer fits the current list
        // is ignored instead of reading past its end.
        if (eintrag < 0 || std::size_t(eintrag) >= orte.size())
            return;
        m_PLZWirdGesetzt = true;
        fldPLZ->setText(orte[std::size_t(eintrag)].PLZ);
        m_PLZWirdGesetzt = false;
    } catch (const std::exception& e) {
        // The flag has to fall on an error too. If it stayed set, fldPLZ_Change would ignore all
        // later typing in the postcode.
        m_PLZWirdGesetzt = false;
        FehlerMelden(e);
    }
}

// The country combo over tbLänder: its row from the bound value, else from
// the name typed (typing clears the bound value).
bool frmReservierung::LandZuordnen()
{
    try {
        QString name = cboLand->currentText();
        if (name.isEmpty())
            return false;
        QString schluessel = BoundText(*cboLand);
        const QString id = FeldWertSuchen(QStringLiteral("tbLänder"), QStringLiteral("Länder"), QStringLiteral("ID"),
                                          name, schluessel, false);
        if (id.isEmpty())
            return false;
        BoundTextSetzen(*cboLand, id);
        return true;
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, Prog().Programmtitel);
        return false;
    }
}

// Enter binds the typed country or, if it is unknown, adds it to the table; F2 removes the one
// shown after a confirmation. Both need a text in the combo.
void frmReservierung::cboLand_KeyDown(int KeyCode)
{
    try {
        if (KeyCode == kEnter) {
            const QString text = cboLand->currentText();
            if (text.isEmpty() || LandZuordnen())
                return;
            const qint32 id = LandHinzufuegen(text);
            // The list is read again before the new country is bound, because its row must be in
            // the model first.
            m_laender->setzen(LaenderLesen());
            BoundTextSetzen(*cboLand, QString::number(id));
        } else if (KeyCode == kF2 && !cboLand->currentText().isEmpty()) {
            if (!LandZuordnen())
                return;
            if (!ListeneintragEntfernenBestaetigt())
                return;
            // The bound row, by its ID and its own name; never the typed text.
            const qint32 id = Zahl(BoundText(*cboLand));
            // Both ID and name are looked for because an address carries its country in both
            // forms, as IDLand and as Land.
            if (LandInGebrauch(id, LandName(id))) {
                MsgBox(QStringLiteral("Der Eintrag wird noch benutzt, und kann deshalb nicht entfernt werden."),
                       MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Ländereinträge löschen"));
                return;
            }
            LandEntfernen(id);
            // The new list no longer has the removed row, so the name is kept aside and shown
            // again as plain text without a bound value.
            const QString text = cboLand->currentText();
            m_laender->setzen(LaenderLesen());
            cboLand->setCurrentIndex(-1);
            cboLand->setEditText(text);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// An empty country is accepted. Unlike Enter, leaving the field never adds an unknown name; it is
// refused and the focus comes back.
void frmReservierung::cboLand_Validate(bool& Cancel)
{
    if (cboLand->currentText().isEmpty() || LandZuordnen())
        return;
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
    Cancel = true;
}

// Sets the default for new addresses, which NeueAdresseBeginnen and the type-ahead read through
// StammkundenVorgabe. The box of the address shown does not change, and Cancel leaves the default
// as it was.
void frmReservierung::chStammkunde_KeyDown(int KeyCode)
{
    if (KeyCode != kF2)
        return;
    try {
        const MsgResult a = MsgBox(
            QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Reservierungsformular beim Anlegen neuer "
                           "Kunden  als Standardwert den Kunden als Stammkunden markiert oder nicht. Wählen Sie 'Ja', "
                           "damit bei der Anlage  neuer Adressen das Kästchen für Stammkunden aktiviert ist. Wählen "
                           "Sie 'Nein', wenn das Kästchen nicht aktiviert sein soll."),
            MsgButtons::YesNoCancel | MsgIcon::Question, QStringLiteral("Vorgabe beim Öffnen"));
        if (a == MsgResult::Yes)
            StammkundenVorgabeSpeichern(true);
        else if (a == MsgResult::No)
            StammkundenVorgabeSpeichern(false);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
