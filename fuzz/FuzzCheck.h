#pragma once
// What every fuzz target shares: the input as text, and a check that stops
// the run (libFuzzer then saves the input) when a property does not hold.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kv::fuzz {

inline QString utf8Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The text a value gives back after RTF escaping: CR LF and a lone CR as
// "\n", control characters other than tab and line feed dropped.
inline QString textAfterRtf(const QString& in)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == u'\r') {
            if (i + 1 < in.size() && in.at(i + 1) == u'\n')
                ++i;
            out += u'\n';
        } else if (c == u'\n' || c == u'\t' || c.unicode() >= 0x20) {
            out += c;
        }
    }
    return out;
}

// Control characters other than line feed shown as \xNN.
[[noreturn]] inline void failed(const char* what, const QString& detail)
{
    QString shown;
    for (QChar c : detail)
        shown += c.unicode() < 0x20 && c != u'\n'
            ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
            : QString(c);
    std::fprintf(stderr, "PROPERTY FAILED: %s\n%s\n", what, shown.toUtf8().constData());
    std::abort();
}

} // namespace kv::fuzz

#define KV_FUZZ_CHECK(cond, detail)                     \
    do {                                                \
        if (!(cond))                                    \
            ::kv::fuzz::failed(#cond, (detail));        \
    } while (false)
