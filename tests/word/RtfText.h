#pragma once
// A small RTF-to-text reader for the tests, written apart from the merge
// layer so that a fault there cannot hide itself: paragraphs and line breaks
// become '\n', page and section breaks '\f', \uN (signed 16 bit) and \'hh
// (Windows-1252) become their characters; header tables, field instructions and other
// destinations are left out.
#include <QByteArray>
#include <QString>
#include <QVector>

inline QString rtfToText(const QByteArray& s)
{
    static const char16_t high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    auto cp1252 = [](int b) {
        return (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(char16_t(b));
    };
    struct State { bool skip = false; int uc = 1; };
    QVector<State> stack{State{}};
    QString out;
    int pendingSkip = 0;
    bool starNext = false;
    auto put = [&](QChar c) {
        if (pendingSkip > 0) { --pendingSkip; return; }
        if (!stack.back().skip) out += c;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{') { stack.append(stack.back()); pendingSkip = 0; continue; }
        if (c == '}') { if (stack.size() > 1) stack.removeLast(); pendingSkip = 0; continue; }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') { put(cp1252((unsigned char)c)); continue; }
        ++i;
        if (i >= s.size()) break;
        const char d = s[i];
        if (d == '*') { starNext = true; continue; }
        if (d == '\'') { put(cp1252(QByteArray(s.mid(i + 1, 2)).toInt(nullptr, 16))); i += 2; continue; }
        if (d == '\\' || d == '{' || d == '}') { put(QChar(d)); continue; }
        if (!std::isalpha((unsigned char)d)) { if (d == '~') put(QChar(0xA0)); continue; }
        qsizetype j = i;
        while (j < s.size() && std::isalpha((unsigned char)s[j])) ++j;
        const QByteArray word = s.mid(i, j - i);
        qsizetype k = j;
        if (k < s.size() && s[k] == '-') ++k;
        while (k < s.size() && std::isdigit((unsigned char)s[k])) ++k;
        const bool hasNum = k > j && s.mid(j, k - j) != "-";
        const int num = hasNum ? s.mid(j, k - j).toInt() : 0;
        i = (k < s.size() && s[k] == ' ') ? k : k - 1;
        static const QList<QByteArray> skipped{"fonttbl", "colortbl", "stylesheet", "info",
                                               "fldinst", "mailmerge", "pict", "header", "footer"};
        if (starNext || skipped.contains(word)) stack.back().skip = true;
        starNext = false;
        if (word == "par" || word == "line") put(u'\n');
        else if (word == "page" || word == "sect") put(u'\f');
        else if (word == "tab") put(u'\t');
        else if (word == "uc" && hasNum) stack.back().uc = num;
        else if (word == "u" && hasNum) {
            // A signed 16-bit number, as RTF defines it: characters above
            // U+7FFF come negative; a number outside that range is no RTF
            // character and reads as U+FFFD.
            const bool gueltig = num >= -32768 && num <= 32767;
            const QChar ch = gueltig ? QChar(char16_t(num < 0 ? num + 65536 : num)) : QChar(QChar::ReplacementCharacter);
            if (!stack.back().skip) out += ch;
            pendingSkip = stack.back().uc;
        }
    }
    return out;
}
