// Database copies: the file's bytes read in steps under the engine's shared
// lock, each step a read transaction of its own; the check of the copy; the
// list that ties a backup folder's files together.
#include "platform/db/Backup.h"

#include "platform/db/BusyWait.h"
#include "platform/db/DbInternal.h"
#include "platform/db/FileLock.h"
#include "platform/db/MappedReads.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace kv::db {

namespace {

// Closes a raw connection when it goes.
struct Connection {
    sqlite3* h = nullptr;
    ~Connection()
    {
        if (h)
            sqlite3_close_v2(h);
    }
};

// Closes a file descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A running SHA-256.
class Sha256 {
public:
    Sha256() : m_ctx(EVP_MD_CTX_new()) { reset(); }
    ~Sha256() { EVP_MD_CTX_free(m_ctx); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void reset()
    {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1)
            throw DbError(ErrorKind::Other, QStringLiteral("Die Prüfsumme kann nicht berechnet werden."));
    }
    void add(const char* data, qint64 size)
    {
        if (size > 0 && EVP_DigestUpdate(m_ctx, data, size_t(size)) != 1)
            throw DbError(ErrorKind::Other, QStringLiteral("Die Prüfsumme kann nicht berechnet werden."));
    }
    QByteArray result()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(m_ctx, out, &n) != 1)
            throw DbError(ErrorKind::Other, QStringLiteral("Die Prüfsumme kann nicht berechnet werden."));
        return QByteArray(reinterpret_cast<const char*>(out), int(n));
    }

private:
    EVP_MD_CTX* m_ctx;
};

// Opens and keys the source of a copy (or a copy for its check), waiting only waitMs for a locked
// file (also while the key is verified). The key derived once for the file
// (or a copy of it) is used as every open of the layer does.
// vfs: the engine's file layer (null: the default one); withFunctions: the
// program's collation and functions, for a connection that reads tables.
sqlite3* openKeyedSource(const QString& path, const QByteArray& key, int waitMs, bool readOnly,
                         const char* vfs = nullptr, bool withFunctions = false)
{
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                             readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, vfs);
    try {
        if (rc != SQLITE_OK)
            throw sqliteError(h, rc);
        if (!key.isEmpty() && (rc = sqlite3_key(h, key.constData(), int(key.size()))) != SQLITE_OK)
            throw sqliteError(h, rc);
        setBusyWait(h, waitMs);
        sqlite3_extended_result_codes(h, 1);
        if (withFunctions)
            registerFunctions(h);
        // Reading the schema verifies the key.
        execRaw(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    return h;
}

sqlite3* openSource(const QString& path, const QByteArray& password, int waitMs, bool readOnly)
{
    sqlite3* h = nullptr;
    openWithDerivedKey(path, password,
                       [&](const QByteArray& key) { h = openKeyedSource(path, key, waitMs, readOnly); });
    return h;
}

qint64 pragmaValue(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw sqliteError(h, rc);
    rc = sqlite3_step(st);
    const qint64 v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW)
        throw sqliteError(h, rc);
    return v;
}

DbError targetError(int err, const QString& target, bool opening)
{
    const int code = err == ENOSPC || err == EDQUOT ? SQLITE_FULL
        : opening || err == EACCES || err == EPERM || err == EROFS ? SQLITE_CANTOPEN
                                                                    : SQLITE_IOERR;
    return DbError(ErrorKind::DiskOrPermission,
                   QStringLiteral("Die Sicherungskopie '%1' kann nicht geschrieben werden: %2")
                       .arg(target, QString::fromLocal8Bit(std::strerror(err))),
                   code);
}

void writeAll(int fd, const char* data, qint64 size, qint64 offset, const QString& target)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw targetError(n < 0 ? errno : ENOSPC, target, false);
        data += n;
        size -= n;
        offset += n;
    }
}

