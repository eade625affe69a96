/*
 * Puts questions to the user through one exchangeable answerer. Each public call packs its
 * arguments into a Prompt and hands it to currentAnswerer(): the installed answerer if there is
 * one, else Qt's dialogs, or in a headless run an answerer that throws. The installed pointer and
 * the default caption are the shared state, kept without locks. The remaining helpers adapt button
 * sets, line ends and file filters to what Qt expects, and PrepareFileDialog shapes Qt's own file
 * dialog.
 */
#include "platform/Messages.h"

#include "platform/Captions.h"
#include "platform/Colour.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kv {

namespace {

// A box without a caption of its own shows this. A title that is empty
// would make the window system show the executable's name instead.
QString& defaultCaptionStore()
{
    static QString caption = QStringLiteral(" ");
    return caption;
}

// A missing caption and an empty one are treated alike. Message and input boxes use this; the
// file, colour and printer dialogs pass their caption on without the default.
QString shownCaption(const Caption& c)
{
    return c && !c->isEmpty() ? *c : defaultCaption();
}

// activeWindow() needs a QApplication, so under a plain core or GUI application the dialogs get no
// parent. The result is also null when no window of the program is active.
QWidget* parentWindow()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        ? QApplication::activeWindow()
        : nullptr;
}

// Refuses every prompt: the default in headless runs, where no one can click.
class HeadlessAnswerer : public Answerer {
public:
    MsgResult message(const Prompt& p) override { refuse(p); }
    std::optional<QString> input(const Prompt& p) override { refuse(p); }
    std::optional<QString> file(const Prompt& p) override { refuse(p); }
    std::optional<std::uint32_t> colour(const Prompt& p) override { refuse(p); }
    bool printer(const Prompt& p, QPrinter&) override { refuse(p); }
    int dialog(const Prompt& p, QDialog&) override { refuse(p); }

private:
    // Being noreturn lets the overrides above end without a return value.
    [[noreturn]] static void refuse(const Prompt& p)
    {
        // A dialog prompt carries no text, so its object name has to tell which one was asked for.
        const QString what = p.kind == PromptKind::Dialog ? p.dialogName : p.text;
        throw UnexpectedPrompt("Prompt in a headless run without an answerer: "
                               + what.toStdString());
    }
};

// Gives out a reference to the pointer, so that setAnswerer can assign through it. The answerer is
// not owned here: whoever installs it keeps it alive until it is replaced.
Answerer*& installed()
{
    static Answerer* a = nullptr;
    return a;
}

bool headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

// The order matters: the default button is an index into this list, and QtAnswerer::message turns
// the clicked button back into a result by its position.
QList<MsgResult> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::OK};
}

QString buttonText(MsgResult button)
{
    switch (button) {
    case MsgResult::OK: return QStringLiteral("OK");
    case MsgResult::Cancel: return QStringLiteral("Abbrechen");
    case MsgResult::Yes: return QStringLiteral("Ja");
    case MsgResult::No: return QStringLiteral("Nein");
    case MsgResult::Retry: return QStringLiteral("Wiederholen");
    }
    return QString();
}

void setDefaultCaption(const QString& caption) { defaultCaptionStore() = caption; }
QString defaultCaption() { return defaultCaptionStore(); }

// Returning the previous answerer lets a caller put it back afterwards; null brings back the
// built-in choice.
Answerer* setAnswerer(Answerer* answerer)
{
    Answerer* previous = installed();
    installed() = answerer;
    return previous;
}

// Decided anew for each prompt. An installed answerer wins even in a headless run, which is how
// such a run can get through prompts at all.
Answerer& currentAnswerer()
{
    if (Answerer* a = installed())
        return *a;
    static QtAnswerer qtAnswerer;
    static HeadlessAnswerer headlessAnswerer;
    if (headless())
        return headlessAnswerer;
    return qtAnswerer;
}

MsgResult MsgBox(const QString& text, MsgStyle style, const Caption& caption)
{
    Prompt p;
    p.kind = PromptKind::Message;
    p.text = text;
    p.style = style;
    p.caption = caption;
    return currentAnswerer().message(p);
}

