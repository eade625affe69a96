/*
 * Loads up to four prices of one room into text fields and writes them back on saving. The
 * constructor builds the fields and then loads the room; from there on txtID carries the room
 * number for the save and the reload after it. PreiseLesen turns the fields into numbers both for
 * the loaded state in m_stand and for the save, which makes the two comparable. The order Haupt,
 * Zwischen, Neben, Sonder ties together the label arrays, preisfelder() and the indexes of
 * Saisonpreise, and has to stay the same in all of them.
 */
#include "masterdata/frmSaisonpreise.h"

#include "masterdata/Zahleingabe.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "masterdata/Saisonpreise.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "masterdata/Zahltasten.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

frmSaisonpreise::frmSaisonpreise(QWidget* parent) : Stammdatenfenster(parent)
{
    setObjectName(QStringLiteral("frmSaisonpreise"));
    setWindowTitle(QStringLiteral("Zimmerpreise"));

    lbCaption = new QLabel(QStringLiteral("Saisonpreise"), this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    QFont gross = lbCaption->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    gross.setBold(true);
    lbCaption->setFont(gross);
    lbZimmer = new QLabel(this);
    lbZimmer->setObjectName(QStringLiteral("lbZimmer"));

    auto* felder = new QGridLayout;
    const char* namen[] = {"txtHaupt", "txtZwischen", "txtNeben", "txtSonder"};
    const char* texte[] = {"Hauptsaison", "Zwischensaison", "Nebensaison", "Sondersaison"};
    // Holds the addresses of the member pointers, so the loop can assign each new field to its
    // member by index.
    QLineEdit** ziele[] = {&txtHaupt, &txtZwischen, &txtNeben, &txtSonder};
    for (int i = 0; i < 4; ++i) {
        auto* feld = new QLineEdit(this);
        feld->setObjectName(QString::fromLatin1(namen[i]));
        feld->setAlignment(Qt::AlignRight);
        auto* label = new QLabel(QString::fromLatin1(texte[i]), this);
        label->setBuddy(feld);
        felder->addWidget(label, i, 0);
        felder->addWidget(feld, i, 1);
        *ziele[i] = feld;
        Aenderungsfeld(feld);
        GanzMarkieren(feld);
        // Preisfeld looks the field up among the members, so the assignment through ziele must
        // come first. Before it, the field would not be found and would be named after the first
        // season.
        Zahltasten(feld, Preisfeld(feld));
        Pruefung(feld, [this, feld] { return PreisfeldPruefen(feld); });
    }

    cmdSchliessen = new QToolButton(this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdSchliessen->setIconSize(QSize(24, 24));
    cmdSchliessen->setToolTip(QStringLiteral("Schließen"));
    connect(cmdSchliessen, &QToolButton::clicked, this, &Stammdatenfenster::cmdSchliessen_Click);

    mnuDatei->addAction(mnuSpeichern);
    mnuDatei->addSeparator();
    mnuDatei->addAction(mniSchliessen);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdSpeichern);
    knoepfe->addStretch();
    knoepfe->addWidget(cmdSchliessen);

    auto* haupt = new QVBoxLayout(this);
    haupt->setMenuBar(Menueleiste);
    haupt->addWidget(lbCaption);
    haupt->addWidget(lbZimmer);
    haupt->addSpacing(6);
    haupt->addLayout(felder);
    haupt->addSpacing(6);
    haupt->addLayout(knoepfe);

    setTabOrder(txtHaupt, txtZwischen);
    setTabOrder(txtZwischen, txtNeben);
    setTabOrder(txtNeben, txtSonder);
    setTabOrder(txtSonder, cmdSpeichern);
    setTabOrder(cmdSpeichern, cmdSchliessen);
    txtHaupt->setFocus(Qt::OtherFocusReason);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);

    // Opening: the room of the opener.
    txtID->setText(QString::number(Prog().PreisZimmerNummer));
    Ausfuehren([this] { DatenuebergabeZustand(Prog().PreisZimmerNummer); });
    // For a room without a row the load returns before its own reset, so the flag is cleared here
    // as well.
    UngespeichertSetzen(false);
}

