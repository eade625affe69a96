#pragma once
// Where merged documents go: printing and showing, and whether a word
// processor that opens RTF is installed (what "Word is present" means here).
//
// The program uses SystemDocumentOutput: LibreOffice Writer (soffice,
// libreoffice or lowriter, found on PATH) prints with an argument list,
// never through a shell; showing opens the document with the desktop's
// default program. Tests install a RecordingDocumentOutput, which prints and
// shows nothing and records what it was asked to do.
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

class DocumentOutput {
public:
    virtual ~DocumentOutput() = default;
    // True when a program that opens RTF documents is installed.
    virtual bool available() = 0;
    // Prints the document with that many copies; false when it could not.
    virtual bool print(const QString& path, int copies) = 0;
    // Opens the document on screen; false when it could not.
    virtual bool show(const QString& path) = 0;
};

// Installs an output (nullptr: the system's) and returns the previous one.
DocumentOutput* setDocumentOutput(DocumentOutput* output);
DocumentOutput& documentOutput();

// The first of soffice, libreoffice, lowriter that lies executable in a
// folder of the PATH text (':'-separated); empty when there is none.
QString findRtfProgram(const QString& pathVariable = qEnvironmentVariable("PATH"));

// The arguments that print a document once: to the named printer, or to the
// default printer when the name is empty.
QStringList printArguments(const QString& document, const QString& printerName = QString());

class SystemDocumentOutput : public DocumentOutput {
public:
    bool available() override;
    // Runs the word processor once per copy and waits for it (at most two
    // minutes each).
    bool print(const QString& path, int copies) override;
    bool show(const QString& path) override;
};

// Installs itself for its lifetime; puts the previous output back when it goes.
class RecordingDocumentOutput : public DocumentOutput {
public:
    struct Printed {
        QString path;
        int copies = 0;
    };

    RecordingDocumentOutput();
    ~RecordingDocumentOutput() override;
    RecordingDocumentOutput(const RecordingDocumentOutput&) = delete;
    RecordingDocumentOutput& operator=(const RecordingDocumentOutput&) = delete;

    void setAvailable(bool on) { available_ = on; }
    // Off: showing fails as on a desktop without a program for the type
    // (the request is still recorded).
    void setCanShow(bool on) { canShow_ = on; }
    bool available() override { return available_; }
    bool print(const QString& path, int copies) override;
    bool show(const QString& path) override;

    const QList<Printed>& printed() const { return printed_; }
    const QStringList& shown() const { return shown_; }

private:
    DocumentOutput* previous_ = nullptr;
    bool available_ = true;
    bool canShow_ = true;
    QList<Printed> printed_;
    QStringList shown_;
};

} // namespace kv
