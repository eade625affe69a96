// The German number reader and Val on any text: never a crash; a number the
// reader accepts, written back in German form, reads back as the same number
// (to the written decimals); Val always gives a number.
#include "fuzz/FuzzCheck.h"
#include "platform/GermanFormat.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);

    const double v = kv::Val(text);
    KV_FUZZ_CHECK(!std::isnan(v), text);

    const std::optional<double> n = kv::parseGermanNumber(text);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e15)
        return 0;
    for (const bool grouping : {true, false}) {
        const QString written = kv::germanNumber(*n, 2, grouping);
        const std::optional<double> back = kv::parseGermanNumber(written);
        KV_FUZZ_CHECK(back.has_value(), text + QStringLiteral(" -> ") + written);
        KV_FUZZ_CHECK(std::fabs(*back - *n) <= 0.005 + std::fabs(*n) * 1e-15,
                      text + QStringLiteral(" -> ") + written);
        // The written form is a fixed point: it reads and writes as itself.
        KV_FUZZ_CHECK(kv::germanNumber(*back, 2, grouping) == written,
                      text + QStringLiteral(" -> ") + written);
    }
    return 0;
}
