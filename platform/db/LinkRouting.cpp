/*
 * Rewrites a SQL statement so that the linked tables it names carry the schema of their attached
 * file. The text is cut into tokens that remember their place; one pass over them follows
 * keywords, commas and parentheses to tell where a table name stands, and notes the stretches to
 * replace. The result is joined from the untouched text between those stretches and the qualified
 * names, so spacing and comments survive. Nothing is kept between calls.
 */
#include "platform/db/LinkRouting.h"

#include <QList>

namespace kv::db {

namespace {

// start and len cover the token as written, quotes included, so a replacement swaps the whole of
// it: [My Table] has len 10 and the name My Table. Other tokens carry no name.
struct Tok {
    enum Kind { Word, Quoted, Punct, Other } kind;
    qsizetype start;
    qsizetype len;
    QString name;  // Word: the text; Quoted: the unquoted identifier; Punct: the character
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// Splits the statement into tokens; blanks and comments are dropped, string
// literals become Other tokens.
QList<Tok> tokenize(const QString& s)
{
    QList<Tok> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // With doubling, a closing character written twice stands for one: 'it''s' gives it's and ends
    // after 7 characters. Brackets have no such escape and end at the first ]. Without a closing
    // character the token runs to the end of the text.
    auto closeQuoted = [&](QChar close, bool doubling, qsizetype from) {
        // returns the position after the closing character; fills name
        QString name;
        qsizetype k = from + 1;
        while (k < n) {
            if (s.at(k) == close) {
                if (doubling && k + 1 < n && s.at(k + 1) == close) {
                    name += close;
                    k += 2;
                    continue;
                }
                return std::make_pair(k + 1, name);
            }
            name += s.at(k++);
        }
        return std::make_pair(n, name);
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            while (i < n && s.at(i) != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'') {
            const auto [end, text] = closeQuoted(u'\'', true, i);
            out.append({Tok::Other, i, end - i, {}});
            i = end;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const auto [end, name] = closeQuoted(close, c != u'[', i);
            out.append({Tok::Quoted, i, end - i, name});
            i = end;
        } else if (isWordStart(c)) {
            qsizetype k = i + 1;
            while (k < n && isWordChar(s.at(k))) ++k;
            out.append({Tok::Word, i, k - i, s.mid(i, k - i)});
            i = k;
        } else if (c.isDigit()) {
            qsizetype k = i + 1;
            while (k < n && (s.at(k).isLetterOrNumber() || s.at(k) == u'.')) ++k;
            out.append({Tok::Other, i, k - i, {}});
            i = k;
        } else if ((c == u':' || c == u'@' || c == u'$' || c == u'?') && i + 1 < n && isWordChar(s.at(i + 1))) {
            qsizetype k = i + 1;
            while (k < n && isWordChar(s.at(k))) ++k;
            out.append({Tok::Other, i, k - i, {}});
            i = k;
        } else {
            out.append({Tok::Punct, i, 1, QString(c)});
            ++i;
        }
    }
    return out;
}

bool isKw(const Tok& t, const char* kw)
{
    // Only a Word can be a keyword, so a quoted table name such as "Order" does not end a FROM
    // list.
    return t.kind == Tok::Word && t.name.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Tok& t, char16_t c)
{
    return t.kind == Tok::Punct && t.name.at(0) == c;
}

bool endsFromList(const Tok& t)
{
    static const char* kws[] = {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT",
                                "INTERSECT", "SELECT", "SET", "VALUES", "WINDOW"};
    for (const char* k : kws)
        if (isKw(t, k)) return true;
    return false;
}

} // namespace

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString routeLinkedTables(const QString& sql, const QHash<QString, LinkTarget>& links,
                          QSet<QString>* usedSchemas)
{
    if (links.isEmpty()) return sql;
    const QList<Tok> toks = tokenize(sql);

    // One level per open parenthesis, plus the outermost; inFrom tells whether a comma at that
    // depth leads to another table.
    struct Level { bool inFrom = false; };
    QList<Level> levels{Level{}};
    bool expectTable = false;
    int skipWords = 0;  // tokens to pass over: the word after UPDATE OR
    QList<std::pair<qsizetype, qsizetype>> spans;  // token indexes to qualify
    QList<LinkTarget> targets;

    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Tok& t = toks.at(i);
        if (skipWords > 0) {
            // the conflict action of UPDATE OR ..., whatever its token kind
            --skipWords;
            continue;
        }
        if (t.kind == Tok::Punct) {
            const char16_t c = t.name.at(0).unicode();
            if (c == u'(') {
                // "FROM (a JOIN b ...)" keeps expecting a table; a SELECT
                // inside resets that.
                levels.append(Level{expectTable});
            } else if (c == u')') {
                // The outermost level stays even on a surplus ")", since levels.last() needs one.
                // The outer level goes on as it was: in FROM (SELECT x FROM a), b the comma still
                // announces b.
                if (levels.size() > 1) levels.removeLast();
                expectTable = false;
            } else if (c == u',') {
                // In SELECT a, b FROM c, d only the second comma announces a table, as inFrom is
                // false until FROM is met.
                expectTable = levels.last().inFrom;
            } else if (c == u';') {
                levels = {Level{}};
                expectTable = false;
            } else if (c != u'.') {
                expectTable = false;
            }
            continue;
        }
        if (t.kind == Tok::Other) {
            expectTable = false;
            continue;
        }
        if (t.kind == Tok::Word) {
            if (isKw(t, "FROM")) {
                levels.last().inFrom = true;
                expectTable = true;
                continue;
            }
            if (isKw(t, "JOIN")) {
                levels.last().inFrom = true;
                expectTable = true;
                continue;
            }
            // inFrom is not set here: the commas in INSERT INTO t (a, b) separate columns.
            if (isKw(t, "INTO") || isKw(t, "TABLE") || isKw(t, "UPDATE")) {
                expectTable = true;
                continue;
            }
            // Also takes back an announcement that no name followed: in DO UPDATE SET, UPDATE
            // expects a table and SET ends that.
            if (endsFromList(t)) {
                levels.last().inFrom = false;
                expectTable = false;
                continue;
            }
            if (expectTable && isKw(t, "OR")) {  // UPDATE OR REPLACE t
                skipWords = 1;
                continue;
            }
            if (expectTable && (isKw(t, "IF") || isKw(t, "NOT") || isKw(t, "EXISTS")))
                continue;  // TABLE IF [NOT] EXISTS t
        }
        if (!expectTable) continue;
        // One name uses up the announcement, so the alias in FROM Address a is left alone even if
        // a link has the same name.
        expectTable = false;
        const bool dotBefore = i > 0 && isPunct(toks.at(i - 1), u'.');
        const bool dotAfter = i + 1 < toks.size() && isPunct(toks.at(i + 1), u'.');
        if (dotBefore || dotAfter) continue;
        const auto it = links.constFind(t.name.toLower());
        if (it == links.constEnd()) continue;
        spans.append({t.start, t.len});
        targets.append(it.value());
        if (usedSchemas) usedSchemas->insert(it.value().schema);
    }

    if (spans.isEmpty()) return sql;
    QString out;
    out.reserve(sql.size() + spans.size() * 16);
    qsizetype pos = 0;
    for (qsizetype k = 0; k < spans.size(); ++k) {
        // For FROM Address a the span is {5, 7}: five characters are copied, the qualified name is
        // written, and copying goes on at 12. The spans were gathered from left to right, so pos
        // only moves forward.
        out += QStringView(sql).mid(pos, spans[k].first - pos);
        // The schema goes in unquoted and so has to be a plain identifier.
        out += targets[k].schema + u'.' + quoteIdent(targets[k].table);
        pos = spans[k].first + spans[k].second;
    }
    out += QStringView(sql).mid(pos);
    return out;
}

} // namespace kv::db
