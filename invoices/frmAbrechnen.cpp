/*
 * Asks whether an invoice has been paid and either books the entered amount, hands over to the
 * part payment entry or closes without a booking. The constructor builds the controls and then
 * fills them from the stored state of the document. The open rest read at that point stays in
 * m_rest and goes along with the booking, so that a rest changed meanwhile is noticed and shown
 * instead of booked. An event filter on the date box checks the date as soon as the user moves on
 * within the dialog.
 */
#include "invoices/frmAbrechnen.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "invoices/Abrechnendaten.h"
#include "invoices/Zahlarten.h"
#include "invoices/clsRechnung.h"
#include "invoices/clsRechnungAbrechnen.h"
#include "invoices/frmRechnungPo.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "masterdata/Zahltasten.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <utility>

namespace kv {

namespace {

const QString kBetragPruefen = QStringLiteral("Bitte überprüfen Sie den Betrag.");
const QString kDatumPruefen = QStringLiteral("Bitte überprüfen Sie das Datum.");
const QString kRestGeaendert = QStringLiteral("Der offene Betrag dieser Rechnung hat sich inzwischen geändert. "
                                              "Es wurde keine Zahlung gebucht.");

} // namespace

// Form_Load comes last because it writes into the boxes created here and reads with idRechnung and
// dblSummeVergl, which the initialiser list has set.
frmAbrechnen::frmAbrechnen(const AbrechnenAufruf& aufruf, QWidget* parent)
    : QDialog(parent), idRechnung(aufruf.idRechnung), IDBelegung(aufruf.IDBelegung),
      dblSummeVergl(aufruf.dblSummeVergl)
{
    setObjectName(QStringLiteral("frmAbrechnen"));
    setWindowTitle(QStringLiteral("Abrechnen"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setModal(true);

    auto* aussen = new QVBoxLayout(this);
    lbFrage = new QLabel(QStringLiteral("Rechnung bezahlt?"), this);
    lbFrage->setObjectName(QStringLiteral("lbFrage"));
    QFont fett = lbFrage->font();
    fett.setBold(true);
    lbFrage->setFont(fett);
    aussen->addWidget(lbFrage);

    auto* raster = new QGridLayout;
    txtBetrag = new QLineEdit(this);
    txtBetrag->setObjectName(QStringLiteral("txtBetrag"));
    txtBetrag->setAlignment(Qt::AlignRight);
    Zahltasten(txtBetrag, AbrechnenBetragsfeld());
    txtDatumRechnung = new QLineEdit(this);
    txtDatumRechnung->setObjectName(QStringLiteral("txtDatumRechnung"));
    // Lets eventFilter see the box lose the focus; without it the date would be checked only on
    // cmdOK.
    txtDatumRechnung->installEventFilter(this);
    cboZahlart = new ZahlartAuswahl(ZahlartAuswahl::Fenster::Abrechnen, this);
    cboZahlart->setObjectName(QStringLiteral("cboZahlart"));
    int zeile = 0;
    const std::initializer_list<std::pair<const char*, QWidget*>> felder{
        {"noch zu zahlen", txtBetrag}, {"Zahlungsdatum", txtDatumRechnung}, {"Zahlart", cboZahlart}};
    for (const auto& feld : felder) {
        auto* l = new QLabel(QString::fromUtf8(feld.first), this);
        l->setBuddy(feld.second);
        raster->addWidget(l, zeile, 0);
        raster->addWidget(feld.second, zeile, 1);
        ++zeile;
    }
    raster->setColumnStretch(1, 1);
    aussen->addLayout(raster);

    auto knopf = [this](const char* name, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QString::fromLatin1(name));
        // Qt makes push buttons in a dialog auto-default, so Enter would press the focused one.
        // Switched off here, Enter goes to cmdOK, the default button, while Space still presses
        // the button with the focus.
        k->setAutoDefault(false);
        return k;
    };
    cmdOK = knopf("cmdOK", QStringLiteral("&Vollständig bezahlt"));
    cmdOK->setDefault(true);
    cmdZahlDetail = knopf("cmdZahlDetail", QStringLiteral("&Teilzahlung"));
    cmdAbrrechen = knopf("cmdAbrrechen", QStringLiteral("&Keine Zahlung"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdOK);
    knoepfe->addWidget(cmdZahlDetail);
    knoepfe->addWidget(cmdAbrrechen);
    aussen->addLayout(knoepfe);

    setTabOrder(txtBetrag, txtDatumRechnung);
    setTabOrder(txtDatumRechnung, cboZahlart);
    setTabOrder(cboZahlart, cmdOK);
    setTabOrder(cmdOK, cmdZahlDetail);
    setTabOrder(cmdZahlDetail, cmdAbrrechen);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbrechnen::cmdOK_Click);
    connect(cmdZahlDetail, &QPushButton::clicked, this, &frmAbrechnen::cmdZahlDetail_Click);
    connect(cmdAbrrechen, &QPushButton::clicked, this, &frmAbrechnen::cmdAbrrechen_Click);
    Form_Load();
}

// Runs the dialog modally on the stack over the active window. The outcome is not handed back, so
// a caller cannot tell from this call which button was pressed.
void frmAbrechnen::Zeigen(const AbrechnenAufruf& aufruf)
{
    frmAbrechnen d(aufruf, QApplication::activeWindow());
    ShowModal(d);
}

// A failure while reading is reported and the dialog still opens, with whatever was filled in up
// to then.
void frmAbrechnen::Form_Load()
{
    try {
        cboZahlart->ListeLaden();
        const Abrechnungsstand s = AbrechnungsstandLesen(idRechnung, dblSummeVergl);
        cboZahlart->setCurrentText(s.Zahlart);
        // Kept apart from the text: the box shows two decimals and can be edited, while m_rest
        // stays the value last read, against which cmdOK_Click books.
        m_rest = s.Rest;
        txtBetrag->setText(germanNumber(m_rest, 2, true));
        txtDatumRechnung->setText(Heute().toString(QStringLiteral("dd.MM.yyyy")));
        // The open invoice editor reads its VAT rates anew.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<frmRechnungPo*>(w))
                editor->MWSTFuellen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Date and amount must both be readable before anything is booked; a wrong one gets the focus and
// the dialog stays open. Only a successful booking reaches accept().
void frmAbrechnen::cmdOK_Click()
{
    const QDate datum = AbrechnenDatumLesen(txtDatumRechnung->text());
    if (!datum.isValid()) {
        MsgBox(kDatumPruefen, MsgButtons::OK, Prog().Programmtitel);
        txtDatumRechnung->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<double> betrag = AbrechnenBetragLesen(txtBetrag->text());
    if (!betrag) {
        MsgBox(kBetragPruefen, MsgButtons::OK, Prog().Programmtitel);
        txtBetrag->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A payment type that is empty or only blanks is booked as "Ohne"; other text is passed on
    // untrimmed.
    QString art = cboZahlart->currentText();
    if (art.trimmed().isEmpty())
        art = QStringLiteral("Ohne");
    try {
        double gebucht = *betrag;
        // Goes in as the rest last shown and comes back as the current one if the booking is
        // refused. Example: 120.00 was shown and 50.00 has been booked elsewhere; Bezahlen returns
        // false with 70.00, the box changes to that, and the next click passes 70.00 as the known
        // rest.
        double rest = m_rest;
        if (!clsRechnungAbrechnen().Bezahlen(datum, art, idRechnung, IDBelegung, gebucht, &rest)) {
            // Another workstation booked meanwhile: the new rest is shown and
            // the user decides again.
            m_rest = rest;
            txtBetrag->setText(germanNumber(m_rest, 2, true));
            MsgBox(kRestGeaendert, MsgButtons::OK, Prog().Programmtitel);
            return;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    DoEvents();
    accept();
}

// Books nothing itself. The date box is neither checked nor passed on; only reservation, payment
// type and amount travel in the ZahlungAufruf. The reference field, the reservation list and the
// new-entry flag go through Prog() and so are set before the call.
void frmAbrechnen::cmdZahlDetail_Click()
{
    // The amount typed here is the part payment the payment dialog starts
    // with; an empty box starts it empty.
    std::optional<double> betrag;
    if (!txtBetrag->text().trimmed().isEmpty()) {
        betrag = AbrechnenBetragLesen(txtBetrag->text());
        if (!betrag) {
            MsgBox(kBetragPruefen, MsgButtons::OK, Prog().Programmtitel);
            txtBetrag->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    try {
        Programmzustand& P = Prog();
        P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        DoEvents();
        qint32 belegung = IDBelegung;
        P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
        DoEvents();
        P.ZahlungNeuAnlegen = true;
        ZahlungAufruf aufruf;
        aufruf.IDBelegungbeiTeilzahlung = IDBelegung;
        aufruf.Zahlart = cboZahlart->currentText();
        aufruf.Betrag = betrag;
        P.ZahlungVorgabeID = 0;
        DoEvents();
        // Hidden first so that this dialog does not stand in front during the payment entry; the
        // catch branch shows it again, with the entries intact.
        hide();
        // With no handler set nothing opens, and the dialog still closes as accepted.
        if (PlanFenster().Zahlung)
            PlanFenster().Zahlung(aufruf);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        show();
        return;
    }
    accept();
}

void frmAbrechnen::cmdAbrrechen_Click()
{
    reject();
}

// Returns true for a readable date. Otherwise it reports the problem and puts the focus back into
// the box.
bool frmAbrechnen::txtDatumRechnung_Validate()
{
    if (AbrechnenDatumLesen(txtDatumRechnung->text()).isValid())
        return true;
    // The message takes the focus away; the flag keeps eventFilter from starting a second check
    // while it is up.
    m_pruefungLaeuft = true;
    MsgBox(kDatumPruefen, MsgButtons::OK, Prog().Programmtitel);
    m_pruefungLaeuft = false;
    txtDatumRechnung->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmAbrechnen::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the date box for another control of the dialog checks the
    // date; "&Keine Zahlung", another window or closing the dialog do not.
    if (o == txtDatumRechnung && e->type() == QEvent::FocusOut && !m_pruefungLaeuft) {
        // Only moves made by the user count. A change of window or the setFocus calls here, which
        // use OtherFocusReason, start no check.
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason || grund == Qt::MouseFocusReason ||
            grund == Qt::ShortcutFocusReason) {
            // During FocusOut the new focus widget is not settled yet, so the check waits for the
            // next turn of the event loop. With this as context, the call is dropped if the dialog
            // is destroyed first.
            QTimer::singleShot(0, this, [this] {
                QWidget* neu = QApplication::focusWidget();
                if (!isVisible() || neu == cmdAbrrechen || !neu || neu->window() != this)
                    return;
                txtDatumRechnung_Validate();
            });
        }
    }
    // The event is passed on in every case, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(o, e);
}

} // namespace kv
