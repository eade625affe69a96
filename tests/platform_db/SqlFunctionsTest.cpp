// Jet's text, number and date behaviour as registered SQL functions, and the
// money helper.
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include <cmath>
#include <limits>
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

using namespace kv::db;

namespace {

// A raw in-memory connection with the functions registered, as the
// benchmark's comparison uses it.
class RawConnection {
public:
    // With the functions of the layer, or (extension = true) with none but
    // what the loadable extension brings, as in the sqlcipher shell.
    explicit RawConnection(const char* file = ":memory:", bool extension = false)
    {
        sqlite3_open(file, &m_db);
        if (!extension) {
            registerFunctions(m_db);
            return;
        }
        char* err = nullptr;
        sqlite3_enable_load_extension(m_db, 1);
        const int rc = sqlite3_load_extension(m_db, KV_TEST_BIN_DIR "/kalvorasql.so", nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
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

    sqlite3* handle() { return m_db; }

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
        {"Æsir", "Adler", 1},      // letters without a decomposition at their base letter
        {"Æsir", "Birne", -1},
        {"Ørsted", "Oase", 1},
        {"Ørsted", "Pause", -1},
        {"Łukasz", "Lukas", 1},
        {"Łukasz", "Mara", -1},
        {"weiss", "WEISS", 0},
        {"Müller, Hans", "MÜLLER, Peter", -1},   // a shared beginning in other case, then the first difference
        {"Str. 10", "str. 9", -1},
        {"a b-c", "ab-c", -1},                    // a blank before a letter, punctuation behind
        {"Maß 2", "MASS 1", 1},
    };
    // The collation's own road over UTF-8 answers as the comparison does.
    const auto utf8 = [](const char* a, const char* b) {
        return compareGermanUtf8(a, int(std::strlen(a)), b, int(std::strlen(b)));
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareGerman(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(utf8(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(utf8(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }

    RawConnection db;
    EXPECT_EQ(db.value("SELECT 'räumlichkeiten' = 'RÄUMLICHKEITEN' COLLATE DE").toInt(), 1);
    EXPECT_EQ(db.value("SELECT 'Müller' = 'Muller' COLLATE DE").toInt(), 0);
    EXPECT_EQ(db.value("WITH t(n) AS (VALUES ('Zander'), ('Öhler'), ('ohm'), ('Abel'), ('Ärger'), ('Ofen')) "
                       "SELECT group_concat(n, ',') FROM (SELECT n FROM t ORDER BY n COLLATE DE)")
                  .toString(),
              QString::fromUtf8("Abel,Ärger,Ofen,Öhler,ohm,Zander"));
    EXPECT_EQ(db.value("WITH t(n) AS (VALUES ('Zander'), ('Æsir'), ('Ørsted'), ('Łukasz'), ('ohne'), ('Baum')) "
                       "SELECT group_concat(n, ',') FROM (SELECT n FROM t ORDER BY n COLLATE DE)")
                  .toString(),
              QString::fromUtf8("Æsir,Baum,Łukasz,ohne,Ørsted,Zander"));

    // One order for all texts: the quick path for plain ASCII agrees with the
    // dictionary order of the rest (an index needs a consistent order).
    QStringList texte = {"a-b", "ab", "a b", "Ab", "äb", "a_b", "a1", "a.b", "Zz", "z-ä", "ß", "ss", "st",
                         "1", "-1", "(x)", "x)", "Öl", "o-l"};
    std::sort(texte.begin(), texte.end(), [](const QString& a, const QString& b) { return compareGerman(a, b) < 0; });
    for (qsizetype i = 0; i < texte.size(); ++i)
        for (qsizetype j = i + 1; j < texte.size(); ++j)
            EXPECT_LE(compareGerman(texte[i], texte[j]), 0) << texte[i].toStdString() << " / " << texte[j].toStdString();
}

TEST(SqlFunctions, ShellExtensionChecksQueriesAndCompactsAProgramFile)
{
    // A file of the program with a text index, as the database layer writes it.
    const QString pfad = QString::fromLocal8Bit(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR"))
                         + QStringLiteral("/kv_ext_%1.mdb").arg(QCoreApplication::applicationPid());
    QFile::remove(pfad);
    {
        DatabasePtr d = Workspace::instance().createDatabase(pfad, QStringLiteral("geheim"));
        d->execute(QStringLiteral("CREATE TABLE Gast (Name VARCHAR(50) COLLATE DE)"));
        d->execute(QStringLiteral("CREATE INDEX GastName ON Gast (Name)"));
        for (const char* n : {"Zander", "Æsir", "Ørsted", "Łukasz", "müller", "Muller", "MÜLLER", "Straße"})
            d->execute(QStringLiteral("INSERT INTO Gast VALUES (?)"), {QString::fromUtf8(n)});
        Workspace::instance().close(pfad);
    }
    // The shell's way: key, load the extension, check, query, compact.
    RawConnection shell(QFile::encodeName(pfad).constData(), true);
    ASSERT_EQ(sqlite3_key(shell.handle(), "geheim", 6), SQLITE_OK);
    EXPECT_EQ(shell.value("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(shell.value("SELECT group_concat(Name, ',') FROM (SELECT Name FROM Gast ORDER BY Name)").toString(),
              QString::fromUtf8("Æsir,Łukasz,Muller,müller,MÜLLER,Ørsted,Straße,Zander"));
    EXPECT_EQ(shell.value("SELECT count(*) FROM Gast WHERE Name = 'STRASSE'").toInt(), 1);
    EXPECT_EQ(shell.value("SELECT count(*) FROM Gast WHERE Name LIKE 'mü%'").toInt(), 2);
    EXPECT_EQ(shell.value("SELECT upper('straße') || datediff_d('2024-02-28', '2024-03-01') || "
                          "dateadd_m('2024-01-31', 1) || val_de('1.250,5')")
                  .toString(),
              QString::fromUtf8("STRASSE22024-02-291250.5"));
    shell.value("VACUUM");
    EXPECT_EQ(shell.value("PRAGMA integrity_check").toString(), "ok");
    QFile::remove(pfad);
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

// The registered LIKE reads UTF-8 on its own road for Latin-1 texts; its
// answer is the one of likeMatch on QString for every text, pattern and
// escape, also when one statement runs with one pattern and then another.
TEST(SqlFunctions, LikeOnUtf8AnswersAsLikeMatch)
{
    const struct {
        const char* text;
        const char* pattern;
        const char* escape;   // nullptr: no ESCAPE
        bool match;
    } cases[] = {
        {"Müller", "Mü%", "\\", true},
        {"MÜLLER", "mü%", "\\", true},
        {"müller", "MÜ%", nullptr, true},
        {"Muller", "Mü%", "\\", false},
        {"Mueller", "Mü%", "\\", false},
        {"Straße", "STRASSE", nullptr, false},   // ß is not folded to ss
        {"Straße", "strasse", nullptr, false},
        {"STRAẞE", "straß%", nullptr, true},      // capital ẞ folds to ß
        {"Straße", "STRAẞE", nullptr, true},
        {"Ÿves", "ÿ%", nullptr, true},            // Ÿ lies beyond Latin-1, folds into it
        {"\xE2\x84\xAAlein", "kl%", nullptr, true},   // the Kelvin sign folds to k
        {"ſchön", "s%", nullptr, true},           // long s
        {"µ", "μ", nullptr, true},                // micro sign folds to Greek mu
        {"µ", "µ", nullptr, true},
        {"×÷", "×÷", nullptr, true},
        {"À la carte", "à%", nullptr, true},
        {"Ærø", "æRØ", nullptr, true},
        {"Meier", "m_ier", nullptr, true},
        {"Mäier", "m_ier", nullptr, true},
        {"Meier", "m_er", nullptr, false},
        {"a_b", "a\\_b%", "\\", true},
        {"axb", "a\\_b%", "\\", false},
        {"a\\b", "a\\\\b", "\\", true},
        {"50% Rabatt", "50\\%%", "\\", true},
        {"500 Rabatt", "50\\%%", "\\", false},
        {"abc\\", "abc\\", "\\", true},           // an escape at the end stands for itself
        {"xyz", "%y%", "\\", true},
        {"abcabd", "%ab_", nullptr, true},
        {"abcabd", "a%b%d", nullptr, true},
        {"abcab", "a%b%d", nullptr, false},
        {"mississippi", "%iss%ppi", nullptr, true},
        {"Aa", "!a%", "!", true},                 // the escape is folded as well
        {"Aa", "%A%", "a", false},                // "A" escapes like "a"
        {"aa", "A%", "a", false},                 // "A%" is the text "%"
        {"%", "A%", "a", true},
        {"", "%", nullptr, true},
        {"", "", nullptr, true},
        {"abc", "", nullptr, false},
        {"", "_", nullptr, false},
        {"M\xC3", "m%", nullptr, true},           // invalid UTF-8 after the part that matters
        {"M\xC3", "m_", nullptr, true},
        {"M\xFCller", "m%ller", nullptr, true},
        {"M\xFCller", "mü%", nullptr, false},
        {"Mü\xFF", "mü_", nullptr, true},
        {"Müller", "m\xFC%", nullptr, false},     // invalid pattern
        {"\xEF\xBB\xBFM", "m%", nullptr, true},   // a leading byte order mark is dropped
        {"M\xEF\xBB\xBF", "m_", nullptr, true},
        {"Zürich 😀", "%😀", nullptr, true},
        {"😀", "_", nullptr, false},              // _ is one unit of UTF-16
        {"😀", "__", nullptr, true},
    };
    const auto reference = [](const QByteArray& t, const QByteArray& p, const char* e) {
        return likeMatch(QString::fromUtf8(t), QString::fromUtf8(p), e ? QString::fromUtf8(e).at(0) : QChar());
    };
    for (const auto& c : cases) {
        const QByteArray t(c.text), p(c.pattern);
        EXPECT_EQ(reference(t, p, c.escape), c.match) << c.text << " LIKE " << c.pattern;
        EXPECT_EQ(likeMatchUtf8(t.constData(), int(t.size()), p.constData(), int(p.size()), c.escape,
                                c.escape ? int(std::strlen(c.escape)) : 0),
                  c.match)
            << c.text << " LIKE " << c.pattern;
    }
    // The escape U+0000 escapes nothing, as a missing one.
    const QByteArray nul(1, '\0');
    EXPECT_FALSE(likeMatchUtf8("a", 1, "\0a", 2, nul.constData(), 1));
    EXPECT_TRUE(likeMatchUtf8("%", 1, "%", 1, nul.constData(), 1));

    // Every character up to U+02FF and the ones folding into Latin-1 from
    // beyond, against every Latin-1 character as a pattern's start.
    QList<QByteArray> texte;
    for (char32_t u = 0; u < 0x300; ++u)
        texte << (QString::fromUcs4(&u, 1) + QStringLiteral("x")).toUtf8();
    for (char32_t u : {0x0178, 0x017F, 0x1E9E, 0x212A, 0x212B, 0x03BC, 0xFEFF, 0x1F600})
        texte << (QString::fromUcs4(&u, 1) + QStringLiteral("x")).toUtf8();
    for (char32_t u = 0; u < 0x100; ++u) {
        const QByteArray p = (QString::fromUcs4(&u, 1) + QStringLiteral("%")).toUtf8();
        for (const QByteArray& t : texte)
            ASSERT_EQ(likeMatchUtf8(t.constData(), int(t.size()), p.constData(), int(p.size())),
                      reference(t, p, nullptr))
                << "U+" << std::hex << unsigned(u) << " " << t.toHex().constData();
    }

    // Through SQL: one prepared statement over every text of the table, the
    // pattern bound anew for each case (NULL gives no row).
    RawConnection db;
    ASSERT_EQ(sqlite3_exec(db.handle(), "CREATE TABLE T (t TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    QList<QByteArray> alle;
    for (const auto& c : cases)
        alle << QByteArray(c.text);
    sqlite3_stmt* ein = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "INSERT INTO T (rowid, t) VALUES (?, ?)", -1, &ein, nullptr), SQLITE_OK);
    for (qsizetype i = 0; i <= alle.size(); ++i) {
        sqlite3_bind_int64(ein, 1, i + 1);
        if (i < alle.size())
            sqlite3_bind_text(ein, 2, alle[i].constData(), int(alle[i].size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(ein, 2);
        ASSERT_EQ(sqlite3_step(ein), SQLITE_DONE);
        sqlite3_reset(ein);
    }
    sqlite3_finalize(ein);
    sqlite3_stmt* mitEscape = nullptr;
    sqlite3_stmt* ohne = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT rowid FROM T WHERE t LIKE ? ESCAPE ? ORDER BY rowid", -1,
                                 &mitEscape, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT rowid FROM T WHERE t LIKE ? ORDER BY rowid", -1, &ohne, nullptr),
              SQLITE_OK);
    for (const auto& c : cases) {
        sqlite3_stmt* st = c.escape ? mitEscape : ohne;
        sqlite3_bind_text(st, 1, c.pattern, -1, SQLITE_TRANSIENT);
        if (c.escape)
            sqlite3_bind_text(st, 2, c.escape, -1, SQLITE_TRANSIENT);
        QList<qint64> gefunden, erwartet;
        while (sqlite3_step(st) == SQLITE_ROW)
            gefunden << sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        for (qsizetype i = 0; i < alle.size(); ++i)
            if (reference(alle[i], QByteArray(c.pattern), c.escape))
                erwartet << i + 1;
        EXPECT_EQ(gefunden, erwartet) << c.pattern;
    }
    sqlite3_finalize(mitEscape);
    sqlite3_finalize(ohne);
    EXPECT_FALSE(db.value("SELECT NULL LIKE 'a%'").isValid());
    EXPECT_FALSE(db.value("SELECT 'a' LIKE NULL").isValid());
    EXPECT_FALSE(db.value("SELECT 'a' LIKE 'a' ESCAPE NULL").isValid());
    // An escape of more or less than one character is an error.
    for (const char* sql : {"SELECT 'a' LIKE 'a' ESCAPE ''", "SELECT 'a' LIKE 'a' ESCAPE 'ab'"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ERROR) << sql;
        sqlite3_finalize(st);
    }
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
        // After a whole part of zeros only the point is the decimal point.
        {"0.125", 0.125}, {"-0.250", -0.25},   {"00.500", 0.5},   {"10.500", 10500.0},
    };
    RawConnection db;
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(valDe(QString::fromUtf8(c.text)), c.value) << c.text;
        // The SQL function reads the stored bytes the same way.
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT val_de('%1')").arg(QString::fromUtf8(c.text))).toDouble(),
                         c.value)
            << c.text;
    }
    // Numbers read by their digits and a power of ten, and those past that
    // road (more digits, more decimals): each the double the whole text's
    // reading gives.
    for (const char* zahl : {"0,1", "0,3", "4,35", "1,005", "2,675", "80331", "01067", "123456789012345",
                             "1234567890123456", "9007199254740993", "0,0000000000000000000001",
                             "0,00000000000000000000001", "1,7976931348623157", "99999999999999,99",
                             "0,1000000000000000055511151231257827", "000000000000000000000012,5"}) {
        const QString text = QString::fromLatin1(zahl);
        EXPECT_EQ(valDe(text), QString(text).replace(u',', u'.').toDouble()) << zahl;
    }
    // A number longer than the walk's buffer on the stack, and one too
    // large for a double (infinite, as the text's reader gives it).
    const QString lang = QStringLiteral("1") + QString(79, u'0') + QStringLiteral(",5 €");
    EXPECT_DOUBLE_EQ(valDe(lang), 1e79);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT val_de('%1')").arg(lang)).toDouble(), 1e79);
    const QString zuGross = QStringLiteral("1") + QString(400, u'0');
    EXPECT_TRUE(std::isinf(valDe(zuGross)));
    EXPECT_TRUE(std::isinf(db.value(QStringLiteral("SELECT val_de('%1')").arg(zuGross)).toDouble()));
    EXPECT_DOUBLE_EQ(db.value("SELECT val_de('120,5')").toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(db.value("SELECT val_de('0.125')").toDouble(), 0.125);
    EXPECT_EQ(db.value("SELECT val_de(42)").toLongLong(), 42);
    EXPECT_FALSE(db.value("SELECT val_de(NULL)").isValid());
}

TEST(SqlFunctions, NumberTextAsTheTwoGlobsTellIt)
{
    // The list's value sort tells number texts by two GLOBs: zahltext gives
    // the same answer for texts, numbers, Null and a text with a NUL.
    RawConnection db;
    const char* const werte[] = {"'12345'", "'01067'", "'12,5'", "'1,'",    "',5'",     "'1.250'", "''",
                                 "' 80'",   "'80 '",   "'A-1010'", "'1a'", "'ü1'",     "'1ü'",    "NULL",
                                 "42",      "12.5",    "-3",      "x'3132'", "'12' || char(0) || 'ab'"};
    for (const char* w : werte) {
        const QString wert = QString::fromUtf8(w);
        const QVariant glob =
            db.value(QStringLiteral("SELECT (%1 GLOB '[0-9]*' AND %1 NOT GLOB '*[^0-9,]*')").arg(wert));
        const QVariant eigen = db.value(QStringLiteral("SELECT zahltext(%1)").arg(wert));
        EXPECT_EQ(eigen.isNull(), glob.isNull()) << w;
        if (!glob.isNull()) {
            EXPECT_EQ(eigen.toInt(), glob.toInt()) << w;
        }
    }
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
    // Amounts beyond a 64-bit count of cents still compare by size.
    const double riesig = 3006865892596237817172.0;
    EXPECT_EQ(money::compare(riesig, 99999999.99), 1);
    EXPECT_EQ(money::compare(-riesig, 0.0), -1);
    EXPECT_EQ(money::compare(std::numeric_limits<double>::infinity(), 1.0), 1);
    EXPECT_FALSE(money::equal(riesig, 99999999.99));
    EXPECT_EQ(money::cents(-riesig), std::numeric_limits<qint64>::min());
    EXPECT_DOUBLE_EQ(money::round2(riesig), riesig);
}
