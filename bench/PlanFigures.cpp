// The occupancy plan's query: every reservation that meets a 40-day window,
// with its guest's name, its room's default guest count and its booking
// kind. Measured through the layer's link database connection and on a raw
// SQLCipher handle with the same files attached, to show what the layer adds.
#include "bench/Bench.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace kv::bench {

int readAllRows(sqlite3_stmt* st, qint64& checksum)
{
    int rows = 0;
    int rc;
    const int columns = sqlite3_column_count(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: checksum += qint64(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                sqlite3_column_text(st, c);
                checksum += sqlite3_column_bytes(st, c);
                break;
            default: break;
            }
        }
    }
    return rc == SQLITE_DONE ? rows : -1;
}


using namespace kv::db;

namespace {

// The plan looks five days back so that stays reaching into the window from
// before it are drawn too.
constexpr int kWindowDays = 40;
constexpr int kLookBack = 5;
constexpr int kPlanFiguresRuns = 201;
constexpr int kPlanFiguresWarmUp = 10;

const char* const kPlanSql =
    "SELECT tbBelegArten.BelegungsID, tbBelegArten.BelegungsArt, tblBelegung.ID, "
    "tblBelegung.Zimmernummer, tblBelegung.Von, tblBelegung.Bis, tblBelegung.GastID, "
    "tblBelegung.Kürzel, tblBelegung.AnzahlGäste, tblBelegung.Gelöscht, tblBelegung.Checked, "
    "tblBelegung.IDAdressRechnung, Address.FirstName, Address.LastName, "
    "tbZimmernummern.AnzahlGästeDefault - tblBelegung.AnzahlGäste AS Diff "
    "FROM ((tblBelegung INNER JOIN tbZimmernummern "
    "ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer) "
    "INNER JOIN Address ON tblBelegung.GastID = Address.ID) "
    "INNER JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID "
    "WHERE tblBelegung.Von <= ? AND tblBelegung.Bis >= ?";

// The window starts of the runs: spread over the whole period in steps that
// do not repeat a season pattern.
QList<QDate> windowStarts(int n)
{
    const QDate first = periodStart();
    const qint64 span = first.daysTo(periodEnd()) - kWindowDays;
    QList<QDate> starts;
    for (int i = 0; i < n; ++i)
        starts << first.addDays((qint64(i) * 97 + 13) % span);
    return starts;
}

// A raw handle on the same files as the layer's link connection: the link
// file opened with its key, the central and main files attached with theirs,
// and the layer's collation and functions registered (the schema's text
// columns compare through them).
class RawConnection {
public:
    RawConnection(const QString& link, const QString& central, const QString& main,
                  const QString& password)
    {
        const QByteArray pw = password.toUtf8();
        if (sqlite3_open_v2(QFile::encodeName(link).constData(), &m_db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            fail("open");
        if (sqlite3_key(m_db, pw.constData(), int(pw.size())) != SQLITE_OK)
            fail("key");
        registerFunctions(m_db);
        attach(central, "zentral", pw);
        attach(main, "haupt", pw);
        // The same page cache as the layer gives its connections, so that the
        // comparison measures the layer and nothing else.
        if (sqlite3_exec(m_db,
                         "PRAGMA cache_size=-32768; PRAGMA zentral.cache_size=-32768;"
                         " PRAGMA haupt.cache_size=-32768;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("cache size");
        if (sqlite3_prepare_v2(m_db, kPlanSql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail("prepare");
    }
    ~RawConnection()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Runs the query and reads every column of every row; returns the row count.
    int query(const QDate& end, const QDate& start, qint64& checksum)
    {
        const QByteArray e = toDbText(end).toUtf8();
        const QByteArray s = toDbText(start).toUtf8();
        sqlite3_reset(m_stmt);
        sqlite3_bind_text(m_stmt, 1, e.constData(), int(e.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_stmt, 2, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        const int rows = readAllRows(m_stmt, checksum);
        if (rows < 0)
            fail("step");
        return rows;
    }

    // The query plan SQLite chose, one step per line.
    QString explain()
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + kPlanSql;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            fail("explain");
        QString plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan += QStringLiteral("  %1\n").arg(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
        sqlite3_finalize(st);
        return plan;
    }

private:
    void attach(const QString& path, const char* name, const QByteArray& pw)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("ATTACH DATABASE ? AS ") + name + " KEY ?";
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            fail("attach");
        const QByteArray p = QFile::encodeName(path);
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, pw.constData(), int(pw.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail("attach");
    }
    [[noreturn]] void fail(const char* what)
    {
        throw std::runtime_error(std::string("raw connection, ") + what + ": " +
                                 (m_db ? sqlite3_errmsg(m_db) : "no handle"));
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

QList<Figure> planFigures(const QString& dir)
{
    const QDir d(dir);
    const QString pw = databasePassword();
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), pw);
    RawConnection raw(d.filePath("Lokal.mdb"), d.filePath("Zentral.mdb"),
                      d.filePath("Kalvora.mdb"), pw);

    Figure layer{QStringLiteral("plan window 40 days, layer"), {}};
    Figure direct{QStringLiteral("plan window 40 days, raw sqlite3"), {}};
    const QList<QDate> starts = windowStarts(kPlanFiguresWarmUp + kPlanFiguresRuns);
    qint64 checksum = 0;
    qint64 rowsTotal = 0;
    for (int i = 0; i < starts.size(); ++i) {
        const QDate start = starts[i].addDays(-kLookBack);
        const QDate end = starts[i].addDays(kWindowDays);
        // Alternate which side runs first so that neither profits from the
        // other having just read the same pages.
        int layerRows = 0, rawRows = 0;
        double layerMs = 0, rawMs = 0;
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer t;
            if ((side == 0) == (i % 2 == 0)) {
                t.start();
                Recordset rs = link->openRecordset(QString::fromUtf8(kPlanSql), {end, start});
                layerRows = rs.recordCount();
                layerMs = msSince(t);
            } else {
                t.start();
                rawRows = raw.query(end, start, checksum);
                rawMs = msSince(t);
            }
        }
        if (layerRows != rawRows)
            throw std::runtime_error("the layer and the raw handle returned different rows");
        if (i < kPlanFiguresWarmUp)
            continue;
        layer.ms << layerMs;
        direct.ms << rawMs;
        rowsTotal += layerRows;
    }
    // Notes beside the figures go to stderr; stdout holds one line per figure.
    std::fprintf(stderr, "plan window query plan:\n%s", qPrintable(raw.explain()));
    std::fprintf(stderr, "plan window: %lld reservations per window on average, layer %+.1f %%\n",
                 static_cast<long long>(rowsTotal / kPlanFiguresRuns),
                 (median(layer.ms) / median(direct.ms) - 1.0) * 100.0);
    return {layer, direct};
}

} // namespace kv::bench
