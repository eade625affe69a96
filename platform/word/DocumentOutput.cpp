/*
 * Prints and shows documents through a replaceable output. documentOutput() hands out the
 * installed object or, if none is installed, the system's, which looks for a word processor on
 * PATH and runs it as a child process. The recording output swaps itself in on construction and
 * back out on destruction, so nested recorders must end in reverse order.
 */
#include "platform/word/DocumentOutput.h"

#include "platform/Busy.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>

namespace kv {

namespace {

// Returns a reference to the pointer, so setDocumentOutput can assign through it.
DocumentOutput*& installedOutput()
{
    static DocumentOutput* output = nullptr;
    return output;
}

SystemDocumentOutput& systemOutput()
{
    static SystemDocumentOutput output;
    return output;
}

} // namespace

DocumentOutput* setDocumentOutput(DocumentOutput* output)
{
    DocumentOutput* previous = installedOutput();
    installedOutput() = output;
    return previous;
}

DocumentOutput& documentOutput()
{
    return installedOutput() ? *installedOutput() : systemOutput();
}

QString findRtfProgram(const QString& pathVariable)
{
    const QStringList folders = pathVariable.split(u':', Qt::SkipEmptyParts);
    // The program name outranks the folder order: with "/a:/b", soffice in /b wins over
    // libreoffice in /a.
    for (const char* name : {"soffice", "libreoffice", "lowriter"}) {
        for (const QString& folder : folders) {
            const QFileInfo info(QDir(folder).filePath(QString::fromLatin1(name)));
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
    }
    return QString();
}

QStringList printArguments(const QString& document, const QString& printerName)
{
    const QString file = QFileInfo(document).absoluteFilePath();
    if (printerName.isEmpty())
        return {QStringLiteral("--headless"), QStringLiteral("-p"), file};
    return {QStringLiteral("--headless"), QStringLiteral("--pt"), printerName, file};
}

bool SystemDocumentOutput::available()
{
    return !findRtfProgram().isEmpty();
}

bool SystemDocumentOutput::print(const QString& path, int copies)
{
    const QString program = findRtfProgram();
    if (program.isEmpty() || !QFileInfo(path).isFile())
        return false;
    BusyCursor busy;
    const QStringList args = printArguments(path, QPrinterInfo::defaultPrinterName());
    // A count of zero or less still prints once. The first failure ends the loop; copies printed
    // before it are not taken back.
    for (int i = 0; i < std::max(1, copies); ++i) {
        QProcess p;
        p.start(program, args);
        // waitForFinished also returns false when the program did not start. kill() then ends one
        // that is still running after the two minutes.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit
            || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
    }
    return true;
}

bool SystemDocumentOutput::show(const QString& path)
{
    return OpenDocument(path);
}

RecordingDocumentOutput::RecordingDocumentOutput()
    : previous_(setDocumentOutput(this))
{
}

RecordingDocumentOutput::~RecordingDocumentOutput()
{
    setDocumentOutput(previous_);
}

bool RecordingDocumentOutput::print(const QString& path, int copies)
{
    printed_.append({path, copies});
    return true;
}

bool RecordingDocumentOutput::show(const QString& path)
{
    shown_.append(path);
    return canShow_;
}

} // namespace kv
