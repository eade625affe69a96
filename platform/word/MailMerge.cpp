/*
 * Merges an RTF main document with data records into one RTF text and stores documents under
 * usable file names. The source is parsed into nodes that hold offsets into its bytes, so parts
 * without fields are copied byte for byte. layoutOf finds where the header ends and the body
 * begins; merge() checks the fields against the data, writes the header once and lets Merger write
 * the body once per record. An included document takes the same path through the resolver, but
 * yields its body alone. The saving functions at the end work on finished bytes and do not depend
 * on the merge.
 */
#include "platform/word/MailMerge.h"

#include "platform/GermanFormat.h"

#include "platform/word/Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace kv {

namespace {

using rtf::Node;

// Groups of the document header: they come once, before the body.
const QSet<QByteArray>& headerDestinations()
{
    // Needed for groups that do not begin with \*, since layoutOf passes over the marked ones
    // anyway. A group that is neither marked nor named here ends the header.
    static const QSet<QByteArray> names{
        "fonttbl", "colortbl", "stylesheet", "info", "mailmerge", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "pgdsctbl",
        "latentstyles", "themedata", "colorschememapping", "datastore", "defchp", "defpap",
        "userprops", "pgptbl", "filetbl", "fchars", "lchars", "pnseclvl", "template",
        "docvar", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "ud", "upr", "wgrffmtfilter",
        "mmathPr",
        // Page headers and footers: once for the whole document, not once a
        // record (a catalogue's title heads every page).
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf"};
    return names;
}

// Control words that begin the body.
bool startsBody(const Node& n)
{
    // Words not named here, such as \ansi or \paperw, leave the search in the header.
    if (n.kind == Node::Word)
        return n.name == "sectd" || n.name == "pard" || n.name == "plain" || n.name == "par" || n.name == "trowd"
            || n.name == "page" || n.name == "sect" || n.name == "ltrpar" || n.name == "rtlpar";
    // A symbol usually stands for a character, as \'e4 does, and so is content; \* only marks a
    // group.
    if (n.kind == Node::Symbol)
        return !n.isSymbol('*');
    return false;
}

// Line breaks in RTF source have no meaning, so text made of them alone is no content. A blank is
// content.
bool isWhitespaceText(const QByteArray& s, const Node& n)
{
    if (n.kind != Node::Text)
        return false;
    for (qsizetype i = n.begin; i < n.end; ++i)
        if (s.at(i) != '\r' && s.at(i) != '\n')
            return false;
    return true;
}

// A field instruction taken apart. merge stays false for everything but a MERGEFIELD with a name,
// and the other members then stay empty.
struct FieldCode {
    bool merge = false;
    QString name;
    QString before, after; // \b, \f
    QString format;        // \* Upper ...
    QString picture;       // \# "#.##0,00": numbers with fixed decimals
};

// Splits a field instruction into words; quoted words lose their quotes.
QStringList instructionWords(const QString& instr)
{
    QStringList words;
    QString w;
    bool quoted = false, inWord = false;
    for (QChar c : instr) {
        if (quoted) {
            // The closing quote appends the word even if it is empty, so "" counts as a word and
            // the words behind it keep their places.
            if (c == u'"') {
                quoted = false;
                words.append(w);
                w.clear();
                inWord = false;
            } else {
                w += c;
            }
        } else if (c == u'"') {
            // A quote directly behind a word ends that word: a"b c" gives a and b c.
            if (inWord) {
                words.append(w);
                w.clear();
            }
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                words.append(w);
                w.clear();
                inWord = false;
            }
        } else {
            w += c;
            inWord = true;
        }
    }
    // An unclosed quote takes the rest of the instruction as its word.
    if (inWord || quoted)
        words.append(w);
    return words;
}

FieldCode parseInstruction(const QString& instr)
{
    FieldCode f;
    const QStringList words = instructionWords(instr);
    if (words.size() < 2 || words.front().compare(u"MERGEFIELD", Qt::CaseInsensitive) != 0)
        return f;
    f.merge = true;
    f.name = words.at(1);
    // A switch takes the following word as its argument, so one at the very end is ignored.
    // Unknown words are passed over singly. MERGEFIELD Ort \b "in " gives the name Ort and the
    // text "in " before it.
    for (int i = 2; i + 1 < words.size(); ++i) {
        const QString& sw = words.at(i);
        if (sw == u"\\b")
            f.before = words.at(++i);
        else if (sw == u"\\f")
            f.after = words.at(++i);
        else if (sw == u"\\*")
            f.format = words.at(++i);
        else if (sw == u"\\#")
            f.picture = words.at(++i);
    }
    return f;
}

// A number picture in the German form: the digits after the ',' give the
// decimals, a '.' before it asks for thousands separators. A value that is
// no number (a caption record's heading) stays as it is.
QString applyPicture(const QString& picture, const QString& v)
{
    // Example: the picture #.##0,00 has two digits behind the comma and a point before it, so
    // 1234,5 is formatted with two decimals and thousands separators: 1.234,50.
    const std::optional<double> zahl = parseGermanNumber(v);
    if (!zahl)
        return v;
    const qsizetype komma = picture.indexOf(u',');
    int stellen = 0;
    // Counting stops at the first character that is neither 0 nor #, so a unit behind the digits
    // adds no decimals.
    if (komma >= 0)
        for (qsizetype i = komma + 1; i < picture.size() && (picture.at(i) == u'0' || picture.at(i) == u'#'); ++i)
            ++stellen;
    const bool gruppen = picture.left(komma < 0 ? picture.size() : komma).contains(u'.');
    return germanNumber(*zahl, stellen, gruppen);
}

QString applyFormat(const FieldCode& f, QString v)
{
    // An empty value also drops the texts before and after it, so no label is left standing
    // without its value. The firstcap case below relies on a first character being there.
    if (v.isEmpty())
        return v;
    if (!f.picture.isEmpty())
        v = applyPicture(f.picture, v);
    const QString fmt = f.format.toLower();
    if (fmt == u"upper") {
        v = v.toUpper();
    } else if (fmt == u"lower") {
        v = v.toLower();
    } else if (fmt == u"firstcap") {
        v[0] = v.at(0).toUpper();
    } else if (fmt == u"caps") {
        // A letter is raised at the start and after a blank or hyphen; the others stay as they
        // are. "müller-lüdenscheid" becomes "Müller-Lüdenscheid", while "3a" stays, because the
        // digit clears start.
        bool start = true;
        for (QChar& c : v) {
            if (c.isLetter()) {
                c = start ? c.toUpper() : c;
                start = false;
            } else {
                start = c.isSpace() || c == u'-';
            }
        }
    }
    // Added last, so the picture and the letter case do not touch these texts.
    return f.before + v + f.after;
}

// Writes body nodes for one record at a time. Source, data, list of unknown names and resolver are
// held by reference and must outlive it, and the nodes must come from a parse of that same source,
// because their offsets are used to copy from it.
class Merger {
public:
    Merger(const QByteArray& src, const MergeData& data, QStringList& unknown,
           const IncludeResolver& includes = {})
        : s_(src), data_(data), unknown_(unknown), includes_(includes)
    {
    }

