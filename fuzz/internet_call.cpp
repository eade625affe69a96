// The stored Webkurier command line on any text (the first byte tells
// whether the whole text names an existing file): never a crash; an existing
// file is the program without arguments; otherwise at most one argument, a
// word without blanks at the end of the text, and the program is the text
// before it; nothing of the text is lost or added.
#include "fuzz/FuzzCheck.h"
#include "plan/Hauptmenue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool datei = data[0] & 1;
    const QString text = kv::fuzz::utf8Text(data + 1, size - 1);
    const QString t = text.trimmed();
    const kv::Programmaufruf a = kv::InternetAufrufZerlegen(text, [&](const QString& p) {
        KV_FUZZ_CHECK(p == t, text);
        return datei;
    });
    KV_FUZZ_CHECK(a.Argumente.size() <= 1, text);
    if (a.Argumente.isEmpty()) {
        KV_FUZZ_CHECK(a.Programm == t, text);
        return 0;
    }
    KV_FUZZ_CHECK(!datei, text);
    const QString& wort = a.Argumente.at(0);
    KV_FUZZ_CHECK(!wort.isEmpty() && !wort.contains(u' '), text);
    KV_FUZZ_CHECK(t.endsWith(u' ' + wort), text);
    KV_FUZZ_CHECK(a.Programm == t.chopped(wort.size() + 1).trimmed(), text);
    return 0;
}
