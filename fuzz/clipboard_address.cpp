// The address ID read from the clipboard text the address-management program
// leaves behind, on any text: never a crash; an ID is taken only from a text
// that is, blanks aside, exactly that number's digits (leading zeros allowed).
#include "addresses/Adressverwaltung.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const qint32 id = kv::AdressIDAusText(text);
    KV_FUZZ_CHECK(id >= 0, text);
    if (id == 0)
        return 0;
    QString kern = text.trimmed();
    while (kern.size() > 1 && kern.startsWith(u'0'))
        kern.remove(0, 1);
    KV_FUZZ_CHECK(kern == QString::number(id), text);
    return 0;
}
