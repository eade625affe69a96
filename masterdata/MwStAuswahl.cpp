/*
 * Binds an editable combo to the key of a VAT rate, while the user sees and types only the rate
 * itself. The bound key sits in m_schluessel; typing leaves it alone until NeuerListeneintrag
 * looks the text up in the database and, for a stored rate, binds its key through
 * SchluesselSetzen. Adding, removing and changing a rate start from that lookup, write to the
 * table, then reload the list and renew or clear the binding. These actions run inside Ausfuehren,
 * which ends them on a failure and reports it.
 */
#include "masterdata/MwStAuswahl.h"
#include "common/Listenfrage.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/clsMWST.h"
#include "masterdata/MwSt.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace kv {

MwStAuswahl::MwStAuswahl(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The list is searched by the lookup, not completed while typing.
    setCompleter(nullptr);
    setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen für die MwSt mit der Eingabetaste, Löschen mit F2."));
    // m_laden mutes the signal while ListeLaden rebuilds the list, otherwise a reload would look
    // like an edit. A text change made by zeigen does raise it.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_laden)
            emit Geaendert();
    });
    // Qt sends activated for a user's choice, not for setCurrentIndex, so code that selects an
    // entry has to set m_schluessel itself, as SchluesselSetzen does.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_schluessel = qint32(itemData(index).toInt());
    });
}