    // The first failure of an included document (empty: none).
    QString includeError;

    void emitNodes(const std::vector<Node>& nodes, std::size_t from, std::size_t to,
                   const QStringList& record, QByteArray& out)
    {
        for (std::size_t i = from; i < to; ++i)
            emitNode(nodes[i], record, out);
    }

    void emitNode(const Node& n, const QStringList& record, QByteArray& out)
    {
        // Whatever holds no field goes out unchanged by its offsets. Only groups on the way to a
        // field are rebuilt.
        if (n.kind != Node::Group || !containsField(n)) {
            out += QByteArrayView(s_).sliced(n.begin, n.end - n.begin);
            return;
        }
        if (n.destination() == "field") {
            FieldCode code;
            const Node* result = nullptr;
            const Node* instruction = nullptr;
            // The old result is kept only for its formatting; its text is a placeholder and is not
            // written.
            for (const Node& c : n.children) {
                const QByteArray d = c.destination();
                if (d == "fldinst") {
                    instruction = &c;
                    code = parseInstruction(rtf::text(s_, c));
                } else if (d == "fldrslt") {
                    result = &c;
                }
            }
            if (instruction && isIf(*instruction)) {
                out += '{';
                if (result)
                    out += leadingFormatting(*result);
                out += '{'; // also ends the last control word
                emitIf(*instruction, record, out);
                out += "}}";
                return;
            }
            // Without a resolver an INCLUDETEXT field is not replaced and falls through to the
            // plain copy at the end.
            if (instruction && includes_) {
                const QStringList words = instructionWords(rtf::text(s_, *instruction));
                if (words.size() >= 2 && words.front().compare(u"INCLUDETEXT", Qt::CaseInsensitive) == 0) {
                    out += '{';
                    out += included(words.at(1));
                    out += '}';
                    return;
                }
            }
            if (code.merge) {
                out += '{';
                if (result)
                    out += leadingFormatting(*result);
                out += "\\uc1 ";
                out += rtf::escape(applyFormat(code, value(code.name, record)));
                out += '}';
                return;
            }
        }
        // Groups around fields, and fields of other kinds, keep their braces while the fields
        // nested in them are merged.
        out += '{';
        emitNodes(n.children, 0, n.children.size(), record, out);
        out += '}';
    }

private:
    // ---- IF fields: IF <operand> <operator> <operand> "then" "else" ----

