/*
 * Exercises the message, input, file, colour, printer and dialog prompts, partly with scripted
 * answers and partly with real Qt widgets. In the scripted tests the replies are queued first, the
 * prompts use them up in order, and shown() is read afterwards to see what was asked. Tests that
 * open a Qt box queue a zero-delay timer before the blocking call, so that its lambda runs inside
 * the modal loop, inspects the box and closes it. The rest check filter texts, translations and
 * window sizes on the widgets themselves. A translator is installed for the whole application, so
 * a test that installs one removes it again.
 */
#include "platform/Messages.h"
#include "platform/QtGerman.h"
#include "platform/Captions.h"
#include "platform/ScreenFit.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace kv;

namespace {

TEST(Messages, ScriptedAnswersComeInOrderAndEverythingShownIsRecorded)
{
    // Three replies serve four prompts: No goes to the first question, 30 to the input box and
    // Cancel to the last box, because the notice in between takes none from the queue.
    TestAnswers answers;
    answers.reply(MsgResult::No).replyInput(QStringLiteral("30")).reply(MsgResult::Cancel);

    EXPECT_EQ(MsgBox(QStringLiteral("Änderungen speichern?"),
                     MsgButtons::YesNo | MsgIcon::Question | MsgDefault::Button2,
                     QStringLiteral("Kalvora 1")),
              MsgResult::No);
    // OK-only notices need no scripted answer but are recorded.
    EXPECT_EQ(MsgBox(QStringLiteral("Die Daten wurden gelöscht")), MsgResult::OK);
    EXPECT_EQ(InputBox(QStringLiteral("Tage?"), QStringLiteral("Korrektur"), QStringLiteral("6"),
                       QPoint(1440, 720)),
              "30");
    EXPECT_EQ(MsgBox(QStringLiteral("Bitte wiederholen Sie die Eingabe."),
                     MsgButtons::RetryCancel | MsgIcon::Exclamation),
              MsgResult::Cancel);

    const auto& shown = answers.shown();
    // The size is asserted, not just expected, because the checks below index up to shown[3].
    ASSERT_EQ(shown.size(), 4);
    // The style joined with | at the call must equal one built from its three parts, so no flag is
    // lost on the way into the record.
    EXPECT_EQ(shown[0].style, MsgStyle(MsgButtons::YesNo, MsgIcon::Question, MsgDefault::Button2));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Kalvora 1"));
    // The record holds the answer as the German text of the button, not as the MsgResult value.
    EXPECT_EQ(shown[0].answer, "Nein");
    EXPECT_EQ(shown[1].kind, PromptKind::Message);
    EXPECT_FALSE(shown[1].caption.has_value()); // none of its own
    EXPECT_EQ(shown[1].answer, "OK");
    EXPECT_EQ(shown[2].kind, PromptKind::Input);
    EXPECT_EQ(shown[2].caption, QStringLiteral("Korrektur"));
    EXPECT_EQ(shown[2].defaultText, "6");
    // The position is recorded exactly as the caller passed it, without a change of unit.
    EXPECT_EQ(shown[2].position, QPoint(1440, 720));
    EXPECT_EQ(shown[3].style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(answers.shownTexts(),
              QStringList({"Änderungen speichern?", "Die Daten wurden gelöscht", "Tage?",
                           "Bitte wiederholen Sie die Eingabe."}));
}

TEST(Messages, CancelOfEachDialogIsItsOwnResult)
{
    TestAnswers answers;
    // The replies must stand in the order of the calls below. One file reply serves both dialogs:
    // the cancel goes to the open dialog, the path to the save dialog.
    answers.cancelInput().cancelFile().replyFile(QStringLiteral("/d/Kalvora.mdb")).cancelColour()
        .replyColour(0xC0C0FF).replyPrinter(false);

    // QString compares null and empty as equal, so a caller using == cannot tell a cancelled input
    // from an empty one.
    EXPECT_EQ(InputBox(QStringLiteral("Name?")), QString()); // like an empty answer
    FileDialogRequest angaben;
    angaben.filter = QStringLiteral("Kalvora.mdb(Kalvora.mdb)|Kalvora.mdb|Access Datenbanken (*.mdb)|*.mdb|");
    angaben.fileName = QStringLiteral("Kalvora.mdb");
    angaben.folder = QStringLiteral("/d");
    EXPECT_EQ(FileOpenDialog(angaben), std::nullopt);
    EXPECT_EQ(FileSaveDialog(angaben), QStringLiteral("/d/Kalvora.mdb"));
    // A cancelled colour dialog gives nullopt and not a number, so that colour 0 remains a
    // possible choice.
    EXPECT_EQ(ColourDialog(0xFF), std::nullopt);
    EXPECT_EQ(ColourDialog(0xFF), 0xC0C0FFu);
    QPrinter printer;
    EXPECT_FALSE(PrinterDialog(printer));

    // Index 0 is the input box, so the file dialogs start at 1.
    EXPECT_EQ(answers.shown()[1].kind, PromptKind::FileOpen);
    EXPECT_EQ(answers.shown()[1].filter, angaben.filter);
    EXPECT_EQ(answers.shown()[2].kind, PromptKind::FileSave);
    // The record keeps the colour the dialog was opened with; this one was cancelled and has no
    // chosen colour.
    EXPECT_EQ(answers.shown()[3].colour, 0xFFu);
}

TEST(Messages, APromptNobodyScriptedFailsTheTest)
{
    // Each case pairs a script with one prompt that this script cannot answer. The text in what is
    // printed on failure to tell the cases apart.
    struct Case {
        const char* what;
        std::function<void(ScriptedAnswerer&)> script;
        std::function<void()> prompt;
    };
    const Case cases[] = {
        {"no answer left", [](ScriptedAnswerer&) {},
         [] { MsgBox(QStringLiteral("Löschen?"), MsgButtons::YesNo); }},
        {"answer of another kind", [](ScriptedAnswerer& a) { a.replyInput(QStringLiteral("x")); },
         [] { MsgBox(QStringLiteral("Löschen?"), MsgButtons::OKCancel); }},
        {"answer that is no button of the box", [](ScriptedAnswerer& a) { a.reply(MsgResult::Yes); },
         [] { MsgBox(QStringLiteral("Löschen?"), MsgButtons::OKCancel); }},
        {"OK-only without auto-acknowledge",
         [](ScriptedAnswerer& a) { a.setAutoAcknowledge(false); },
         [] { MsgBox(QStringLiteral("Gespeichert.")); }},
        {"dialog of another name",
         [](ScriptedAnswerer& a) { a.replyDialog([](QDialog&) { return 1; }, QStringLiteral("frmA")); },
         [] { QDialog d; d.setObjectName(QStringLiteral("frmB")); ShowModal(d); }},
    };
    for (const Case& c : cases) {
        // Declared outside the block because the answerer keeps a reference to it and may still
        // call the hook from its destructor, when a reply is left over.
        QStringList hooked;
        bool thrown = false;
        {
            ScriptedAnswerer answers([&](const QString& w) { hooked.append(w); });
            c.script(answers);
            try {
                // Only UnexpectedPrompt is caught, so another exception fails the test instead of
                // counting as the expected refusal.
                c.prompt();
            } catch (const UnexpectedPrompt&) {
                thrown = true;
            }
            // A refused prompt is recorded too, and only once.
            EXPECT_EQ(answers.shown().size(), 1) << c.what;
        }
        EXPECT_TRUE(thrown) << c.what;
        // The hook fires even when the code under test swallows the exception.
        EXPECT_FALSE(hooked.isEmpty()) << c.what;
    }
}

TEST(Messages, AnswersLeftUnusedAreAFailure)
{
    QStringList hooked;
    {
        // The inner block ends the life of the answerer. The report about the unused Yes comes
        // from that, so the count may be read only after the closing brace.
        ScriptedAnswerer answers([&](const QString& w) { hooked.append(w); });
        answers.reply(MsgResult::Yes);
    }
    EXPECT_EQ(hooked.size(), 1);
}

TEST(Messages, AHeadlessRunWithoutAnswererRefusesInsteadOfWaiting)
{
    // The refusal is expected of a run without a display, so the test stops here on another
    // platform rather than go on to prompts that might open. No answerer may be in place, which is
    // why none is created in this test.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_THROW(MsgBox(QStringLiteral("Frage?"), MsgButtons::YesNo), UnexpectedPrompt);
    EXPECT_THROW(InputBox(QStringLiteral("Frage?")), UnexpectedPrompt);
}

TEST(Messages, AModalDialogIsWorkedByItsScript)
{
    TestAnswers answers;
    // The dialog script is queued before the Yes because the dialog is asked first. While the
    // script runs, its own MsgBox takes the next reply from the same queue. Yes leads to accept(),
    // which sets the result to 1, and the script hands that back as the result of ShowModal.
    answers.replyDialog(
        [](QDialog& d) {
            d.findChild<QLineEdit*>()->setText(QStringLiteral("neu"));
            // A prompt of the dialog itself while it is open.
            if (MsgBox(QStringLiteral("Übernehmen?"), MsgButtons::YesNo) == MsgResult::Yes)
                d.accept();
            return d.result();
        },
        QStringLiteral("frmTest"));
    answers.reply(MsgResult::Yes);

    QDialog dlg;
    // The object name must match the name given to replyDialog; a different one is refused as an
    // unexpected prompt.
    dlg.setObjectName(QStringLiteral("frmTest"));
    dlg.setWindowTitle(QStringLiteral("Test"));
    // The dialog owns the line edit as its child, which lets the script find it by type. It lives
    // as long as dlg, so reading it after ShowModal is valid.
    auto* edit = new QLineEdit(&dlg);
    EXPECT_EQ(ShowModal(dlg), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "neu");
    ASSERT_EQ(answers.shown().size(), 2);
    // The dialog comes first in the record although the box inside it was answered earlier:
    // entries follow the order of opening, and the answer of the dialog is filled in when it ends.
    EXPECT_EQ(answers.shown()[0].dialogName, "frmTest");
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("Test"));
    EXPECT_EQ(answers.shown()[0].answer, "1");
}

TEST(Messages, QtBoxesHaveGermanButtonsAndNoApplicationNameForNoCaption)
{
    // The Qt answerer is called directly, so the box really opens even though the run is headless.
    QtAnswerer qt;
    QStringList texts;
    QString title;
    // message() blocks until the box closes. The timer has to be queued before it and fires once
    // the modal loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            texts.append(b->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Nein"))
                b->click();
    });
    Prompt p;
    p.text = QStringLiteral("Möchten Sie die Datenbanken jetzt sichern?");
    p.style = MsgButtons::YesNoCancel | MsgIcon::Question;
    EXPECT_EQ(qt.message(p), MsgResult::No);
    // Sorted because the order of the buttons in the box is not part of what is tested.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Abbrechen", "Ja", "Nein"}));
    // The prompt has no caption, so the title comes from defaultCaption(), which must not name the
    // program.
    EXPECT_EQ(title, defaultCaption());
    EXPECT_FALSE(title.contains(QLatin1String("Kalvora")));
}

