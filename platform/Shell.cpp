#include "platform/Shell.h"

#include "platform/word/DocumentOutput.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace kv {

namespace {

struct ProcStat {
    char state = 0;
    quint64 startTime = 0;
};

// State and start time of a process from /proc/<pid>/stat; nullopt when there
// is no such process.
std::optional<ProcStat> procStat(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = f.readAll();
    // The command name (field 2) is in parentheses and may hold blanks.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // fields[0] is field 3 (state); the start time is field 22.
    if (fields.size() < 20 || fields.at(0).isEmpty())
        return std::nullopt;
    ProcStat s;
    s.state = fields.at(0).at(0);
    s.startTime = fields.at(19).toULongLong();
    return s;
}

bool hasWildcard(const QString& s)
{
    return s.contains(u'*') || s.contains(u'?');
}

} // namespace

namespace {

// What a short helper program prints, trimmed; empty when it cannot be
// started, fails or takes longer than a few seconds.
QString helperOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The types of a file by its name and by its content.
QStringList ownTypes(const QString& path)
{
    QStringList types;
    const QMimeDatabase mimes;
    for (const QMimeType& t : {mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension),
                               mimes.mimeTypeForFile(path, QMimeDatabase::MatchContent)})
        if (t.isValid() && !t.isDefault())
            types << t.name();
    return types;
}

bool isOfficeDocument(const QString& path)
{
    for (const QString& t : ownTypes(path))
        if (t == QLatin1String("application/msword") || t == QLatin1String("text/rtf")
            || t == QLatin1String("application/rtf") || t == QLatin1String("application/vnd.ms-excel")
            || t.startsWith(QLatin1String("application/vnd.oasis.opendocument."))
            || t.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument.")))
            return true;
    return false;
}

} // namespace

std::optional<QString> DocumentHandler(const QString& path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    // The type as the desktop sees it, then the one by name and content (an
    // RTF file named .doc is application/msword by name and text/rtf by
    // content). Only the file's own types: a handler of a type it derives
    // from (a plain-text editor for RTF) would show the document's code or
    // nothing at all.
    QStringList types;
    const QString desktopType =
        helperOutput(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), path});
    if (!desktopType.isEmpty())
        types << desktopType;
    types << ownTypes(path);
    types.removeDuplicates();
    // Every file is a kind of octet stream: a handler for that is no viewer.
    types.removeAll(QStringLiteral("application/octet-stream"));
    for (const QString& type : types) {
        const QString handler =
            helperOutput(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
        if (!handler.isEmpty())
            return handler;
    }
    return QString();
}

bool OpenDocument(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const QString file = QFileInfo(path).absoluteFilePath();
    // Word documents, RTF and spreadsheets go to LibreOffice when it is
    // installed, whatever the desktop registered for them.
    if (isOfficeDocument(file)) {
        const QString office = findRtfProgram();
        if (!office.isEmpty())
            return QProcess::startDetached(office, {file});
    }
    // xdg-open starts even when no program takes the type, so a started
    // opener says nothing: ask for a registered program first.
    const std::optional<QString> handler = DocumentHandler(file);
    if (handler && handler->isEmpty())
        return false;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (handler && !xdgOpen.isEmpty())
        return QProcess::startDetached(xdgOpen, {file});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

QString programPath(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return program;
    return QCoreApplication::applicationDirPath() + u'/' + program;
}

qint64 StartProgram(const QString& program, const QStringList& arguments,
                    const QString& workingFolder)
{
    const QString path = programPath(program);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return 0;
    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    if (!p.startDetached(&pid))
        return 0;
    return pid;
}

Companions& Companions::instance()
{
    static Companions c;
    return c;
}

namespace {

// The grace timers close() started, by process id: each is stopped as soon as
// its process is found gone, so that no timer outlives what it waits for.
QHash<qint64, QPointer<QTimer>>& fristen()
{
    static QHash<qint64, QPointer<QTimer>> h;
    return h;
}

void fristBeenden(qint64 pid)
{
    if (const QPointer<QTimer> t = fristen().take(pid)) {
        t->stop();
        t->deleteLater();
    }
}

} // namespace

bool Companions::alive(const Entry& e)
{
    const auto s = procStat(e.pid);
    return s && s->startTime == e.startTime && s->state != 'Z' && s->state != 'X';
}

void Companions::prune()
{
    entries_.removeIf([](const Entry& e) {
        if (alive(e))
            return false;
        fristBeenden(e.pid);
        return true;
    });
}

qint64 Companions::start(const QString& windowTitle, const QString& program,
                         const QStringList& arguments, const QString& workingFolder)
{
    const qint64 pid = StartProgram(program, arguments, workingFolder);
    if (pid <= 0)
        return 0;
    if (const auto s = procStat(pid))
        entries_.append({windowTitle, pid, s->startTime});
    return pid;
}

QList<qint64> Companions::running(const QString& titlePart)
{
    prune();
    QList<qint64> out;
    if (titlePart.isEmpty())
        return out;
    for (const Entry& e : std::as_const(entries_))
        if (e.title.contains(titlePart, Qt::CaseInsensitive))
            out.append(e.pid);
    return out;
}

bool Companions::isOpen(const QString& titlePart)
{
    return !running(titlePart).isEmpty();
}

int Companions::close(const QString& titlePart, int graceMs)
{
    prune();
    int asked = 0;
    if (titlePart.isEmpty())
        return 0;
    for (const Entry& e : std::as_const(entries_)) {
        if (!e.title.contains(titlePart, Qt::CaseInsensitive))
            continue;
        if (::kill(pid_t(e.pid), SIGTERM) == 0)
            ++asked;
        const Entry copy = e;
        fristBeenden(e.pid);
        auto* frist = new QTimer(QCoreApplication::instance());
        frist->setSingleShot(true);
        QObject::connect(frist, &QTimer::timeout, frist, [copy, frist] {
            if (alive(copy))
                ::kill(pid_t(copy.pid), SIGKILL);
            if (fristen().value(copy.pid) == frist)
                fristen().remove(copy.pid);
            frist->deleteLater();
        });
        frist->start(graceMs);
        fristen().insert(e.pid, frist);
    }
    return asked;
}

QString loginName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

bool CopyFile(const QString& source, const QString& target, bool failIfExists)
{
    if (!QFileInfo(source).isFile())
        return false;
    const QFileInfo t(target);
    if (t.exists() || t.isSymLink()) {
        if (failIfExists || t.isDir())
            return false;
        if (!QFile::remove(target))
            return false;
    }
    return QFile::copy(source, target);
}

bool DeleteFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        return false;
    return QFile::remove(path);
}

bool RemoveDirectory(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    return QDir().rmdir(path);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (hasWildcard(folder))
        return false;
    if (!hasWildcard(name))
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (name.isEmpty())
        return false;

    // Only * and ? are wildcards here: a bracket is a plain character, so it
    // goes into the pattern as a set holding just itself.
    QString pattern = name;
    pattern.replace(u'[', QStringLiteral("[[]"));
    const QRegularExpression re = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (re.match(e).hasMatch())
            return true;
    return false;
}

} // namespace kv