void frmSaisonpreise::DatenuebergabeZustand(qint32 zimmernummer)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    db::Zeilenstand zeile = SaisonpreisstandLesen(Arbeitsdatenbank(), zimmernummer);
    const std::optional<Saisonpreise> preise = SaisonpreiseLesen(Arbeitsdatenbank(), zimmernummer);
    if (!preise)
        return;
    const QList<QLineEdit*> felder = preisfelder();
    for (int i = 0; i < 4; ++i)
        felder.at(i)->setText((*preise)[i] ? germanNumber(*(*preise)[i], 2, true) : QString());
    m_stand.Zeile = std::move(zeile);
    // Taken from the fields after they are filled, so the remembered prices have the two decimals
    // shown. A stored 49.999 appears as 50,00 and is remembered as 50, and an untouched field does
    // not look changed at the next save.
    PreiseLesen(m_stand.Gezeigt);
    UngespeichertSetzen(false);
}

Zahlfeld frmSaisonpreise::Preisfeld(const QLineEdit* feld) const
{
    // Named by the season's label, with the limits of the room's own price.
    const QList<QLineEdit*> felder = preisfelder();
    static const char* const texte[] = {"Hauptsaison", "Zwischensaison", "Nebensaison", "Sondersaison"};
    // indexOf gives -1 for a field that is not in the list; the lower bound of 0 keeps the index
    // inside texte. The const_cast only serves the pointer comparison, the field is not changed.
    const qsizetype i = std::max<qsizetype>(0, felder.indexOf(const_cast<QLineEdit*>(feld)));
    return Betragsfeld(QString::fromLatin1(texte[i]), Vorzeichen::Ohne);
}

bool frmSaisonpreise::PreisfeldPruefen(QLineEdit* feld)
{
    const QString text = feld->text().trimmed();
    // Blank means no price and is accepted. The limits come from Preisfeld, as in PreiseLesen, so
    // leaving a field and saving judge the same text alike.
    if (text.isEmpty() || ZahlLesen(text, Preisfeld(feld)))
        return true;
    MsgBox(ZahlfeldMeldung(Preisfeld(feld)), MsgIcon::Exclamation, Prog().Programmtitel);
    return false;
}

bool frmSaisonpreise::DatenSpeichern()
{
    // Failures are reported here: the save then reports failure, the flag
    // stays set and nothing of the row is written.
    bool gespeichert = false;
    // Every price is read before anything is written; the first one refused
    // is named and gets the focus.
    Saisonpreise preise;
    if (QLineEdit* feld = PreiseLesen(preise)) {
        MsgBox(ZahlfeldMeldung(Preisfeld(feld)), MsgIcon::Exclamation, Prog().Programmtitel);
        if (feld->isVisible())
            feld->setFocus();
        return false;
    }
    Ausfuehren([&] {
        SaisonpreiseSpeichern(Arbeitsdatenbank(), qint32(Val(txtID->text())), preise, &m_stand);
        // Reached only when the save has returned normally; a failure leaves the lambda earlier
        // and the result stays false.
        gespeichert = true;
    });
    return gespeichert;
}

QLineEdit* frmSaisonpreise::PreiseLesen(Saisonpreise& preise) const
{
    const QList<QLineEdit*> felder = preisfelder();
    for (int i = 0; i < 4; ++i) {
        QLineEdit* feld = felder.at(i);
        // Cleared first, so an empty field yields no price whatever the caller passed in. After a
        // refusal the later entries are not reset, and DatenSpeichern drops the whole set.
        preise[i].reset();
        if (feld->text().trimmed().isEmpty())
            continue;
        const std::optional<double> wert = ZahlLesen(feld->text(), Preisfeld(feld));
        if (!wert)
            return feld;
        preise[i] = db::money::round2(*wert);
    }
    return nullptr;
}

void frmSaisonpreise::NachSpeichern()
{
    // Reloads the room so that m_stand describes the row as just saved; otherwise the next save
    // would compare with the state before this one.
    DatenuebergabeZustand(qint32(Val(txtID->text())));
    UngespeichertSetzen(false);
}

} // namespace kv