// How many passes of short steps a copy makes while other workstations keep
// saving, before its last pass compares the file in one hold.
constexpr int kPasses = 3;

// The largest page cache of a check, KiB.
constexpr qint64 kCheckCacheMaxKiB = 512 * 1024;

// A read transaction on the source: the engine's shared lock, which a save of
// another workstation waits for (with its busy timeout) when it commits.
void beginRead(sqlite3* from)
{
    execRaw(from, QStringLiteral("BEGIN"));
    execRaw(from, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

qint64 fileSize(sqlite3_file* file)
{
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK)
        throw sqliteError(nullptr, rc);
    return size;
}

void readAt(sqlite3_file* file, char* buffer, qint64 n, qint64 offset)
{
    if (n <= 0)
        return;
    if (const int rc = file->pMethods->xRead(file, buffer, int(n), offset); rc != SQLITE_OK)
        throw sqliteError(nullptr, rc);
}

// The target's bytes at offset, as far as it has them.
qint64 readTarget(int fd, char* buffer, qint64 n, qint64 offset, const QString& target)
{
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buffer + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw targetError(errno, target, false);
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

// The longest time a copy held a source's shared lock since it was last
// asked for, ns.
std::atomic<qint64> g_longestHoldNs{0};

void held(const QElapsedTimer& since)
{
    const qint64 ns = since.nsecsElapsed();
    qint64 longest = g_longestHoldNs.load();
    while (ns > longest && !g_longestHoldNs.compare_exchange_weak(longest, ns)) {
    }
}

// The last pass reads the source in chunks of this size (on each reading
// thread into a buffer of its own, small enough to stay in the processor's
// cache); of a chunk, the pages that differ from the copy are kept in a
// buffer of kKeptBytes per thread and written after the hold, or, when that
// is full, at once.
constexpr qint64 kLastPassChunk = 256 * 1024;
constexpr qint64 kKeptBytes = 4 << 20;
// Threads reading side by side in the last pass, the calling one among them.
constexpr unsigned kLastPassThreads = 4;

// One reading thread's buffers in the last pass, all allocated and written
// to before the hold (the memory is the process's, not fetched from the
// system page by page while the source is held).
struct LastPassReader {
    QByteArray source = QByteArray(kLastPassChunk, '\0');
    QByteArray copy = QByteArray(kLastPassChunk, '\0');
    QByteArray kept = QByteArray(kKeptBytes, '\0');
    qint64 keptSize = 0;
    // Each kept page: its file of the set, its offset there, its place in
    // kept, its size.
    struct Page {
        size_t file;
        qint64 offset, at, n;
    };
    std::vector<Page> pages;
    LastPassReader() { pages.reserve(size_t(kKeptBytes / 512)); }
};

// A source of the set and its copy as the last pass compares them.
struct Compared {
    sqlite3_file* file = nullptr;
    qint64 pageSize = 0;
    int fd = -1;
    QString target;
    // Set inside the hold: whether the file is compared, and its size.
    bool compare = false;
    qint64 size = 0;
};

// Makes each copy whose `compare` the hold sets the same as its source, all
// in one hold: hold() begins it (it takes the read transactions, and sets
// `compare` and `size` of each file), release() ends it. The hold lasts only
// for the reading of the files and their comparison with the copies, on up
// to kLastPassThreads threads side by side, each taking the next chunk of
// any file (a thread the machine keeps waiting delays the others by one
// chunk at most): an engine's file handle reads at an offset (pread) and is
// shared by the threads only while its connection holds the lock and does
// nothing else. The pages of the copies that differ are written after the
// hold.
void lastPass(std::vector<Compared>& files, const std::function<void()>& hold,
              const std::function<void(bool ok)>& release)
{
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kLastPassThreads);
    std::vector<LastPassReader> readers(threads);
    std::mutex m;
    std::condition_variable_any cv;
    bool started = false;
    size_t nextFile = 0;
    qint64 next = 0;
    int inFlight = 0;
    std::exception_ptr error;

    // The next chunk (its file and offset), or nullopt when all are taken
    // (or a thread failed).
    const auto claim = [&]() -> std::optional<std::pair<size_t, qint64>> {
        const std::lock_guard lock(m);
        if (error)
            return std::nullopt;
        while (nextFile < files.size() && (!files[nextFile].compare || next >= files[nextFile].size)) {
            ++nextFile;
            next = 0;
        }
        if (nextFile >= files.size())
            return std::nullopt;
        const qint64 offset = next;
        next += kLastPassChunk;
        ++inFlight;
        return std::pair{nextFile, offset};
    };
    const auto compareChunk = [&](LastPassReader& r, size_t index, qint64 offset) {
        const Compared& f = files[index];
        const qint64 n = std::min(kLastPassChunk, f.size - offset);
        readAt(f.file, r.source.data(), n, offset);
        const qint64 have = readTarget(f.fd, r.copy.data(), n, offset, f.target);
        if (have == n && std::memcmp(r.source.constData(), r.copy.constData(), size_t(n)) == 0)
            return;
        for (qint64 at = 0; at < n; at += f.pageSize) {
            const qint64 len = std::min(f.pageSize, n - at);
            if (at + len <= have && std::memcmp(r.source.constData() + at, r.copy.constData() + at, size_t(len)) == 0)
                continue;
            if (r.keptSize + len <= r.kept.size() && r.pages.size() < r.pages.capacity()) {
                std::memcpy(r.kept.data() + r.keptSize, r.source.constData() + at, size_t(len));
                r.pages.push_back({index, offset + at, r.keptSize, len});
                r.keptSize += len;
            } else {
                writeAll(f.fd, r.source.constData() + at, len, offset + at, f.target);
            }
        }
    };
    const auto work = [&](LastPassReader& r) {
        while (const auto chunk = claim()) {
            std::exception_ptr failed;
            try {
                compareChunk(r, chunk->first, chunk->second);
            } catch (...) {
                failed = std::current_exception();
            }
            bool last = false;
            {
                const std::lock_guard lock(m);
                if (failed && !error)
                    error = failed;
                last = --inFlight == 0;
            }
            if (last)
                cv.notify_all();
        }
    };
    // Waiting for the hold before it, ended unstarted when the function is
    // left without one (the threads go before the state they share).
    std::vector<std::jthread> beside;
    for (unsigned t = 1; t < threads; ++t)
        beside.emplace_back([&, t](std::stop_token stop) {
            {
                std::unique_lock lock(m);
                if (!cv.wait(lock, stop, [&] { return started; }))
                    return;
            }
            work(readers[t]);
        });

    hold();
    QElapsedTimer holding;
    holding.start();
    try {
        {
            const std::lock_guard lock(m);
            started = true;
        }
        cv.notify_all();
        work(readers[0]);
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return inFlight == 0; });
        if (error)
            std::rethrow_exception(error);
    } catch (...) {
        release(false);
        held(holding);
        throw;
    }
    release(true);
    held(holding);
    for (const LastPassReader& r : readers)
        for (const LastPassReader::Page& p : r.pages)
            writeAll(files[p.file].fd, r.kept.constData() + p.at, p.n, p.offset, files[p.file].target);
}

