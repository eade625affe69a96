/*
 * Reads RTF source into a tree of nodes, takes plain text back out of that tree and writes text as
 * RTF. The tree stores byte spans for text instead of copies, so a node can only be read together
 * with the very source it was parsed from. Parser builds the nodes in one pass, and TextCollector
 * walks them and fetches the bytes through their spans. The two code page functions share one
 * table: reading turns bytes into characters with it, and escape looks up its fallback bytes
 * there.
 */
#include "platform/word/Rtf.h"

#include <algorithm>

namespace kv::rtf {

namespace {

// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The -1 for anything but a hex digit is also the stop signal for the digit loop in control().
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Keeps the open groups in a list of its own, so deep nesting does not deepen the call stack here.
// A group is owned by that list until its closing brace, then moves into its parent. Spans include
// the braces: in "{\b x}" the group is [0, 6), the word with its blank [1, 4) and the text [4, 5).
class Parser {
public:
    explicit Parser(const QByteArray& s) : s_(s) {}

    bool run(std::vector<Node>& out, QString* error)
    {
        std::vector<std::vector<Node>*> stack{&out};
        std::vector<Node> open; // groups being read
        qsizetype i = 0;
        const qsizetype n = s_.size();
        while (i < n) {
            const char c = s_.at(i);
            if (c == '{') {
                Node g;
                g.kind = Node::Group;
                g.begin = i++;
                open.push_back(std::move(g));
                continue;
            }
            if (c == '}') {
                if (open.empty())
                    return fail(error, i);
                // The group leaves the list before target() is asked, so that target() finds the
                // parent and not the group itself.
                Node g = std::move(open.back());
                open.pop_back();
                g.end = ++i;
                target(open, out).push_back(std::move(g));
                continue;
            }
            Node t;
            t.begin = i;
            if (c == '\\') {
                i = control(i, t);
            } else {
                t.kind = Node::Text;
                // The first character is none of the three stop characters, so a run is never
                // empty and the outer loop moves on. Raw line breaks stay in the run;
                // TextCollector drops them.
                while (i < n && s_.at(i) != '\\' && s_.at(i) != '{' && s_.at(i) != '}')
                    ++i;
            }
            t.end = i;
            target(open, out).push_back(std::move(t));
        }
        // Groups still open at the end are reported at the source's length, since the place of the
        // absent brace is unknown.
        if (!open.empty())
            return fail(error, n);
        return true;
    }

private:
    // The reference holds only until the list of open groups changes, so it is fetched anew for
    // each node.
    static std::vector<Node>& target(std::vector<Node>& open, std::vector<Node>& out)
    {
        return open.empty() ? out : open.back().children;
    }

    bool fail(QString* error, qsizetype at)
    {
        if (error)
            *error = QStringLiteral("Das Dokument ist kein gültiges RTF-Dokument "
                                    "(Klammern unausgeglichen bei Zeichen %1).")
                         .arg(at);
        return false;
    }

    // Reads the control word or symbol at i ('\'); returns the position after it.
    qsizetype control(qsizetype i, Node& t)
    {
        const qsizetype n = s_.size();
        ++i;
        // A backslash as the very last byte becomes a symbol with a one-byte span.
        if (i >= n) {
            t.kind = Node::Symbol;
            t.name = "\\";
            return i;
        }
        const char c = s_.at(i);
        if (!isLetter(c)) {
            t.kind = Node::Symbol;
            t.name = QByteArray(1, c);
            ++i;
            // Takes at most two digits and stops at the first other character, so a short escape
            // cannot swallow a following brace and upset the nesting.
            if (c == '\'') // \'hh
                for (int k = 0; k < 2 && i < n && hexValue(s_.at(i)) >= 0; ++k)
                    ++i;
            return i;
        }
        t.kind = Node::Word;
        const qsizetype start = i;
        while (i < n && isLetter(s_.at(i)))
            ++i;
        t.name = s_.mid(start, i - start);
        const qsizetype numStart = i;
        if (i < n && s_.at(i) == '-')
            ++i;
        while (i < n && isDigit(s_.at(i)))
            ++i;
        if (i > numStart && !(i == numStart + 1 && s_.at(numStart) == '-')) {
            t.hasParam = true;
            t.param = s_.mid(numStart, i - numStart).toInt();
        } else {
            i = numStart;
        }
        if (i < n && s_.at(i) == ' ')
            ++i; // the delimiting blank belongs to the word
        // Braces and backslashes among raw bytes must not be read as RTF, so they are stepped over
        // here, after the delimiting blank. In "\bin3 {a}" the three bytes "{a}" belong to the
        // word. A count beyond the source ends at its last byte.
        if (t.name == "bin" && t.hasParam && t.param > 0) {
            // Raw bytes follow; they belong to the word's span.
            i = std::min(n, i + t.param);
        }
        return i;
    }

    const QByteArray& s_;
};

class TextCollector {
public:
    explicit TextCollector(const QByteArray& s) : s_(s) {}

