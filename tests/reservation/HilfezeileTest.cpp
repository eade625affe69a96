// The reservation editor's help line: every text it shows stands whole at
// the default font, in the small and the large form, over the locked and
// the opened address block.
#include "tests/reservation/Editorfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace kv;

using Editor = Editorfixture;

TEST_F(Editor, JederHilfetextStehtGanzInDerHilfezeile)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    QLabel& zeile = *f->sspHilfe;
    int gezeigt = 0;
    // The text the pointer over each control shows, as the window's own
    // handlers set it.
    auto allePruefen = [&](const char* stand) {
        for (QWidget* w : f->flaeche->findChildren<QWidget*>()) {
            zeile.clear();
            QEvent rein(QEvent::Enter);
            QCoreApplication::sendEvent(w, &rein);
            if (zeile.text().isEmpty())
                continue;
            ++gezeigt;
            EXPECT_LE(zeile.heightForWidth(zeile.width()), zeile.height())
                << stand << ": " << w->objectName().toStdString() << ": " << zeile.text().toStdString();
        }
    };
    allePruefen("klein");
    f->cmdEditAdress_Click();
    ASSERT_FALSE(f->fldPLZ->isReadOnly());
    allePruefen("klein, Adresse offen");
    f->cmdGroesser_Click(0);
    allePruefen("gross, Adresse offen");
    EXPECT_GT(gezeigt, 100);
}

// The block-booking button explains itself under the pointer, the
// waiting-position button when a mouse button goes down on it.
TEST_F(Editor, BlockbuchungUndWartepositionErklaerenSich)
{
    frmReservierung* f = oeffnen(speichern(QStringLiteral("Berg01_09-21_09")));
    ASSERT_TRUE(f);
    QEvent rein(QEvent::Enter);
    QCoreApplication::sendEvent(f->cmdBlockbuchung, &rein);
    EXPECT_EQ(f->sspHilfe->text(),
              QStringLiteral("Legt eine neue Blockbuchung an bzw. öffnet eine bestehende Blockbuchung."));
    QCoreApplication::sendEvent(f->cmdWarten, &rein);
    EXPECT_EQ(f->sspHilfe->text(), QStringLiteral("Verschiebt die Reservierung in eine Warteposition."));
    const QPointF mitte(f->cmdWarten->rect().center());
    QMouseEvent druck(QEvent::MouseButtonPress, mitte, f->cmdWarten->mapToGlobal(mitte), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->cmdWarten, &druck);
    EXPECT_EQ(f->sspHilfe->text(), QStringLiteral("Verschiebt die aktuelle Reservierung in die Warteposition."));
}