// Cuts the copy to the source's size.
void cutCopy(int fd, qint64 size, const QString& target)
{
    if (::ftruncate(fd, off_t(size)) != 0)
        throw targetError(errno, target, false);
}

// The engine's file handle of the open source and its page size.
std::pair<sqlite3_file*, qint64> sourceFile(sqlite3* from)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(from, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        throw DbError(ErrorKind::Other, QStringLiteral("Die Datenbank kann nicht gelesen werden."));
    return {file, std::max<qint64>(512, pragmaValue(from, "PRAGMA page_size"))};
}

// What the passes of a copy made: the source's size, and the data version
// of the source (as its connection counts them) whose bytes the copy is;
// -1 when others saved during every pass: the copy is then no one state,
// and the last pass makes it one.
struct Passed {
    qint64 size = 0;
    qint64 version = -1;
};

// Copies the bytes of the open source into fd (opened for reading and
// writing). The copy goes in passes over the file; each step of a pass
// reads its bytes (through the engine's own file handle, as they lie in the
// file: encrypted) in a read transaction of its own, which holds the shared
// lock only while they are read, and writes them out afterwards where the
// target does not hold them yet. A save of another workstation between two
// steps changes the file's data version: the pass goes on to the end all the
// same, and the next one writes only what changed. A pass that gets through
// without a save has copied one state of the file (it is cut to its size);
// after kPasses passes with saves the copy is left to the last pass.
Passed copyPasses(sqlite3* from, int fd, const QString& target, const BackupOptions& options)
{
    const auto [file, pageSize] = sourceFile(from);
    const qint64 step = std::max(1, options.pagesPerStep) * pageSize;
    QByteArray source(step, Qt::Uninitialized);
    QByteArray copy(step, Qt::Uninitialized);
    const auto copied = [&](qint64 n, qint64 offset) {
        return readTarget(fd, copy.data(), n, offset, target) == n
               && std::memcmp(source.constData(), copy.constData(), size_t(n)) == 0;
    };
    qint64 size = -1;
    for (int pass = 0; pass < kPasses; ++pass) {
        qint64 offset = 0;
        qint64 version = -1;
        bool saved = false;  // by another workstation during this pass
        for (;;) {
            beginRead(from);
            QElapsedTimer holding;
            holding.start();
            const qint64 v = pragmaValue(from, "PRAGMA data_version");
            const qint64 now = fileSize(file);
            saved = saved || (version >= 0 && (v != version || now != size));
            version = v;
            size = now;
            const qint64 n = std::min(step, size - offset);
            readAt(file, source.data(), n, offset);
            execRaw(from, QStringLiteral("COMMIT"));
            held(holding);
            if (n > 0 && !copied(n, offset))
                writeAll(fd, source.constData(), n, offset, target);
            offset += std::max<qint64>(n, 0);
            if (offset >= size)
                break;
            if (options.progress)
                options.progress();
        }
        if (!saved) {
            cutCopy(fd, size, target);
            return {size, version};
        }
    }
    return {size, -1};
}