    void group(const Node& g, int uc)
    {
        const bool ignorable = !g.children.empty() && g.children.front().isSymbol('*');
        if (ignorable)
            return;
        int skip = 0;
        for (const Node& c : g.children) {
            switch (c.kind) {
            case Node::Group:
                group(c, uc);
                break;
            case Node::Word:
                if (c.name == "uc" && c.hasParam) {
                    uc = c.param;
                } else if (c.name == "u" && c.hasParam) {
                    out_ += QChar(char16_t(c.param < 0 ? c.param + 65536 : c.param));
                    skip = uc;
                } else if (c.name == "par" || c.name == "line" || c.name == "sect"
                           || c.name == "page") {
                    out_ += u'\n';
                } else if (c.name == "tab") {
                    out_ += u'\t';
                } else if (c.name == "bin") {
                    skip = 0;
                }
                break;
            case Node::Symbol:
                if (skip > 0) {
                    --skip;
                    break;
                }
                if (c.name == "'") {
                    // The span minus its two leading characters is the digits; with no digits the
                    // conversion fails and nothing is added.
                    const QByteArray hex = s_.mid(c.begin + 2, c.end - c.begin - 2);
                    bool ok = false;
                    const int v = hex.toInt(&ok, 16);
                    if (ok)
                        out_ += fromCp1252((unsigned char)v);
                } else if (c.name == "~") {
                    out_ += QChar(0xA0);
                } else if (c.name == "_") {
                    out_ += QChar(0x2011);
                } else if (c.name == "\\" || c.name == "{" || c.name == "}") {
                    out_ += QLatin1Char(c.name.at(0));
                }
                break;
            case Node::Text:
                for (qsizetype i = c.begin; i < c.end; ++i) {
                    const char ch = s_.at(i);
                    // Line breaks in the source are only layout, so they neither become text nor
                    // use up the fallback count.
                    if (ch == '\r' || ch == '\n')
                        continue;
                    if (skip > 0) {
                        --skip;
                        continue;
                    }
                    out_ += fromCp1252((unsigned char)ch);
                }
                break;
            case Node::Binary:
                break;
            }
        }
    }

    QString result() const { return out_; }

private:
    const QByteArray& s_;
    QString out_;
};

} // namespace

// The bounds check covers a group that holds nothing but the "\*" marker.
QByteArray Node::destination() const
{
    if (kind != Group || children.empty())
        return {};
    std::size_t i = 0;
    if (children.front().isSymbol('*'))
        i = 1;
    if (i < children.size() && children[i].kind == Word)
        return children[i].name;
    return {};
}

// Discards the caller's earlier nodes first. After a failure out may still hold the top-level
// nodes completed before the error, so the result must be checked before they are used.
bool parse(const QByteArray& source, std::vector<Node>& out, QString* error)
{
    out.clear();
    return Parser(source).run(out, error);
}

QString text(const QByteArray& source, const Node& node)
{
    TextCollector t(source);
    if (node.kind == Node::Group) {
        // The node's own destination marker does not make it ignorable here.
        Node inner = node;
        if (!inner.children.empty() && inner.children.front().isSymbol('*'))
            inner.children.erase(inner.children.begin());
        t.group(inner, 1);
    } else {
        // A single node is wrapped in a temporary group so that one walk serves both cases. The
        // fallback count starts at 1 whatever the groups around the node had set.
        Node g;
        g.kind = Node::Group;
        g.children.push_back(node);
        t.group(g, 1);
    }
    return t.result();
}

QChar fromCp1252(unsigned char byte)
{
    // Only 0x80 to 0x9F need the table; every other byte equals its Unicode value. Bytes without a
    // character become the replacement character U+FFFD.
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t c = kCp1252High[byte - 0x80];
        return c ? QChar(c) : QChar(0xFFFD);
    }
    return QChar(char16_t(byte));
}

unsigned char toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return (unsigned char)c;
    // c is at least 0x80 here, so it cannot match the 0 entries of the table. The euro sign,
    // U+20AC, is found at index 0 and gives 0x80.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return (unsigned char)(0x80 + i);
    return 0;
}

QByteArray escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        // The blank ends the control word; without it, letters that follow would join its name.
        // The parser counts it to the word, so it does not show up as text.
        case u'\t': out += "\\tab "; continue;
        case u'\r':
            // The CR of a pair is passed over and the LF writes the break; a lone CR writes its
            // own.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue; // CR LF is one line break
            out += "\\line ";
            continue;
        case u'\n': out += "\\line "; continue;
        default: break;
        }
        if (c < 0x20)
            continue; // other control characters have no place in a letter
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        out += "\\u";
        out += QByteArray::number(c > 32767 ? int(c) - 65536 : int(c));
        const unsigned char fallback = QChar::isSurrogate(c) ? 0 : toCp1252(c);
        if (fallback) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[fallback >> 4];
            out += hex[fallback & 15];
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace kv::rtf