    // One token of a field instruction: a character (with its RTF source), a
    // nested field, a brace of a run group, or any other node.
    struct Token {
        // Open and Close are kept as tokens because a quoted text may begin in one run group and
        // end in another. Offsets let the chosen text be copied with its formatting.
        enum Kind { Char, Field, Open, Close, Other } kind = Char;
        QChar c;              // Char: the character (null for a \uN fallback)
        const Node* node = nullptr;
        qsizetype begin = 0, end = 0; // source of Char, Open, Close, Other
    };

    bool isIf(const Node& instruction)
    {
        // The blank is part of the test, so a word that merely begins with IF does not match.
        return rtf::text(s_, instruction).trimmed().startsWith(u"IF ", Qt::CaseInsensitive);
    }

    // Turns the instruction group into one flat list in source order, descending into run groups.
    // Nested fields stay single tokens and are evaluated later, per record.
    void flatten(const Node& g, std::vector<Token>& out, bool top)
    {
        std::size_t i = 0;
        if (top) { // skip "\*\fldinst"
            if (i < g.children.size() && g.children[i].isSymbol('*'))
                ++i;
            if (i < g.children.size() && g.children[i].isWord("fldinst"))
                ++i;
        }
        bool fallback = false;
        for (; i < g.children.size(); ++i) {
            const Node& c = g.children[i];
            Token p;
            p.begin = c.begin;
            p.end = c.end;
            if (c.kind == Node::Group) {
                if (c.destination() == "field") {
                    p.kind = Token::Field;
                    p.node = &c;
                    out.push_back(p);
                } else if (!c.children.empty() && c.children.front().isSymbol('*')) {
                    // The node is kept so that emitNode can write the group as a whole; its
                    // content is no text of the instruction.
                    p.kind = Token::Other;
                    p.node = &c;
                    out.push_back(p);
                } else {
                    out.push_back({Token::Open, QChar(), nullptr, c.begin, c.begin + 1});
                    flatten(c, out, false);
                    out.push_back({Token::Close, QChar(), nullptr, c.end - 1, c.end});
                }
            } else if (c.kind == Node::Text) {
                for (qsizetype k = c.begin; k < c.end; ++k) {
                    const char ch = s_.at(k);
                    if (ch == '\r' || ch == '\n')
                        continue;
                    out.push_back({Token::Char, fallback ? QChar() : rtf::fromCp1252((unsigned char)ch),
                                   nullptr, k, k + 1});
                    fallback = false;
                }
            } else if (c.kind == Node::Symbol) {
                p.kind = Token::Char;
                if (c.name == "'") {
                    bool ok = false;
                    // The two hex digits stand behind the backslash and the apostrophe, hence the
                    // offset of 2: \'e4 gives 228, an ä in code page 1252.
                    const int v = s_.mid(c.begin + 2, c.end - c.begin - 2).toInt(&ok, 16);
                    p.c = ok && !fallback ? rtf::fromCp1252((unsigned char)v) : QChar();
                } else if (c.name == "\\" || c.name == "{" || c.name == "}") {
                    p.c = fallback ? QChar() : QChar(QLatin1Char(c.name.at(0)));
                } else {
                    p.kind = Token::Other;
                }
                fallback = false;
                out.push_back(p);
            } else if (c.isWord("u") && c.hasParam) {
                // RTF writes the number as a signed 16-bit value: -3913 stands for 61623.
                p.c = QChar(char16_t(c.param < 0 ? c.param + 65536 : c.param));
                out.push_back(p);
                fallback = true;
            } else if (c.isWord("par") || c.isWord("line") || c.isWord("tab")) {
                // These separate words like a blank, but the source range still holds the control
                // word, so a copied text keeps its line breaks and tabs.
                p.c = QChar(u' ');
                out.push_back(p);
            } else {
                p.kind = Token::Other;
                out.push_back(p);
            }
        }
    }

