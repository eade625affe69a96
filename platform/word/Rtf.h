#pragma once
// Just enough RTF for mail merge: a tree of the source's groups, control
// words and text runs that keeps every byte's place (so untouched parts are
// copied unchanged), the text of a group, and escaping of text for RTF.
#include <QByteArray>
#include <QString>
#include <vector>

namespace kv::rtf {

struct Node {
    enum Kind { Group, Word, Symbol, Text, Binary };
    Kind kind = Text;
    qsizetype begin = 0; // span in the source: [begin, end)
    qsizetype end = 0;
    QByteArray name;     // control word name; the character of a control symbol
    int param = 0;
    bool hasParam = false;
    std::vector<Node> children; // groups only, in source order, without gaps

    bool isWord(const char* n) const { return kind == Word && name == n; }
    bool isSymbol(char c) const { return kind == Symbol && name.size() == 1 && name.at(0) == c; }
    // The control word that names a group: the first child, or the one after
    // "\*". Empty for other groups.
    QByteArray destination() const;
};

// Parses RTF source into a list of top-level nodes. False (with a German
// description) when the braces do not balance.
bool parse(const QByteArray& source, std::vector<Node>& out, QString* error = nullptr);

// The plain text of a node: \'hh in the document's code page (Windows-1252),
// \uN with its fallback skipped, \par and \line as line breaks, \tab as tab.
// Nested ignorable destinations ({\*...}) are left out.
QString text(const QByteArray& source, const Node& node);

// Text as RTF: '\', '{' and '}' escaped, line breaks as \line, tabs as \tab,
// every character beyond ASCII as \uN followed by its Windows-1252 byte as
// fallback (or '?' where it has none). Expects \uc1 in effect.
QByteArray escape(const QString& text);

// Windows-1252 byte to Unicode and back (0 when the character has no byte).
QChar fromCp1252(unsigned char byte);
unsigned char toCp1252(char16_t c);

} // namespace kv::rtf
