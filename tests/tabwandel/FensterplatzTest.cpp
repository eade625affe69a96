#include "tabwandel/frmHaupt.h"
#include "tabwandel/Tabwandel.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace kv::tabwandel;

// The update window opens whole on the screen's free area (its frame and
// title bar included), centred; on a small screen it is made smaller.
TEST(Fensterplatz, GanzAufDemBildschirm)
{
    const struct {
        QRect frei;
        QSize erwartet;
    } faelle[] = {
        {QRect(0, 0, 1920, 1040), QSize(720, 480)},     // 1920×1080 with a panel
        {QRect(0, 32, 1920, 1048), QSize(720, 480)},    // the panel at the top
        {QRect(1920, 0, 1280, 1024), QSize(720, 480)},  // the second screen
        {QRect(0, 0, 640, 460), QSize(624, 412)},       // smaller than the window
    };
    for (const auto& f : faelle) {
        const QRect platz = Fensterplatz(QSize(720, 480), f.frei);
        EXPECT_EQ(platz.size(), f.erwartet);
        // With its frame (title bar 40, border 8) inside the free area and centred.
        const QRect aussen = platz.adjusted(-8, -40, 8, 8);
        EXPECT_TRUE(f.frei.contains(aussen)) << platz.top() << ' ' << platz.bottom();
        EXPECT_LE(std::abs(aussen.center().y() - f.frei.center().y()), 1);
        EXPECT_LE(std::abs(aussen.center().x() - f.frei.center().x()), 1);
    }
}

// A long line of the log (a path, a template's name) wraps at the box's
// edge: every line is read whole, none runs on behind a scroll bar.
TEST(Fensterplatz, ProtokollzeilenGanzOhneScrollbalken)
{
    Fortschritt().leeren();
    Fortschritt().zeile(QStringLiteral("    Word-Dokument /home/pension/.local/share/Kalvora/Vorlagen/"
                                       "resbestätigung.doc wurde angepasst."));
    {
        frmHaupt f;
        f.resize(720, 480);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.txtFortschritt->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(f.txtFortschritt->toPlainText().contains(QStringLiteral("resbestätigung.doc wurde angepasst.")));
        f.hide();
    }
    Fortschritt().leeren();
}