    // The plain text of a nested field: a merge field's value, else its result.
    QString fieldText(const Node& field, const QStringList& record)
    {
        // Writes the field as the merge would and parses that output again. Nested IF fields are
        // thereby decided for this record as well, and escaped characters come back as plain ones.
        QByteArray rtfOut;
        emitNode(field, record, rtfOut);
        std::vector<Node> nodes;
        if (!rtf::parse(rtfOut, nodes))
            return QString();
        QString t;
        for (const Node& n : nodes)
            t += rtf::text(rtfOut, n);
        return t;
    }

    // Braces and control words count as blank because formatting may stand between two operands. A
    // nested field does not, as it is an operand itself.
    static bool isBlank(const Token& p)
    {
        return p.kind == Token::Open || p.kind == Token::Close || p.kind == Token::Other
            || (p.kind == Token::Char && (p.c.isNull() || p.c.isSpace()));
    }

    // Reads one operand or text from tokens[i]: a nested field, a quoted
    // text, or a word. Returns its text and the token range of its content.
    QString operand(const std::vector<Token>& ps, std::size_t& i, const QStringList& record,
                    std::size_t* from = nullptr, std::size_t* to = nullptr)
    {
        // i is moved past the operand, so consecutive calls read consecutive operands. from and to
        // must be passed together.
        while (i < ps.size() && isBlank(ps[i]))
            ++i;
        // At the end of the instruction from and to keep their initial values; with 0 and 0 a
        // missing text writes nothing.
        if (i >= ps.size())
            return QString();
        if (ps[i].kind == Token::Field) {
            if (from) { *from = i; *to = i + 1; }
            return fieldText(*ps[i++].node, record);
        }
        QString t;
        if (ps[i].c == u'"') {
            // The range leaves out the quotes. The returned text is plain and serves comparison,
            // while the range keeps the way back to the formatted source.
            const std::size_t start = ++i;
            while (i < ps.size() && !(ps[i].kind == Token::Char && ps[i].c == u'"')) {
                if (ps[i].kind == Token::Field)
                    t += fieldText(*ps[i].node, record);
                else if (ps[i].kind == Token::Char && !ps[i].c.isNull())
                    t += ps[i].c;
                ++i;
            }
            if (from) { *from = start; *to = i; }
            if (i < ps.size())
                ++i; // the closing quote
            return t;
        }
        const std::size_t start = i;
        // An unquoted word ends at a blank, brace, control word, nested field or quote, so an
        // operator written directly before a quote is still read alone.
        while (i < ps.size() && !isBlank(ps[i]) && ps[i].kind == Token::Char && ps[i].c != u'"') {
            t += ps[i].c;
            ++i;
        }
        if (from) { *from = start; *to = i; }
        return t;
    }

    static bool compare(const QString& a, const QString& op, const QString& b)
    {
        bool na = false, nb = false;
        const QLocale de(QLocale::German);
        // The German reading comes first, so "1.234" is 1234; "12.5" is no valid German number and
        // is read with a decimal point instead. Numbers compare by size, so 10 is above 9, which
        // as text it would not be. Unless both sides are numbers, the texts are compared.
        double x = de.toDouble(a, &na), y = de.toDouble(b, &nb);
        if (!na) x = a.toDouble(&na);
        if (!nb) y = b.toDouble(&nb);
        int c;
        if (na && nb) {
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else if ((op == u"=" || op == u"<>") && (b.contains(u'*') || b.contains(u'?'))) {
            // Only the right operand may hold wildcards, and only for equal and unequal. The
            // pattern must cover the whole value: "He*" matches "Herr" but not "An Herr".
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                b, QRegularExpression::UnanchoredWildcardConversion));
            const bool match = QRegularExpression(QRegularExpression::anchoredPattern(re.pattern()))
                                   .match(a).hasMatch();
            return op == u"=" ? match : !match;
        } else {
            c = a.compare(b);
        }
        if (op == u"=") return c == 0;
        if (op == u"<>") return c != 0;
        if (op == u"<") return c < 0;
        if (op == u">") return c > 0;
        if (op == u"<=") return c <= 0;
        if (op == u">=") return c >= 0;
        return false;
    }

