#pragma once
// Messages, questions, input boxes, common dialogs and modal dialogs.
// Stands in for MsgBox, InputBox, the common dialog control and Form.Show
// vbModal. Every one of them passes the current Answerer: in the program it
// shows real Qt dialogs (QtAnswerer), in tests a ScriptedAnswerer gives the
// answers and records what was shown.
//
//   if (MsgBox(QStringLiteral("Änderungen speichern?"),
//              MsgButtons::YesNo | MsgIcon::Question, title) == MsgResult::Yes) ...
//   QString days = InputBox(QStringLiteral("Wie viele Tage?"), QStringLiteral("Korrektur"),
//                           QStringLiteral("30"));
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>

class QDialog;
class QFileDialog;
class QPrinter;

namespace kv {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgDefault { Button1, Button2, Button3 };
enum class MsgResult { OK, Cancel, Yes, No, Retry };

// Buttons, icon and default button of a message box; combine with '|':
// MsgButtons::YesNoCancel | MsgIcon::Question | MsgDefault::Button2.
struct MsgStyle {
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    MsgDefault defaultButton = MsgDefault::Button1;

    constexpr MsgStyle() = default;
    constexpr MsgStyle(MsgButtons b) : buttons(b) {}
    constexpr MsgStyle(MsgIcon i) : icon(i) {}
    constexpr MsgStyle(MsgButtons b, MsgIcon i, MsgDefault d = MsgDefault::Button1)
        : buttons(b), icon(i), defaultButton(d) {}
    friend constexpr bool operator==(const MsgStyle&, const MsgStyle&) = default;
};
constexpr MsgStyle operator|(MsgStyle s, MsgIcon i) { s.icon = i; return s; }
constexpr MsgStyle operator|(MsgStyle s, MsgDefault d) { s.defaultButton = d; return s; }
constexpr MsgStyle operator|(MsgStyle s, MsgButtons b) { s.buttons = b; return s; }

// A caption given by the caller, or none (std::nullopt): a box without a
// caption of its own shows defaultCaption().
using Caption = std::optional<QString>;

// The buttons a style offers, in their order on the box.
QList<MsgResult> buttonsOf(MsgButtons buttons);
// German button text ("OK", "Abbrechen", "Ja", "Nein", "Wiederholen").
QString buttonText(MsgResult button);

// The caption shown for boxes without one of their own (and for an empty one).
void setDefaultCaption(const QString& caption);
QString defaultCaption();

enum class PromptKind { Message, Input, FileOpen, FileSave, Folder, Colour, Printer, Dialog };

// Everything a prompt showed; handed to the answerer and kept by the
// ScriptedAnswerer. Fields that do not apply to a kind stay empty.
struct Prompt {
    PromptKind kind = PromptKind::Message;
    QString text;                   // message text, input prompt
    MsgStyle style;                 // message boxes
    Caption caption;                // message caption, input or dialog title
    QString defaultText;            // input default, preset file name
    std::optional<QPoint> position; // input box position in twips
    QString filter;                 // file dialogs, in the form "Text|*.mdb|Alle|*.*"
    int filterIndex = 1;            // file dialogs, 1-based
    QString folder;                 // file dialogs: start folder
    bool overwritePrompt = false;   // save dialog asks before replacing a file
    std::uint32_t colour = 0;       // colour dialog: start colour (red in the low byte)
    QString dialogName;             // modal dialog: its objectName
};

// Answers prompts. Install one with setAnswerer (or construct a
// ScriptedAnswerer of the tests, which installs itself).
class Answerer {
public:
    virtual ~Answerer() = default;
    virtual MsgResult message(const Prompt& p) = 0;
    virtual std::optional<QString> input(const Prompt& p) = 0;     // nullopt: Cancel
    virtual std::optional<QString> file(const Prompt& p) = 0;      // nullopt: Cancel
    virtual std::optional<std::uint32_t> colour(const Prompt& p) = 0; // nullopt: Cancel
    virtual bool printer(const Prompt& p, QPrinter& printer) = 0;  // false: Cancel
    virtual int dialog(const Prompt& p, QDialog& dialog) = 0;      // QDialog result code
};

// Shows real Qt dialogs, parented to the active window.
class QtAnswerer : public Answerer {
public:
    MsgResult message(const Prompt& p) override;
    std::optional<QString> input(const Prompt& p) override;
    std::optional<QString> file(const Prompt& p) override;
    std::optional<std::uint32_t> colour(const Prompt& p) override;
    bool printer(const Prompt& p, QPrinter& printer) override;
    int dialog(const Prompt& p, QDialog& dialog) override;
};

// Thrown when a prompt comes that nobody can answer: an unscripted question
// in a test, or any prompt in a headless run without an answerer.
class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Installs an answerer (nullptr: the default) and returns the previous one.
// The default is a QtAnswerer; on the headless platforms ("offscreen",
// "minimal") it refuses every prompt with UnexpectedPrompt instead of
// waiting for a click that can never come.
Answerer* setAnswerer(Answerer* answerer);
Answerer& currentAnswerer();

// The calls the program makes.
MsgResult MsgBox(const QString& text, MsgStyle style = {}, const Caption& caption = std::nullopt);
// Returns the typed text; Cancel gives the empty text.
QString InputBox(const QString& prompt, const Caption& title = std::nullopt,
                 const QString& defaultText = QString(),
                 std::optional<QPoint> positionTwips = std::nullopt);

struct FileDialogRequest {
    Caption title;
    QString filter;          // "Beschreibung|*.mdb|Alle Dateien|*.*" (';' between patterns)
    int filterIndex = 1;     // 1-based entry shown first
    QString folder;          // start folder; empty: the dialog's own choice
    QString fileName;        // preset file name
    bool overwritePrompt = false;
};
// The chosen path, or nullopt on Cancel.
std::optional<QString> FileOpenDialog(const FileDialogRequest& request);
std::optional<QString> FileSaveDialog(const FileDialogRequest& request);
// A folder chooser (the request's filter and overwrite flag are not used):
// the chosen existing folder without a final "/", or nullopt on Cancel. The
// program's current folder stays as it was. Answered like a file dialog.
std::optional<QString> FolderDialog(const FileDialogRequest& request);
// Qt's own file dialog as the dialogs above show it: its file list's dates
// in German whatever the system's locale, and its columns widened to their
// headers and texts whenever a folder's files are read.
void PrepareFileDialog(QFileDialog& dialog);
// The chosen colour (red in the low byte), or nullopt on Cancel.
std::optional<std::uint32_t> ColourDialog(std::uint32_t initialBgr,
                                          const Caption& title = std::nullopt);
// Lets the user choose and set up the printer; false on Cancel.
bool PrinterDialog(QPrinter& printer, const Caption& title = std::nullopt);
// Shows a dialog modally and returns its result code (QDialog::Accepted ...).
int ShowModal(QDialog& dialog);

// The text as a message or question box shows it: a carriage return, alone
// or before a line feed, breaks the line as a line feed does (the boxes
// break lines only at line feeds).
QString messageLines(const QString& text);

// "Text|*.a;*.b|Alle|*.*" -> {"Text (*.a *.b)", "Alle (*.*)"}; a description
// that already ends in "(patterns)" is kept as it is, one that ends in its
// patterns in another form ("HTML (*.html;*.htm)") shows them once.
QStringList qtNameFilters(const QString& filter);

} // namespace kv
