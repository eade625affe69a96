#include "platform/PasteRules.h"
#include "tests/support/Tasten.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(PastedLineText(f.eingefuegt), f.gezeigt) << f.eingefuegt.toStdString();
    EXPECT_EQ(PastedLineText(QStringLiteral("abcdef"), 3), "abc");
}

// A field that refuses typed ' and ; as the forms' sender and name fields do.
class Tippregel : public QObject {
public:
    using QObject::QObject;
    int gesehen = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        ++gesehen;
        return t == QStringLiteral("'") || t == QStringLiteral(";");
    }
};

class Einfuegen : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallPasteRules();
        feld.installEventFilter(&regel);
        QGuiApplication::clipboard()->setText(QStringLiteral("Haus; 'Alt'\tZeile2") + QChar(1) + QStringLiteral("\n"));
    }
    Tippregel regel;
    QLineEdit feld;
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
    EXPECT_EQ(regel.gesehen, 2 * 18);  // each character of the cleaned text came as a key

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
    daten.setText(QStringLiteral("a;b\nc"));
    QDragEnterEvent hinein(QPoint(0, 0), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&feld, &hinein);
    QDropEvent drop(QPointF(0, 0), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&feld, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(feld.text(), QStringLiteral("ab cXY"));
}

TEST_F(Einfuegen, LaengeKombifeldUndNurLesen)
{
    // The length limit holds as for typing, a refused character takes no room.
    feld.setMaxLength(6);
    tasteDruecken(&feld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(feld.text(), "Haus A");

    // An editable combo box: the keys reach the rules on its edit part.
    QComboBox combo;
    combo.setEditable(true);
    Tippregel comboRegel;
    combo.lineEdit()->installEventFilter(&comboRegel);
    combo.installEventFilter(&comboRegel);
    tasteDruecken(&combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo.currentText(), "Haus Alt Zeile2");

    QLineEdit nurLesen(QStringLiteral("fest"));
    nurLesen.setReadOnly(true);
    tasteDruecken(&nurLesen, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nurLesen.text(), "fest");
}

} // namespace
