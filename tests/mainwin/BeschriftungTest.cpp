// Renaming the booking-kind frame and the room header with the right mouse
// button: the refused characters, the settings rows and the list captions.
#include "Hauptfenstertest.h"

#include "plan/PlanRaster.h"
#include "platform/Captions.h"

#include <QApplication>
#include <QMouseEvent>

using namespace kv;

namespace {

void rechtsklick(QWidget* w)
{
    const QPointF p(5, 5);
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

const QString Frage = QStringLiteral("Bitte geben Sie die neue Bezeichnung ein.");
const QString Semikolon = QStringLiteral("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'.");
const QString Tilde = QStringLiteral("Bitte verwenden Sie in der Bezeichnung keine Tilde '~'.");

} // namespace

TEST_F(Hauptfenstertest, BeschriftungenUmbenennen)
{
    betriebsbereit();
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Beschriftungen', 'Spaltenbeschriftung')"));
    lokal->execute(QStringLiteral(
        "INSERT INTO tblParameter (Satz, F1, F2) VALUES ('Beschriftungen', 'Reserviert von:', 'Zimmer')"));
    lokal->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F5, F6, F17) "
                                  "VALUES ('SpaltenBeschriftung', 'Straße', 'Zimmer', 'Abkürzung')"));
    auto feld = [&](const char* satz, const char* f) {
        return lokal->scalar(QStringLiteral("SELECT %1 FROM tblParameter WHERE Satz = ?").arg(QLatin1String(f)),
                             {QString::fromLatin1(satz)});
    };
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lbZimmerUeberschrift->text(), "Zimmer");

    // Refused characters ask again (the semicolon first); blanks and Cancel
    // change nothing.
    antworten->replyInput(QStringLiteral("Zimmer; Suite"))
        .replyInput(QStringLiteral("Zi~mmer"))
        .replyInput(QStringLiteral("a~;b"))
        .replyInput(QStringLiteral("   "))
        .cancelInput();
    rechtsklick(f->lbZimmerUeberschrift);
    rechtsklick(f->lbZimmerUeberschrift);
    EXPECT_EQ(antworten->shownTexts(), QStringList({Frage, Semikolon, Frage, Tilde, Frage, Semikolon, Frage, Frage}));
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(Prog().Programmtitel));
    EXPECT_EQ(antworten->shown().at(1).caption, Caption());
    EXPECT_EQ(f->lbZimmerUeberschrift->text(), "Zimmer");
    EXPECT_EQ(feld("Beschriftungen", "F2").toString(), "Zimmer");

    // Stored as typed; the list's room column follows, its other columns
    // keep their captions.
    antworten->replyInput(QStringLiteral(" Appartment"));
    rechtsklick(f->lbZimmerUeberschrift);
    EXPECT_EQ(f->lbZimmerUeberschrift->text(), " Appartment");
    EXPECT_EQ(feld("Beschriftungen", "F2").toString(), " Appartment");
    EXPECT_EQ(feld("Beschriftungen", "F1").toString(), "Reserviert von:");
    EXPECT_EQ(feld("Spaltenbeschriftung", "F6").toString(), " Appartment");
    EXPECT_EQ(feld("Spaltenbeschriftung", "F5").toString(), "Straße");
    EXPECT_EQ(feld("Spaltenbeschriftung", "F17").toString(), "Abkürzung");

    // Without the list's row (and without 'Beschriftungen') the frame's
    // caption is stored in a new 'Beschriftungen' row and no list row appears.
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Beschriftungen', 'Spaltenbeschriftung')"));
    antworten->replyInput(QStringLiteral("Reserviert als:"));
    rechtsklick(f->fraBelegungsart);
    EXPECT_EQ(f->fraBelegungsart->title(), "Reserviert als:");
    EXPECT_EQ(feld("Beschriftungen", "F1").toString(), "Reserviert als:");
    EXPECT_TRUE(feld("Beschriftungen", "F2").isNull());
    EXPECT_FALSE(feld("Spaltenbeschriftung", "F17").isValid());
    QMouseEvent bewegt(QEvent::MouseMove, QPointF(3, 3), f->fraBelegungsart->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->fraBelegungsart, &bewegt);
    EXPECT_EQ(f->lblHilfe->toPlainText(), "Wählen Sie vor Anlegen einer neuen Reservierung 'Reserviert als:' aus.");
    EXPECT_EQ(antworten->pendingReplies(), 0);
}

// A write that fails halfway (the list's row refuses the change) leaves both
// rows and the caption as they were, and says why.
TEST_F(Hauptfenstertest, BeschriftungFehlgeschlagenBleibtAlles)
{
    betriebsbereit();
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Beschriftungen', 'Spaltenbeschriftung')"));
    lokal->execute(QStringLiteral(
        "INSERT INTO tblParameter (Satz, F1, F2) VALUES ('Beschriftungen', 'Reserviert von:', 'Zimmer')"));
    lokal->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F6) VALUES ('Spaltenbeschriftung', 'Zimmer')"));
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    lokal->execute(QStringLiteral("CREATE TEMP TRIGGER sperre BEFORE UPDATE OF F6 ON kv_main.tblParameter "
                                  "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    antworten->replyInput(QStringLiteral("Appartment"));
    rechtsklick(f->lbZimmerUeberschrift);
    lokal->execute(QStringLiteral("DROP TRIGGER temp.sperre"));
    EXPECT_EQ(f->lbZimmerUeberschrift->text(), "Zimmer");
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F2 FROM tblParameter WHERE Satz = 'Beschriftungen'")).toString(),
              "Zimmer");
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_TRUE(antworten->shown().at(1).text.startsWith(QStringLiteral("Datenbankfehler")));
    EXPECT_EQ(antworten->shown().at(1).caption, Caption(Prog().Programmtitel));
    EXPECT_EQ(antworten->shown().at(1).style, MsgStyle(MsgButtons::OK | MsgIcon::Information));
}

// The room column is as wide as the longest room name and its caption: a
// long name ends before the extra columns and the plan, the default caption
// "Bezeichnung" (no captions row) is whole, and so is a longer caption typed
// later (the window is built again for it).
TEST_F(Hauptfenstertest, ZimmerspalteZeigtNamenUndUeberschriftGanz)
{
    betriebsbereit();
    for (kv::db::Database* d : {lokal.get(), beispiel.get()}) {
        d->execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = 'Ferienwohnung Seeblick', Zusatz1 = 1 "
                                  "WHERE Zimmernummer = 3"));
        d->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Beschriftungen'"));
    }
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lbZimmerUeberschrift->text(), "Bezeichnung");
    const PlanRaster& R = *f->Raster();
    const plan::Beschriftung& name = R.lblZimmerNr[3];
    ASSERT_EQ(name.Caption, "Ferienwohnung Seeblick");
    const QRect feld = R.pixel(name.Left, name.Top, name.Width, name.Height);
    EXPECT_LE(QFontMetrics(f->lbZimmerUeberschrift->font()).horizontalAdvance(name.Caption) + 4, feld.width());
    EXPECT_LE(feld.right(), R.pixel(R.txtSpalte1[3].Left, 0, 1, 1).left());
    EXPECT_LT(R.txtSpalte1[3].Left, R.Tag1[0].Left);
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");

    antworten->replyInput(QStringLiteral("Ferienwohnungen und Zimmer"));
    rechtsklick(f->lbZimmerUeberschrift);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = frmMain::Instanz();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lbZimmerUeberschrift->text(), "Ferienwohnungen und Zimmer");
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
}
