#pragma once
// The side lock file of a database file ("Zentral.mdb" -> "Zentral.ldb"),
// like Jet's lock file. Every open of a file through the layer holds a shared
// lock on it; compacting and restoring a file take it exclusively, which is
// only granted while nobody, in any process, has the file open.
#include <QString>
#include <memory>

namespace kv::db {

// A shared or exclusive lock on the side lock file, held through an
// open-file-description lock so that it conflicts with every other open of
// the file, in this process or another one. Released when the object goes.
class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Waits up to timeoutMs while the file is locked exclusively (compacting,
    // restoring); then throws Locked. Returns nullptr when no lock file can be
    // made (read-only folder): the file is then used without one. A restore
    // of the file left unfinished (its record beside the file) is settled
    // first (see Restore.h).
    static std::unique_ptr<FileLock> shared(const QString& dbPath, int timeoutMs);
    // nullptr when any other open holds the file (or no lock file can be
    // made). Does not wait.
    static std::unique_ptr<FileLock> exclusive(const QString& dbPath);
    // True while some open holds the file exclusively (a restore replacing
    // it, compacting): an open would wait for it. Does not wait, and makes
    // no lock file.
    static bool heldExclusively(const QString& dbPath);
    static QString lockPathFor(const QString& dbPath);

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace kv::db
