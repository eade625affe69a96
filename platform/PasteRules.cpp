#include "platform/PasteRules.h"

#include "platform/Messages.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace kv {

namespace {

bool zeilentrenner(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x2028) || c == QChar(0x2029);
}

// The combo box whose edit part the field is, or nullptr.
QComboBox* comboVon(const QLineEdit& feld)
{
    auto* combo = qobject_cast<QComboBox*>(feld.parentWidget());
    return combo && combo->lineEdit() == &feld ? combo : nullptr;
}

// The one-line field an event to `o` edits: a line edit, or an editable
// combo box's edit part. Spin boxes keep Qt's own handling (their
// validator reads the whole text).
QLineEdit* feldVon(QObject* o)
{
    QLineEdit* feld = qobject_cast<QLineEdit*>(o);
    if (!feld) {
        auto* combo = qobject_cast<QComboBox*>(o);
        feld = combo && combo->isEditable() ? combo->lineEdit() : nullptr;
    }
    if (!feld || feld->isReadOnly() || qobject_cast<QAbstractSpinBox*>(feld->parentWidget()))
        return nullptr;
    return feld;
}

void einfuegen(QLineEdit* feld, QClipboard::Mode mode)
{
    if (feld)
        PasteAsTyping(*feld, QGuiApplication::clipboard()->text(mode));
}

class PasteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            if (!static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste))
                return false;
            QLineEdit* feld = feldVon(o);
            if (!feld)
                return false;
            einfuegen(feld, QClipboard::Clipboard);
            return true;
        }
        case QEvent::ContextMenu: {
            // The standard menu, its "Einfügen" typing the clipboard's text.
            QLineEdit* feld = qobject_cast<QLineEdit*>(o);
            if (!feld || feld->contextMenuPolicy() != Qt::DefaultContextMenu || !feldVon(feld))
                return false;
            QMenu* menu = feld->createStandardContextMenu();
            if (!menu)
                return false;
            // Qt names the paste entry by its shortcut after a tab.
            const QString kuerzel =
                u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction* a : menu->actions()) {
                if (!a->text().endsWith(kuerzel))
                    continue;
                a->setObjectName(QStringLiteral("edit-paste"));
                QObject::disconnect(a, &QAction::triggered, feld, nullptr);
                QPointer<QLineEdit> ziel(feld);
                QObject::connect(a, &QAction::triggered, feld, [ziel] { einfuegen(ziel, QClipboard::Clipboard); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection where the press put the
            // cursor.
            const auto* m = static_cast<QMouseEvent*>(e);
            QLineEdit* feld = m->button() == Qt::MiddleButton ? qobject_cast<QLineEdit*>(o) : nullptr;
            if (!feld || !feldVon(feld) || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            feld->deselect();
            einfuegen(feld, QClipboard::Selection);
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            QLineEdit* feld = qobject_cast<QLineEdit*>(o);
            if (!feld || !feldVon(feld) || !d->mimeData() || !d->mimeData()->hasText())
                return false;
            // Dropped text is a copy: the source keeps its text.
            feld->deselect();
            feld->setCursorPosition(feld->cursorPositionAt(d->position().toPoint()));
            PasteAsTyping(*feld, d->mimeData()->text());
            d->setDropAction(Qt::CopyAction);
            d->accept();
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

QString PastedLineText(const QString& pasted, int limit)
{
    const QStringView quelle = limit > 0 ? QStringView(pasted).left(limit) : QStringView(pasted);
    QString aus;
    aus.reserve(quelle.size());
    // Separators seen since the last character taken; written only when
    // another character follows, so none stands at the start or the end.
    qsizetype trenner = 0;
    auto nehmen = [&](QStringView zeichen) {
        if (!aus.isEmpty())
            aus += QString(trenner, u' ');
        trenner = 0;
        aus += zeichen;
    };
    for (qsizetype i = 0; i < quelle.size(); ++i) {
        const QChar c = quelle.at(i);
        if (zeilentrenner(c)) {
            if (c == u'\r' && i + 1 < quelle.size() && quelle.at(i + 1) == u'\n')
                ++i;
            ++trenner;
        } else if (c.isHighSurrogate()) {
            if (i + 1 < quelle.size() && quelle.at(i + 1).isLowSurrogate()) {
                const char32_t code = QChar::surrogateToUcs4(c, quelle.at(i + 1));
                if (QChar::category(code) != QChar::Other_Format)
                    nehmen(quelle.mid(i, 2));
                ++i;
            }
        } else if (c.isLowSurrogate() || c.category() == QChar::Other_Control
                   || c.category() == QChar::Other_Format) {
            // Control and format characters and a lone half of a pair:
            // nothing shown, or a shown text turned round.
        } else {
            nehmen(quelle.mid(i, 1));
        }
    }
    return aus;
}

namespace {

const char* const kFieldLabel = "kvFieldLabel";

// The text of a label as a name: without its access key mark and a closing
// colon.
QString labelName(const QLabel& label)
{
    QString t = label.text();
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    t = t.simplified();
    while (t.endsWith(u':'))
        t.chop(1);
    return t.trimmed();
}

// The label that stands left of `w` in the grid or form layout of its parent.
const QLabel* labelBeside(const QWidget& w)
{
    const QWidget* eltern = w.parentWidget();
    if (!eltern)
        return nullptr;
    for (QLayout* layout : eltern->findChildren<QLayout*>()) {
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(&w))))
                return l;
        } else if (auto* gitter = qobject_cast<QGridLayout*>(layout)) {
            const int i = gitter->indexOf(&w);
            if (i < 0)
                continue;
            int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
            gitter->getItemPosition(i, &zeile, &spalte, &zeilen, &spalten);
            if (spalte == 0)
                continue;
            if (QLayoutItem* links = gitter->itemAtPosition(zeile, spalte - 1))
                if (auto* l = qobject_cast<QLabel*>(links->widget()))
                    return l;
        }
    }
    return nullptr;
}

QString nameOf(const QWidget& w)
{
    const QString gesetzt = w.property(kFieldLabel).toString();
    if (!gesetzt.isEmpty())
        return gesetzt;
    if (!w.accessibleName().isEmpty())
        return w.accessibleName();
    for (const QLabel* l : w.window()->findChildren<QLabel*>())
        if (l->buddy() == &w && !labelName(*l).isEmpty())
            return labelName(*l);
    if (const QLabel* l = labelBeside(w); l && !labelName(*l).isEmpty())
        return labelName(*l);
    return QString();
}

// What the field shows once `einsatz` replaced its selection or went in at
// its cursor.
struct Feldstand {
    QString text;
    int cursor = 0;
    int auswahlVon = -1;
    int auswahlLaenge = 0;

    explicit Feldstand(const QLineEdit& f)
        : text(f.text()), cursor(f.cursorPosition()), auswahlVon(f.selectionStart()),
          auswahlLaenge(int(f.selectedText().size()))
    {
    }
    int von() const { return auswahlVon >= 0 ? auswahlVon : cursor; }
    QString mit(const QString& einsatz) const
    {
        QString t = text;
        t.replace(von(), auswahlVon >= 0 ? auswahlLaenge : 0, einsatz);
        return t;
    }
    void zurueck(QLineEdit& f) const
    {
        if (f.text() != text)
            f.setText(text);
        if (auswahlVon >= 0)
            f.setSelection(auswahlVon, auswahlLaenge);
        else
            f.setCursorPosition(cursor);
    }
};

// True when the field shows what typing `getippt` in place of its former
// selection gives. A type-ahead that completes the typed text (a name
// field finding a stored name) adds the rest selected behind the cursor and
// may give the letters the stored name's case, as it does when the user
// types: that counts as the typed text.
bool wieGetippt(const QLineEdit& feld, const Feldstand& vorher, const QString& getippt)
{
    const QString erwartet = vorher.mit(getippt);
    const QString text = feld.text();
    if (text == erwartet)
        return true;
    if (!feld.hasSelectedText() || feld.selectionStart() + feld.selectedText().size() != text.size())
        return false;
    const QString ohneErgaenzung = text.left(feld.selectionStart());
    return ohneErgaenzung.compare(erwartet, Qt::CaseInsensitive) == 0;
}

// Types `text` key by key; stops at the first character after which the
// field does not show what typing it should give. Returns the index of that
// character in `text`, or -1 when all went in as typed.
qsizetype eintippen(QPointer<QLineEdit>& feld, QPointer<QObject>& ziel, const Feldstand& vorher, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (!feld || !ziel)
            return i;
        const qsizetype laenge = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString zeichen = text.mid(i, laenge);
        if (laenge == 1 && zeichen.at(0).isPrint()) {
            // The key code a keyboard gives the character (Qt's codes are
            // the upper-case letters).
            const int taste = int(zeichen.at(0).toUpper().unicode());
            QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, zeichen);
            QCoreApplication::sendEvent(ziel, &druck);
            if (ziel) {
                QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, zeichen);
                QCoreApplication::sendEvent(ziel, &los);
            }
        } else if (feld) {
            // What no key types (a character beyond the first plane) comes
            // as an input method's text, as when the user enters it.
            QInputMethodEvent eingabe;
            eingabe.setCommitString(zeichen);
            QCoreApplication::sendEvent(feld, &eingabe);
        }
        i += laenge;
        if (!feld || !wieGetippt(*feld, vorher, text.left(i)))
            return i - laenge;
    }
    return -1;
}

// Holds a field's paste check; a child of the field, so it goes with it.
class PasteCheckHolder : public QObject {
public:
    PasteCheckHolder(PasteCheck check, QObject* parent) : QObject(parent), pruefung(std::move(check))
    {
        setObjectName(QStringLiteral("kvPasteCheck"));
    }
    PasteCheck pruefung;
};

