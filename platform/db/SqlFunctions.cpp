// The program's SQL additions. Built into the database layer, and a second
// time (KV_SQL_EXTENSION) into the loadable extension for the sqlcipher
// shell, where every sqlite3_ call goes through the shell's routine table.
#include "platform/db/SqlFunctions.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QVarLengthArray>

#ifdef KV_SQL_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include "platform/db/Database.h"
#include <sqlite3.h>
#endif

#include <cmath>
#include <cstring>

namespace kv::db {

namespace {

// A letter, digit or blank of ASCII.
bool plainAsciiByte(unsigned char u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ';
}

unsigned char foldAscii(unsigned char u)
{
    return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

// Letters, digits and blanks of ASCII: for texts of these alone the German
// dictionary order is the order of the case-folded bytes.
bool plainAscii(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || !plainAsciiByte(static_cast<unsigned char>(u)))
            return false;
    }
    return true;
}

int compareFoldedAscii(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const int ca = foldAscii(a[i]), cb = foldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// German dictionary order without letter case: umlauts with their base
// letter, ß as ss, letters such as Æ, Ø, Ł at their base letters. One
// collator per thread (a collator is not shared between threads).
const QCollator& germanCollator()
{
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// A character of UTF-8 that keeps its own collation elements beside any
// neighbour: ASCII (no contraction joins ASCII characters to each other) or
// a Latin-1 letter U+00C0..U+00FF (two bytes, lead C3).
int plainLength(const unsigned char* s, int n, int i)
{
    if (s[i] < 0x80)
        return 1;
    return s[i] == 0xC3 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80 ? 2 : 0;
}

// The answer for texts that differ only after a common beginning the
// collator weighs the same in both, when the first characters that differ
// are ASCII letters, digits or blanks standing on their own: their primary
// weights alone decide, and those follow the case-folded bytes (blank <
// digits < letters); a text that ends there sorts first. The beginning may
// hold bytes equal in both (ASCII or Latin-1 letters) and ASCII letters
// differing in case only. A character followed by something that might join
// it (a middle dot after l, a combining mark) leaves the answer to the
// collator. Returns 2 when the collator has to decide.
int compareLeadingPlain(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    int i = 0;
    for (;;) {
        const bool endA = i == na;
        const bool endB = i == nb;
        if (endA && endB)
            return 0;
        if (!endA && !endB && a[i] == b[i]) {
            const int len = plainLength(a, na, i);
            if (len == 0 || (len == 2 && (i + 1 >= nb || b[i + 1] != a[i + 1])))
                return 2;
            i += len;
            continue;
        }
        // The first difference (or the end of one text).
        if ((!endA && !plainAsciiByte(a[i])) || (!endB && !plainAsciiByte(b[i])))
            return 2;
        const int ca = endA ? -1 : foldAscii(a[i]);
        const int cb = endB ? -1 : foldAscii(b[i]);
        const auto standsAlone = [](const unsigned char* s, int n, int k) {
            return k >= n || k + 1 == n || plainLength(s, n, k + 1) > 0;
        };
        if (!standsAlone(a, na, i) || !standsAlone(b, nb, i))
            return 2;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;   // the same letter in another case
    }
}

// Valid UTF-8 as UTF-16 with ß as ss; false for anything else (invalid
// sequences, a byte order mark), which takes the road through QString.
bool utf16OhneEszett(const unsigned char* s, int n, QVarLengthArray<char16_t, 256>& out)
{
    out.clear();
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        char32_t u = 0;
        int len = 0;
        if (c < 0x80) {
            out.append(char16_t(c));
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            u = c & 0x1F;
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            u = c & 0x0F;
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            u = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 3 && u < 0x800) || (len == 4 && (u < 0x10000 || u > 0x10FFFF)) || (u >= 0xD800 && u <= 0xDFFF)
            || u == 0xFEFF)
            return false;
        i += len;
        if (u == 0x00DF) {
            out.append(u's');
            out.append(u's');
        } else if (u == 0x1E9E) {
            out.append(u'S');
            out.append(u'S');
        } else if (u >= 0x10000) {
            out.append(char16_t(0xD800 + ((u - 0x10000) >> 10)));
            out.append(char16_t(0xDC00 + ((u - 0x10000) & 0x3FF)));
        } else {
            out.append(char16_t(u));
        }
    }
    return true;
}

int collateDe(void*, int na, const void* pa, int nb, const void* pb)
{
    return compareGermanUtf8(static_cast<const char*>(pa), na, static_cast<const char*>(pb), nb);
}

QString textArg(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// LIKE on UTF-8 without the Unicode tables, for texts of Latin-1 alone:
// there the case folding of the program's LIKE is known (A-Z and À-Þ but ×
// to their small letters, every other character to itself, µ aside), every
// character is one unit of UTF-16 as "_" counts, and no character outside
// folds into one of them. A pattern of other characters, or a text holding
// one where the match has to look, takes the road through QString.

// The code point of a Latin-1 character at s[i] (one or two bytes), folded;
// -1 for anything else (another character, invalid UTF-8, µ).
inline int latin1Gefaltet(const unsigned char* s, int n, int i, int& len)
{
    const unsigned char c = s[i];
    if (c < 0x80) {
        len = 1;
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    if ((c != 0xC2 && c != 0xC3) || i + 1 >= n || (s[i + 1] & 0xC0) != 0x80)
        return -1;
    len = 2;
    const int u = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
    if (u == 0xB5)
        return -1;
    return u >= 0xC0 && u <= 0xDE && u != 0xD7 ? u + 32 : u;
}

// A pattern read once per statement (kept with the statement while the
// pattern and escape stay the same).
struct LikeMuster {
    enum Art : unsigned char { Beliebig, Eines, Zeichen };
    struct Teil {
        Art art;
        int zeichen;   // folded code point (Zeichen)
    };
    QByteArray muster;
    bool mitEscape;
    QByteArray escape;   // as given
    bool latin1 = false; // pattern and escape of Latin-1 alone: the fast road
    QVarLengthArray<Teil, 32> teile;
    // nurNoch[k]: every part from k on is "%".
    QVarLengthArray<bool, 32> nurNoch;

    LikeMuster(const unsigned char* p, int np, const unsigned char* e, int ne)
        : muster(reinterpret_cast<const char*>(p), np), mitEscape(e != nullptr),
          escape(reinterpret_cast<const char*>(e), e ? ne : 0)
    {
        // The character U+0000 as escape escapes nothing.
        int esc = -1;
        if (e) {
            int len = 0;
            esc = ne > 0 ? latin1Gefaltet(e, ne, 0, len) : -1;
            if (esc < 0 || len != ne)
                return;
            if (esc == 0)
                esc = -1;
        }
        QVarLengthArray<int, 32> zeichen;
        for (int i = 0; i < np;) {
            int len = 0;
            const int c = latin1Gefaltet(p, np, i, len);
            if (c < 0)
                return;
            zeichen.append(c);
            i += len;
        }
        for (qsizetype i = 0; i < zeichen.size(); ++i) {
            const int c = zeichen[i];
            if (esc >= 0 && c == esc && i + 1 < zeichen.size())
                teile.append({Zeichen, zeichen[++i]});
            else if (c == '%')
                teile.append({Beliebig, 0});
            else if (c == '_')
                teile.append({Eines, 0});
            else
                teile.append({Zeichen, c});
        }
        nurNoch.resize(teile.size() + 1);
        nurNoch[teile.size()] = true;
        for (qsizetype k = teile.size() - 1; k >= 0; --k)
            nurNoch[k] = nurNoch[k + 1] && teile[k].art == Beliebig;
        latin1 = true;
    }
    bool gleich(const unsigned char* p, int np, const unsigned char* e, int ne) const
    {
        return muster.size() == np && std::memcmp(muster.constData(), p, size_t(np)) == 0 && mitEscape == (e != nullptr)
               && (!e || (escape.size() == ne && std::memcmp(escape.constData(), e, size_t(ne)) == 0));
    }
};

// The answer of likeMatch for a prepared Latin-1 pattern: 1 or 0, -1 when
// the text holds another character where the match has to look. The same
// greedy match with backtracking to the last "%", on the bytes; it stops
// as soon as only "%" remain.
int likeLatin1(const LikeMuster& m, const unsigned char* t, int n)
{
    const qsizetype np = m.teile.size();
    qsizetype pi = 0, starP = -1;
    int ti = 0, starT = 0;
    while (ti < n) {
        if (m.nurNoch[pi] && pi < np)
            return 1;
        if (pi < np && m.teile[pi].art == LikeMuster::Beliebig) {
            starP = pi++;
            starT = ti;
            continue;
        }
        int len = 0;
        const int c = latin1Gefaltet(t, n, ti, len);
        if (c < 0)
            return -1;
        if (pi < np && (m.teile[pi].art == LikeMuster::Eines || m.teile[pi].zeichen == c)) {
            ++pi;
            ti += len;
        } else if (starP >= 0) {
            pi = starP + 1;
            // The text from starT on was read before: one character on.
            int l = 0;
            latin1Gefaltet(t, n, starT, l);
            starT += l;
            ti = starT;
        } else {
            return 0;
        }
    }
    return m.nurNoch[pi] ? 1 : 0;
}

bool likeUtf8(const LikeMuster& m, const unsigned char* t, int n)
{
    if (m.latin1) {
        const int r = likeLatin1(m, t, n);
        if (r >= 0)
            return r == 1;
    }
    const QString e = m.mitEscape ? QString::fromUtf8(m.escape) : QString();
    return likeMatch(QString::fromUtf8(reinterpret_cast<const char*>(t), n), QString::fromUtf8(m.muster),
                     e.isEmpty() ? QChar() : e.at(0));
}

void loescheMuster(void* p)
{
    delete static_cast<LikeMuster*>(p);
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const unsigned char* e = nullptr;
    int ne = 0;
    if (argc == 3) {
        e = sqlite3_value_text(argv[2]);
        ne = sqlite3_value_bytes(argv[2]);
        // One character of UTF-16, as typed (one ASCII byte is one).
        if (!e || ((ne != 1 || e[0] >= 0x80) && QString::fromUtf8(reinterpret_cast<const char*>(e), ne).size() != 1)) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // like(P, T): "T LIKE P"
    const unsigned char* p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const unsigned char* t = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    if (!p || !t) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    auto* gemerkt = static_cast<LikeMuster*>(sqlite3_get_auxdata(ctx, 0));
    if (gemerkt && gemerkt->gleich(p, np, e, ne)) {
        sqlite3_result_int(ctx, likeUtf8(*gemerkt, t, nt) ? 1 : 0);
        return;
    }
    auto* neu = new LikeMuster(p, np, e, ne);
    sqlite3_result_int(ctx, likeUtf8(*neu, t, nt) ? 1 : 0);
    // SQLite owns it from here (and may free it at once).
    sqlite3_set_auxdata(ctx, 0, neu, loescheMuster);
}

void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// Reads the date part of a canonical date text; the rest (" HH:MM:SS") is
// returned in tail.
QDate dateArg(sqlite3_value* v, QString* tail = nullptr)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) return {};
    const QString s = textArg(v).trimmed();
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (tail) *tail = s.mid(10);
    return d;
}

template <typename F>
void dateDiff(sqlite3_context* ctx, sqlite3_value** argv, F diff)
{
    const QDate a = dateArg(argv[0]);
    const QDate b = dateArg(argv[1]);
    if (!a.isValid() || !b.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, diff(a, b));
}

void datediffD(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    dateDiff(ctx, argv, [](QDate a, QDate b) { return a.daysTo(b); });
}

void datediffM(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    dateDiff(ctx, argv, [](QDate a, QDate b) {
        return qint64(b.year() - a.year()) * 12 + (b.month() - a.month());
    });
}

void datediffY(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    dateDiff(ctx, argv, [](QDate a, QDate b) { return qint64(b.year() - a.year()); });
}

qint64 countArg(sqlite3_value* v)
{
    if (sqlite3_value_numeric_type(v) == SQLITE_FLOAT)
        return std::llround(sqlite3_value_double(v));
    return sqlite3_value_int64(v);
}

template <typename F>
void dateAdd(sqlite3_context* ctx, sqlite3_value** argv, F add)
{
    QString tail;
    const QDate d = dateArg(argv[0], &tail);
    if (!d.isValid() || sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QDate r = add(d, countArg(argv[1]));
    if (!r.isValid()) return sqlite3_result_null(ctx);
    resultText(ctx, r.toString(QStringLiteral("yyyy-MM-dd")) + tail);
}

void dateaddD(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    dateAdd(ctx, argv, [](QDate d, qint64 n) { return d.addDays(n); });
}

void dateaddM(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    dateAdd(ctx, argv, [](QDate d, qint64 n) { return d.addMonths(int(n)); });
}

void valDeFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    default:
        return sqlite3_result_double(
            ctx, valDeUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0])));
    }
}

void zahltextFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, zahltextUtf8(t, sqlite3_value_bytes(argv[0])) ? 1 : 0);
}

struct Token {
    enum Kind { Any, One, Char } kind;
    QChar ch;
};

} // namespace

int compareGerman(QStringView a, QStringView b)
{
    if (plainAscii(a) && plainAscii(b)) {
        const QByteArray la = a.toLatin1();
        const QByteArray lb = b.toLatin1();
        return compareFoldedAscii(reinterpret_cast<const unsigned char*>(la.constData()), int(la.size()),
                                  reinterpret_cast<const unsigned char*>(lb.constData()), int(lb.size()));
    }
    // ß is ss in every respect (the collator keeps a small difference).
    auto ohneEszett = [](QStringView t) {
        QString out = t.toString();
        out.replace(QChar(0x00DF), QLatin1String("ss")).replace(QChar(0x1E9E), QLatin1String("SS"));
        return out;
    };
    const int r = germanCollator().compare(ohneEszett(a), ohneEszett(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int compareGermanUtf8(const char* pa, int na, const char* pb, int nb)
{
    const auto* a = reinterpret_cast<const unsigned char*>(pa);
    const auto* b = reinterpret_cast<const unsigned char*>(pb);
    if (const int r = compareLeadingPlain(a, na, b, nb); r != 2)
        return r;
    // The collator's road without allocations on the heap for texts of up
    // to 256 characters.
    thread_local QVarLengthArray<char16_t, 256> ua;
    thread_local QVarLengthArray<char16_t, 256> ub;
    if (!utf16OhneEszett(a, na, ua) || !utf16OhneEszett(b, nb, ub))
        return compareGerman(QString::fromUtf8(pa, na), QString::fromUtf8(pb, nb));
    const int r =
        germanCollator().compare(QStringView(ua.constData(), ua.size()), QStringView(ub.constData(), ub.size()));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool likeMatch(QStringView text, QStringView pattern, QChar escape)
{
    const QString t = text.toString().toCaseFolded();
    const QString p = pattern.toString().toCaseFolded();
    const QChar esc = escape.isNull() ? QChar() : QString(escape).toCaseFolded().at(0);

    QVarLengthArray<Token, 64> pat;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (!esc.isNull() && c == esc && i + 1 < p.size())
            pat.append({Token::Char, p.at(++i)});
        else if (c == u'%')
            pat.append({Token::Any, {}});
        else if (c == u'_')
            pat.append({Token::One, {}});
        else
            pat.append({Token::Char, c});
    }

    // Greedy match with backtracking to the last % seen.
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < pat.size() && pat[pi].kind == Token::Any) {
            starP = pi++;
            starT = ti;
        } else if (pi < pat.size() && (pat[pi].kind == Token::One || pat[pi].ch == t.at(ti))) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pat.size() && pat[pi].kind == Token::Any) ++pi;
    return pi == pat.size();
}

bool likeMatchUtf8(const char* text, int n, const char* pattern, int np, const char* escape, int ne)
{
    const LikeMuster m(reinterpret_cast<const unsigned char*>(pattern), np,
                       reinterpret_cast<const unsigned char*>(escape), ne);
    return likeUtf8(m, reinterpret_cast<const unsigned char*>(text), n);
}

namespace {

// The walk of valDe over the characters of a text, as UTF-16 units or as
// UTF-8 bytes: every character it takes is ASCII, and any other (a unit or
// byte from 0x80 on) ends it, so both read the same number. The number is
// gathered in C form on the stack (a longer one on the heap) and read in the
// C locale, as QString::toDouble reads it (also out of range).
template <typename Zeichen>
double valDeLesen(const Zeichen* s, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';

    auto isDigit = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    QVarLengthArray<char, 64> digits;   // the number in C form
    // wholeValue: a digit other than 0 stands before the point, so a point
    // there may group thousands ("1.250"); after only zeros it is the
    // decimal point ("0.125" is 0,125).
    bool haveDigit = false, wholeValue = false, decimal = false;
    while (i < n) {
        const auto c = s[i];
        if (isDigit(i)) {
            digits.append(char(c));
            haveDigit = true;
            wholeValue = wholeValue || (!decimal && c != '0');
            ++i;
        } else if (c == ',' && !decimal && isDigit(i + 1)) {
            digits.append('.');
            decimal = true;
            ++i;
        } else if (c == '.' && !decimal && isDigit(i + 1)) {
            const bool group = wholeValue && isDigit(i + 2) && isDigit(i + 3) && !isDigit(i + 4);
            if (!group) {
                digits.append('.');
                decimal = true;
            }
            ++i;
        } else {
            break;
        }
    }
    if (!haveDigit && !decimal) return 0.0;
    // A number of at most 15 digits with at most 22 decimals is its digits
    // as a whole number divided by a power of ten: both exact in a double,
    // so the quotient is the correctly rounded value a full reading gives.
    {
        static constexpr double zehner[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        quint64 ganz = 0;
        int ziffern = 0, nachkomma = 0;
        bool punkt = false, passt = true;
        for (qsizetype k = 0; k < digits.size() && passt; ++k) {
            if (digits[k] == '.') {
                punkt = true;
                continue;
            }
            if (ganz != 0 || digits[k] != '0')
                ++ziffern;
            ganz = ganz * 10 + quint64(digits[k] - '0');
            nachkomma += punkt ? 1 : 0;
            passt = ziffern <= 15 && nachkomma <= 22;
        }
        if (passt) {
            const double v = double(ganz) / zehner[nachkomma];
            return negative ? -v : v;
        }
    }
    const QByteArrayView zahl(digits.constData(), digits.size());
    bool gelesen = false;
    double v = zahl.toDouble(&gelesen);
    // Out of a double's range: the text's reading gives infinity where the
    // bytes' gives 0.
    if (!gelesen)
        v = QString::fromLatin1(zahl).toDouble();
    return negative ? -v : v;
}

} // namespace

double valDe(QStringView s)
{
    return valDeLesen(s.utf16(), s.size());
}

double valDeUtf8(const char* text, qsizetype bytes)
{
    return valDeLesen(reinterpret_cast<const unsigned char*>(text), bytes);
}

bool zahltextUtf8(const char* text, qsizetype bytes)
{
    // As GLOB reads it: the text up to its first NUL.
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    bool zahl = t && bytes > 0 && t[0] >= '0' && t[0] <= '9';
    for (qsizetype i = 1; zahl && i < bytes && t[i] != 0; ++i)
        zahl = (t[i] >= '0' && t[i] <= '9') || t[i] == ',';
    return zahl;
}

void registerFunctions(sqlite3* db)
{
    constexpr int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db, "DE", SQLITE_UTF8, nullptr, collateDe, nullptr);
    sqlite3_create_function_v2(db, "like", 2, det, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, det, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, det, nullptr, upperFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, det, nullptr, lowerFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "datediff_d", 2, det, nullptr, datediffD, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "datediff_m", 2, det, nullptr, datediffM, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "datediff_y", 2, det, nullptr, datediffY, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "dateadd_d", 2, det, nullptr, dateaddD, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "dateadd_m", 2, det, nullptr, dateaddM, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "val_de", 1, det, nullptr, valDeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "zahltext", 1, det, nullptr, zahltextFunc, nullptr, nullptr, nullptr);
}

} // namespace kv::db