    // Writes tokens [from, to) as RTF, with unmatched braces dropped or closed.
    void emitTokens(const std::vector<Token>& ps, std::size_t from, std::size_t to,
                    const QStringList& record, QByteArray& out)
    {
        // Counts the groups opened within the range. A range may start inside a run group and end
        // outside it; an unbalanced brace would close the group around the field too early or
        // swallow the text behind it.
        int depth = 0;
        for (std::size_t i = from; i < to && i < ps.size(); ++i) {
            const Token& p = ps[i];
            if (p.kind == Token::Close) {
                if (depth == 0)
                    continue;
                --depth;
            } else if (p.kind == Token::Open) {
                ++depth;
            }
            // Nested fields are merged here for the record; the other tokens keep their source
            // bytes and with them their formatting.
            if (p.kind == Token::Field || (p.kind == Token::Other && p.node))
                emitNode(*p.node, record, out);
            else
                out += QByteArrayView(s_).sliced(p.begin, p.end - p.begin);
        }
        while (depth-- > 0)
            out += '}';
    }

    void emitIf(const Node& instruction, const QStringList& record, QByteArray& out)
    {
        std::vector<Token> ps;
        // The operands are read strictly in order: keyword, left value, operator, right value,
        // then-text, else-text. Each call continues where the last one stopped.
        flatten(instruction, ps, true);
        std::size_t i = 0;
        const QString keyword = operand(ps, i, record); // "IF"
        Q_UNUSED(keyword);
        const QString a = operand(ps, i, record);
        QString op = operand(ps, i, record);
        QString b;
        // "a=b" without blanks, or "a =b"
        for (const char* o : {"<>", "<=", ">=", "=", "<", ">"}) {
            // The two-character operators must be tried first: "<=5" splits into "<=" and "5",
            // whereas "<" would leave "=5".
            const QString os = QString::fromLatin1(o);
            if (op == os)
                break; // the operator alone ("<>" is not "<" before ">")
            if (op.startsWith(os)) {
                b = op.mid(os.size());
                op = os;
                break;
            }
        }
        // Empty when the operator stood alone; the right value is then the next operand.
        if (b.isEmpty())
            b = operand(ps, i, record);
        std::size_t tFrom = 0, tTo = 0, fFrom = 0, fTo = 0;
        operand(ps, i, record, &tFrom, &tTo);
        operand(ps, i, record, &fFrom, &fTo);
        if (compare(a, op, b))
            emitTokens(ps, tFrom, tTo, record, out);
        else
            emitTokens(ps, fFrom, fTo, record, out);
    }

    bool containsField(const Node& g)
    {
        // Looks at the group itself and at its subgroups to any depth, so emitNode can tell an
        // untouched group before it starts to write.
        if (g.destination() == "field")
            return true;
        for (const Node& c : g.children)
            if (c.kind == Node::Group && containsField(c))
                return true;
        return false;
    }

    // The character formatting at the start of a field result ("\b\fs24").
    QByteArray leadingFormatting(const Node& g)
    {
        QByteArray fmt;
        collectFormatting(g, fmt);
        return fmt;
    }

    // False once text is reached.
    bool collectFormatting(const Node& g, QByteArray& fmt)
    {
        // For a result {\b\fs24 Name} this collects "\b\fs24". Nested groups are flattened into
        // one run, and the false returned at the first text stops the outer levels too.
        for (const Node& c : g.children) {
            if (c.kind == Node::Group) {
                if (!c.children.empty() && c.children.front().isSymbol('*'))
                    continue;
                if (!collectFormatting(c, fmt))
                    return false;
            } else if (c.kind == Node::Word) {
                // These words produce content or mark the group; they do not format characters.
                if (c.name == "fldrslt" || c.name == "par" || c.name == "line"
                    || c.name == "tab" || c.name == "u" || c.name == "bin")
                    continue;
                // The blank that ends a control word is cut off. The next backslash or brace does
                // that job, and emitNode writes one of them right behind the collected words.
                QByteArray w = s_.mid(c.begin, c.end - c.begin).trimmed();
                fmt += w;
            } else if (c.kind == Node::Text) {
                if (!isWhitespaceText(s_, c))
                    return false;
            } else if (c.kind == Node::Symbol) {
                return false;
            }
        }
        return true;
    }

