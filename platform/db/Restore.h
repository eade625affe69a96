#pragma once
// Putting database files back from a backup, whole or not at all, also when
// the process is killed on the way.
//
// A restore holds every target exclusively (the side lock that compacting
// takes) from the first step to the last, so no workstation has a target open
// while it is replaced. Each backup file is copied beside its target under a
// temporary name and checked there; only then is a group of targets replaced,
// each by one rename. Before the first copy of a group a record is written
// beside each of its targets ("<file>-wiederherstellung"); the one beside the
// group's first target decides: it says "copying" until every copy of the
// group is complete and checked, then "renaming". Every open of a file
// through the layer looks for the record beside it first (one stat when there
// is none) and, holding the group's files, finishes the renames of a record
// that says "renaming" or removes the copies of one that does not, then
// removes the records. So a restore killed at any moment leaves the group
// all old or all new, and nothing temporary behind once a file is opened.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::db {

class FileLock;

// The record beside a database file, and the temporary copy a restore puts
// beside it (both named after the file's canonical path).
QString restoreRecordPath(const QString& dbPath);
QString restoreCopyPath(const QString& dbPath);

// What a record says: the record that decides for the group (the one beside
// its first target), the state ("kopieren" or "umbenennen"; only the deciding
// record's counts) and the group's targets with their copies.
struct RestoreRecord {
    QString decisive;
    QString state;
    QList<std::pair<QString, QString>> pairs;  // target, copy
    bool operator==(const RestoreRecord&) const = default;
};
// The record's text: a head line, then "Protokoll=", "Stand=" and one
// "Paar=<target><tab><copy>" per file, a line each. Reading gives nullopt
// for a text that is not such a record (no head line, no deciding record or
// no pair); unknown lines are skipped.
std::optional<RestoreRecord> parseRestoreRecord(const QByteArray& text);
QByteArray restoreRecordText(const RestoreRecord& record);

// The check every open runs first: nothing but one stat when there is no
// record beside the file. With one, it holds every file the record names
// (waiting up to timeoutMs while a restore still holds them, then Locked)
// and settles the record as described above. Throws DbError.
void settleRestore(const QString& dbPath, int timeoutMs);

struct RestoreOptions {
    // How long a copy waits for a backup file that is locked.
    int waitMs = 10000;
    int pagesPerStep = 1024;
    // Runs between the pages of a copy and while it is checked (the window
    // keeps painting).
    std::function<void()> progress;
    // Told each step: "Kopie <file>", "Kopien fertig", "Protokoll geschrieben",
    // "Umbenannt <file>", "Fertig" (file names without folder). For tests
    // that stop a restore at a given step.
    std::function<void(const QString&)> step;
};

// One target of a group and the backup file that replaces it.
struct RestoreFile {
    QString target;
    QString source;
    // Tables the copy must hold to count as checked (letter case ignored).
    QStringList expectedTables;
};

class RestoreHold {
public:
    // Takes the exclusive hold of every target, all or none: throws DbError
    // Locked (nothing touched) while any of them is open anywhere, this
    // process included (close its connections first). Under the hold an
    // earlier restore's record beside a target is settled and a journal
    // left by a killed writer is rolled back into its file.
    RestoreHold(const QStringList& targets, const QString& password, RestoreOptions options = {});
    // Releases the hold. A group that failed before its record said
    // "renaming" has its copies and records removed already.
    ~RestoreHold();
    RestoreHold(const RestoreHold&) = delete;
    RestoreHold& operator=(const RestoreHold&) = delete;

    // Replaces the targets of one group (each held by this object) by
    // checked copies of their sources, all or none. The sources are only
    // read. Throws DbError: FileMissing / CannotOpen / Other (a copy fails
    // its check), Locked (a source stays locked), DiskOrPermission; the
    // targets are then unchanged and no copy is left.
    void replace(const QList<RestoreFile>& group);

private:
    QString m_password;
    RestoreOptions m_options;
    QStringList m_targets;  // canonical
    std::vector<std::unique_ptr<FileLock>> m_locks;
};

} // namespace kv::db
