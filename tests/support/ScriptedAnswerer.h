#pragma once
// The answerer of test runs. Construct it (it installs itself, and puts the
// previous answerer back when it goes), script the answers in the order the
// prompts will come, run the code, then look at what was shown:
//
//   kv::ScriptedAnswerer answers(onFailure);
//   answers.reply(kv::MsgResult::Yes).replyInput("30");
//   ... code under test ...
//   EXPECT_EQ(answers.shown().at(0).text, "Änderungen speichern?");
//
// A prompt that finds no scripted answer, or an answer of the wrong kind (an
// input answer for a message box, "Yes" for an OK/Cancel box), is a failure:
// the failure hook is called (tests pass one that fails the test, so the
// failure counts even when the code under test swallows exceptions) and
// UnexpectedPrompt is thrown. Messages with only an OK button are answered
// OK without a scripted answer unless setAutoAcknowledge(false); they are
// recorded all the same. Answers left unused when the answerer goes are a
// failure too.
#include "platform/Messages.h"

#include <QList>
#include <functional>
#include <variant>

namespace kv {

class ScriptedAnswerer : public Answerer {
public:
    using FailureHook = std::function<void(const QString& what)>;
    using DialogScript = std::function<int(QDialog&)>;

    // A prompt as shown, with the answer it got ("Yes", "Cancel", the text...).
    struct Shown : Prompt {
        QString answer;
    };

    explicit ScriptedAnswerer(FailureHook onFailure = {});
    ~ScriptedAnswerer() override;
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    ScriptedAnswerer& reply(MsgResult button);
    ScriptedAnswerer& replyInput(const QString& text);
    ScriptedAnswerer& cancelInput();
    ScriptedAnswerer& replyFile(const QString& path);   // open, save or folder dialog
    ScriptedAnswerer& cancelFile();
    ScriptedAnswerer& replyColour(std::uint32_t bgr);
    ScriptedAnswerer& cancelColour();
    ScriptedAnswerer& replyPrinter(bool accept);
    // A modal dialog: the script works the dialog (fills fields, calls its
    // handlers) and returns the result code. With a name, the dialog's
    // objectName must match it.
    ScriptedAnswerer& replyDialog(DialogScript script, const QString& dialogName = QString());

    void setAutoAcknowledge(bool on) { autoAcknowledge_ = on; }

    const QList<Shown>& shown() const { return shown_; }
    QStringList shownTexts() const;          // text of every message and input prompt
    int pendingReplies() const { return int(script_.size()); }
    const QStringList& failures() const { return failures_; }

    MsgResult message(const Prompt& p) override;
    std::optional<QString> input(const Prompt& p) override;
    std::optional<QString> file(const Prompt& p) override;
    std::optional<std::uint32_t> colour(const Prompt& p) override;
    bool printer(const Prompt& p, QPrinter& printer) override;
    int dialog(const Prompt& p, QDialog& dialog) override;

private:
    struct MessageReply { MsgResult button; };
    struct InputReply { std::optional<QString> text; };
    struct FileReply { std::optional<QString> path; };
    struct ColourReply { std::optional<std::uint32_t> bgr; };
    struct PrinterReply { bool accept; };
    struct DialogReply { DialogScript script; QString name; };
    using Reply = std::variant<MessageReply, InputReply, FileReply, ColourReply, PrinterReply,
                               DialogReply>;

    template <class T>
    T take(const Prompt& p);
    [[noreturn]] void fail(const QString& what);

    QList<Reply> script_;
    QList<Shown> shown_;
    QStringList failures_;
    FailureHook onFailure_;
    Answerer* previous_ = nullptr;
    bool autoAcknowledge_ = true;
};

} // namespace kv
