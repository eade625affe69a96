/*
 * Answers the program's prompts from a queue filled beforehand. The reply and cancel methods
 * append to script_; a prompt method takes the front entry through take(), which logs the prompt
 * in shown_ and checks the entry's type, and then writes the answer given into that log entry.
 * Mismatches go through fail(), which records, reports and throws. Entries are matched by
 * position, not by prompt text, so the script must follow the order of the prompts.
 */
#include "tests/support/ScriptedAnswerer.h"

#include <QDialog>

namespace kv {

namespace {

QString kindName(PromptKind k)
{
    switch (k) {
    case PromptKind::Message: return QStringLiteral("message box");
    case PromptKind::Input: return QStringLiteral("input box");
    case PromptKind::FileOpen: return QStringLiteral("file open dialog");
    case PromptKind::FileSave: return QStringLiteral("file save dialog");
    case PromptKind::Folder: return QStringLiteral("folder dialog");
    case PromptKind::Colour: return QStringLiteral("colour dialog");
    case PromptKind::Printer: return QStringLiteral("printer dialog");
    case PromptKind::Dialog: return QStringLiteral("modal dialog");
    }
    return QString();
}

QString describe(const Prompt& p)
{
    QString s = kindName(p.kind);
    if (p.kind == PromptKind::Dialog)
        s += QLatin1String(" '") + p.dialogName + u'\'';
    if (!p.text.isEmpty())
        s += QLatin1String(" \"") + p.text + u'"';
    if (p.caption)
        s += QLatin1String(" (caption \"") + *p.caption + QLatin1String("\")");
    return s;
}

} // namespace

ScriptedAnswerer::ScriptedAnswerer(FailureHook onFailure)
    : onFailure_(std::move(onFailure))
{
    // setAnswerer hands back the one installed before, kept for the destructor. Nested answerers
    // must therefore go in reverse order of construction, or a destroyed one could be put back.
    previous_ = setAnswerer(this);
}

ScriptedAnswerer::~ScriptedAnswerer()
{
    setAnswerer(previous_);
    // Reported by hand instead of through fail(), whose exception must not leave a destructor.
    if (!script_.isEmpty()) {
        const QString what = QStringLiteral("%1 scripted answer(s) were never asked for")
                                 .arg(script_.size());
        failures_.append(what);
        if (onFailure_)
            onFailure_(what);
    }
}

ScriptedAnswerer& ScriptedAnswerer::reply(MsgResult button)
{
    script_.append(MessageReply{button});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::replyInput(const QString& text)
{
    script_.append(InputReply{text});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::cancelInput()
{
    script_.append(InputReply{std::nullopt});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::replyFile(const QString& path)
{
    script_.append(FileReply{path});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::cancelFile()
{
    script_.append(FileReply{std::nullopt});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::replyColour(std::uint32_t bgr)
{
    // Keeps the low 24 bits: 0xFF0000FF is scripted as 0x0000FF, which colour() records as "FF".
    script_.append(ColourReply{bgr & 0xFFFFFF});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::cancelColour()
{
    script_.append(ColourReply{std::nullopt});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::replyPrinter(bool accept)
{
    script_.append(PrinterReply{accept});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::replyDialog(DialogScript script, const QString& dialogName)
{
    script_.append(DialogReply{std::move(script), dialogName});
    return *this;
}

QStringList ScriptedAnswerer::shownTexts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == PromptKind::Message || s.kind == PromptKind::Input)
            out.append(s.text);
    return out;
}

void ScriptedAnswerer::fail(const QString& what)
{
    failures_.append(what);
    if (onFailure_)
        onFailure_(what);
    throw UnexpectedPrompt(what.toStdString());
}

template <class T>
T ScriptedAnswerer::take(const Prompt& p)
{
    Shown s;
    static_cast<Prompt&>(s) = p;
    s.answer = QStringLiteral("<unanswered>");
    // Logged before the checks, so a prompt that fails still appears in shown(), marked as
    // unanswered.
    shown_.append(s);
    if (script_.isEmpty())
        fail(QLatin1String("Unscripted ") + describe(p));
    // Checked before the entry is removed: an answer of the wrong type stays in script_, so the
    // destructor counts it as unused as well.
    if (!std::holds_alternative<T>(script_.first()))
        fail(QLatin1String("The next scripted answer is not for a ") + describe(p));
    return std::get<T>(script_.takeFirst());
}

MsgResult ScriptedAnswerer::message(const Prompt& p)
{
    // An acknowledged box takes nothing from the script. A reply(MsgResult::OK) meant for it would
    // stay in front and go to the next prompt.
    if (p.style.buttons == MsgButtons::OK && autoAcknowledge_) {
        Shown s;
        static_cast<Prompt&>(s) = p;
        s.answer = buttonText(MsgResult::OK);
        shown_.append(s);
        return MsgResult::OK;
    }
    const MsgResult r = take<MessageReply>(p).button;
    // Unlike a wrong type, a wrong button is found after the entry has been taken, so the
    // destructor does not count it again.
    if (!buttonsOf(p.style.buttons).contains(r))
        fail(QLatin1String("Scripted answer \"") + buttonText(r)
             + QLatin1String("\" is not a button of ") + describe(p));
    shown_.last().answer = buttonText(r);
    return r;
}

std::optional<QString> ScriptedAnswerer::input(const Prompt& p)
{
    const auto r = take<InputReply>(p).text;
    shown_.last().answer = r ? *r : QStringLiteral("<Abbrechen>");
    return r;
}

std::optional<QString> ScriptedAnswerer::file(const Prompt& p)
{
    // One reply type serves open, save and folder dialogs, so the script does not tell them apart;
    // the kind logged in shown() does.
    const auto r = take<FileReply>(p).path;
    shown_.last().answer = r ? *r : QStringLiteral("<Abbrechen>");
    return r;
}

std::optional<std::uint32_t> ScriptedAnswerer::colour(const Prompt& p)
{
    const auto r = take<ColourReply>(p).bgr;
    shown_.last().answer = r ? QString::number(*r, 16).toUpper() : QStringLiteral("<Abbrechen>");
    return r;
}

bool ScriptedAnswerer::printer(const Prompt& p, QPrinter&)
{
    const bool r = take<PrinterReply>(p).accept;
    shown_.last().answer = r ? buttonText(MsgResult::OK) : buttonText(MsgResult::Cancel);
    return r;
}

int ScriptedAnswerer::dialog(const Prompt& p, QDialog& dialog)
{
    // The entry leaves script_ before its function runs, so prompts raised inside the dialog find
    // their own answers at the front.
    DialogReply r = take<DialogReply>(p);
    const qsizetype index = shown_.size() - 1; // the script may show prompts of its own
    if (!r.name.isEmpty() && r.name != p.dialogName)
        fail(QLatin1String("Scripted answer is for dialog '") + r.name + QLatin1String("', shown: ")
             + describe(p));
    // Without a script function the dialog is left untouched and counts as rejected.
    const int code = r.script ? r.script(dialog) : int(QDialog::Rejected);
    shown_[index].answer = QString::number(code);
    return code;
}

} // namespace kv
