// The settings dialog's rooms tab ("Bezeichnungen"): one room at a time,
// chosen by its position or with the browse buttons, its extra-column
// values, saving it (with the check that keeps the positions without gaps),
// save-and-next, and the season prices and VAT buttons.
#include "settings/frmParameter.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "common/clsMWST.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "settings/Zimmerdaten.h"

#include <QDate>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

namespace kv {

namespace {


QString preisText(double preis) { return germanNumber(preis, 2, true); }

} // namespace

// ------------------------------------------------------------ position box

void frmParameter::PositionSetzen(const QString& position)
{
    const bool vorher = m_positionDurchCode;
    m_positionDurchCode = true;
    if (cboPosition->currentText() == position)
        ZimmerAnzeigen();
    else
        cboPosition->setEditText(position);
    m_positionDurchCode = vorher;
}

void frmParameter::cboPosition_Change()
{
    const QString text = cboPosition->currentText();
    // Set by code, or emptied with the Delete key: only shown.
    if (m_positionDurchCode || text.isEmpty()) {
        ZimmerAnzeigen();
        return;
    }
    // Chosen from the list: the pending changes belong to the room shown
    // before.
    try {
        if (cmdUebernehmen->isEnabled()
            && MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::OKCancel | MsgIcon::Question)
                   == MsgResult::OK) {
            m_speicherPosition = QString::number(m_gezeigtePosition);
            const auto zurueck = qScopeGuard([this] { m_speicherPosition.reset(); });
            EinstellungenUebernehmen(false);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    PositionSetzen(text);
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::cboPosition_LostFocus()
{
    const QString text = cboPosition->currentText();
    if (text.isEmpty() || Val(text) <= Prog().AnzahlZimmer + 1)
        return;
    MsgBox(QStringLiteral("Diese Position ist größer als die Anzahl der Zimmer. Bitte wählen Sie einen Eintrag aus "
                          "der Liste."),
           MsgIcon::Exclamation);
    QTimer::singleShot(0, cboPosition, [this] { cboPosition->setFocus(Qt::OtherFocusReason); });
}

// ------------------------------------------------------------ showing

void frmParameter::ZimmerSichtbarkeit(int p)
{
    const bool warteposition = p == Prog().AnzahlZimmer + 1;
    txtBlockKat->setVisible(!warteposition);
    lbBlockbuchung->setVisible(!warteposition);
    const bool links = !warteposition && cboSpalte1->count() > 0;
    const bool rechts = !warteposition && cboSpalte2->count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cboSpalte1, txtFarbe1TEST, lblSpalte1})
        w->setVisible(links);
    for (QWidget* w : std::initializer_list<QWidget*>{cboSpalte2, txtFarbe2TEST, lblSpalte2})
        w->setVisible(rechts);
}

void frmParameter::ZimmerAnzeigen()
{
    Aufrufe << QStringLiteral("ZimmerAnzeigen");
    const QString text = cboPosition->currentText();
    if (text.isEmpty())
        return;
    // Filling the fields is no edit of the user's.
    const bool aenderungen = cmdUebernehmen->isEnabled();
    try {
        const int p = int(Val(text));
        ZimmerSichtbarkeit(p);
        m_zimmerstand.reset();
        // The stored row before the room: a change in between counts as
        // one made after the load.
        const db::Zeilenstand stand = ZimmerstandLesen(Arbeitsdatenbank(), p);
        if (const auto z = ZimmerLesen(Arbeitsdatenbank(), p)) {
            txtAlteZimmernummer->setText(z->NeueNummer);
            txtAnzahlG->setText(QString::number(z->AnzahlGaeste.value_or(1)));
            opRaucher[z->Raucher == 1 ? 1 : 2]->setChecked(true);
            txtPreis->setText(preisText(z->Preis.value_or(0)));
            txtBemerkungen->setText(z->Bemerkungen);
            txtBlockKat->setEditText(z->KatBlockbuchung);
            const auto spalte = [](const std::optional<qint32>& wert, QComboBox* cbo, QComboBox* id,
                                   QLineEdit* probe) {
                const QSignalBlocker b1(cbo), b2(id);
                id->setEditText(wert ? QString::number(*wert) : QString());
                cbo->setEditText(wert ? ZusatzBeschriftung(*wert) : QString());
                FarbeSetzen(probe, wert ? ZusatzFarbe(*wert) : kWeiss);
            };
            spalte(z->Zusatz1, cboSpalte1, cboSpalte1ID, txtFarbe1TEST);
            spalte(z->Zusatz2, cboSpalte2, CboSpalte2ID, txtFarbe2TEST);
            m_gezeigtePosition = p;
            txtNeueZimmer->clear();
            m_zimmerstand = Zeilengezeigt{stand, Zimmerfelder(ZimmerwerteAusFenster())};
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    txtNeueZimmer->clear();
    cmdUebernehmen->setEnabled(aenderungen);
}

void frmParameter::cboSpalte_Change(int Spalte)
{
    QComboBox* cbo = Spalte == 1 ? cboSpalte1 : cboSpalte2;
    QComboBox* id = Spalte == 1 ? cboSpalte1ID : CboSpalte2ID;
    // The caption's list position names the value; a typed caption is no
    // position of the list.
    const int i = cbo->currentIndex();
    const bool gewaehlt = i >= 0 && cbo->itemText(i) == cbo->currentText();
    id->setEditText(gewaehlt && i < id->count() ? id->itemText(i) : QString());
    if (id->currentText().isEmpty())
        id->setEditText(QStringLiteral("0"));
    try {
        FarbeSetzen(Spalte == 1 ? txtFarbe1TEST : txtFarbe2TEST, ZusatzFarbe(qint32(Val(id->currentText()))));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    ApplyAn();
}

// ------------------------------------------------------------ browsing

void frmParameter::ZimmerBlaettern(Richtung r)
{
    try {
        if (cmdUebernehmen->isEnabled()
            && MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::OKCancel | MsgIcon::Question)
                   == MsgResult::OK)
            EinstellungenUebernehmen(false);
        const std::vector<Zimmerzeile> alle = ZimmerAlleLesen(Arbeitsdatenbank());
        if (!alle.empty()) {
            const int jetzt = int(Val(cboPosition->currentText()));
            int gezeigt = -1;
            for (std::size_t i = 0; i < alle.size() && gezeigt < 0; ++i)
                if (alle[i].Zimmernummer == jetzt)
                    gezeigt = int(i);
            int ziel = -1;
            switch (r) {
            case Richtung::Erster:
                ziel = 0;
                break;
            case Richtung::Letzter:
                ziel = int(alle.size()) - 1;
                break;
            case Richtung::Naechster:
                // From a position that is no room nothing is shown anew.
                if (gezeigt >= 0 && gezeigt + 1 < int(alle.size()))
                    ziel = gezeigt + 1;
                break;
            case Richtung::Voriger:
                if (gezeigt > 0)
                    ziel = gezeigt - 1;
                break;
            }
            if (ziel >= 0)
                PositionSetzen(QString::number(alle[std::size_t(ziel)].Zimmernummer));
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    txtNeueZimmer->clear();
    if (!cboPosition->currentText().isEmpty())
        ZimmerSichtbarkeit(int(Val(cboPosition->currentText())));
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::cmdErsterBEZ_Click() { ZimmerBlaettern(Richtung::Erster); }
void frmParameter::cmdVorigerBEZ_Click() { ZimmerBlaettern(Richtung::Voriger); }
void frmParameter::cmdNaechsterDSBez_Click() { ZimmerBlaettern(Richtung::Naechster); }
void frmParameter::cmdLetzterBez_Click() { ZimmerBlaettern(Richtung::Letzter); }

// ------------------------------------------------------------ saving

void frmParameter::ZimmerSpeichern()
{
    Aufrufe << QStringLiteral("ZimmerSpeichern");
    m_zimmerGespeichert = false;
    const Programmzustand& P = Prog();
    try {
        // 1. An unchanged name stays.
        if (txtNeueZimmer->text().isEmpty())
            txtNeueZimmer->setText(txtAlteZimmernummer->text());
        if (txtNeueZimmer->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Das Feld 'Neue Bezeichnung' darf zum speichern nicht leer sein"),
                   MsgIcon::Exclamation);
            txtNeueZimmer->setFocus();
            return;
        }
        // 2. The position (the box's, or the room shown before a choice).
        QString position = m_speicherPosition.value_or(cboPosition->currentText());
        if (position.isEmpty()) {
            PositionSetzen(QStringLiteral("0"));
            position = QStringLiteral("0");
        }
        // 3. Guests and price: no number but 0 is 1 guest and a price of 0;
        // what is no count or price of the fields' limits is refused.
        const Zahlfeld gaestefeld = Anzahlfeld16(QStringLiteral("Gästezahl"));
        const auto gaeste = ZahlLesen(txtAnzahlG->text(), gaestefeld);
        if (!gaeste && !txtAnzahlG->text().trimmed().isEmpty() && Val(txtAnzahlG->text()) != 0) {
            MsgBox(ZahlfeldMeldung(gaestefeld), MsgIcon::Exclamation);
            txtAnzahlG->setFocus();
            return;
        }
        if (!gaeste || *gaeste == 0)
            txtAnzahlG->setText(QStringLiteral("1"));
        const auto preis = ZahlLesen(txtPreis->text(), Zimmerpreisfeld());
        if (!preis && !txtPreis->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Bitte überprüfen Sie die Eingabe"), MsgIcon::Exclamation);
            txtPreis->setFocus();
            return;
        }
        if (!preis || *preis == 0)
            txtPreis->setText(QStringLiteral("0"));
        const Zimmerwerte w = ZimmerwerteAusFenster();
        // 4. The room and the position check in one transaction, against
        // the room as it was shown.
        if (!ZimmerSchreiben(Arbeitsdatenbank(), int(Val(position)), w, P.AnzahlZimmer,
                             m_zimmerstand ? &*m_zimmerstand : nullptr))
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgIcon::Exclamation);
        else
            m_zimmerGespeichert = true;
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey)
            MsgBox(QStringLiteral("Die Zimmernummer existiert bereits. Bitte korrigieren Sie den Eintrag."),
                   MsgIcon::Exclamation);
        else
            FehlerMelden(e);
        return;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    // 5. The saved room shown again: its name, the new name empty.
    if (!m_speicherPosition)
        PositionSetzen(cboPosition->currentText());
}

Zimmerwerte frmParameter::ZimmerwerteAusFenster() const
{
    Zimmerwerte w;
    // An empty new name keeps the shown one; no number but 0 is 1 guest and
    // a price of 0.
    w.NeueNummer = txtNeueZimmer->text().isEmpty() ? txtAlteZimmernummer->text() : txtNeueZimmer->text();
    w.Raucher = opRaucher[2]->isChecked() ? 2 : 1;
    const auto gaeste = ZahlLesen(txtAnzahlG->text(), Anzahlfeld16(QStringLiteral("Gästezahl")));
    w.AnzahlGaeste = !gaeste || *gaeste == 0 ? 1 : int(Val(txtAnzahlG->text()));
    w.Preis = ZahlLesen(txtPreis->text(), Zimmerpreisfeld()).value_or(0);
    w.Bemerkungen = txtBemerkungen->text();
    w.KatBlockbuchung = txtBlockKat->currentText();
    // A value counts when it is shown or its colour says the room holds
    // one (the waiting position keeps a stored value).
    const auto wert = [](QComboBox* cbo, QComboBox* id, QLineEdit* probe) -> std::optional<qint32> {
        const qint32 n = qint32(Val(id->currentText()));
        const bool gesetzt = (!cbo->isHidden() && !cbo->currentText().isEmpty()) || Farbe(probe) != kWeiss;
        return gesetzt && n != 0 ? std::optional<qint32>(n) : std::nullopt;
    };
    w.Zusatz1 = wert(cboSpalte1, cboSpalte1ID, txtFarbe1TEST);
    w.Zusatz2 = wert(cboSpalte2, CboSpalte2ID, txtFarbe2TEST);
    return w;
}

void frmParameter::cmdNaechster_Click()
{
    try {
        EinstellungenUebernehmen(false);
        // A refused save keeps the room and what was typed.
        if (!m_zimmerGespeichert)
            return;
        const std::vector<Zimmerzeile> alle = ZimmerAlleLesen(Arbeitsdatenbank());
        if (!alle.empty()) {
            std::size_t ziel = 0;
            for (std::size_t i = 0; i < alle.size(); ++i)
                if (QString::number(alle[i].Zimmernummer) == cboPosition->currentText())
                    ziel = i + 1 < alle.size() ? i + 1 : 0;
            PositionSetzen(QString::number(alle[ziel].Zimmernummer));
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    txtNeueZimmer->setFocus();
    cmdUebernehmen->setEnabled(false);
}

// ------------------------------------------------------------ other buttons

void frmParameter::cmdSaisonpreise_Click()
{
    const QString position = cboPosition->currentText().trimmed();
    if (position.isEmpty())
        return;
    try {
        Prog().PreisZimmerNummer = qint32(Val(position));
        rufe(Fenster().SaisonpreiseZeigen,
             QStringLiteral("Preise für Zimmer '") + txtAlteZimmernummer->text() + QStringLiteral("'"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::cmdMWSTAendern_Click()
{
    try {
        rufe(Fenster().MwStSaetzeZeigen);
        // Today's standard rate as the editor left the rates.
        MWSTGlobal().AktuelleMwStErmitteln(true, germanDate(QDate::currentDate()));
        const bool aenderungen = cmdUebernehmen->isEnabled();
        txtMWST->setText(QString::number(Prog().MwStSatz, 'g', 15).replace(u'.', u','));
        cmdUebernehmen->setEnabled(aenderungen);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
