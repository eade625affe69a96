// A paste into a one-line field, cleaned to what the field shows: never a
// crash; no control character, tab, line break or lone surrogate half is
// left; cleaning again changes nothing; and the visible characters are the
// source's, in order, none added (only blanks stand for the breaks).
#include "fuzz/FuzzCheck.h"
#include "platform/PasteRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // UTF-16 as it comes (lone surrogate halves included).
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QString aus = kv::PastedLineText(text);

    KV_FUZZ_CHECK(aus.size() <= text.size(), text);
    for (qsizetype i = 0; i < aus.size(); ++i) {
        const QChar c = aus.at(i);
        KV_FUZZ_CHECK(c.category() != QChar::Other_Control && c != QChar(0x2028) && c != QChar(0x2029), text);
        if (c.isHighSurrogate())
            KV_FUZZ_CHECK(i + 1 < aus.size() && aus.at(i + 1).isLowSurrogate(), text);
        if (c.isLowSurrogate())
            KV_FUZZ_CHECK(i > 0 && aus.at(i - 1).isHighSurrogate(), text);
    }
    KV_FUZZ_CHECK(kv::PastedLineText(aus) == aus, text);

    // The visible characters, blanks aside.
    auto sichtbar = [](const QString& s) {
        QString v;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                v += c;
                v += s.at(++i);
            } else if (!c.isSurrogate() && c != u' ' && c.category() != QChar::Other_Control && c != QChar(0x2028)
                       && c != QChar(0x2029)) {
                v += c;
            }
        }
        return v;
    };
    KV_FUZZ_CHECK(sichtbar(aus) == sichtbar(text), text);

    // A limit reads no more of the source.
    const int grenze = size > 0 ? data[0] % 64 : 0;
    KV_FUZZ_CHECK(kv::PastedLineText(text, grenze) == kv::PastedLineText(grenze > 0 ? text.left(grenze) : text),
                  text);
    return 0;
}
