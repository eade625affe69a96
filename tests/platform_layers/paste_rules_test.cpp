#include "platform/PasteRules.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/Tasten.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(PastedLineText, CleanedToWhatAOneLineFieldShows)
{
    struct Fall {
        QString eingefuegt;
        QString gezeigt;
    };
    const QString nul(QChar(0));
    const QList<Fall> faelle = {
        {QStringLiteral("Pension; \"Alt\"\tHaus\nZeile2") + QChar(1) + nul + QStringLiteral("Ende"),
         QStringLiteral("Pension; \"Alt\" Haus Zeile2Ende")},
        // A copied line brings its line end; lines of a block become blanks.
        {QStringLiteral("Müller\r\n"), QStringLiteral("Müller")},
        {QStringLiteral("\r\n\tBahnhofstr. 1\r\n28195 Bremen\r\n\r\n"), QStringLiteral("Bahnhofstr. 1 28195 Bremen")},
        {QStringLiteral("a\r\rb") + QChar(0x2028) + QStringLiteral("c"), QStringLiteral("a  b c")},
        // Blanks are text; only breaks and tabs at the ends go.
        {QStringLiteral("  a  "), QStringLiteral("  a  ")},
        // A pair of surrogates is one character; a lone half is nothing.
        {QStringLiteral("Gruß ") + QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("Gruß ") + QString::fromUtf8("\xF0\x9F\x98\x80")},
        {QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y") + QChar(0xDE00), QStringLiteral("xy")},
        {nul + QChar(0x7F) + QChar(0x9F), QString()},
        // Format characters: the right-to-left override, the zero-width
        // space and joiner, the byte order mark, the soft hyphen, a tag
        // character beyond the first plane.
        {QStringLiteral("Anna ") + QChar(0x202E) + QStringLiteral("reiM") + QChar(0x202C),
         QStringLiteral("Anna reiM")},
        {QChar(0xFEFF) + QStringLiteral("Be") + QChar(0x200B) + QStringLiteral("rg") + QChar(0x200D) + QChar(0x00AD)
             + QString::fromUtf8("\xF3\xA0\x81\x81") + QStringLiteral("!"),
         QStringLiteral("Berg!")},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(PastedLineText(f.eingefuegt), f.gezeigt) << f.eingefuegt.toStdString();
    EXPECT_EQ(PastedLineText(QStringLiteral("abcdef"), 3), "abc");
}

// A field that refuses typed ' and ; as the forms' sender and name fields do
// (and, with `leerzeichen`, the blank, as a number field does).
class Tippregel : public QObject {
public:
    using QObject::QObject;
    int gesehen = 0;
    bool leerzeichen = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        ++gesehen;
        return t == QStringLiteral("'") || t == QStringLiteral(";") || (leerzeichen && t == QStringLiteral(" "));
    }
};

class Einfuegen : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallPasteRules();
        feld.installEventFilter(&regel);
        beschriftung.setBuddy(&feld);
        QGuiApplication::clipboard()->setText(QStringLiteral("Haus Alt\tZeile2") + QChar(1) + QStringLiteral("\n"));
    }
    ScriptedAnswerer antworten{[](const QString& was) { ADD_FAILURE() << was.toStdString(); }};
    QWidget fenster;
    QLabel beschriftung{QStringLiteral("&Absender:"), &fenster};
    QLineEdit feld{&fenster};
    Tippregel regel;
};

