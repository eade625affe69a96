/*
 * Judges a key by the text it would leave in a number field, so cursor position and selection
 * count, not just the character. Typed keys reach this test through an event filter, pasted ones
 * through a paste check that applies the same ZahlAnfang rule. Both take the sign rule from the
 * field's Zahlfeld.
 */
#include "masterdata/Zahltasten.h"

#include "masterdata/Zahleingabe.h"
#include "platform/PasteRules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kv {

namespace {

QLineEdit* Eingabe(QObject* feld)
{
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(feld))
        return c->lineEdit();
    return nullptr;
}

class Zahltastenfilter : public QObject {
public:
    Zahltastenfilter(const Zahlfeld& regeln, QObject* parent) : QObject(parent), m_regeln(regeln) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        return ev->type() == QEvent::KeyPress && ZahltasteAbweisen(obj, *static_cast<QKeyEvent*>(ev), m_regeln);
    }

private:
    Zahlfeld m_regeln;
};

} // namespace

std::optional<QString> TextNachTaste(QObject* feld, const QKeyEvent& taste)
{
    const QLineEdit* e = Eingabe(feld);
    if (!e)
        return std::nullopt;
    QString text = e->text();
    // With "2,5" selected in "12,5", the key 7 gives "17".
    if (e->hasSelectedText())
        text.replace(e->selectionStart(), e->selectedText().size(), taste.text());
    else
        text.insert(e->cursorPosition(), taste.text());
    return text;
}

bool ZahltasteAbweisen(QObject* feld, const QKeyEvent& taste, const Zahlfeld& regeln)
{
    const QString t = taste.text();
    // Keys that type nothing, Backspace, Enter and Tab (their text is a
    // control character) and the shortcuts (Ctrl+A, Ctrl+V) pass.
    if (t.isEmpty() || !t.at(0).isPrint() || (taste.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const std::optional<QString> neu = TextNachTaste(feld, taste);
    // Without a line edit there is no text to judge, so the key passes. A second comma after "1,2"
    // is dropped, because neither "1,2," nor "1,2,0" reads as a number.
    return neu && !ZahlAnfang(*neu, regeln.Vorzeichen());
}

void ZahlfeldBenennen(QWidget* feld, const Zahlfeld& regeln)
{
    SetFieldLabel(feld, regeln.Bezeichnung);
    // The text after each pasted key, read as a typed key's is.
    SetPasteCheck(feld, [vorzeichen = regeln.Vorzeichen()](const QString&, const QString& nachher) {
        return ZahlAnfang(nachher, vorzeichen);
    });
}

void Zahltasten(QWidget* feld, const Zahlfeld& regeln)
{
    ZahlfeldBenennen(feld, regeln);
    // The field owns the filter, which keeps its own copy of the rules.
    auto* filter = new Zahltastenfilter(regeln, feld);
    feld->installEventFilter(filter);
    // A combo box must already be editable here, otherwise lineEdit() is null and its inner edit
    // gets no filter.
    if (auto* c = qobject_cast<QComboBox*>(feld); c && c->lineEdit())
        c->lineEdit()->installEventFilter(filter);
}

} // namespace kv
