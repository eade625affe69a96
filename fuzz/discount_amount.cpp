// The discount amount typed or pasted into the invoice editor's amount list,
// on any text: never a crash; an accepted text is digits with at most one
// comma and at most nine digits before it, and reads as a finite number
// from 0 to below 10^9 that the cent helpers can round.
#include "fuzz/FuzzCheck.h"
#include "invoices/Rabattlisten.h"
#include "platform/db/Database.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const std::optional<double> z = kv::RabattBetragAusText(text);
    if (!z)
        return 0;
    const QString kern = text.trimmed();
    KV_FUZZ_CHECK(kern.count(u',') <= 1, text);
    for (const QChar c : kern)
        KV_FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u',', text);
    KV_FUZZ_CHECK(std::isfinite(*z) && *z >= 0 && *z < 1e9, text);
    KV_FUZZ_CHECK(kv::db::money::cents(*z) >= 0, text);
    return 0;
}