    QString value(const QString& name, const QStringList& record)
    {
        const int i = data_.fieldIndex(name);
        if (i < 0) {
            // Each unknown name is noted once, however many records ask for it.
            if (!unknown_.contains(name))
                unknown_.append(name);
            return QString();
        }
        // A record shorter than the field list gives an empty value for its missing columns.
        return i < record.size() ? record.at(i) : QString();
    }

    // The merged body of an included document, once per name.
    QByteArray included(const QString& name)
    {
        // The body does not depend on the record, so the resolver runs once per name even for
        // hundreds of letters. A failed name is stored too and not tried again; the first error is
        // the one merge() reports.
        const auto it = includeCache_.constFind(name);
        if (it != includeCache_.constEnd())
            return *it;
        const IncludedText t = includes_(name);
        if (!t.ok && includeError.isEmpty())
            includeError = t.error;
        includeCache_.insert(name, t.body);
        return t.body;
    }

    const QByteArray& s_;
    const MergeData& data_;
    QStringList& unknown_;
    const IncludeResolver& includes_;
    QHash<QString, QByteArray> includeCache_;
};

// What layoutOf found. root points into the caller's node list and is valid only as long as that
// list; children from bodyStart on are the body, those before it the header.
struct Layout {
    const Node* root = nullptr;
    std::size_t bodyStart = 0;
    MainDocumentInfo info;
};

void collectFieldNames(const QByteArray& s, const Node& g, QStringList& names)
{
    if (g.destination() == "field") {
        for (const Node& c : g.children)
            if (c.destination() == "fldinst") {
                const FieldCode f = parseInstruction(rtf::text(s, c));
                if (f.merge)
                    names.append(f.name);
            }
    }
    // Also descends into field instructions, so merge fields nested in an IF are found. A name
    // used twice is listed twice.
    for (const Node& c : g.children)
        if (c.kind == Node::Group)
            collectFieldNames(s, c, names);
}

Layout layoutOf(const QByteArray& s, const std::vector<Node>& top, QString parseError)
{
    Layout l;
    if (!parseError.isEmpty()) {
        l.info.error = parseError;
        return l;
    }
    // The first group on the top level is the document, and its first child must be the word \rtf.
    for (const Node& n : top)
        if (n.kind == Node::Group) {
            l.root = &n;
            break;
        }
    if (!l.root || l.root->children.empty() || !l.root->children.front().isWord("rtf")) {
        l.info.error = QStringLiteral("Das Hauptdokument ist kein RTF-Dokument.");
        l.root = nullptr;
        return l;
    }
    const auto& ch = l.root->children;
    // Starts behind \rtf and stops at the first child that belongs to the body. If none does,
    // bodyStart equals the number of children and the body is empty.
    std::size_t i = 1;
    for (; i < ch.size(); ++i) {
        const Node& n = ch[i];
        if (n.kind == Node::Group) {
            const bool ignorable = !n.children.empty() && n.children.front().isSymbol('*');
            const QByteArray d = n.destination();
            // Read before the test for \*, which would pass over a marked group without taking the
            // merge type and data source from it.
            if (d == "mailmerge") {
                for (const Node& m : n.children) {
                    if (m.kind == Node::Word && m.name.startsWith("mmmaintype"))
                        l.info.type = m.name == "mmmaintypecatalog" ? MergeType::Catalogue
                                                                    : MergeType::Letters;
                    if (m.destination() == "mmdatasource")
                        l.info.dataSource = rtf::text(s, m).trimmed();
                }
                continue;
            }
            if (ignorable || headerDestinations().contains(d))
                continue;
            break;
        }
        if (n.kind == Node::Text && !isWhitespaceText(s, n))
            break;
        if (startsBody(n))
            break;
    }
    // The index is fixed here for good: what stands before it is written once, what follows once
    // per record.
    l.bodyStart = i;
    collectFieldNames(s, *l.root, l.info.fields);
    l.info.ok = true;
    return l;
}

} // namespace

MainDocumentInfo inspectMainDocument(const QByteArray& source)
{
    std::vector<Node> top;
    QString error;
    // layoutOf recognises a failed parse by its text alone, so an empty one has to be filled in.
    if (!rtf::parse(source, top, &error) && error.isEmpty())
        error = QStringLiteral("Das Hauptdokument ist kein RTF-Dokument.");
    return layoutOf(source, top, error).info;
}

