// The discount amount typed or pasted into the invoice editor's amount list,
// on any text: never a crash; it reads as the one number reader reads the
// document's discount field, and an accepted amount lies within its limits
// (never negative: the field takes no sign).
#include "fuzz/FuzzCheck.h"
#include "invoices/Rabattlisten.h"
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const std::optional<double> z = kv::RabattBetragAusText(text);
    const std::optional<double> gelesen = kv::ZahlLesen(text, kv::Rabattfeld());
    KV_FUZZ_CHECK(z.has_value() == gelesen.has_value(), text);
    if (!z)
        return 0;
    KV_FUZZ_CHECK(std::isfinite(*z) && std::fabs(kv::db::money::round2(*z)) <= kv::kHoechstbetrag, text);
    KV_FUZZ_CHECK(*z >= 0, text);
    return 0;
}
