// Tabwandel's command line on any text: never a crash; the two words count
// only as they stand; an accepted instance lies in 16 bits and below 3, and
// a line of a few digits gives its number or is refused from 3 up.
#include "fuzz/FuzzCheck.h"
#include "tabwandel/Tabwandel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Art = kv::tabwandel::Befehlszeile::Art;
    const QString text = kv::fuzz::utf8Text(data, size);
    const kv::tabwandel::Befehlszeile b = kv::tabwandel::BefehlszeileLesen(text);
    KV_FUZZ_CHECK((b.art == Art::Install) == (text == QLatin1String("Install")), text);
    KV_FUZZ_CHECK((b.art == Art::KeinWord) == (text == QLatin1String("KeinWord")), text);
    if (b.art == Art::Warten)
        KV_FUZZ_CHECK(b.instanz >= -32768 && b.instanz <= 2, text);
    else
        KV_FUZZ_CHECK(b.instanz == 0, text);
    bool ziffern = !text.isEmpty() && text.size() <= 4;
    for (QChar c : text)
        ziffern = ziffern && c >= u'0' && c <= u'9';
    if (ziffern) {
        const int n = text.toInt();
        KV_FUZZ_CHECK(n >= 3 ? b.art == Art::Unzulaessig : (b.art == Art::Warten && b.instanz == n), text);
    }
    return 0;
}