// Runs each job on a thread of its own and waits for all of them;
// meanwhile waiting() runs on the calling thread, once at the start and then
// about every 50 ms (the window keeps painting). The first job's error goes
// to the caller once every job has ended.
void runBeside(const std::vector<std::function<void()>>& jobs, const std::function<void()>& waiting)
{
    std::vector<std::future<void>> running;
    running.reserve(jobs.size());
    for (const std::function<void()>& job : jobs)
        running.push_back(std::async(std::launch::async, job));
    if (waiting)
        waiting();
    for (std::future<void>& r : running)
        while (r.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (waiting)
                waiting();
    for (std::future<void>& r : running)
        r.get();
}

void removeCopy(const QString& target)
{
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
}

// A copy opened for its check: read only, keyed, with the program's
// collation and functions, each of its pages read out of a mapping of the
// file rather than by a system call of its own.
sqlite3* openForCheck(const QString& path, const QByteArray& password)
{
    sqlite3* h = nullptr;
    openWithDerivedKey(path, password, [&](const QByteArray& key) {
        h = openKeyedSource(path, key, kBusyTimeoutMs, true, mappedReadVfs(), true);
    });
    return h;
}

// One file of a set being copied: its source held open (and, unless it is
// only read, its side lock shared: compacting and restoring keep away), its
// new copy and what the passes made of it.
struct SetFile {
    SetFile() = default;
    SetFile(const SetFile&) = delete;
    SetFile& operator=(const SetFile&) = delete;
    const BackupSetSource* job = nullptr;
    std::unique_ptr<FileLock> lock;
    Connection from;
    Descriptor to;
    bool made = false;  // the target is this run's: removed on failure
    Passed passed;
};

// Read transactions on every source of the set at once. A save commits
// into several files one after the other while holding them all: waiting
// for one file while holding another could wait for a save that waits for
// this hold. So only the first file is waited for (holding none); another
// one that is busy ends the round (every transaction is rolled back) and is
// waited for first in the next. Throws DbError Locked after waitMs.
void beginReadAll(std::vector<SetFile>& files, int waitMs)
{
    const auto rollbackAll = [&] {
        for (SetFile& f : files)
            if (!sqlite3_get_autocommit(f.from.h))
                sqlite3_exec(f.from.h, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    QElapsedTimer since;
    since.start();
    size_t lead = 0;
    for (;;) {
        std::optional<size_t> busy;
        for (size_t n = 0; n < files.size() && !busy; ++n) {
            const size_t i = (lead + n) % files.size();
            sqlite3* h = files[i].from.h;
            setBusyWait(h, i == lead ? int(std::max<qint64>(1, waitMs - since.elapsed())) : 0);
            try {
                beginRead(h);
            } catch (const DbError& e) {
                setBusyWait(h, waitMs);
                rollbackAll();
                if (i == lead || e.kind() != ErrorKind::Locked)
                    throw;
                busy = i;
            } catch (...) {
                setBusyWait(h, waitMs);
                rollbackAll();
                throw;
            }
            setBusyWait(h, waitMs);
        }
        if (!busy)
            return;
        if (since.elapsed() >= waitMs)
            throw sqliteError(files[*busy].from.h, SQLITE_BUSY);
        lead = *busy;
    }
}

// Opens the source of a set's file, takes its side lock and makes its new
// copy.
void openSetFile(SetFile& f, const QString& password)
{
    const BackupSetSource& job = *f.job;
    if (!QFileInfo(job.source).isFile())
        throw DbError(ErrorKind::FileMissing,
                      QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(job.source));
    if (QFileInfo::exists(job.target))
        throw DbError(ErrorKind::ObjectExists, QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(job.target));
    // Keeps compacting and restoring (which replace the file) away while the
    // copy is read; saves go on.
    const int waitMs = job.options.waitMs;
    if (!job.options.sourceReadOnly)
        f.lock = FileLock::shared(canonicalKey(job.source), waitMs);
    f.from.h = openSource(job.source, password.toUtf8(), waitMs, job.options.sourceReadOnly);
    f.to.fd = ::open(QFile::encodeName(job.target).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (f.to.fd < 0) {
        if (errno == EEXIST)
            throw DbError(ErrorKind::ObjectExists,
                          QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(job.target));
        throw targetError(errno, job.target, true);
    }
    f.made = true;
}

} // namespace

VerifyResult checkDatabase(const QString& path, const QString& password, const QStringList& expectedTables,
                           bool readOnly)
{
    if (!QFileInfo(path).isFile())
        return VerifyResult::Missing;
    Connection c;
    try {
        c.h = readOnly ? openForCheck(path, password.toUtf8()) : openConnection(path, password.toUtf8(), false, false);
    } catch (const DbError& e) {
        return e.kind() == ErrorKind::CannotOpen ? VerifyResult::CannotOpen : VerifyResult::Damaged;
    } catch (...) {
        return VerifyResult::Damaged;
    }
    // The check goes over each index once per row of its table: with a cache
    // smaller than the file the same pages are read and decrypted again and
    // again.
    const qint64 cacheKiB = std::clamp<qint64>(QFileInfo(path).size() / 1024 + 1024, -kCacheSizeKiB, kCheckCacheMaxKiB);
    sqlite3_exec(c.h, QByteArray("PRAGMA cache_size=-" + QByteArray::number(cacheKiB)).constData(), nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.h, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return VerifyResult::Damaged;
    const bool ok = sqlite3_step(st) == SQLITE_ROW
                    && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                           == QLatin1String("ok");
    sqlite3_finalize(st);
    if (!ok)
        return VerifyResult::Damaged;
    if (expectedTables.isEmpty())
        return VerifyResult::Ok;
    QSet<QString> tables;
    if (sqlite3_prepare_v2(c.h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr)
        != SQLITE_OK)
        return VerifyResult::Damaged;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    for (const QString& t : expectedTables)
        if (!tables.contains(t.toLower()))
            return VerifyResult::TablesMissing;
    return VerifyResult::Ok;
}

QList<BackupCopy> backupDatabases(const QList<BackupSetSource>& sources, const QString& password)
{
    std::vector<SetFile> files(size_t(sources.size()));
    try {
        for (qsizetype i = 0; i < sources.size(); ++i) {
            files[size_t(i)].job = &sources.at(i);
            openSetFile(files[size_t(i)], password);
        }
        // Each file copied on its own, in passes while others save.
        for (SetFile& f : files)
            f.passed = copyPasses(f.from.h, f.to.fd, f.job->target, f.job->options);

        // One hold of every source at once: a file whose data version is
        // still that of its copy is unchanged since; another one (saved
        // since, or saved during every pass) is compared with its copy
        // within the hold. When the hold ends, every copy is the state of
        // its file at one and the same moment.
        std::vector<Compared> compared(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            std::tie(compared[i].file, compared[i].pageSize) = sourceFile(files[i].from.h);
            compared[i].fd = files[i].to.fd;
            compared[i].target = files[i].job->target;
        }
        const int waitMs = files.empty() ? 0 : files.front().job->options.waitMs;
        lastPass(
            compared,
            [&] {
                beginReadAll(files, waitMs);
                try {
                    for (size_t i = 0; i < files.size(); ++i) {
                        Compared& c = compared[i];
                        const qint64 v = pragmaValue(files[i].from.h, "PRAGMA data_version");
                        const qint64 now = fileSize(c.file);
                        c.compare = files[i].passed.version < 0 || v != files[i].passed.version
                                    || now != files[i].passed.size;
                        c.size = now;
                    }
                } catch (...) {
                    for (SetFile& f : files)
                        sqlite3_exec(f.from.h, "ROLLBACK", nullptr, nullptr, nullptr);
                    throw;
                }
            },
            [&](bool ok) {
                for (SetFile& f : files) {
                    if (ok)
                        execRaw(f.from.h, QStringLiteral("COMMIT"));
                    else
                        sqlite3_exec(f.from.h, "ROLLBACK", nullptr, nullptr, nullptr);
                }
            });

        QList<BackupCopy> copies;
        for (size_t i = 0; i < files.size(); ++i) {
            SetFile& f = files[i];
            const QString& target = f.job->target;
            if (compared[i].compare)
                cutCopy(f.to.fd, compared[i].size, target);
            BackupCopy copy;
            copy.size = compared[i].size;
            sqlite3_close_v2(f.from.h);
            f.from.h = nullptr;
            f.lock.reset();
            const int fd = f.to.fd;
            f.to.fd = -1;
            if (::close(fd) != 0)
                throw targetError(errno, target, false);
            copies << copy;
        }
        // Each copy is read only: its bytes stay those the checksum is taken
        // of. The checksum and the check of a copy read it side by side.
        for (size_t i = 0; i < files.size(); ++i) {
            const BackupSetSource& job = *files[i].job;
            BackupCopy& copy = copies[qsizetype(i)];
            qint64 summed = -1;
            VerifyResult checked = VerifyResult::Damaged;
            runBeside({[&] { copy.sha256 = fileSha256(job.target, &summed); },
                       [&] { checked = checkDatabase(job.target, password, job.options.expectedTables, true); }},
                      job.options.checking);
            if (summed != copy.size || copy.sha256.isEmpty())
                throw targetError(EIO, job.target, false);
            if (checked != VerifyResult::Ok)
                throw DbError(ErrorKind::Other,
                              QStringLiteral("Die Sicherungskopie '%1' ist nicht lesbar, beschädigt oder "
                                             "unvollständig.")
                                  .arg(QFileInfo(job.target).fileName()));
        }
        return copies;
    } catch (...) {
        for (SetFile& f : files)
            if (f.made) {
                if (f.to.fd >= 0)
                    ::close(std::exchange(f.to.fd, -1));
                removeCopy(f.job->target);
            }
        throw;
    }
}

BackupCopy backupDatabase(const QString& source, const QString& target, const QString& password,
                          const BackupOptions& options)
{
    return backupDatabases({BackupSetSource{source, target, options}}, password).first();
}

qint64 takeLongestBackupHoldNs()
{
    return g_longestHoldNs.exchange(0);
}

QByteArray fileSha256(const QString& path, qint64* size)
{
    Descriptor f;
    f.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        return {};
    Sha256 sum;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        sum.add(buffer.constData(), n);
        total += n;
    }
    if (size)
        *size = total;
    return sum.result();
}

// ---- The list of a backup folder's files ------------------------------------

namespace {
const QByteArray kSetHead = "Kalvora-Sicherungssatz 1";
}

QString backupSetFileName()
{
    return QStringLiteral("Sicherungssatz.txt");
}

QByteArray backupSetText(const BackupSet& set)
{
    QByteArray text = kSetHead + '\n';
    for (const BackupSetFile& f : set.files)
        text += "Datei=" + f.name.toUtf8() + '\t' + QByteArray::number(f.size) + '\t' + f.sha256.toHex() + '\n';
    return text;
}

std::optional<BackupSet> parseBackupSet(const QByteArray& bytes)
{
    // A list opened and saved again in an editor may start with a byte-order
    // mark: UTF-8's is dropped, a UTF-16 text is read as the UTF-8 it holds.
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) {
        text.remove(0, 3);
    } else if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(text.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        if (text.size() % 2 != 0)
            return std::nullopt;
        const QString decoded = utf16.decode(text.mid(2));
        if (utf16.hasError())
            return std::nullopt;
        text = decoded.toUtf8();
    }
    QList<QByteArray> lines = text.split('\n');
    // A list opened and saved again in an editor on Windows ends its lines
    // with CR LF.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.first() != kSetHead)
        return std::nullopt;
    BackupSet set;
    QSet<QString> names;
    for (const QByteArray& line : std::as_const(lines).mid(1)) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith("Datei="))
            return std::nullopt;
        const QList<QByteArray> p = line.mid(6).split('\t');
        if (p.size() != 3)
            return std::nullopt;
        BackupSetFile f;
        f.name = QString::fromUtf8(p.at(0));
        bool ok = false;
        f.size = p.at(1).toLongLong(&ok);
        const QByteArray hash = QByteArray::fromHex(p.at(2));
        if (!ok || f.size < 0 || QByteArray::number(f.size) != p.at(1) || hash.size() != 32
            || hash.toHex() != p.at(2).toLower())
            return std::nullopt;
        if (f.name.isEmpty() || f.name.contains(u'/') || f.name.contains(u'\t') || f.name == QLatin1String(".")
            || f.name == QLatin1String("..") || f.name.toUtf8() != p.at(0))
            return std::nullopt;
        // A name twice (letter case ignored, as the files are looked for)
        // would leave open which entry counts.
        if (names.contains(f.name.toLower()))
            return std::nullopt;
        names.insert(f.name.toLower());
        f.sha256 = hash;
        set.files << f;
    }
    if (set.files.isEmpty())
        return std::nullopt;
    return set;
}

