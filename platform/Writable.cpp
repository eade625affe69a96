/*
 * Tells whether the effective user may write to a path: the mode bits are judged first, and
 * Writable then also tries a real open. A missing or empty path gives false.
 */
#include "platform/Writable.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kv {

namespace {

bool inGroup(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(size_t(n), gid_t(0));
    const int m = ::getgroups(n, groups.data());
    for (int i = 0; i < m; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

bool modeAllowsWriting(const struct stat& st)
{
    const uid_t uid = ::geteuid();
    // Root could write regardless of the bits; here mode 0444 still counts as not writable for
    // root.
    if (uid == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // The first matching class decides alone: the owner of a 0466 file is refused, though group
    // and others may write.
    if (uid == st.st_uid)
        return (st.st_mode & S_IWUSR) != 0;
    if (inGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

} // namespace

bool ModeAllowsWriting(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    return modeAllowsWriting(st);
}

bool Writable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    if (!modeAllowsWriting(st))
        return false;
    if (S_ISDIR(st.st_mode)) {
        // O_EXCL keeps the probe from opening, and then unlinking, a file that was already there.
        const QByteArray probe = native + "/.kalvora-schreibprobe-" + QByteArray::number(qint64(::getpid()));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }
    // No O_CREAT or O_TRUNC, so the test leaves the content as it is.
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace kv