TEST_F(Einfuegen, JederWegGehtDurchDieTippregeln)
{
    const QString erwartet = QStringLiteral("Haus Alt Zeile2");
    // Ctrl+V and Shift+Ins.
    for (auto [taste, mod] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        feld.clear();
        tasteDruecken(&feld, taste, mod);
        EXPECT_EQ(feld.text(), erwartet);
    }
    EXPECT_EQ(regel.gesehen, 2 * 15);  // each character of the cleaned text came as a key

    // The context menu's "Einfügen", in place of the selection.
    feld.setText(QStringLiteral("vorher"));
    feld.setSelection(0, 3);
    QContextMenuEvent menuereignis(QContextMenuEvent::Mouse, QPoint(2, 2), feld.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&feld, &menuereignis);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* einfuegen = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(einfuegen, nullptr);
    einfuegen->trigger();
    menu->close();
    EXPECT_EQ(feld.text(), erwartet + QStringLiteral("her"));

    // A drop is a paste at the drop point.
    feld.setText(QStringLiteral("XY"));
    QMimeData daten;
    daten.setText(QStringLiteral("ab\nc"));
    QDragEnterEvent hinein(QPoint(0, 0), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&feld, &hinein);
    QDropEvent drop(QPointF(0, 0), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&feld, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(feld.text(), QStringLiteral("ab cXY"));
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// A paste goes in whole or not at all: a character the field's rules refuse
// anywhere in it, or a text too long for the field, leaves the field as it
// was (text and selection) and says so once, naming the field by its label.
TEST_F(Einfuegen, GanzOderGarNicht)
{
    struct Fall {
        const char* was;
        QString eingefuegt;
        int laenge;          // the field's length limit (0: none)
        bool leerzeichen;    // the field refuses blanks
        QString steht;       // empty: refused, the field unchanged
        const char* meldung; // what the message says after the field's name
    };
    const Fall faelle[] = {
        {"a refused key in the middle", QStringLiteral("Haus; 'Alt'"), 0, false, QString(), "das Zeichen ';'"},
        {"a tab inside, where blanks are refused", QStringLiteral("12\t50"), 0, true, QString(), "das Leerzeichen"},
        {"a blank inside, where blanks are refused", QStringLiteral("1 250,00"), 0, true, QString(), "das Leerzeichen"},
        {"too long", QStringLiteral("Haus Alt Zeile2"), 12, false, QString(), "höchstens 12 Zeichen"},
        // Blanks around the text may go where the field takes no blank.
        {"blanks around it", QStringLiteral("  1250,00 \r\n"), 0, true, QStringLiteral("ab1250,00cd"), ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        feld.setMaxLength(f.laenge > 0 ? f.laenge : 32767);
        regel.leerzeichen = f.leerzeichen;
        feld.setText(QStringLiteral("abXYcd"));
        feld.setSelection(2, 2);
        const auto vorher = antworten.shown().size();
        EXPECT_EQ(PasteAsTyping(feld, f.eingefuegt), !f.steht.isEmpty());
        if (f.steht.isEmpty()) {
            EXPECT_EQ(feld.text(), "abXYcd");
            EXPECT_EQ(feld.selectedText(), "XY");
            ASSERT_EQ(antworten.shown().size(), vorher + 1);
            const QString meldung = antworten.shown().constLast().text;
            EXPECT_TRUE(meldung.startsWith(QStringLiteral("Das Feld 'Absender' "))) << meldung.toStdString();
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
            EXPECT_TRUE(meldung.endsWith(QStringLiteral("Es wurde nichts eingefügt."))) << meldung.toStdString();
        } else {
            EXPECT_EQ(antworten.shown().size(), vorher);
        }
    }
    regel.leerzeichen = false;
    // What fits exactly goes in whole.
    feld.setMaxLength(12);
    feld.setText(QStringLiteral("abcd"));
    feld.setCursorPosition(2);
    EXPECT_TRUE(PasteAsTyping(feld, QStringLiteral("Haus Alt")));
    EXPECT_EQ(feld.text(), "abHaus Altcd");
}

TEST_F(Einfuegen, KombifeldUndNurLesen)
{
    // An editable combo box: the keys reach the rules on its edit part, and
    // its completion adds nothing to the pasted text.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Hausmeister"), QStringLiteral("Haus Alt Zeile2 und mehr")});
    Tippregel comboRegel;
    combo.lineEdit()->installEventFilter(&comboRegel);
    combo.installEventFilter(&comboRegel);
    combo.setEditText(QString());
    QCompleter* vervollstaendigung = new QCompleter(QStringList{QStringLiteral("Hausmeister")}, &combo);
    vervollstaendigung->setCompletionMode(QCompleter::InlineCompletion);
    combo.setCompleter(vervollstaendigung);
    tasteDruecken(&combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo.currentText(), "Haus Alt Zeile2");
    combo.setEditText(QString());
    EXPECT_TRUE(PasteAsTyping(*combo.lineEdit(), QStringLiteral("Haus")));
    EXPECT_EQ(combo.currentText(), "Haus");
    // The completion is back for typing, working for the box.
    EXPECT_EQ(combo.completer(), vervollstaendigung);
    EXPECT_EQ(combo.lineEdit()->completer(), vervollstaendigung);
    EXPECT_EQ(vervollstaendigung->widget(), &combo);
    // A combo box named by its label: the paste's message names it.
    SetFieldLabel(&combo, QStringLiteral("Zahlart"));
    combo.setEditText(QStringLiteral("Bar"));
    EXPECT_FALSE(PasteAsTyping(*combo.lineEdit(), QStringLiteral("a;b")));
    EXPECT_EQ(combo.currentText(), "Bar");
    ASSERT_FALSE(antworten.shown().isEmpty());
    EXPECT_TRUE(antworten.shown().constLast().text.startsWith(QStringLiteral("Das Feld 'Zahlart' ")));

    QLineEdit nurLesen(QStringLiteral("fest"));
    nurLesen.setReadOnly(true);
    tasteDruecken(&nurLesen, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nurLesen.text(), "fest");
}

} // namespace
