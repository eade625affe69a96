#pragma once
// Copies of database files for backups. The copy takes the file's bytes as
// they are (an encrypted file copied byte for byte is the same database under
// the same password), read through the database engine in steps: each step
// holds the engine's shared lock only while it reads its bytes, so that the
// saves of other workstations wait at most that long; after a save between
// two steps the copy goes over the file again, writing what changed. The
// files of one backup are then made one moment of all of them in one hold of
// every file (a save writes several files in one transaction: a set mixing
// moments would hold half of it). Each new file is then opened with the
// password and checked, outside any lock, before it counts as a copy.
//
// A backup folder gets its final name only when it is complete
// (PendingBackupFolder): a backup killed at any moment leaves no folder that
// looks like a finished backup.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv::db {

// How long a backup waits for a file that is locked (being written or
// compacted) before it gives up with ErrorKind::Locked.
inline constexpr int kBackupWaitMs = 10000;

struct BackupOptions {
    int waitMs = kBackupWaitMs;
    // Tables the copy must hold (letter case ignored), besides passing the
    // integrity check: an empty copy passes that check too.
    QStringList expectedTables;
    // Pages copied per step; between steps progress() runs (the window
    // keeps painting) and other workstations can save.
    int pagesPerStep = 1024;
    std::function<void()> progress;
    // Runs once and then about every 50 ms while the copy is checked on
    // other threads (the window keeps painting).
    std::function<void()> checking;
    // The source is only read: opened read-only and without the side lock
    // file, so that its folder (a backup being restored) stays as it is.
    bool sourceReadOnly = false;
};

// What a copy holds: its size in bytes and the SHA-256 of its bytes.
struct BackupCopy {
    qint64 size = 0;
    QByteArray sha256;  // 32 bytes
};

// One file of a backup set: the database file, the new file its copy goes
// to and the options of its copy.
struct BackupSetSource {
    QString source;
    QString target;
    BackupOptions options;
};

// Copies the database files of a set into their new files, byte for byte,
// all of them one moment: the state each file had at one and the same time,
// so that a transaction another workstation commits over several of them is
// in every copy or in none. Each file is copied on its own in passes (see
// backupDatabase); then one hold takes every file's shared lock at once (it
// never waits for one file while holding another: a save commits its files
// one after the other while holding them all) and, within it, compares each
// file that was saved since its copy, or during all its passes, with the
// copy, on up to four threads side by side; a file unchanged since its copy
// costs the hold no more than reading its data version. Saves wait for as
// long as the hold lasts: some microseconds when no file changed; for 220 MB
// compared from the page cache some 10 ms. The copies that differ are
// written, checked and summed after the hold, one file after the other (the
// check and the checksum of a copy side by side). The copies come back in
// the order of the sources. Throws DbError as backupDatabase, for the first
// file that fails; after a failure none of the new files is left behind
// (nor any other file of the set this call made).
QList<BackupCopy> backupDatabases(const QList<BackupSetSource>& sources, const QString& password);

// Copies the database file source into the new file target, one state of the
// file, byte for byte (a set of one file). Another workstation saving while
// the copy is made waits at most for one step's read; when it saves between
// two steps the copy goes over the file once more, writing only what
// changed; when saves come through three such passes, the last one compares
// the whole file with the copy in one hold of the file's shared lock, on up
// to four threads side by side (saves then wait for as long as that
// comparison takes: for 220 MB from the page cache some 10 ms; never for the
// writing or the check of the copy). takeLongestBackupHoldNs() tells the
// longest hold. The check and the checksum of the copy run side by side on
// threads of their own.
// Throws DbError:
//   FileMissing / CannotOpen  the source is missing or refuses the password
//   ObjectExists              target exists already (it is left alone)
//   Locked                    the source stays locked longer than waitMs
//   DiskOrPermission          the target cannot be written (disk full, no right)
//   Other                     the copy fails its check
// After a failure no target file is left behind.
BackupCopy backupDatabase(const QString& source, const QString& target, const QString& password,
                          const BackupOptions& options = {});

// The longest time a copy held a source's shared lock (the longest another
// workstation's save can have waited for it) since the last call, ns.
qint64 takeLongestBackupHoldNs();

// The SHA-256 of a file's bytes (size: set to its length); empty when it
// cannot be read.
QByteArray fileSha256(const QString& path, qint64* size = nullptr);

// The list that ties the files of one backup folder together: written last
// into the folder by the backup that made them, with each file's name, size
// and checksum. A file of another backup put into the folder does not match
// it.
struct BackupSetFile {
    QString name;
    qint64 size = 0;
    QByteArray sha256;  // 32 bytes
    bool operator==(const BackupSetFile&) const = default;
};
struct BackupSet {
    QList<BackupSetFile> files;
    bool operator==(const BackupSet&) const = default;
};
// Its file name in the backup folder.
QString backupSetFileName();
QByteArray backupSetText(const BackupSet& set);
// nullopt for a text that is not such a list (also: no file, a name twice
// or holding a "/", a size or checksum that is not one). Lines may end in
// LF or CR LF, and the text may start with a byte-order mark: UTF-8, or
// UTF-16 of either order (a list saved again in an editor on Windows).
std::optional<BackupSet> parseBackupSet(const QByteArray& bytes);

// Whether the file opens with the password, passes the integrity check and
// holds every table of expectedTables (letter case ignored), and if not, why
// (no message): Missing (no file),
// CannotOpen (a wrong password, or no database at all: SQLCipher cannot tell
// them apart), Damaged (the integrity check fails, or a page cannot be read),
// TablesMissing.
// readOnly: the file is opened read-only (a backup file is never written).
// The check's page cache holds the whole file (up to 512 MB): every page is
// decrypted once, however often the check comes back to it. May run on any
// thread (its own connection).
enum class VerifyResult { Ok, Missing, CannotOpen, Damaged, TablesMissing };
VerifyResult checkDatabase(const QString& path, const QString& password, const QStringList& expectedTables = {},
                           bool readOnly = false);

// A backup folder being written. Its files go into a hidden temporary
// folder beside the final one (".unfertig-<name>-XXXXXX": no listing of
// backups takes it for one); finish() renames it to <root>/<name> as the
// very last step. While the folder is being written it holds a lock; a
// temporary folder whose lock is free was left by a run that was killed or
// crashed, and the next backup under the same root removes it.
class PendingBackupFolder {
public:
    // Removes the leftovers of earlier runs, then makes the temporary
    // folder. Throws DbError: ObjectExists when <root>/<name> exists
    // already (another backup of the same second), DiskOrPermission when
    // the folder cannot be made.
    PendingBackupFolder(const QString& root, const QString& name);
    // Not finished: the temporary folder and its files are removed.
    ~PendingBackupFolder();
    PendingBackupFolder(const PendingBackupFolder&) = delete;
    PendingBackupFolder& operator=(const PendingBackupFolder&) = delete;

    // The temporary folder, with a final "/".
    QString path() const { return m_temp + u'/'; }
    // Flushes every file to the disk and renames the folder to its final
    // name; returns that, with a final "/". Throws DbError (ObjectExists,
    // DiskOrPermission); the temporary folder is then removed.
    QString finish();

    // Removes the temporary folders under root whose writer is gone;
    // returns how many.
    static int removeLeftovers(const QString& root);
    // The name prefix of temporary folders.
    static QString tempPrefix();

private:
    QString m_root;
    QString m_final;
    QString m_temp;
    int m_lockFd = -1;
    bool m_finished = false;
};

} // namespace kv::db
