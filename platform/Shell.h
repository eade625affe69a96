#pragma once
// Shell, processes, login name and file functions: stands in for
// ShellExecute, Shell, the window search by title, GetUserName, CopyFile,
// DeleteFile, RemoveDirectory and FindFirstFile.
//
// Programs are started with an argument list, never through a command
// interpreter: every argument reaches the program exactly as given.
#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

namespace kv {

// Opens a document (PDF, HTML, a Word document...): a Word document, RTF or
// spreadsheet with LibreOffice when it is installed, else with the program
// the desktop registered for the document's own type. False when the file
// is missing or no such program is there (the document stays where it is;
// the caller names its place).
bool OpenDocument(const QString& path);

// The program the desktop registered for a file's own type (xdg-mime's
// answer, e.g. "libreoffice-writer.desktop"; a program registered only for
// a type it derives from, such as a text editor for RTF, does not count);
// empty when none is registered, nullopt when the desktop cannot be asked
// (no xdg-mime).
std::optional<QString> DocumentHandler(const QString& path);

// The path a program name is started from: an absolute path as it is, a bare
// name (Webkurier, Kontaktor) beside the running executable.
QString programPath(const QString& program);

// Starts a program on its own (it outlives this one) with the arguments as
// given. Returns its process id, or 0 when it could not be started.
qint64 StartProgram(const QString& program, const QStringList& arguments = QStringList(),
                    const QString& workingFolder = QString());

// The companion programs this program started, each known by the title of its
// window ("Adressverwaltung", "Blockbuchung"). Asking whether such a window is
// open, and closing it, acts only on processes started here: other programs'
// windows are never looked at or touched.
class Companions {
public:
    static Companions& instance();

    // StartProgram, then registers the process under the title. Returns the
    // process id, or 0.
    qint64 start(const QString& windowTitle, const QString& program,
                 const QStringList& arguments = QStringList(),
                 const QString& workingFolder = QString());
    // True while a process registered under a title that contains the text
    // (letter case ignored) still runs.
    bool isOpen(const QString& titlePart);
    // Asks every such process to end (SIGTERM) and returns how many were
    // asked. Does not wait: one that is still running after graceMs is
    // killed then (the message loop must run for that).
    int close(const QString& titlePart, int graceMs = 3000);
    // Process ids of the running companions with such a title.
    QList<qint64> running(const QString& titlePart);

private:
    struct Entry {
        QString title;
        qint64 pid = 0;
        quint64 startTime = 0; // tells our process from a later one with the same id
    };
    QList<Entry> entries_;
    void prune();
    static bool alive(const Entry& e);
};

// The login name of the user running the program.
QString loginName();

// Copies a file. With failIfExists an existing target makes it fail;
// without, the target is replaced.
bool CopyFile(const QString& source, const QString& target, bool failIfExists);
// Deletes a file (not a folder).
bool DeleteFile(const QString& path);
// Removes a folder when it is empty.
bool RemoveDirectory(const QString& path);

// True when a file or folder matches the path. The last part of the path may
// hold the wildcards '*' (any run of characters) and '?' (one character),
// matched without regard to letter case; "." and ".." are no match. An empty
// path, and wildcards before the last part, give False.
bool FileExists(const QString& path);

} // namespace kv
