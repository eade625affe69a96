#pragma once
// Copies of database files for backups. A database file that other
// workstations may be writing is never copied byte by byte: the copy is made
// with SQLite's online backup, which reads one consistent state of the file
// (writers wait for it through the busy timeout), and the new file is then
// opened with the password and checked before it counts as a copy.
#include <QString>

namespace kv::db {

// How long a backup waits for a file that is locked (being written or
// compacted) before it gives up with ErrorKind::Locked.
inline constexpr int kBackupWaitMs = 10000;

// Copies the database file source into the new file target, encrypted with
// the same password. Throws DbError:
//   FileMissing / CannotOpen  the source is missing or refuses the password
//   ObjectExists              target exists already (it is left alone)
//   Locked                    the source stays locked longer than waitMs
//   DiskOrPermission          the target cannot be written (disk full, no right)
//   Other                     the copy fails its check
// After a failure no target file (and no journal of it) is left behind.
void backupDatabase(const QString& source, const QString& target, const QString& password,
                    int waitMs = kBackupWaitMs);

// True when the file opens with the password and passes the integrity
// check; false on any failure, without a message. Opens its own connection
// (not the workspace's cached one) and closes it again.
bool verifyDatabase(const QString& path, const QString& password);

} // namespace kv::db
