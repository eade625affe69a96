// The target position of a room move typed into its input box, on any text:
// never a crash; an accepted text is a plain whole number (blanks around it,
// digits only) and its value lies between 1 and the room count.
#include "fuzz/FuzzCheck.h"
#include "settings/Zimmerverschiebung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    for (const int anzahl : {1, 5, 70}) {
        const std::optional<int> ziel = kv::ZielpositionLesen(text, anzahl);
        if (!ziel)
            continue;
        KV_FUZZ_CHECK(*ziel >= 1 && *ziel <= anzahl, text);
        const QString kern = text.trimmed();
        for (const QChar c : kern)
            KV_FUZZ_CHECK(c >= u'0' && c <= u'9', text);
        KV_FUZZ_CHECK(kern.toInt() == *ziel, text);
    }
    return 0;
}