QString InputBox(const QString& prompt, const Caption& title, const QString& defaultText,
                 std::optional<QPoint> positionTwips)
{
    Prompt p;
    p.kind = PromptKind::Input;
    p.text = prompt;
    p.caption = title;
    p.defaultText = defaultText;
    p.position = positionTwips;
    // Cancel and an empty entry both arrive as the empty text, so callers cannot tell them apart.
    return currentAnswerer().input(p).value_or(QString());
}

static Prompt filePrompt(PromptKind kind, const FileDialogRequest& request)
{
    Prompt p;
    p.kind = kind;
    p.caption = request.title;
    p.filter = request.filter;
    p.filterIndex = request.filterIndex;
    p.folder = request.folder;
    p.defaultText = request.fileName;
    p.overwritePrompt = request.overwritePrompt;
    return p;
}

std::optional<QString> FileOpenDialog(const FileDialogRequest& request)
{
    return currentAnswerer().file(filePrompt(PromptKind::FileOpen, request));
}

std::optional<QString> FileSaveDialog(const FileDialogRequest& request)
{
    return currentAnswerer().file(filePrompt(PromptKind::FileSave, request));
}

std::optional<QString> FolderDialog(const FileDialogRequest& request)
{
    return currentAnswerer().file(filePrompt(PromptKind::Folder, request));
}

std::optional<std::uint32_t> ColourDialog(std::uint32_t initialBgr, const Caption& title)
{
    Prompt p;
    p.kind = PromptKind::Colour;
    // Keeps the 24 colour bits and drops the top byte: 0x80112233 becomes 0x112233.
    p.colour = initialBgr & 0xFFFFFF;
    p.caption = title;
    return currentAnswerer().colour(p);
}

bool PrinterDialog(QPrinter& printer, const Caption& title)
{
    Prompt p;
    p.kind = PromptKind::Printer;
    p.caption = title;
    return currentAnswerer().printer(p, printer);
}

// The name and title are read before the dialog runs, so set both beforehand. With the Qt answerer
// the result is that of exec().
int ShowModal(QDialog& dialog)
{
    Prompt p;
    p.kind = PromptKind::Dialog;
    p.dialogName = dialog.objectName();
    p.caption = dialog.windowTitle();
    return currentAnswerer().dialog(p, dialog);
}

// Turns "Text|*.txt;*.log" into "Text (*.txt *.log)": descriptions and patterns alternate between
// the bars, and Qt wants the patterns separated by blanks in brackets.
QStringList qtNameFilters(const QString& filter)
{
    QStringList parts = filter.split(u'|');
    QStringList out;
    // Steps over whole pairs; a last description without patterns is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& pat : patterns)
            pat = pat.trimmed();
        const QString joined = patterns.join(u' ');
        if (description.isEmpty() && joined.isEmpty())
            continue;
        // The file dialog takes the patterns from the last "(...)" of an entry.
        if (description.endsWith(u'(' + joined + u')')) {
            out.append(description);
            continue;
        }
        if (description.isEmpty()) {
            out.append(joined);
            continue;
        }
        // A description that shows its patterns in its own form ("HTML
        // (*.html;*.htm)") shows them once, in the dialog's form.
        QString shown = description;
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')')) {
            static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
            // Takes what stands between the brackets, hence 2 less than the rest of the length.
            // For "HTML (*.html;*.htm)" this gives two tokens, both patterns, so the entry becomes
            // "HTML (*.html *.htm)". In "Excel (2003)" the token is no pattern, so the bracket
            // stays and the patterns follow it.
            const QStringList tokens =
                description.mid(open + 1, description.size() - open - 2).split(separators, Qt::SkipEmptyParts);
            const auto isPattern = [&](const QString& t) {
                return t.contains(u'*') || t.contains(u'?') || patterns.contains(t);
            };
            // all_of is true for an empty list, so without the first test a description ending in
            // "()" would lose its brackets.
            if (!tokens.isEmpty() && std::all_of(tokens.cbegin(), tokens.cend(), isPattern))
                shown = description.left(open).trimmed();
        }
        // A description made up of nothing but its bracketed patterns leaves an empty text here,
        // and the patterns then stand alone.
        out.append(shown.isEmpty() ? joined : shown + QLatin1String(" (") + joined + u')');
    }
    return out;
}

