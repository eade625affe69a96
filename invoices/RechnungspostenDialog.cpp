/*
 * Collects five label and amount pairs plus a print count for a stay and hands them on through
 * DokumentGlobal(). The constructor builds the boxes, then fills them from the last accepted
 * record or from the stored defaults. Typing and focus changes run through eventFilter, which
 * refuses characters and checks an amount when its box is left. OK repeats the amount checks,
 * fills gaps and passes everything to Uebernehmen, the one place that writes the record. Labels
 * and amounts are told apart by their index in boxen(): even for labels, odd for amounts. Two
 * flags, m_pruefungLaeuft and m_schliesst, keep the focus check quiet during its own message and
 * while the dialog closes.
 */
#include "invoices/RechnungspostenDialog.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zusatzposten.h"
#include "invoices/Zusatzpostenwerte.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "masterdata/Zahltasten.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace kv {

namespace {

const QString kPruefen = QStringLiteral("Bitte überprüfen Sie die Eingabe.");

} // namespace

Rechnungsposten::Rechnungsposten(const RechnungspostenAufruf& aufruf, QWidget* parent)
    : QDialog(parent), m_aufruf(aufruf)
{
    setObjectName(QStringLiteral("Rechnungsposten"));
    setWindowTitle(aufruf.Titel);
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setModal(true);

    auto* aussen = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    lbTitel = new QLabel(this);
    lbTitel->setObjectName(QStringLiteral("lbTitel"));
    lbName = new QLabel(this);
    lbName->setObjectName(QStringLiteral("lbName"));
    QFont fett = lbName->font();
    fett.setBold(true);
    lbTitel->setFont(fett);
    lbName->setFont(fett);
    kopf->addWidget(lbTitel);
    kopf->addWidget(lbName, 1);
    aussen->addLayout(kopf);

    auto* raster = new QGridLayout;
    // Each box gets the dialog as its event filter, so a line edit created without this helper
    // would miss the key and focus checks. The flag betrag changes only the look; whether a box
    // counts as an amount is decided by boxen().
    auto box = [this](const QString& name, bool betrag) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        if (betrag) {
            b->setAlignment(Qt::AlignRight);
            b->setMaximumWidth(110);
        }
        b->installEventFilter(this);
        return b;
    };
    txtTelefon = box(QStringLiteral("txtTelefon"), false);
    txtTelefonBetrag = box(QStringLiteral("txtTelefonBetrag"), true);
    txtMiniBar = box(QStringLiteral("txtMiniBar"), false);
    txtMiniBarBetrag = box(QStringLiteral("txtMiniBarBetrag"), true);
    txtGEtraenke = box(QStringLiteral("txtGEtränke"), false);
    txtGetraenkeBetrag = box(QStringLiteral("txtGetränkeBetrag"), true);
    txtRestaurant = box(QStringLiteral("txtRestaurant"), false);
    txtRestaurantBetrag = box(QStringLiteral("txtRestaurantBetrag"), true);
    txtSonstiges = box(QStringLiteral("txtSonstiges"), false);
    txtSonstigesBetrag = box(QStringLiteral("txtSonstigesBetrag"), true);
    // boxen() copies the member pointers as they are now, so the ten boxes must have been created
    // before this call.
    const auto alle = boxen();
    auto* posten = new QLabel(QStringLiteral("Posten"), this);
    auto* betrag = new QLabel(QStringLiteral("Betrag"), this);
    betrag->setAlignment(Qt::AlignRight);
    raster->addWidget(posten, 0, 0);
    raster->addWidget(betrag, 0, 1);
    // Pair k lies at the indexes 2k and 2k+1 and goes to grid row k+1, below the headings. For k =
    // 2 these are the indexes 4 and 5, the drinks boxes, in row 3.
    for (int k = 0; k < 5; ++k) {
        raster->addWidget(alle[std::size_t(2 * k)], k + 1, 0);
        raster->addWidget(alle[std::size_t(2 * k + 1)], k + 1, 1);
        // An amount is named by its charge's label, in its messages as in
        // those of a paste.
        QLineEdit* betragsbox = alle[std::size_t(2 * k + 1)];
        // This name with an empty label holds until the first text arrives; from then on the
        // connection below renames the amount with each change of its label.
        ZahlfeldBenennen(betragsbox, Postenbetragsfeld(QString()));
        connect(alle[std::size_t(2 * k)], &QLineEdit::textChanged, betragsbox,
                [betragsbox](const QString& text) { ZahlfeldBenennen(betragsbox, Postenbetragsfeld(text)); });
    }
    auto* lbAnzahl = new QLabel(QStringLiteral("Anzahl der Ausdrucke"), this);
    // Right-aligned like an amount, but not part of boxen(). The amount checks therefore pass it
    // by, and its text is judged only on OK.
    txtAnzahlAusdruck = box(QStringLiteral("txtAnzahlAusdruck"), true);
    lbAnzahl->setBuddy(txtAnzahlAusdruck);
    raster->addWidget(lbAnzahl, 6, 0, Qt::AlignRight);
    raster->addWidget(txtAnzahlAusdruck, 6, 1);
    aussen->addLayout(raster);

    auto knopf = [this](const QString& name, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(name);
        // Push buttons in a QDialog are auto-default otherwise and would take over Enter once
        // focused; this leaves Enter in the boxes to cmdOK.
        k->setAutoDefault(false);
        return k;
    };
    cmdOK = knopf(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdWeiter = knopf(QStringLiteral("cmdWeiter"), QStringLiteral("weiter ohne Zusatzdaten"));
    cmdAbbrechen = knopf(QStringLiteral("cmdAbbrechen"), QStringLiteral("&Abbrechen"));
    cmdVorgabeSpeichern = knopf(QStringLiteral("cmdVorgabeSpeichern"), QStringLiteral("&Vorgabe speichern"));
    cmdVorgabeSpeichern->setToolTip(QStringLiteral("Speichert die aktuellen Daten als Vorgabewerte"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdVorgabeSpeichern);
    knoepfe->addStretch(1);
    knoepfe->addWidget(cmdOK);
    knoepfe->addWidget(cmdWeiter);
    knoepfe->addWidget(cmdAbbrechen);
    aussen->addLayout(knoepfe);

    // Tab order as the boxes stand, then the buttons.
    QWidget* vorige = nullptr;
    // setTabOrder links two widgets at a time, so the loop carries the previous one along.
    // cmdVorgabeSpeichern stands leftmost in its row but comes last here.
    for (QWidget* w : std::initializer_list<QWidget*>{txtTelefon, txtTelefonBetrag, txtMiniBar, txtMiniBarBetrag,
                                                      txtGEtraenke, txtGetraenkeBetrag, txtRestaurant,
                                                      txtRestaurantBetrag, txtSonstiges, txtSonstigesBetrag,
                                                      txtAnzahlAusdruck, cmdOK, cmdWeiter, cmdAbbrechen,
                                                      cmdVorgabeSpeichern}) {
        if (vorige)
            setTabOrder(vorige, w);
        vorige = w;
    }

    connect(cmdOK, &QPushButton::clicked, this, &Rechnungsposten::cmdOK_Click);
    connect(cmdWeiter, &QPushButton::clicked, this, &Rechnungsposten::cmdWeiter_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &Rechnungsposten::cmdAbbrechen_Click);
    connect(cmdVorgabeSpeichern, &QPushButton::clicked, this, &Rechnungsposten::cmdVorgabeSpeichern_Click);
    // Runs last because it writes to the boxes, and the label connections must already exist for
    // the amounts to be named after the loaded labels.
    Form_Load();
}

// Nothing is returned: the caller learns the outcome from DokumentGlobal(). The dialog is a local
// object, so it ends with this call.
void Rechnungsposten::Zeigen(const RechnungspostenAufruf& aufruf)
{
    Rechnungsposten d(aufruf, QApplication::activeWindow());
    ShowModal(d);
}

// The order is a contract: texts are copied to and from Postentexte by the same index, and an
// amount finds its label at the index before it. A new pair must keep this alternation.
std::array<QLineEdit*, 10> Rechnungsposten::boxen() const
{
    return {txtTelefon,         txtTelefonBetrag, txtMiniBar,    txtMiniBarBetrag,    txtGEtraenke,
            txtGetraenkeBetrag, txtRestaurant,    txtRestaurantBetrag, txtSonstiges, txtSonstigesBetrag};
}

bool Rechnungsposten::istBetrag(const QObject* o) const
{
    const auto alle = boxen();
    for (std::size_t i = 1; i < alle.size(); i += 2)
        if (o == alle[i])
            return true;
    return false;
}

bool Rechnungsposten::istBeschriftung(const QObject* o) const
{
    const auto alle = boxen();
    for (std::size_t i = 0; i < alle.size(); i += 2)
        if (o == alle[i])
            return true;
    return false;
}

void Rechnungsposten::Form_Load()
{
    const Zusatzposten& z = DokumentGlobal().Posten;
    lbName->setText(m_aufruf.Vorname + u' ' + m_aufruf.Gastname);
    // The displayed full name is the only key, so two guests with the same name share the last
    // entries. On a match the print count also comes from the record and not from the call.
    if (lbName->text() != z.GastName) {
        VorgabenLaden();
        txtAnzahlAusdruck->setText(QString::number(m_aufruf.Druckanzahl));
    } else {
        const Postentexte texte{z.Telefon,    z.TelefonBetrag,    z.MiniBar,   z.MiniBarBetrag,
                                z.Getraenke,  z.GetraenkeBetrag,  z.Restaurant, z.RestaurantBetrag,
                                z.Sonstiges,  z.SonstigesBetrag};
        const auto alle = boxen();
        for (std::size_t i = 0; i < alle.size(); ++i)
            alle[i]->setText(texte[i]);
        txtAnzahlAusdruck->setText(QString::number(z.AnzahlAusdruck));
    }
    lbTitel->setText(QStringLiteral("Posten für"));
}

// The boxes are written only after the load has succeeded, so a failure leaves them as they were
// and the dialog still opens. m_vorgaben is filled along the way for a later save.
void Rechnungsposten::VorgabenLaden()
{
    try {
        const Postentexte texte = PostenVorgabenLaden(Arbeitsdatenbank(), &m_vorgaben);
        const auto alle = boxen();
        for (std::size_t i = 0; i < alle.size(); ++i)
            alle[i]->setText(texte[i]);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Hands over the texts just as they stand in the boxes. The print count is not among them, and the
// dialog stays open.
void Rechnungsposten::VorgabenSpeichern()
{
    try {
        Postentexte texte;
        const auto alle = boxen();
        for (std::size_t i = 0; i < alle.size(); ++i)
            texte[i] = alle[i]->text();
        PostenVorgabenSpeichern(Arbeitsdatenbank(), texte, &m_vorgaben);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void Rechnungsposten::cmdVorgabeSpeichern_Click()
{
    VorgabenSpeichern();
}

// The order matters: amounts are checked first, then gaps are filled, then Uebernehmen reads the
// boxes. The first refused amount stops everything and gets the focus back.
void Rechnungsposten::cmdOK_Click()
{
    // An amount box not yet left is checked as leaving it would.
    for (QLineEdit* box : boxen())
        if (istBetrag(box) && !BetragPruefen(box)) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    bool zahl = false;
    const QString anzahl = txtAnzahlAusdruck->text().trimmed();
    // Empty or 0 becomes 1. Text such as "abc" also converts to 0, but zahl stays false, so it is
    // left alone for Uebernehmen to judge.
    if (anzahl.isEmpty() || (anzahl.toInt(&zahl) == 0 && zahl))
        txtAnzahlAusdruck->setText(QStringLiteral("1"));
    for (QLineEdit* box : boxen())
        if (istBetrag(box) && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    Uebernehmen();
}

// Every refusal returns before the first write to d, so the earlier record survives and the dialog
// stays open for correction.
void Rechnungsposten::Uebernehmen()
{
    Posteneingabe e;
    const auto alle = boxen();
    for (std::size_t i = 0; i < alle.size(); ++i)
        e.texte[i] = alle[i]->text();
    e.Druckanzahl = txtAnzahlAusdruck->text();
    e.Preis = m_aufruf.Preis;
    e.MwStSatz = m_aufruf.MwStSatz;
    e.MwStSatzZusatz = m_aufruf.MwStSatzZusatz;
    e.GastName = lbName->text();
    Dokumentwerte& d = DokumentGlobal();
    // The first box the one number reader refuses is named and gets the
    // focus.
    for (std::size_t i = 1; i < alle.size(); i += 2)
        if (!BetragNachVerlassen(alle[i]->text())) {
            MsgBox(ZahlfeldMeldung(Postenbetragsfeld(alle[i - 1]->text())), MsgButtons::OK, Prog().Programmtitel);
            alle[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    // Comes after the amounts, so when both are wrong the amount is reported first.
    if (!DruckanzahlAusText(txtAnzahlAusdruck->text())) {
        MsgBox(ZahlfeldMeldung(Druckanzahlfeld()), MsgButtons::OK, Prog().Programmtitel);
        txtAnzahlAusdruck->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The previous record goes in as well, and an empty result means refusal. No single box is
    // known here, hence the general message without a focus change.
    const std::optional<Zusatzposten> z = PostenUebernehmen(e, d.Posten);
    if (!z) {
        MsgBox(kPruefen, MsgButtons::OK, Prog().Programmtitel);
        return;
    }
    d.Posten = *z;
    // Clears the mark an earlier cancelled dialog may have left, since the flag is program-wide
    // and outlives this window.
    d.ZusatzpostenAbbruch = false;
    Prog().AnzahlKopien = z->AnzahlAusdruck;
    // Must be set before accept(), because hiding the dialog takes the focus from the current box
    // and would start the amount check again.
    m_schliesst = true;
    accept();
}

// Blanks the labels, sets the amounts to "0,00" and then takes the normal OK path. The print count
// is kept and still has to pass its check.
void Rechnungsposten::cmdWeiter_Click()
{
    const auto alle = boxen();
    for (std::size_t i = 0; i < alle.size(); ++i)
        alle[i]->setText(i % 2 == 1 ? QStringLiteral("0,00") : QString());
    cmdOK_Click();
}

void Rechnungsposten::cmdAbbrechen_Click()
{
    DokumentGlobal().ZusatzpostenAbbruch = true;
    m_schliesst = true;
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// Qt calls this for Escape and for closing the window, so both ways set the same flags as the
// button.
void Rechnungsposten::reject()
{
    cmdAbbrechen_Click();
}

// An accepted amount is written back in the form BetragNachVerlassen returns; a refused one stays
// as typed and is reported under its label. Used both on leaving a box and by OK.
bool Rechnungsposten::BetragPruefen(QLineEdit* box)
{
    const std::optional<QString> text = BetragNachVerlassen(box->text());
    if (!text) {
        // The message box takes the focus away, which could send another FocusOut to an amount box
        // and stack a second message on the first.
        m_pruefungLaeuft = true;
        const auto alle = boxen();
        QString posten;
        for (std::size_t i = 1; i < alle.size(); i += 2)
            if (alle[i] == box)
                posten = alle[i - 1]->text();
        MsgBox(ZahlfeldMeldung(Postenbetragsfeld(posten)), MsgButtons::OK, Prog().Programmtitel);
        m_pruefungLaeuft = false;
        return false;
    }
    // setText also moves the cursor and drops the undo history, so an unchanged text is not
    // written again.
    if (*text != box->text())
        box->setText(*text);
    return true;
}

// Returning true swallows a refused key before the box sees it; everything else goes on to the
// base class.
bool Rechnungsposten::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    // Selecting is put off until the current event is done, because a mouse press sets the cursor
    // after the focus arrives and would undo the selection.
    case QEvent::FocusIn:
        // The whole text selected, also after a click into it.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        // Only single printable characters are tested below. Ctrl combinations, paste among them,
        // go through to the box.
        if (text.size() != 1 || text.at(0).unicode() < 0x20 || (k->modifiers() & Qt::ControlModifier))
            break;   // Backspace, Tab, arrows, shortcuts
        const QChar c = text.at(0);
        if (istBeschriftung(box) && !BeschriftungZeichenErlaubt(c))
            return true;
        if (istBetrag(box) && ZahltasteAbweisen(box, *k, Postenbetragsfeld(QString())))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // Only a move inside the dialog checks; cancelling and closing need
        // no valid amount.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        // When FocusOut arrives, focusWidget() already names the new holder, so a move to
        // cmdAbbrechen can be recognised. Switching windows or opening a context menu does not
        // count as leaving. BetragPruefen stands last because it may show a message or rewrite the
        // text. The focus returns through a timer, since the change is still under way here.
        if (istBetrag(box) && !m_pruefungLaeuft && !m_schliesst && isVisible()
            && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason
            && QApplication::focusWidget() != cmdAbbrechen && !BetragPruefen(box))
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kv
