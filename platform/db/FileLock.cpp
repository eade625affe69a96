// The side lock file of a database file. Every open through the layer holds a
// shared lock on it; compacting needs it exclusively. Open-file-description
// locks (F_OFD_SETLK) are used because plain POSIX record locks neither
// conflict within one process nor survive the closing of any other
// descriptor of the same file in the process.
#include "platform/db/DbInternal.h"
#include "platform/db/Restore.h"

#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv::db {

namespace {

int openLockFile(const QString& dbPath)
{
    const QByteArray p = QFile::encodeName(FileLock::lockPathFor(dbPath));
    return ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

bool tryLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;  // required by OFD locks
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

} // namespace

FileLock::~FileLock()
{
    if (m_fd >= 0) ::close(m_fd);  // closing the description releases its lock
}

QString FileLock::lockPathFor(const QString& dbPath)
{
    const QFileInfo fi(dbPath);
    if (fi.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0)
        return fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".ldb");
    return fi.absoluteFilePath() + QStringLiteral(".ldb");
}

std::unique_ptr<FileLock> FileLock::shared(const QString& dbPath, int timeoutMs)
{
    // A restore of this file that did not finish is settled before the file
    // is used (one stat when there is none).
    settleRestore(dbPath, timeoutMs);
    const int fd = openLockFile(dbPath);
    if (fd < 0) return nullptr;
    int waited = 0;
    while (!tryLock(fd, F_RDLCK)) {
        if ((errno != EAGAIN && errno != EACCES) || waited >= timeoutMs) {
            ::close(fd);
            throw DbError(ErrorKind::Locked,
                          QStringLiteral("Die Datenbank '%1' wird gerade komprimiert oder ist exklusiv "
                                         "geöffnet. Bitte versuchen Sie es später noch einmal.")
                              .arg(QFileInfo(dbPath).fileName()));
        }
        QThread::msleep(50);
        waited += 50;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

bool FileLock::heldExclusively(const QString& dbPath)
{
    const int fd = ::open(QFile::encodeName(lockPathFor(dbPath)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = !tryLock(fd, F_RDLCK) && (errno == EAGAIN || errno == EACCES);
    ::close(fd);  // our own description: only its lock goes
    return held;
}

std::unique_ptr<FileLock> FileLock::exclusive(const QString& dbPath)
{
    const int fd = openLockFile(dbPath);
    if (fd < 0) return nullptr;
    if (!tryLock(fd, F_WRLCK)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

} // namespace kv::db