// ---- Qt dialogs ----------------------------------------------------------

QString messageLines(const QString& text)
{
    QString out = text;
    // The pairs must go first; replacing single CRs before them would turn each CR LF into two
    // line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

MsgResult QtAnswerer::message(const Prompt& p)
{
    QMessageBox box(parentWindow());
    // By default Qt guesses from the content whether a text is rich text, so a message with tags
    // in it would be shown as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(messageLines(p.text));
    box.setWindowTitle(shownCaption(p.caption));
    switch (p.style.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    const QList<MsgResult> results = buttonsOf(p.style.buttons);
    QList<QPushButton*> buttons;
    for (MsgResult r : results) {
        // OK and Retry keep the accept role. Qt orders the buttons by role and platform, so their
        // places on screen can differ from the list; the answer is therefore looked up by button,
        // not by place.
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (r == MsgResult::Cancel)
            role = QMessageBox::RejectRole;
        else if (r == MsgResult::No)
            role = QMessageBox::NoRole;
        else if (r == MsgResult::Yes)
            role = QMessageBox::YesRole;
        buttons.append(box.addButton(buttonText(r), role));
    }
    const int def = int(p.style.defaultButton);
    // A default beyond the last button falls back to the first: the third of two buttons means
    // button 0.
    box.setDefaultButton(buttons.value(def < buttons.size() ? def : 0));
    // Decides what Esc and the window's close button answer. For Yes/No nothing is set here, and
    // Qt then takes the only button with the No role.
    if (results.contains(MsgResult::Cancel))
        box.setEscapeButton(buttons.at(results.indexOf(MsgResult::Cancel)));
    else if (results.size() == 1)
        box.setEscapeButton(buttons.first());
    FitTitle(box);
    box.exec();
    const qsizetype clicked = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // Reached when the box ends without one of its own buttons: the answer is Cancel if offered,
    // else the last result, which is No for Yes/No.
    if (clicked < 0)
        return results.contains(MsgResult::Cancel) ? MsgResult::Cancel : results.last();
    return results.at(clicked);
}

std::optional<QString> QtAnswerer::input(const Prompt& p)
{
    QInputDialog dlg(parentWindow());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(shownCaption(p.caption));
    dlg.setLabelText(messageLines(p.text));
    // Long lines of the question wrap instead of widening the box past the
    // screen.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        l->setWordWrap(true);
    dlg.setTextValue(p.defaultText);
    dlg.setOkButtonText(buttonText(MsgResult::OK));
    dlg.setCancelButtonText(buttonText(MsgResult::Cancel));
    // The position comes in twips and is converted for each axis; without one, Qt places the box.
    if (p.position)
        dlg.move(twipsToPixelsX(p.position->x()), twipsToPixelsY(p.position->y()));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty entry is returned as a text, unlike the nullopt of a cancelled box.
    return dlg.textValue();
}

namespace {

// The file list's dates in German ("17.12.2026 14:05"): Qt's file model
// writes them in the system's locale, which need not be German.
class DeutscheDateiliste : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Column 3 is the file model's date column. Only the displayed text is replaced, other roles
    // pass through. The index must be mapped first, since the file model knows only its own
    // indexes.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* dateien = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (dateien && index.column() == 3 && role == Qt::DisplayRole)
            return QLocale(QLocale::German, QLocale::Germany)
                .toString(dateien->lastModified(mapToSource(index)), QStringLiteral("dd.MM.yyyy HH:mm"));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

// Call this before exec() and before choosing files. Column widths are worked out each time a
// folder is loaded or entered, not once, because the rows are not there yet when the dialog is
// built.
void PrepareFileDialog(QFileDialog& dlg)
{
    // The proxy model and the child widgets looked up below belong to Qt's own dialog; a native
    // one has neither.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setViewMode(QFileDialog::Detail);
    // The dialog is the parent, so the proxy is destroyed with it.
    dlg.setProxyModel(new DeutscheDateiliste(&dlg));
    auto* dateien = dlg.findChild<QFileSystemModel*>();
    auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    // If Qt's dialog is built differently, it keeps its normal column widths.
    if (!dateien || !liste)
        return;
    QDialog* fenster = &dlg;
    const auto breiten = [fenster, liste] {
        QHeaderView* kopf = liste->header();
        // The date column holds a whole date with its time ("28.12.2026 23:59").
        const int datum = liste->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2026 23:59"))
                          + 2 * liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 8;
        for (int c = 0; c < kopf->count(); ++c) {
            // The cast is needed because QTreeView makes sizeHintForColumn protected, while the
            // base class has it public.
            int breite = std::max(static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(c), HeaderTextWidth(*kopf, c));
            if (c == 3)
                breite = std::max(breite, datum);
            // A long name does not push the other columns out of sight.
            if (c == 0)
                breite = std::min(breite, liste->viewport()->width() / 2);
            // Columns only grow, so a width the user has dragged wider survives the next folder.
            // In a list 600 pixels wide, a name column that wants 900 gets 300, unless it is wider
            // already.
            kopf->resizeSection(c, std::max(breite, kopf->sectionSize(c)));
        }
        // Every column in sight, the date too: the dialog grows by what the
        // list lacks, as far as its screen allows.
        const int fehlt = kopf->length() - liste->viewport()->width();
        // Before the dialog is shown its size is not final, so only the columns are set; a later
        // folder signal does the growing.
        if (fehlt <= 0 || !fenster->isVisible())
            return;
        const QScreen* bildschirm = fenster->screen();
        const QRect frei = bildschirm ? bildschirm->availableGeometry() : QRect();
        // resize() sets the width without the window frame, but the screen must hold both: with
        // 1280 free pixels and a frame of 10, the dialog can grow to 1270.
        const int rahmen = fenster->frameGeometry().width() - fenster->width();
        const int breite = frei.isValid() ? std::min(fenster->width() + fehlt, frei.width() - rahmen)
                                          : fenster->width() + fehlt;
        if (breite <= fenster->width())
            return;
        fenster->resize(breite, fenster->height());
        // right() is the last pixel inside a rectangle, hence the + 1: with a free area from 0 to
        // 1279 and a frame 1000 wide, the window moves to 280. The left edge stays on the screen
        // in any case.
        if (frei.isValid() && fenster->frameGeometry().right() > frei.right())
            fenster->move(std::max(frei.left(), frei.right() + 1 - fenster->frameGeometry().width()), fenster->y());
    };
    // The file model reads folders in the background and reports when the rows are there; a folder
    // it already holds may bring only the second signal. The list is the context object, so both
    // connections end with it.
    QObject::connect(dateien, &QFileSystemModel::directoryLoaded, liste, breiten);
    QObject::connect(&dlg, &QFileDialog::directoryEntered, liste, breiten);
}

std::optional<QString> QtAnswerer::file(const Prompt& p)
{
    QFileDialog dlg(parentWindow(), p.caption ? *p.caption : QString(), p.folder);
    PrepareFileDialog(dlg);
    // Choosing a folder ends here, since filters, file name and overwrite question do not apply to
    // it.
    if (p.kind == PromptKind::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }
    const bool save = p.kind == PromptKind::FileSave;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !p.overwritePrompt)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtNameFilters(p.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The filter index counts from 1: 2 selects the second entry, while 0 or a number past the
        // end selects the first.
        dlg.selectNameFilter(filters.value(p.filterIndex - 1, filters.first()));
    }
    if (!p.defaultText.isEmpty())
        dlg.selectFile(p.defaultText);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<std::uint32_t> QtAnswerer::colour(const Prompt& p)
{
    const QColor c = QColorDialog::getColor(colorFromBgr(p.colour), parentWindow(),
                                            p.caption ? *p.caption : QString());
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return bgrFromColor(c);
}

bool QtAnswerer::printer(const Prompt& p, QPrinter& printer)
{
    // The dialog works directly on the caller's printer, so accepted settings are already in it
    // when this returns true.
    QPrintDialog dlg(&printer, parentWindow());
    if (p.caption && !p.caption->isEmpty())
        dlg.setWindowTitle(*p.caption);
    return dlg.exec() == QDialog::Accepted;
}

// The prompt only describes the dialog for other answerers; here the dialog itself runs and gives
// the result.
int QtAnswerer::dialog(const Prompt&, QDialog& dialog)
{
    return dialog.exec();
}

} // namespace kv
