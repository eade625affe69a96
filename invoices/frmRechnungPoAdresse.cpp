// The invoice editor's billing-address tab (the chooser with its type-ahead,
// the hand-over with the address program, the assignment to the selected
// rows), the discount lists and the deposit box of the header, the three
// option groups with their opening defaults, and the checks before closing.
// The reads and writes are the plain functions of invoices/Rechnungsadresse.h,
// addresses/Adressblock.h and invoices/Rabattlisten.h.
#include "invoices/frmRechnungPo.h"
#include "addresses/Adressblock.h"
#include "common/Listenfrage.h"

#include "common/Druckoptionen.h"
#include "common/Programm.h"
#include "common/Adressnamen.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "common/clsMWST.h"
#include "invoices/Rabattlisten.h"
#include "invoices/Rechnungsadresse.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/clsRechnung.h"
#include "masterdata/Zahltasten.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace kv {

namespace {

// Hands the events of the watched widgets to one function (the form's own
// eventFilter serves the help line).
class Ereignisfilter : public QObject {
public:
    // The parent owns the filter object, so whatever the stored function captures has to live as
    // long as the filter can still receive events.
    Ereignisfilter(QObject* eltern, std::function<bool(QObject*, QEvent*)> f) : QObject(eltern), m_f(std::move(f)) {}
    // The function's answer decides the event's fate: True swallows it, False lets it go on to the
    // watched widget.
    bool eventFilter(QObject* o, QEvent* e) override { return m_f(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_f;
};

bool IstF2(QEvent* e)
{
    // The type test comes first, since the cast is valid only for a key event.
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2;
}

bool IstRechtsLosgelassen(QEvent* e)
{
    return e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
}

bool IstEingabe(QEvent* e)
{
    // Enter arrives under two codes, Key_Return from the main keyboard and Key_Enter from the
    // number pad; both count.
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// Reads an ID from a text field or grid cell. Text that is empty, not a whole number or beyond 32
// bits gives 0, which the callers take as "none": " 42 " gives 42, "4a" and "3000000000" give 0. A
// negative number comes through as it is, so callers test for <= 0 or cut it off with qMax.
qint32 AlsID(const QString& text)
{
    bool ok = false;
    const qint32 id = text.trimmed().toInt(&ok);
    return ok ? id : 0;
}

// Shared title of the three questions that store an opening default.
const QString kVorgabe = QStringLiteral("Vorgabe beim Öffnen");

} // namespace

void frmRechnungPo::RechnungsadresseAufbauen()
{
    // The search object and the hand-over exist before the filter is installed and the signals are
    // connected, because AdressTaste, cboGastNeu_Validate and AdressverwaltungStarten use them
    // without a null test.
    m_adr = std::make_unique<clsADresse>();
    m_uebergabe = std::make_unique<Adressuebergabe>(this, [this](qint32 N) { AdresseUebernehmen(N); });
    cboGastNeu->setToolTip(QStringLiteral("Erste Buchstaben eingeben zum Suchen"));
    // The type-ahead below finds the names; Qt's own completion would fight it.
    cboGastNeu->setCompleter(nullptr);

    // One filter object serves all watched controls; AdressUndVorgabenFiltern tells them apart by
    // the object it is given.
    auto* filter =
        new Ereignisfilter(this, [this](QObject* o, QEvent* e) { return AdressUndVorgabenFiltern(o, e); });
    m_filter.emplace_back(filter);
    for (QComboBox* c : {cboGastNeu, cboRabatt_betrag, cboRabattText, cboRabatt}) {
        c->installEventFilter(filter);
        // The four combos must already be editable here, as lineEdit() is null for a combo with a
        // fixed list.
        c->lineEdit()->installEventFilter(filter);
    }
    ZahlfeldBenennen(cboRabatt_betrag, Rabattfeld());
    chAnzahlung->installEventFilter(filter);
    for (QRadioButton* r : opAnzeige)
        r->installEventFilter(filter);
    for (QRadioButton* r : opBerechnung)
        r->installEventFilter(filter);

    AdressUndVorgabenVerbinden();
    // Connecting a signal does not run its handler, so it is called once by hand to bring the
    // deposit options in line with the tick as it stands now.
    chAnzahlung_Click();
    // The header tab shows first: only its controls are reached by Tab.
    TabStopsSetzen(this, QStringLiteral("tab0"));

    Hilfe(chAnzahlung, QStringLiteral("Bei Aktivierung wird eine Anzahlung und eine Restzahlung ausgewiesen (je nach "
                                      "Einstellungen für Zahlungsziel und Anzahlung). Sie können die Vorgabe mit "
                                      "der rechten Maustaste ändern."));
    Hilfe(chFruestueckUnterdruecken,
          QStringLiteral("Diese Einstellung wird nicht gespeichert. Sie dient nur dazu, bei einzelnen Ausdrucken den "
                         "Text für die Verpflegung zu unterdrücken."));
    // Only labels lying directly in the header frame get this text; labels inside a nested group
    // are left out.
    for (QLabel* l : frRechnung->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        Hilfe(l, QStringLiteral("Einträge hinzufügen mit der 'Enter-Taste'. Löschen von Einträgen mit 'F2'."));
    Hilfe(cmdAdressZU, QStringLiteral("Speichert die nebenstehende Adresse als Rechnungsadresse für den/die gewählten "
                                      "Eintra(ä)g(e).Bereits abgerechnete Posten und Reservierungen werden nicht "
                                      "berücksichtigt."));
    Hilfe(cmdAktualisieren, QStringLiteral("Aktualisiert die Liste der Adressen, wenn in der Adressverwaltung "
                                           "Änderungen vorgenommen worden sind."));
    Hilfe(cmdADressverw, QStringLiteral("Öffnet das Zusatzmodul 'Adressverwaltung'."));
}

// The key, focus and mouse rules of the address chooser, the discount lists,
// the deposit box and the option groups with their opening defaults.
bool frmRechnungPo::AdressUndVorgabenFiltern(QObject* o, QEvent* e)
{
    // Qt does not support exceptions passing through its event dispatch, so an error is reported
    // here and the event that caused it counts as handled.
    try {
        // A combo hands its key and focus events to its edit box
        // directly, so both are watched.
        if (o == cboGastNeu || o == cboGastNeu->lineEdit()) {
            if (e->type() == QEvent::KeyPress)
                return AdressTaste(static_cast<QKeyEvent*>(e));
            if (e->type() == QEvent::MouseButtonDblClick && o == cboGastNeu->lineEdit()) {
                AdressverwaltungStarten();
                return true;
            }
            // The check may show a message box, which moves the focus itself; m_gastPruefen keeps
            // that from starting a second check inside the first.
            if (e->type() == QEvent::FocusOut && !m_gastPruefen) {
                const auto grund = static_cast<QFocusEvent*>(e)->reason();
                // While the old widget receives FocusOut, the application already names the new
                // focus widget, which is how the close button can be recognised. The way back to
                // the chooser is queued with a zero timer, because the change of focus is still
                // under way at this point.
                const QWidget* neu = QApplication::focusWidget();
                // The close button leaves without the check, as does a
                // window or pop-up taking the focus for a while.
                if ((grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason
                     || grund == Qt::MouseFocusReason || grund == Qt::ShortcutFocusReason)
                    && neu != cmdSchliessen && !cboGastNeu_Validate())
                    QTimer::singleShot(0, cboGastNeu, [this] { cboGastNeu->setFocus(); });
            }
            return false;
        }
        if (o == cboRabatt_betrag || o == cboRabatt_betrag->lineEdit()) {
            if (e->type() == QEvent::KeyPress)
                return BetragTaste(o, static_cast<QKeyEvent*>(e));
            return false;
        }
        if (o == cboRabattText || o == cboRabattText->lineEdit()) {
            // Swallowing Enter also keeps it from the dialog, where it would press a default
            // button.
            if (IstEingabe(e)) {
                cboRabattText_Eingabe();
                return true;
            }
            if (IstF2(e)) {
                cboRabattText_Entfernen();
                return true;
            }
            if (e->type() == QEvent::FocusIn)
                QTimer::singleShot(0, cboRabattText, [this] { cboRabattText->lineEdit()->selectAll(); });
            return false;
        }
        if (o == cboRabatt || o == cboRabatt->lineEdit()) {
            if (e->type() == QEvent::FocusIn)
                QTimer::singleShot(0, cboRabatt, [this] { cboRabatt->lineEdit()->selectAll(); });
            return false;
        }
        if (o == chAnzahlung) {
            // F2 is used up here, while the right button's release is passed on, so the check box
            // still finishes its own mouse handling. The option groups below follow the same rule.
            if (IstF2(e) || IstRechtsLosgelassen(e)) {
                chAnzahlung_Vorgabe();
                return IstF2(e);
            }
            return false;
        }
        for (QRadioButton* r : opAnzeige)
            if (o == r && (IstF2(e) || IstRechtsLosgelassen(e))) {
                opAnzeige_Vorgabe();
                return IstF2(e);
            }
        for (QRadioButton* r : opBerechnung)
            if (o == r && (IstF2(e) || IstRechtsLosgelassen(e))) {
                opBerechnung_Vorgabe();
                return IstF2(e);
            }
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
        return true;
    }
    return false;
}

void frmRechnungPo::AdressUndVorgabenVerbinden()
{
    // Reloading the list changes the current index in passing. Without the m_listeLaedt test each
    // such change would overwrite txtIDadresse and read an address again.
    connect(cboGastNeu, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_listeLaedt)
            cboGastNeu_Change();
    });
    // Only an address the user picks or types clears the unsaved mark: the
    // program sets the combo too (a row read in, the address put back after
    // a question), and pending item input must not lose its question then.
    connect(cboGastNeu, &QComboBox::activated, this, [this] {
        // The activated signal also comes when the user picks the entry that is already current,
        // where currentIndexChanged stays silent; therefore the ID is stored and the address shown
        // here as well.
        try {
            txtSchliessenMeldung->setText(QStringLiteral("0"));
            txtIDadresse->setText(BoundText(*cboGastNeu));
            if (AlsID(BoundText(*cboGastNeu)) != 0) {
                DoEvents();
                AdresseAnzeigen(0);
            }
        } catch (const std::exception& e) {
            FehlerMelden(e);
        }
    });
    connect(cmdAdressZU, &QPushButton::clicked, this, &frmRechnungPo::cmdAdressZU_Click);
    connect(cmdAktualisieren, &QPushButton::clicked, this, &frmRechnungPo::cmdAktualisieren_Click);
    connect(cmdADressverw, &QPushButton::clicked, this, &frmRechnungPo::AdressverwaltungStarten);
    // Unlike the option buttons, the deposit box uses toggled, so its options also follow when the
    // program sets or clears the tick.
    connect(chAnzahlung, &QCheckBox::toggled, this, &frmRechnungPo::chAnzahlung_Click);
    for (int i = 0; i < 2; ++i) {
        // The clicked signal does not fire for setChecked. The two view groups switch each other's
        // buttons by setChecked, and with toggled each switch would fill the grid once more
        // through the other handler.
        connect(opAnzeige[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { opAnzeige_Click(i); });
        connect(opRePosten[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { opRePosten_Click(i); });
    }
    for (int i = 0; i < 3; ++i)
        connect(opBerechnung[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { opBerechnung_Click(i); });
}

// --- the address chooser ---

void frmRechnungPo::DetailsLeeren()
{
    for (QLineEdit* e : {txtVorname, fldStrasse, fldPLZ, fldStadt})
        e->clear();
}

void frmRechnungPo::AdresseAnzeigen(qint32 ID)
{
    // An ID of 0 stands for the chooser's current address, which is how the change handlers call
    // this.
    if (ID == 0)
        ID = AlsID(BoundText(*cboGastNeu));
    const std::optional<Adressfelder> a = AdresseLesen(ID);
    if (!a)
        return;
    txtVorname->setText(a->Vorname);
    fldStrasse->setText(a->Strasse);
    fldPLZ->setText(a->PLZ);
    fldStadt->setText(a->Ort);
}

// The type-ahead: the typed part is searched on every key; a found last
// name shows with its untyped rest selected and becomes the chosen address
// (its row is found through the list's key index, nothing is scanned).
bool frmRechnungPo::AdressTaste(QKeyEvent* e)
{
    QLineEdit* le = cboGastNeu->lineEdit();
    const bool ruecktaste = e->key() == Qt::Key_Backspace;
    const bool eingabe = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool auswahl = le->hasSelectedText();
    // A selection is normally the untyped rest of a found name, so the typing position is its
    // start: with "Meier" shown and "ier" selected, p is 2, not 5.
    const int p = auswahl ? le->selectionStart() : le->cursorPosition();
    // With Ctrl or Alt held down the key counts as no character, so a shortcut is not taken for
    // typed text.
    const QString taste = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : e->text();
    const Tippschritt t = TippschrittBestimmen(le->text(), p, auswahl, taste, ruecktaste, eingabe);
    using Art = Tippschritt::Art;
    // Three outcomes end here: the key goes on to the combo, is swallowed, or moves the focus to
    // the first name. Only clearing and searching go on and change the chooser's text.
    switch (t.art) {
    case Art::Durchlassen:
        return false;
    case Art::Verwerfen:
        return true;
    case Art::Weiter:
        txtVorname->setFocus();
        return true;
    case Art::Leeren:
    case Art::Suchen:
        break;
    }
    txtSchliessenMeldung->setText(QStringLiteral("0"));
    const qint32 id = t.art == Art::Suchen ? m_adr->AdrSuchen(t.S) : 0;
    // The chooser moves its window to the found address.
    const int zeile = id != 0 ? m_adressauswahl->adresseWaehlen(id) : -1;
    // Only the text and its selection are set in this branch; txtIDadresse and the detail boxes
    // follow through currentIndexChanged when the row changes. With the name "Meier" and t.N of 2,
    // three characters from position 2 are selected, "ier".
    if (zeile >= 0) {
        const QString name = m_adressauswahl->modell()->eintrag(zeile).Text;
        le->setText(name);
        le->setSelection(t.N, int(name.size()) - t.N);
        return true;
    }
    DetailsLeeren();
    // The index is reset before the text is written, because setCurrentIndex(-1) empties the edit
    // box of an editable combo and would wipe out the typed part.
    cboGastNeu->setCurrentIndex(-1);
    txtIDadresse->setText(QStringLiteral("0"));
    le->setText(t.S);
    txtBoundtext->setText(t.S);
    // Marks the last character: for "Mex" the selection starts at 2 with length 1, the "x". The
    // next key press then finds p = 2 and auswahl set.
    if (t.N > 0)
        le->setSelection(int(t.S.size()) - 1, 1);
    return true;
}

bool frmRechnungPo::cboGastNeu_Validate()
{
    m_gastPruefen = true;
    // The answer stays False when the search throws, so after an error the focus goes back just as
    // it does for an unknown name.
    bool ok = false;
    try {
        ok = m_adr->AdrSuchen(cboGastNeu->currentText()) != 0;
        if (!ok)
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK,
                   Prog().Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_gastPruefen = false;
    return ok;
}

void frmRechnungPo::cboGastNeu_Change()
{
    // This also runs when the program changes the chooser. While the grid is limited to one
    // billing address it has to be filled again for the new one; an error thrown by that refill is
    // reported here.
    try {
        txtIDadresse->setText(BoundText(*cboGastNeu));
        AdresseAnzeigen(0);
        if (opRePosten[1]->isChecked()) {
            AdressAnsichtWechseln(1);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::AdresslisteAktualisieren()
{
    // The choice is noted before the reload and set again by its ID afterwards, since the same
    // address may then stand in another row.
    const QString gewaehlt = BoundText(*cboGastNeu);
    m_listeLaedt = true;
    try {
        m_adressauswahl->neuLaden();
        BoundTextSetzen(*cboGastNeu, gewaehlt);
    } catch (...) {
        // The flag has to fall on the error path too; left set, it would keep cboGastNeu_Change
        // from running for the rest of the window's life.
        m_listeLaedt = false;
        throw;
    }
    m_listeLaedt = false;
}

void frmRechnungPo::cmdAktualisieren_Click()
{
    try {
        // The ID field can differ from the chooser, so it is saved and both are set from it. This
        // second setting runs with m_listeLaedt off and may call cboGastNeu_Change, which rewrites
        // txtIDadresse; hence the field is restored last.
        const QString id = txtIDadresse->text();
        AdresslisteAktualisieren();
        BoundTextSetzen(*cboGastNeu, id);
        txtIDadresse->setText(id);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// --- the address program ---

void frmRechnungPo::AdressverwaltungStarten()
{
    const QString gebunden = BoundText(*cboGastNeu);
    m_uebergabe->starten(AlsID(gebunden) >= 1 ? gebunden : QStringLiteral("0"));
}

// The address handed back when the program closed: taken only into the
// focused chooser of an open header; the list is read again in every case,
// since the program may have changed or added addresses.
void frmRechnungPo::AdresseUebernehmen(qint32 N)
{
    // The invoice date box serves as the sign of a locked header.
    const bool gesperrt = !txtDatumRechnung->isEnabled();
    // The window's own focusWidget() is asked, not the application's: it still names the chooser
    // while another program's window is the active one.
    const QWidget* aktiv = focusWidget();
    const bool fokus = aktiv && (aktiv == cboGastNeu || aktiv == cboGastNeu->lineEdit());
    const qint32 C = qMax(0, AlsID(BoundText(*cboGastNeu)));
    switch (UebernahmeBestimmen(fokus, N, C, gesperrt)) {
    case Uebernahme::Nichts:
        return;
    case Uebernahme::Behalten:
        AdresslisteAktualisieren();
        AdresseAnzeigen(0);
        return;
    case Uebernahme::Fragen:
        break;
    }
    const bool ja = MsgBox(QStringLiteral("Adresse übernehmen?"), MsgButtons::YesNo | MsgIcon::Question,
                           QStringLiteral("Adresse übernehmen"))
        == MsgResult::Yes;
    // The list is read after the answer and before the selection, because an address just created
    // in the address program can be chosen only once the list contains it. On No the reload has
    // already restored the former choice, and only an empty chooser needs its index reset.
    AdresslisteAktualisieren();
    if (ja)
        BoundTextSetzen(*cboGastNeu, QString::number(N));
    else if (C == 0)
        cboGastNeu->setCurrentIndex(-1);
}

// --- assigning the chosen address to the selected rows ---

void frmRechnungPo::cmdAdressZU_Click()
{
    m_zuordnungLaeuft = true;
    try {
        int von = Row(), bis = Row();
        const QList<QTableWidgetSelectionRange> bereiche = ctrPosten->selectedRanges();
        if (!bereiche.isEmpty()) {
            // The table counts its data rows from 0, while Row() and TextMatrix() have the caption
            // as row 0, hence the + 1: a selection over table rows 2 to 4 becomes von = 3, bis =
            // 5. Without any selection the current row is used.
            von = bis = bereiche.front().topRow() + 1;
            for (const QTableWidgetSelectionRange& b : bereiche) {
                von = qMin(von, b.topRow() + 1);
                bis = qMax(bis, b.bottomRow() + 1);
            }
        }
        const bool einzeln = von == bis;
        // Stays and items share the ID column, so an ID alone is ambiguous. The kind is read
        // before the grid is refilled and handed to ZeileAuswerten with the ID.
        const Zeilenart art = TextMatrix(von, 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        // The bounds keep the caption row and anything past the end out, even if the current row
        // lies outside the data.
        for (int i = von; i <= bis && i >= 1 && i < Rows(); ++i) {
            if (TextMatrix(i, 5) == QStringLiteral("Ja")) {
                // The message appears only for a single row; in a larger selection settled rows
                // are passed over silently, so the user need not confirm one box per row.
                if (einzeln)
                    MsgBox(QStringLiteral("Dieser Posten wurde bereits abgerechnet. Zum Ändern stornieren Sie "
                                          "zunächst die Rechnung."),
                           MsgButtons::OK, Prog().Programmtitel);
                continue;
            }
            // The chooser is examined only once an open row has been reached, so a selection of
            // settled rows alone does not ask for an address.
            const qint32 adresse = AlsID(BoundText(*cboGastNeu));
            if (cboGastNeu->currentText().trimmed().isEmpty() || adresse <= 0) {
                MsgBox(QStringLiteral("Wählen Sie zunächst einen Eintrag aus der Liste."), MsgButtons::OK,
                       Prog().Programmtitel);
                m_zuordnungLaeuft = false;
                return;
            }
            const qint32 id = AlsID(TextMatrix(i, 0));
            if (id == 0)
                continue;  // the empty row of an empty grid
            // Column 0 holds a reservation ID in a "B" row and an item ID in the others, so each
            // needs its own store function.
            const bool ok = TextMatrix(i, 1) == QStringLiteral("B") ? RechnungsadresseBelegungSpeichern(id, adresse)
                                                                     : RechnungsadressePostenSpeichern(id, adresse);
            // A failed row is reported and the loop goes on, so the remaining rows still get their
            // address.
            if (!ok)
                MsgBox(QStringLiteral("Die Zuordnung konnte nicht gespeichert werden."), MsgButtons::OK,
                       Prog().Programmtitel);
        }
        m_zuordnungLaeuft = false;
        // The refill keeps the view that is active: limited to the billing address, or else the
        // single reservation or whole block booking as opAnzeige says.
        if (opRePosten[1]->isChecked())
            FlexgridNachAdresseFuellen(true);
        else
            FlexgridFuellenPosten(0, 0, opAnzeige[1]->isChecked());
        // The refilled grid can be shorter than before; then its last row becomes the current one.
        if (von < Rows())
            ZeileAuswerten(AlsID(TextMatrix(von, 0)), art);
        else
            ZeileAuswerten(AlsID(TextMatrix(Rows() - 1, 0)));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_zuordnungLaeuft = false;
}

// --- discount lists ---

// Enter adds, F2 removes; typed characters pass as the number reader reads
// them.
bool frmRechnungPo::BetragTaste(QObject* feld, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        cboRabatt_betrag_Eingabe();
        return true;
    }
    if (e->key() == Qt::Key_F2) {
        cboRabatt_betrag_Entfernen();
        return true;
    }
    // Any other key is judged by the limits of the discount field; True means the character is
    // refused.
    return ZahltasteAbweisen(feld, *e, Rabattfeld());
}

void frmRechnungPo::cboRabatt_betrag_Eingabe()
{
    try {
        const QString text = cboRabatt_betrag->currentText();
        // An amount already in the list under exactly this spelling needs no storing, and choosing
        // it with Enter ends here.
        if (cboRabatt_betrag->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            return;
        const std::optional<double> betrag = RabattBetragAusText(text);
        if (!betrag) {
            MsgBox(QStringLiteral("Bitte überprüfen Sie die Eingabe."), MsgButtons::OK, Prog().Programmtitel);
            return;
        }
        // The list grows only when the store has taken the amount. The entry is written with two
        // decimals, while the box keeps the text as typed; it is set again because a combo that
        // was empty makes its first entry current and shows that instead.
        if (RabattBetragHinzufuegen(*betrag)) {
            cboRabatt_betrag->addItem(germanNumber(db::money::round2(*betrag), 2, false));
            cboRabatt_betrag->setEditText(text);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::cboRabatt_betrag_Entfernen()
{
    try {
        const QString text = cboRabatt_betrag->currentText();
        // An empty box is ruled out before the search. The question below therefore comes only for
        // an entry that is really in the list.
        const int i = text.isEmpty() ? -1 : cboRabatt_betrag->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            return;
        if (!ListeneintragEntfernenBestaetigt())
            return;
        const std::optional<double> betrag = RabattBetragAusText(text);
        // The stored amount goes first and the list entry follows only on success, so a failed
        // deletion leaves the entry visible.
        if (betrag && RabattBetragEntfernen(*betrag))
            cboRabatt_betrag->removeItem(i);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::cboRabattText_Eingabe()
{
    try {
        const QString text = cboRabattText->currentText();
        // Blank text is never stored, and a text differing only in upper or lower case counts as a
        // new one.
        if (text.trimmed().isEmpty()
            || cboRabattText->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            return;
        // Same order as for the amounts: store first, then the list, then the typed text back into
        // the box.
        if (RabattTextHinzufuegen(text)) {
            cboRabattText->addItem(text);
            cboRabattText->setEditText(text);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmRechnungPo::cboRabattText_Entfernen()
{
    try {
        const QString text = cboRabattText->currentText();
        const int i = text.isEmpty() ? -1 : cboRabattText->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            return;
        if (!ListeneintragEntfernenBestaetigt())
            return;
        if (RabattTextEntfernen(text))
            cboRabattText->removeItem(i);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// --- deposit box ---

// The options follow the tick; a locked header (the box disabled) keeps
// them disabled.
void frmRechnungPo::chAnzahlung_Click()
{
    const bool an = chAnzahlung->isChecked();
    // Ticking enables the surrounding frame; unticking leaves the frame as it is and only switches
    // the options off.
    if (an)
        frAnzahlung->setEnabled(true);
    for (QRadioButton* o : opBerechnung)
        o->setEnabled(an && chAnzahlung->isEnabled());
}

void frmRechnungPo::chAnzahlung_Vorgabe()
{
    const MsgResult a =
        MsgBox(QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Rechnungsformular beim Öffnen an dieser "
                              "Stelle ein Häkchen hat oder nicht. Wählen Sie 'Ja' für ein Öffnen mit Häkchen oder "
                              "'Nein' für ein Öffnen ohne Häkchen."),
               MsgButtons::YesNoCancel | MsgIcon::Question, kVorgabe);
    // Cancel leaves the stored default alone, and the tick in the open window does not change with
    // either answer.
    if (a == MsgResult::Yes || a == MsgResult::No)
        AnzahlungVorgabeSpeichern(a == MsgResult::Yes);
}

// --- view switches ---

void frmRechnungPo::opAnzeige_Click(int Index)
{
    // Each view handler sets its own flag and does nothing while the other's is set, so switching
    // one group cannot start a second fill through the other.
    if (m_adressAnsichtLaeuft)
        return;
    try {
        m_blockAnsichtLaeuft = true;
        // Switching between single reservation and block booking ends the limit to one billing
        // address; the fill below accordingly passes 0 as address.
        opRePosten[0]->setChecked(true);
        const QString text = TextMatrix(Row(), 0);
        if (text.isEmpty()) {
            // An empty ID cell means there is no row to return to, so nothing is filled. The flag
            // must be cleared on this way out, or opRePosten_Click would stay blocked.
            m_blockAnsichtLaeuft = false;
            return;
        }
        // ID and kind are noted before the refill, so that ZeileAuswerten can find the same row
        // again in the new grid.
        const qint32 id = AlsID(text);
        const Zeilenart art = TextMatrix(Row(), 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        FlexgridFuellenPosten(id, 0, Index == 1);
        ZeileAuswerten(id, art);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_blockAnsichtLaeuft = false;
}

void frmRechnungPo::opAnzeige_Vorgabe()
{
    const MsgResult a = MsgBox(
        QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Rechnungsformular beim Öffnen auch alle "
                       "zugehörigen Blockbuchungen anzeigt oder ")
            + QStringLiteral(" ob nur die Daten der gewählten Reservierung angezeigt werden sollen. Wählen Sie 'Nein' "
                             "für alle zugehörigen Reservierungen oder 'Ja' für nur eine Reservierung."),
        MsgButtons::YesNoCancel | MsgIcon::Question, kVorgabe);
    // Only a clear Yes or No is stored; Cancel changes nothing, and the view now open stays as it
    // is.
    if (a == MsgResult::Yes || a == MsgResult::No)
        AuchBlockSpeichern(a == MsgResult::Yes);
}

void frmRechnungPo::opRePosten_Click(int Index)
{
    if (m_blockAnsichtLaeuft)
        return;
    try {
        m_adressAnsichtLaeuft = true;
        opAnzeige[0]->setChecked(true);
        FlexgridNachAdresseFuellen(Index == 1);
        // The former row may be missing from the filtered grid, so the evaluation starts at row 1
        // instead of looking for it.
        ZeileAuswerten(0);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_adressAnsichtLaeuft = false;
}

// The same switch as opRePosten_Click, for calls from code: it does not test m_blockAnsichtLaeuft,
// and it passes errors on to the caller after clearing its flag.
void frmRechnungPo::AdressAnsichtWechseln(int Index)
{
    m_adressAnsichtLaeuft = true;
    try {
        FlexgridNachAdresseFuellen(Index == 1);
        ZeileAuswerten(0);
    } catch (...) {
        m_adressAnsichtLaeuft = false;
        throw;
    }
    m_adressAnsichtLaeuft = false;
}

// The billing-address filter always works on the whole block booking.
void frmRechnungPo::FlexgridNachAdresseFuellen(bool NurAdresse)
{
    // Address 0 means no limit. With NurAdresse set but nothing chosen the value is 0 too, and the
    // whole block booking is shown.
    const qint32 adresse = AlsID(BoundText(*cboGastNeu));
    opAnzeige[0]->setChecked(true);
    FlexgridFuellenPosten(AlsID(txtIDBelegung->text()), NurAdresse ? adresse : 0, false);
}

void frmRechnungPo::opBerechnung_Click(int /*Index*/)
{
    // The state of the buttons is read instead of the index passed in; when none is checked,
    // option 2 applies.
    int gewaehlt = 2;
    for (int i = 0; i < 3; ++i)
        if (opBerechnung[std::size_t(i)]->isChecked())
            gewaehlt = i;
    RechnungGlobal().BezugZahlungsziel = BezugZahlungszielVon(gewaehlt);
}

void frmRechnungPo::opBerechnung_Vorgabe()
{
    // Uses the same numbering as opBerechnung_Click, with 2 as the fallback, and stores it only on
    // OK.
    const int code = opBerechnung[0]->isChecked() ? 0 : opBerechnung[1]->isChecked() ? 1 : 2;
    const MsgResult a = MsgBox(
        QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Rechnungsformular beim Öffnen wie jetzt "
                       "eingestellt geöffnet werden soll. Wählen Sie 'OK', wenn das Formular immer mit der jetzt "
                       "gewählten Einstellung geöffnet werden soll."),
        MsgButtons::OKCancel | MsgIcon::Question, kVorgabe);
    if (a == MsgResult::OK)
        AnzBerechnungSpeichern(code);
}

// --- closing ---

bool frmRechnungPo::fktSpeichernVorSchliessen()
{
    // With the save button disabled the pending input could not be stored, so the mark is dropped
    // and no question follows.
    if (txtSchliessenMeldung->text() == QStringLiteral("1") && !cmdSpeichern->isEnabled())
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    if (txtSchliessenMeldung->text() == QStringLiteral("0"))
        return true;
    // Without an article there is no item to save, so the window may close despite the mark.
    if (cboArtikel->currentText().isEmpty())
        return true;
    switch (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNoCancel | MsgIcon::Question,
                   Prog().Programmtitel)) {
    case MsgResult::Yes:
        // The save button stores the item (new when txtID is 0) and clears
        // the pending mark when it succeeded; a refused save keeps the
        // window open with the input.
        cmdSpeichern->click();
        return txtSchliessenMeldung->text() == QStringLiteral("0");
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

void frmRechnungPo::reject()
{
    if (m_geladen)
        Form_Unload();
    // The outcome is read from m_geladen, which Freigeben clears: if it is still set after
    // Form_Unload, the window stays open. An editor that was never loaded closes without any
    // question.
    if (!m_geladen)
        QDialog::reject();
}

// The changed billing address and the pending item input are asked about
// first (the document road's checks), then the closing's own question.
bool frmRechnungPo::SchliessenPruefen()
{
    // The chain stops at the first refusal, so after a Cancel no further question appears.
    return RechnungsadressePruefen() && OffeneEingabePruefen() && fktSpeichernVorSchliessen();
}

void frmRechnungPo::Freigeben()
{
    // A second call ends here, so the release runs once per loaded editor.
    if (!m_geladen)
        return;
    m_geladen = false;
    // Stops the hand-over's timer, so it no longer fires for an editor that has been released.
    if (m_uebergabe)
        m_uebergabe->timeAdresse->stop();
    MWSTGlobalFreigeben();
    // These two states belong to the whole program and would outlive the window, so they are reset
    // by hand.
    DruckIstRechnung() = false;
    Prog().RechnungGeoeffnet = false;
}

} // namespace kv