void MwStAuswahl::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const UnexpectedPrompt&) {
        throw; // a test's unanswered question is no failure to report
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void MwStAuswahl::ListeLaden()
{
    const QString text = currentText();
    // The rates are read before clear(), so a failing read leaves the old list in place.
    const QList<MwStEintrag> liste = MwStListeLesen(Arbeitsdatenbank());
    m_laden = true;
    clear();
    for (const MwStEintrag& e : liste)
        addItem(SatzText(e.satz), e.id);
    // Filling an empty combo makes the first entry current and shows its rate, so the selection is
    // dropped before the saved text is put back.
    setCurrentIndex(-1);
    setEditText(text);
    m_laden = false;
}

void MwStAuswahl::zeigen(std::optional<qint32> id)
{
    const int index = id ? findData(*id) : -1;
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
}

void MwStAuswahl::SchluesselSetzen(std::optional<qint32> id)
{
    m_schluessel = id;
    // A rate another workstation added is not in the list yet.
    if (id && findData(*id) < 0)
        ListeLaden();
    // A key that is still not listed after the reload stays bound, although the combo then shows
    // nothing.
    zeigen(id);
}

// Gives nullopt both for text that yields no number and for a number no row has; callers cannot
// tell the two apart. The table is asked, not the list, so a rate added at another workstation is
// found too.
std::optional<qint32> MwStAuswahl::gefunden()
{
    const std::optional<double> z = ZahlAusEingabe(currentText());
    if (!z)
        return std::nullopt;
    return MwStSchluesselZuSatz(Arbeitsdatenbank(), *z);
}

bool MwStAuswahl::NeuerListeneintrag()
{
    bool neu = false;
    Ausfuehren([&] {
        if (currentText().trimmed().isEmpty()) {
            m_schluessel.reset();
            return;
        }
        const std::optional<qint32> id = gefunden();
        if (!id) {
            neu = true;
            return;
        }
        SchluesselSetzen(id);
    });
    return neu;
}

bool MwStAuswahl::Verlassen()
{
    // A failed lookup also counts as false here: it has been reported already and does not hold
    // the user in the field.
    if (!NeuerListeneintrag())
        return true;
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
    return false;
}

void MwStAuswahl::GesperrtSetzen(bool gesperrt)
{
    m_gesperrt = gesperrt;
    // Read-only stops typing alone. The popup, the wheel and the keys are blocked separately,
    // where showPopup, wheelEvent and keyPressEvent test m_gesperrt.
    lineEdit()->setReadOnly(gesperrt);
    QPalette p = palette();
    p.setColor(QPalette::Base, gesperrt ? QColor(255, 255, 192) : QPalette().color(QPalette::Base));
    setPalette(p);
    lineEdit()->setPalette(p);
}

void MwStAuswahl::Hinzufuegen()
{
    Ausfuehren([this] {
        // Only text without a stored rate goes on from here; a stored one has just been bound by
        // the lookup, so Enter on it adds no duplicate.
        if (!NeuerListeneintrag())
            return;
        const std::optional<double> satz = ZahlLesen(currentText(), MwStSatzfeld());
        if (!satz) {
            MsgBox(ZahlfeldMeldung(MwStSatzfeld()), MsgButtons::OK | MsgIcon::Exclamation);
            return;
        }
        const qint32 id = MwStSatzAnfuegen(Arbeitsdatenbank(), *satz);
        ListeLaden();
        SchluesselSetzen(id);
    });
}

void MwStAuswahl::Entfernen()
{
    Ausfuehren([this] {
        // The order counts: the test for empty text comes first, so F2 on an empty combo leaves
        // the bound key alone, and the lookup then binds the key of the shown text before
        // m_schluessel is read.
        if (currentText().trimmed().isEmpty() || NeuerListeneintrag() || !m_schluessel)
            return;
        if (!ListeneintragEntfernenBestaetigt())
            return;
        const qint32 id = *m_schluessel;
        if (MWSTGlobal().MWSTInGebrauch(id)) {
            MsgBox(QStringLiteral("Der Eintrag kann nicht entfernt werden. Er ist noch in Gebrauch."), MsgButtons::OK,
                   Prog().Programmtitel);
            return;
        }
        MwStSatzLoeschen(Arbeitsdatenbank(), id);
        // The removed rate is no choice any more.
        Leeren();
        // ListeLaden carries the current text over; it is empty by now, so the removed rate does
        // not come back as typed text.
        ListeLaden();
    });
}

void MwStAuswahl::Aendern()
{
    Ausfuehren([this] {
        if (currentText().trimmed().isEmpty() || NeuerListeneintrag() || !m_schluessel)
            return;
        const qint32 id = *m_schluessel;
        const QString antwort = InputBox(
            QStringLiteral("Soll dieser Eintrag geändert werden? "
                           "Dieser Vorgang hat auch Einfluss auf alle bisherigen Rechnungen. Bei der Änderung des "
                           "gesetzlichen Steuersatzes bitte neue Einträge vornehmen."),
            QStringLiteral("Steuersatz ändern"), QString());
        // Cancel, an empty answer, a text and anything whose leading number
        // is 0 ("0,5" too) change nothing.
        if (Val(antwort) == 0)
            return;
        const std::optional<double> satz = ZahlLesen(antwort, MwStSatzfeld());
        if (!satz) {
            MsgBox(ZahlfeldMeldung(MwStSatzfeld()), MsgButtons::OK | MsgIcon::Exclamation);
            return;
        }
        MwStSatzAendern(Arbeitsdatenbank(), id, *satz);
        // The reload is needed here: the key is already listed, so SchluesselSetzen alone would
        // not reload and would show the old rate.
        ListeLaden();
        SchluesselSetzen(id);
    });
}

void MwStAuswahl::keyPressEvent(QKeyEvent* e)
{
    // F2, F3 and Enter are accepted even when locked, so they do not travel on to the parent
    // widget. Tab, Backtab and Escape pass through in both states, so a locked combo can still be
    // left.
    switch (e->key()) {
    case Qt::Key_F2:
        if (!m_gesperrt)
            Entfernen();
        e->accept();
        return;
    case Qt::Key_F3:
        if (!m_gesperrt)
            Aendern();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_gesperrt)
            Hinzufuegen();
        e->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        QComboBox::keyPressEvent(e);
        return;
    default:
        // A locked combo takes no choice from the keyboard either.
        if (m_gesperrt) {
            e->accept();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
}

void MwStAuswahl::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // The selection waits until the current event is done, because the mouse click that gives the
    // focus would otherwise place the cursor and undo it. With this as context the call is dropped
    // if the combo is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (QLineEdit* edit = lineEdit())
            edit->selectAll();
    });
}

void MwStAuswahl::wheelEvent(QWheelEvent* e)
{
    if (m_gesperrt)
        return;
    QComboBox::wheelEvent(e);
}

void MwStAuswahl::showPopup()
{
    if (m_gesperrt)
        return;
    QComboBox::showPopup();
}

} // namespace kv