// A question whose lines were joined by carriage returns is shown on its
// lines, and its box stays narrow enough for the screen.
TEST(Messages, CarriageReturnsBreakTheLinesOfTheBoxes)
{
    // A lone \r, the pair \r\n and a lone \n each give one break; the pair must not leave an empty
    // line between b and c.
    EXPECT_EQ(messageLines(QStringLiteral("a\rb\r\nc\nd")), "a\nb\nc\nd");

    const QString zeile = QStringLiteral("Die Bezeichnungen 'eins', 'zwei', 'drei' etc. ermöglichen die Übernahme als "
                                         "Personenzahl in die Reservierung, eine lange Zeile.");
    QtAnswerer qt;
    QString gezeigt;
    int breite = 0;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        gezeigt = dlg->labelText();
        // The width is read while the dialog is open, before reject() ends it and makes input()
        // return nullopt.
        breite = dlg->width();
        dlg->reject();
    });
    Prompt p;
    p.kind = PromptKind::Input;
    // Three lines joined by two carriage returns, so the label must hold exactly two line feeds.
    // The long lines may be wrapped for display, but not by adding breaks to the text itself.
    p.text = QStringLiteral("Bitte geben Sie eine Bezeichnung an:") + u'\r' + zeile + u'\r' + zeile;
    EXPECT_EQ(qt.input(p), std::nullopt);
    EXPECT_EQ(gezeigt.count(u'\n'), 2);
    EXPECT_FALSE(gezeigt.contains(u'\r'));
    EXPECT_GT(breite, 0);
    // Without wrapping, the long line would decide the width of the box; the limit leaves it room
    // on a screen 800 pixels wide.
    EXPECT_LT(breite, 800);
}