// ---- Backup folders --------------------------------------------------------

namespace {

const QString kLockName = QStringLiteral(".sperre");
// A temporary folder without its lock file is being set up right now, or
// its writer died in the moment between making it and locking it; only the
// latter is old.
constexpr qint64 kUnlockedAgeSecs = 600;

DbError errnoError(int err, const QString& text)
{
    const int code = err == ENOSPC || err == EDQUOT ? SQLITE_FULL : SQLITE_CANTOPEN;
    return DbError(ErrorKind::DiskOrPermission, text, code);
}

bool lockExclusive(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;  // required by OFD locks
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString PendingBackupFolder::tempPrefix()
{
    return QStringLiteral(".unfertig-");
}

int PendingBackupFolder::removeLeftovers(const QString& root)
{
    int removed = 0;
    const QDir dir(root);
    const QStringList names =
        dir.entryList({tempPrefix() + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(folder + u'/' + kLockName).constData(), O_RDWR | O_CLOEXEC);
        bool gone = false;
        if (fd >= 0) {
            gone = lockExclusive(fd);  // free: its writer has ended
            if (gone)
                gone = QDir(folder).removeRecursively();
            ::close(fd);
        } else if (errno == ENOENT
                   && QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) > kUnlockedAgeSecs) {
            gone = QDir(folder).removeRecursively();
        }
        if (gone)
            ++removed;
    }
    return removed;
}

PendingBackupFolder::PendingBackupFolder(const QString& root, const QString& name)
    : m_root(QDir(root).absolutePath()), m_final(QDir(root).absoluteFilePath(name))
{
    removeLeftovers(m_root);
    if (QFileInfo::exists(m_final))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(m_final));
    QTemporaryDir temp(m_root + u'/' + tempPrefix() + name + QStringLiteral("-XXXXXX"));
    if (!temp.isValid())
        throw errnoError(errno, QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(m_final));
    temp.setAutoRemove(false);
    m_temp = temp.path();
    m_lockFd = ::open(QFile::encodeName(m_temp + u'/' + kLockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0666);
    if (m_lockFd < 0 || !lockExclusive(m_lockFd)) {
        const int err = errno;
        QDir(m_temp).removeRecursively();
        throw errnoError(err, QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(m_final));
    }
}

PendingBackupFolder::~PendingBackupFolder()
{
    if (!m_finished && !m_temp.isEmpty())
        QDir(m_temp).removeRecursively();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString PendingBackupFolder::finish()
{
    const QDir temp(m_temp);
    for (const QString& f : temp.entryList(QDir::Files | QDir::Hidden))
        if (f != kLockName && !syncPath(temp.filePath(f), false))
            throw errnoError(errno, QStringLiteral("Die Sicherungskopie '%1' konnte nicht auf den Datenträger "
                                                   "geschrieben werden.")
                                        .arg(f));
    // The lock file goes first (the folder stays locked through the open
    // description); a clean-up meanwhile sees a fresh folder without lock
    // file and leaves it alone.
    QFile::remove(temp.filePath(kLockName));
    syncPath(m_temp, true);
    // Never over a folder of that name that came meanwhile (an empty one
    // would be replaced silently by a plain rename).
    const QByteArray from = QFile::encodeName(m_temp), to = QFile::encodeName(m_final);
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS))  // a file system without it
        rc = QFileInfo::exists(m_final) ? (errno = EEXIST, -1) : ::rename(from.constData(), to.constData());
    if (rc != 0) {
        const int err = errno;
        if (err == EEXIST || err == ENOTEMPTY)
            throw DbError(ErrorKind::ObjectExists,
                          QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(m_final));
        throw errnoError(err, QStringLiteral("Der Sicherungsordner '%1' konnte nicht angelegt werden.").arg(m_final));
    }
    m_finished = true;
    syncPath(m_root, true);
    return m_final + u'/';
}

} // namespace kv::db
