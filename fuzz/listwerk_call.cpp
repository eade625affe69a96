// Listwerk's command line on any text: never a crash; the instance is never
// negative, and a line of digits gives its number.
#include "fuzz/FuzzCheck.h"
#include "listwerk/Uebersicht.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const int n = kv::ListwerkInstanzLesen(text);
    KV_FUZZ_CHECK(n >= 0 && n <= 9999, text);
    bool ziffern = !text.isEmpty() && text.size() <= 4;
    for (QChar c : text)
        ziffern = ziffern && c >= u'0' && c <= u'9';
    if (ziffern)
        KV_FUZZ_CHECK(n == text.toInt(), text);
    if (text.trimmed().isEmpty())
        KV_FUZZ_CHECK(n == 0, text);
    return 0;
}
