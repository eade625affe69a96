#include "platform/PasteRules.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
                nehmen(quelle.mid(i, 2));
                ++i;
            }
        } else if (c.isLowSurrogate() || c.category() == QChar::Other_Control) {
            // Control characters and a lone half of a pair: nothing shown.
        } else {
            nehmen(quelle.mid(i, 1));
        }
    }
    return aus;
}

void PasteAsTyping(QLineEdit& field, const QString& text)
{
    if (field.isReadOnly())
        return;
    // Typing into an editable combo box goes to the box, which hands the
    // keys to its edit part.
    QPointer<QLineEdit> feld(&field);
    QPointer<QObject> ziel(comboVon(field) ? static_cast<QObject*>(comboVon(field)) : &field);
    // What can fill the field, with room for characters its rules refuse.
    const int grenze = field.maxLength() > 0x3FFFFFFF / 4 ? 0 : 4 * field.maxLength();
    const QString sauber = PastedLineText(text, grenze);
    for (qsizetype i = 0; i < sauber.size() && feld && ziel;) {
        // A full field takes nothing more (but a selection is replaced).
        if (!feld->hasSelectedText() && feld->text().size() >= feld->maxLength())
            break;
        const qsizetype laenge = sauber.at(i).isHighSurrogate() ? 2 : 1;
        const QString zeichen = sauber.mid(i, laenge);
        i += laenge;
        if (laenge == 1 && zeichen.at(0).isPrint()) {
            // The key code a keyboard gives the character (Qt's codes are
            // the upper-case letters).
            const int taste = int(zeichen.at(0).toUpper().unicode());
            QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, zeichen);
            QCoreApplication::sendEvent(ziel, &druck);
            if (!ziel)
                break;
            QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, zeichen);
            QCoreApplication::sendEvent(ziel, &los);
        } else {
            // What no key types (a character beyond the first plane, a
            // format character) comes as an input method's text, as when
            // the user enters it.
            QInputMethodEvent eingabe;
            eingabe.setCommitString(zeichen);
            QCoreApplication::sendEvent(feld, &eingabe);
        }
    }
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
