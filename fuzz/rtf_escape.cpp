// Any Unicode text escaped for RTF and read back as text gives the text
// again (line breaks as "\n"; control characters other than tab and line
// breaks are dropped by the escaping, as documented), and the escaped form is
// 7-bit and keeps the braces balanced.
#include "fuzz/FuzzCheck.h"
#include "platform/word/Rtf.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const QByteArray escaped = kv::rtf::escape(text);
    for (char c : escaped)
        KV_FUZZ_CHECK((unsigned char)c < 0x80, text);

    const QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\uc1 " + escaped + "}";
    std::vector<kv::rtf::Node> nodes;
    KV_FUZZ_CHECK(kv::rtf::parse(doc, nodes), QString::fromLatin1(doc));
    KV_FUZZ_CHECK(nodes.size() == 1, QString::fromLatin1(doc));
    const QString back = kv::rtf::text(doc, nodes.front());
    KV_FUZZ_CHECK(back == kv::fuzz::textAfterRtf(text),
                  QStringLiteral("in:   %1\nrtf:  %2\nback: %3")
                      .arg(text, QString::fromLatin1(doc), back));
    return 0;
}