namespace {

// With bodyOnly the result has neither header nor outer braces and can be placed inside another
// document. r.ok and r.rtf are set only at the end, so an early return delivers an error without
// partial output.
MergeResult merge(const QByteArray& source, const MergeData& data, const IncludeResolver& includes,
                  bool bodyOnly)
{
    MergeResult r;
    std::vector<Node> top;
    QString error;
    rtf::parse(source, top, &error);
    const Layout l = layoutOf(source, top, error);
    if (!l.info.ok) {
        r.error = l.info.error;
        return r;
    }
    // No records would give a document with a header and no content, so this is refused.
    if (data.records.isEmpty()) {
        r.error = QStringLiteral("Die Datenquelle enthält keine Datensätze.");
        return r;
    }
    // A field the data do not have would leave a gap in every letter: refuse.
    for (const QString& name : l.info.fields)
        if (data.fieldIndex(name) < 0 && !r.unknownFields.contains(name, Qt::CaseInsensitive))
            r.unknownFields.append(name);
    if (!r.unknownFields.isEmpty()) {
        r.error = QStringLiteral("Die Datenquelle enthält nicht alle Felder des Hauptdokuments; "
                                 "es fehlen: %1.")
                      .arg(r.unknownFields.join(QStringLiteral(", ")));
        return r;
    }
    Merger m(source, data, r.unknownFields, includes);
    const auto& ch = l.root->children;

    // Header without the mail-merge group: the result is no main document.
    QByteArray out;
    if (!bodyOnly) {
        out = "{";
        for (std::size_t i = 0; i < l.bodyStart; ++i)
            if (ch[i].destination() != "mailmerge")
                out += QByteArrayView(source).sliced(ch[i].begin, ch[i].end - ch[i].begin);
        // The last header part may be a control word. Without a separator the first letters or
        // digits of the body would be read as part of it.
        if (!out.endsWith(' ') && !out.endsWith('\n') && !out.endsWith('}'))
            out += "\r\n";
    }

    for (qsizetype k = 0; k < data.records.size(); ++k) {
        // The break goes between records: three letters get two. Catalogue entries follow each
        // other on the same page.
        if (k > 0 && l.info.type == MergeType::Letters)
            out += "\r\n\\page\r\n"; // every letter starts on a new page
        m.emitNodes(ch, l.bodyStart, ch.size(), data.records.at(k), out);
    }
    // Included documents are resolved while the body is written, so their errors are known only
    // now; the text collected so far is dropped.
    if (!m.includeError.isEmpty()) {
        r.error = m.includeError;
        return r;
    }
    if (!bodyOnly)
        out += "}\r\n";
    r.rtf = out;
    r.records = int(data.records.size());
    r.ok = true;
    return r;
}

} // namespace

MergeResult mergeDocument(const QByteArray& source, const MergeData& data, const IncludeResolver& includes)
{
    return merge(source, data, includes, false);
}

MergeResult mergeBody(const QByteArray& source, const MergeData& data)
{
    // The empty resolver leaves INCLUDETEXT fields in this document unresolved, so a document that
    // includes itself cannot recurse.
    return merge(source, data, {}, true);
}

IncludeResolver includesFromFolder(const QString& folder, const QString& defaultDataSource)
{
    // Folder and data source are captured by value, so the resolver can outlive the arguments it
    // was made from.
    return [folder, defaultDataSource](const QString& name) {
        IncludedText t;
        // Only the last part of the name counts (a document written
        // elsewhere names its own folder): never a file outside this folder.
        QString file = name;
        // Both kinds of separator are handled: C:\Texte\Fuss.rtf becomes Fuss.rtf and is looked up
        // in the given folder.
        file.replace(u'\\', u'/');
        file = file.section(u'/', -1);
        const QDir dir(folder);
        QFile f(dir.filePath(file));
        // Empty and dot names would denote a folder; they are refused before the open is tried.
        if (file.isEmpty() || file == u"." || file == u".." || !f.open(QIODevice::ReadOnly)) {
            t.error = QStringLiteral("Das eingefügte Dokument %1 wurde nicht gefunden.").arg(dir.filePath(file));
            return t;
        }
        const QByteArray source = f.readAll();
        MainDocumentInfo info = inspectMainDocument(source);
        if (!info.ok) {
            t.error = info.error;
            return t;
        }
        // The default applies only where the document has fields but names no source of its own.
        if (info.dataSource.isEmpty() && !info.fields.isEmpty())
            info.dataSource = defaultDataSource;
        if (info.dataSource.isEmpty() || info.fields.isEmpty()) {
            // A plain text block: its body as it is.
            MergeData none;
            // merge() refuses an empty record list, so one record without values makes it write
            // the body exactly once.
            none.records.append(QStringList());
            const MergeResult m = mergeBody(source, none);
            t.ok = m.ok;
            t.body = m.rtf;
            t.error = m.error;
            return t;
        }
        // As with the document, only the last part of the data path counts, and the file is read
        // from the same folder.
        const QString data = info.dataSource.section(u'\\', -1).section(u'/', -1);
        const MergeDataResult d = readMergeData(dir.filePath(data));
        if (!d.ok) {
            t.error = d.error;
            return t;
        }
        const MergeResult merged = mergeBody(source, d.data);
        t.ok = merged.ok;
        t.body = merged.rtf;
        t.error = merged.error;
        return t;
    };
}