TEST(Messages, FileFiltersInTheOldFormBecomeQtNameFilters)
{
    // The old form alternates description and patterns between bars, with or without a bar at the
    // end. Semicolons between patterns become blanks, so Word|*.doc;*.rtf turns into Word (*.doc
    // *.rtf). A bracket without patterns, as in Sicherung (alt), is part of the description and
    // the patterns follow in a bracket of their own. Empty input gives an empty list, not one
    // empty filter.
    const struct {
        QString in;
        QStringList out;
    } cases[] = {
        {"Kalvora.mdb(Kalvora.mdb)|Kalvora.mdb|Access Datenbanken (*.mdb)|*.mdb|",
         {"Kalvora.mdb(Kalvora.mdb)", "Access Datenbanken (*.mdb)"}},
        {"Word|*.doc;*.rtf|Alle Dateien|*.*", {"Word (*.doc *.rtf)", "Alle Dateien (*.*)"}},
        // Patterns the description already shows are shown once.
        {"HTML (*.html;*.htm)|*.html;*.htm", {"HTML (*.html *.htm)"}},
        {"GIF (*.gif;*.GIF)|*.gif;*.GIF|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg",
         {"GIF (*.gif *.GIF)", "JPEG (*.jpg *.jpeg)"}},
        {"Sicherung (alt)|*.bak", {"Sicherung (alt) (*.bak)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtNameFilters(c.in), c.out) << c.in.toStdString();
}

// Qt's own dialogs speak German once the programs install its catalogue.
TEST(Messages, QtsOwnDialogTextsInGerman)
{
    // The caller has to remove and delete the returned translator. It is null when the German
    // catalogue cannot be loaded.
    QTranslator* deutsch = InstallQtGermanTranslations();
    ASSERT_NE(deutsch, nullptr) << "qt6-translations-l10n fehlt";
    EXPECT_TRUE(QCoreApplication::translate("QFileDialog", "Look in:").startsWith(QStringLiteral("Suchen in")))
        << QCoreApplication::translate("QFileDialog", "Look in:").toStdString();
    // Removed before it is deleted, so that no lookup reaches a dead translator. Without one,
    // translate() returns its source text, which proves that later tests start in the original
    // state.
    QCoreApplication::removeTranslator(deutsch);
    delete deutsch;
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// The file dialog's list shows its dates in German whatever the system's
// locale, and once the folder is read every column is as wide as its German
// header and its texts.
TEST(Messages, FileDialogDatesInGermanAndColumnsWhole)
{
    QTranslator* deutsch = InstallQtGermanTranslations();
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(QStringLiteral("Kalvora.mdb")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("x");
    datei.close();
    // Setting the time needs an open file. It is opened again for reading only, after the writing
    // has been closed, so that no late flush of the x moves the modification time.
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    ASSERT_TRUE(datei.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    datei.close();

    QFileDialog dlg(nullptr, QString(), ordner.path());
    PrepareFileDialog(dlg);
    // The model and the tree view exist only in Qt's own dialog, not in a native one. Finding both
    // is therefore a condition for everything that follows.
    auto* dateien = dlg.findChild<QFileSystemModel*>();
    auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(dateien && liste);
    QEventLoop warten;
    // Connected before show() so that the signal is not missed. Queued, the quit is delivered by
    // the event loop: slots called directly by the same signal have finished by then, and a signal
    // sent before exec() still ends the wait.
    QObject::connect(dateien, &QFileSystemModel::directoryLoaded, &warten, &QEventLoop::quit, Qt::QueuedConnection);
    dlg.show();
    // A model that never reports fails below. The limit ends with the wait,
    // so that it never fires inside a later test.
    QTimer grenze;
    grenze.setSingleShot(true);
    QObject::connect(&grenze, &QTimer::timeout, &warten, &QEventLoop::quit);
    grenze.start(30000);
    warten.exec();

    // Column 3 of the file system model is the modification date. The folder holds a single file,
    // so row 0 below the root index is Kalvora.mdb.
    const QModelIndex zeile = liste->model()->index(0, 3, liste->rootIndex());
    ASSERT_TRUE(zeile.isValid());
    EXPECT_EQ(zeile.data().toString(), "05.03.2026 14:07");
    QHeaderView* kopf = liste->header();
    EXPECT_EQ(liste->model()->headerData(3, Qt::Horizontal).toString(), "Änderungsdatum");
    for (int c = 0; c < kopf->count(); ++c)
        EXPECT_GE(kopf->sectionSize(c), HeaderTextWidth(*kopf, c)) << c;
    // The cast is needed because QTreeView makes sizeHintForColumn protected while the base class
    // has it public. The call is virtual and still reaches the tree view's own version.
    EXPECT_GE(kopf->sectionSize(3), static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(3));
    // A whole date with its time, whatever the file's date.
    EXPECT_GE(kopf->sectionSize(3), liste->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2026 23:59")) + 6);
    // At its opening size every column is in sight, the date too: none
    // behind the scroll bar.
    QCoreApplication::processEvents();
    // length() is the sum of all column widths; if it exceeds the viewport, the last column is
    // partly out of sight.
    EXPECT_LE(kopf->length(), liste->viewport()->width());
    EXPECT_LE(dlg.frameGeometry().right(), dlg.screen()->availableGeometry().right());
    dlg.hide();
    // Null is allowed here, as this test does not insist on the catalogue.
    if (deutsch) {
        QCoreApplication::removeTranslator(deutsch);
        delete deutsch;
    }
}

// A window opens whole on the free area of its screen (its frame and title
// bar included), centred; on a small screen it is made smaller.
TEST(Messages, FensterplatzGanzAufDemBildschirm)
{
    // The expected sizes are those of the content, without the frame. On 1024×600 the frame leaves
    // 1024 - 16 = 1008 by 600 - 48 = 552. On 1024×736 the height left is 688, more than the wanted
    // 653, so only the width shrinks. Origins other than 0 check that the place is computed
    // relative to the free area.
    const struct {
        QRect frei;
        QSize erwartet;
    } faelle[] = {
        {QRect(0, 0, 1920, 1040), QSize(1213, 653)},    // 1920×1080 with a panel
        {QRect(0, 0, 1024, 600), QSize(1008, 552)},     // a small screen
        {QRect(0, 32, 1024, 736), QSize(1008, 653)},    // 1024×768, the panel at the top
        {QRect(1920, 0, 1280, 1024), QSize(1213, 653)}, // the second screen
    };
    for (const auto& f : faelle) {
        const QRect platz = WindowPlace(QSize(1213, 653), f.frei);
        EXPECT_EQ(platz.size(), f.erwartet);
        // WindowPlace returns the content rectangle, so the frame is added back before testing
        // that the whole window lies inside the free area.
        const QRect aussen = platz.marginsAdded(kWindowFrame);
        EXPECT_TRUE(f.frei.contains(aussen)) << platz.top() << ' ' << platz.bottom();
        // One pixel of difference is allowed because an odd remainder cannot be halved: 1920 -
        // 1213 leaves 707. QRect::center() also rounds to whole pixels.
        EXPECT_LE(std::abs(aussen.center().x() - f.frei.center().x()), 1);
        EXPECT_LE(std::abs(aussen.center().y() - f.frei.center().y()), 1);
    }
}

// A short message under a long caption: the box is wide enough for the
// window system to show the whole title beside its buttons.
TEST(Messages, MeldungIstBreitGenugFuerIhrenTitel)
{
    QMessageBox box;
    box.setText(QStringLiteral("Gespeichert."));
    box.setWindowTitle(QStringLiteral("Haus Bergwiesenhof am Feldberg"));
    box.setIcon(QMessageBox::Information);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // Called after the caption is set, since the width depends on it, and before show(), so that
    // the box opens at its final size.
    FitTitle(box);
    box.show();
    QCoreApplication::processEvents();
    QFont titel = box.font();
    // The title is measured in bold, which is normally wider than the box's own font, and
    // kTitleBarReserve is added for the rest of the title bar.
    titel.setBold(true);
    EXPECT_GE(box.width(), QFontMetrics(titel).horizontalAdvance(box.windowTitle()) + kTitleBarReserve);
    EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
    box.hide();
}

} // namespace
