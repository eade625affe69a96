// The invoice windows' editable combo boxes are made without building their
// drop-down list ahead; laid out, shown and opened they must be the boxes
// setEditable(true) makes.
#include "invoices/Eingabeliste.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

namespace kv::test {
namespace {

struct Aufbau {
    QWidget fenster;
    std::vector<QComboBox*> boxen;
};

// Three boxes in a grid, filled after they are made (as the windows fill
// them: in their load, or some before, some after the first show).
void Bauen(Aufbau& a, bool eigene)
{
    auto* g = new QGridLayout(&a.fenster);
    for (int i = 0; i < 3; ++i) {
        auto* c = new QComboBox(&a.fenster);
        if (eigene)
            EditierbarMachen(*c);
        else
            c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        g->addWidget(c, 0, i);
        a.boxen.push_back(c);
    }
    a.boxen[0]->addItems({QStringLiteral("Betrag"), QStringLiteral("Prozent")});
    a.boxen[1]->addItems({QStringLiteral("Rabatt"), QStringLiteral("Skonto bei Zahlung binnen zehn Tagen")});
    a.fenster.show();
    QApplication::processEvents();
    for (int i = 0; i < 30; ++i)
        a.boxen[2]->addItem(QString::number(i));
    QApplication::processEvents();
}

TEST(Eingabeliste, GleichtDerVonSetEditable)
{
    Aufbau qt, eigen;
    Bauen(qt, false);
    Bauen(eigen, true);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QComboBox& a = *qt.boxen[i];
        QComboBox& b = *eigen.boxen[i];
        EXPECT_TRUE(b.isEditable());
        ASSERT_NE(b.lineEdit(), nullptr);
        EXPECT_EQ(a.geometry(), b.geometry());
        EXPECT_EQ(a.sizeHint(), b.sizeHint());
        EXPECT_EQ(a.minimumSizeHint(), b.minimumSizeHint());
        EXPECT_EQ(a.lineEdit()->geometry(), b.lineEdit()->geometry());
        EXPECT_EQ(a.lineEdit()->palette(), b.lineEdit()->palette());
        EXPECT_EQ(a.completer() != nullptr, b.completer() != nullptr);

        a.showPopup();
        b.showPopup();
        QApplication::processEvents();
        const QWidget* la = a.view()->window();
        const QWidget* lb = b.view()->window();
        EXPECT_EQ(la->size(), lb->size());
        EXPECT_EQ(la->mapToGlobal(QPoint()) - a.mapToGlobal(QPoint()), lb->mapToGlobal(QPoint()) - b.mapToGlobal(QPoint()));
        EXPECT_EQ(a.view()->geometry(), b.view()->geometry());
        EXPECT_EQ(a.view()->hasMouseTracking(), b.view()->hasMouseTracking());
        EXPECT_EQ(a.view()->verticalScrollBarPolicy(), b.view()->verticalScrollBarPolicy());
        EXPECT_EQ(a.view()->horizontalScrollBarPolicy(), b.view()->horizontalScrollBarPolicy());
        EXPECT_EQ(a.view()->verticalScrollBar()->isVisible(), b.view()->verticalScrollBar()->isVisible());
        a.hidePopup();
        b.hidePopup();
    }
}

} // namespace
} // namespace kv::test