MergeResult mergeFiles(const QString& mainDocumentPath, const QString& dataPath)
{
    MergeResult r;
    QFile f(mainDocumentPath);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Das Hauptdokument %1 wurde nicht gefunden.").arg(mainDocumentPath);
        return r;
    }
    const QByteArray main = f.readAll();
    const MergeDataResult data = readMergeData(dataPath);
    if (!data.ok) {
        r.error = data.error;
        return r;
    }
    // Included documents are looked for beside the main document. Its records come from dataPath,
    // not from the data source it names.
    return mergeDocument(main, data.data, includesFromFolder(QFileInfo(mainDocumentPath).absolutePath()));
}

QString safeFileName(const QString& name)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString s;
    s.reserve(name.size());
    // Replaces characters that file systems reserve, then trims blanks and points at both ends:
    // "..a/b: c." becomes "a_b_ c". A name with nothing left becomes "Dokument".
    for (QChar c : name)
        s += (c.unicode() < 0x20 || reserved.contains(c)) ? QChar(u'_') : c;
    while (!s.isEmpty() && (s.front() == u' ' || s.front() == u'.'))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'.'))
        s.chop(1);
    if (s.size() > 100)
        s.truncate(100);
    return s.isEmpty() ? QStringLiteral("Dokument") : s;
}

QString saveNewDocument(const QString& folder, const QString& baseName, const QString& suffix,
                        const QByteArray& bytes, QString* error)
{
    const QString base = safeFileName(baseName);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
        return QString();
    }
    // The first try is the plain name, then "Brief (2).rtf", "Brief (3).rtf" and so on up to 9999.
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        // NewOnly: the name is taken atomically, an existing file is never opened.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name leads to the next number; another cause, such as missing rights, would
            // fail for each number and ends the search. exists() follows links, so a link without
            // a target needs its own test.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            if (error)
                *error = QStringLiteral("Das Dokument %1 kann nicht gespeichert werden: %2")
                             .arg(path, f.errorString());
            return QString();
        }
        // flush() brings a full disk to light while the file can still be removed, so no
        // half-written document stays behind. The error text is fetched first, before closing and
        // removing can change it.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            const QString why = f.errorString();
            f.close();
            f.remove();
            if (error)
                *error = QStringLiteral("Das Dokument %1 kann nicht gespeichert werden: %2")
                             .arg(path, why);
            return QString();
        }
        f.close();
        return path;
    }
    if (error)
        *error = QStringLiteral("Im Ordner %1 ist kein freier Dateiname mehr.").arg(folder);
    return QString();
}

QString replaceDocument(const QString& folder, const QString& baseName, const QString& suffix,
                        const QByteArray& bytes, QString* error)
{
    // Returns the empty path that stands for failure, so each failing step is a single return.
    const auto fehler = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    if (!QDir().mkpath(folder))
        return fehler(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder));
    const QString path = QDir(folder).filePath(safeFileName(baseName) + suffix);
    // QSaveFile writes through a link to its target: the link itself goes.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return fehler(QStringLiteral("Das Dokument %1 kann nicht ersetzt werden.").arg(path));
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If an earlier
    // step fails, the chain stops, the temporary file is discarded and an existing regular file
    // keeps its content.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return fehler(QStringLiteral("Das Dokument %1 kann nicht gespeichert werden: %2").arg(path, f.errorString()));
    return path;
}

} // namespace kv
