// Zaehlwerk's command line on any text: never a crash; an empty or blank
// line ends the program; otherwise the instance is the digit of the last
// character (0 for any other character), and the invoice mode is the word
// "Rechnung" with its case, anywhere in the line.
#include "fuzz/FuzzCheck.h"
#include "zaehlwerk/Zaehlwerk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const kv::Aufruf a = kv::BefehlszeileLesen(text);
    if (text.trimmed().isEmpty()) {
        KV_FUZZ_CHECK(a.beenden, text);
        return 0;
    }
    KV_FUZZ_CHECK(!a.beenden, text);
    KV_FUZZ_CHECK(a.instanz >= 0 && a.instanz <= 9, text);
    const QChar letztes = text.back();
    KV_FUZZ_CHECK(a.instanz == (letztes.isDigit() && letztes.unicode() < 128 ? letztes.unicode() - u'0' : 0), text);
    KV_FUZZ_CHECK(a.rechnung == text.contains(QLatin1String("Rechnung")), text);
    return 0;
}
