// Jet's text, number and date behaviour as registered SQL functions, and the
// money helper.
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kv::db;

namespace {

// A raw in-memory connection with the functions registered, as the
// benchmark's comparison uses it.
class RawConnection {
public:
    RawConnection()
    {
        sqlite3_open(":memory:", &m_db);
        registerFunctions(m_db);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    QVariant value(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
        QVariant v;
        if (sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qint64(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_TEXT: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); break;
            default: break;
            }
        }
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* m_db = nullptr;
};

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

TEST(SqlFunctions, GermanCollationIsCaseBlindButKeepsLettersApart)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"räumlichkeiten", "RÄUMLICHKEITEN", 0},
        {"Müller", "MÜLLER", 0},
        {"Straße", "STRASSE", 0},
        {"Müller", "Muller", 1},   // umlaut is another letter ...
        {"Muller", "Müller", -1},
        {"Müller", "Mz", -1},      // ... but sorts with its base letter
        {"Äpfel", "Birne", -1},
        {"Apfel", "Äpfel", -1},
        {"Öl", "Oma", -1},
        {"abc", "ABD", -1},
        {"", "a", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign(compareGerman(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.expected)
            << c.a << " vs " << c.b;

    RawConnection db;
    EXPECT_EQ(db.value("SELECT 'räumlichkeiten' = 'RÄUMLICHKEITEN' COLLATE DE").toInt(), 1);
    EXPECT_EQ(db.value("SELECT 'Müller' = 'Muller' COLLATE DE").toInt(), 0);
    EXPECT_EQ(db.value("WITH t(n) AS (VALUES ('Zander'), ('Öhler'), ('ohm'), ('Abel'), ('Ärger'), ('Ofen')) "
                       "SELECT group_concat(n, ',') FROM (SELECT n FROM t ORDER BY n COLLATE DE)")
                  .toString(),
              QString::fromUtf8("Abel,Ärger,Ofen,Öhler,ohm,Zander"));
}

TEST(SqlFunctions, LikeIsCaseBlindBeyondAscii)
{
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Müller", "mü%", true},
        {"MÜLLER", "mü%", true},
        {"Muller", "mü%", false},
        {"Räumlichkeiten", "%ÄUM%", true},
        {"Meier", "m_ier", true},
        {"Meier", "m_er", false},
        {"100%", "100!%", true},  // with ESCAPE '!'
        {"1000", "100!%", false},
        {"", "%", true},
        {"abc", "", false},
    };
    for (const auto& c : cases) {
        const bool escaped = QString::fromUtf8(c.pattern).contains('!');
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), escaped ? QChar('!') : QChar()),
                  c.match)
            << c.text << " LIKE " << c.pattern;
    }
    RawConnection db;
    EXPECT_EQ(db.value("SELECT 'Müller' LIKE 'mü%'").toInt(), 1);
    EXPECT_EQ(db.value("SELECT '50% Rabatt' LIKE '50\\%%' ESCAPE '\\'").toInt(), 1);
    EXPECT_EQ(db.value("SELECT upper('straße müller')").toString(), QString::fromUtf8("STRASSE MÜLLER"));
    EXPECT_EQ(db.value("SELECT lower('ÄÖÜ')").toString(), QString::fromUtf8("äöü"));
}

TEST(SqlFunctions, DateDifferencesCountCalendarBoundaries)
{
    RawConnection db;
    const struct {
        const char* fn;
        const char* a;
        const char* b;
        qint64 expected;
    } cases[] = {
        {"datediff_d", "2024-01-31", "2024-02-01", 1},
        {"datediff_d", "2024-02-28", "2024-03-01", 2},  // leap year
        {"datediff_d", "2023-12-31 23:59:00", "2024-01-01 00:01:00", 1},
        {"datediff_d", "2024-03-10", "2024-03-01", -9},
        {"datediff_d", "2024-05-05 08:00:00", "2024-05-05 20:00:00", 0},
        {"datediff_m", "2024-01-31", "2024-02-01", 1},
        {"datediff_m", "2024-01-01", "2024-01-31", 0},
        {"datediff_m", "2023-12-31", "2024-01-01", 1},
        {"datediff_m", "2023-11-15", "2024-02-14", 3},
        {"datediff_m", "2024-03-01", "2024-01-31", -2},
        {"datediff_y", "2023-12-31", "2024-01-01", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.value(QString("SELECT %1('%2', '%3')").arg(c.fn, c.a, c.b)).toLongLong(), c.expected)
            << c.fn << " " << c.a << " " << c.b;
    EXPECT_FALSE(db.value("SELECT datediff_d(NULL, '2024-01-01')").isValid());
    EXPECT_EQ(db.value("SELECT dateadd_d('2024-02-28', 2)").toString(), "2024-03-01");
    EXPECT_EQ(db.value("SELECT dateadd_d('2023-12-31 18:30:00', 1)").toString(), "2024-01-01 18:30:00");
    EXPECT_EQ(db.value("SELECT dateadd_d('2024-01-05', -5)").toString(), "2023-12-31");
    EXPECT_EQ(db.value("SELECT dateadd_m('2024-01-31', 1)").toString(), "2024-02-29");
}

TEST(SqlFunctions, GermanNumberText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"120,5", 120.5}, {"1.250,00", 1250.0}, {"1.250", 1250.0}, {"1.250.000,75", 1250000.75},
        {"45.5", 45.5},   {"-3,25", -3.25},     {"  7 Nächte", 7.0}, {"12abc", 12.0},
        {"abc", 0.0},     {"", 0.0},           {",5", 0.5},       {"0", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(valDe(QString::fromUtf8(c.text)), c.value) << c.text;
    RawConnection db;
    EXPECT_DOUBLE_EQ(db.value("SELECT val_de('120,5')").toDouble(), 120.5);
    EXPECT_EQ(db.value("SELECT val_de(42)").toLongLong(), 42);
    EXPECT_FALSE(db.value("SELECT val_de(NULL)").isValid());
}

TEST(Money, RoundsHalfAwayFromZeroInCents)
{
    const struct {
        double amount;
        qint64 cents;
    } cases[] = {
        {0.285, 29},  {1.005, 101},   {2.675, 268}, {-0.285, -29}, {0.284999, 28},
        {0.1 + 0.2, 30}, {19.99, 1999}, {1234567.895, 123456790}, {0.0, 0}, {-0.004, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(money::cents(c.amount), c.cents) << c.amount;
    EXPECT_TRUE(money::equal(0.1 + 0.2, 0.3));
    EXPECT_FALSE(money::equal(10.0, 10.01));
    EXPECT_EQ(money::compare(10.005, 10.01), 0);
    EXPECT_EQ(money::compare(10.0, 10.01), -1);
    EXPECT_DOUBLE_EQ(money::round2(2.675), 2.68);
}