PasteCheckHolder* pruefungVon(const QObject& w)
{
    return w.findChild<PasteCheckHolder*>(QStringLiteral("kvPasteCheck"), Qt::FindDirectChildrenOnly);
}

// The index in `text` of the first character the field's paste check
// refuses, -1 when it takes all or the field has none. Types nothing.
qsizetype vorabAbgewiesen(const QLineEdit& feld, const Feldstand& vorher, const QString& text)
{
    const PasteCheckHolder* halter = pruefungVon(feld);
    if (!halter)
        if (const QComboBox* combo = comboVon(feld))
            halter = pruefungVon(*combo);
    if (!halter || !halter->pruefung)
        return -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype laenge = text.at(i).isHighSurrogate() ? 2 : 1;
        if (!halter->pruefung(text.mid(i, laenge), vorher.mit(text.left(i + laenge))))
            return i;
        i += laenge;
    }
    return -1;
}

QString zeichenName(const QString& zeichen)
{
    if (zeichen == QStringLiteral(" "))
        return QStringLiteral("das Leerzeichen");
    return QStringLiteral("das Zeichen '%1'").arg(zeichen);
}

} // namespace

void SetPasteCheck(QWidget* field, PasteCheck check)
{
    if (!field)
        return;
    delete pruefungVon(*field);
    if (check)
        new PasteCheckHolder(std::move(check), field);
}

void SetFieldLabel(QWidget* field, const QString& label)
{
    if (field)
        field->setProperty(kFieldLabel, label);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->setProperty(kFieldLabel, label);
}

QString FieldLabel(const QLineEdit& field)
{
    const QString eigen = nameOf(field);
    if (!eigen.isEmpty())
        return eigen;
    const QComboBox* combo = comboVon(field);
    return combo ? nameOf(*combo) : QString();
}

bool PasteAsTyping(QLineEdit& field, const QString& text)
{
    if (field.isReadOnly())
        return false;
    const QString sauber = PastedLineText(text);
    if (sauber.isEmpty())
        return false;
    // Typing into an editable combo box goes to the box, which hands the
    // keys to its edit part.
    QPointer<QLineEdit> feld(&field);
    QPointer<QObject> ziel(comboVon(field) ? static_cast<QObject*>(comboVon(field)) : &field);
    const Feldstand vorher(field);
    const QString name = FieldLabel(field);
    const QString feldname = name.isEmpty() ? QStringLiteral("Das Feld") : QStringLiteral("Das Feld '%1'").arg(name);
    const QString nichts = QStringLiteral(" Es wurde nichts eingefügt.");

    // The text as pasted, and without the blanks around it.
    QStringList versuche{sauber};
    if (sauber.trimmed() != sauber && !sauber.trimmed().isEmpty())
        versuche << sauber.trimmed();
    QString meldung;
    for (const QString& versuch : versuche) {
        if (vorher.mit(versuch).size() > field.maxLength()) {
            if (meldung.isEmpty())
                meldung = feldname
                          + QStringLiteral(" nimmt höchstens %1 Zeichen auf; mit dem eingefügten Text wären es %2.")
                                .arg(field.maxLength())
                                .arg(vorher.mit(versuch).size());
            continue;
        }
        // What the field's check refuses is refused before a key is typed.
        qsizetype abgewiesen = vorabAbgewiesen(field, vorher, versuch);
        if (abgewiesen < 0) {
            // An inline completion would add to what is typed: a paste is
            // the text itself.
            QPointer<QCompleter> vervollstaendigung = field.completer();
            QPointer<QWidget> vervollstaendigt = vervollstaendigung ? vervollstaendigung->widget() : nullptr;
            if (vervollstaendigung)
                field.setCompleter(nullptr);
            abgewiesen = eintippen(feld, ziel, vorher, versuch);
            if (feld && vervollstaendigung) {
                feld->setCompleter(vervollstaendigung);
                // A combo box's completion works for the box.
                if (vervollstaendigt)
                    vervollstaendigung->setWidget(vervollstaendigt);
            }
            if (!feld)
                return false;
            if (abgewiesen < 0)
                return true;
            vorher.zurueck(*feld);
        }
        if (meldung.isEmpty() || versuch != sauber) {
            const qsizetype laenge = versuch.at(abgewiesen).isHighSurrogate() ? 2 : 1;
            meldung = feldname
                      + QStringLiteral(" nimmt den eingefügten Text nicht an: %1 an seiner %2. Stelle ist dort nicht "
                                       "möglich.")
                            .arg(zeichenName(versuch.mid(abgewiesen, laenge)))
                            .arg(abgewiesen + 1);
        }
    }
    MsgBox(meldung + nichts, MsgIcon::Exclamation);
    return false;
}

void InstallPasteRules()
{
    static QPointer<PasteFilter> filter;
    if (filter || !qApp)
        return;
    filter = new PasteFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace kv
