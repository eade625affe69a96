// The item entry's quantity and price reading and its line total on any two
// texts (split at the first line break): never a crash; an accepted amount
// lies within the field's limit (a quantity never negative), and the total
// always reads back as a number in whole cents.
#include "fuzz/FuzzCheck.h"
#include "invoices/Postenerfassung.h"
#include "masterdata/Zahleingabe.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const qsizetype umbruch = text.indexOf(u'\n');
    const QString menge = umbruch < 0 ? text : text.left(umbruch);
    const QString preis = umbruch < 0 ? QStringLiteral("1") : text.mid(umbruch + 1);
    if (const std::optional<double> z = kv::PostenmengeLesen(menge)) {
        KV_FUZZ_CHECK(std::isfinite(*z) && *z >= 0 && *z < 100000000.0, text);
        KV_FUZZ_CHECK(kv::ZahlAusEingabe(kv::PreisText(*z)).has_value(), text);
    }
    if (const std::optional<double> z = kv::PostenpreisLesen(preis)) {
        KV_FUZZ_CHECK(std::isfinite(*z) && std::fabs(*z) < 100000000.0, text);
        KV_FUZZ_CHECK(kv::ZahlAusEingabe(kv::PreisText(*z)).has_value(), text);
    }
    const QString gesamt = kv::Gesamtpreis(menge, preis);
    const std::optional<double> g = kv::ZahlAusEingabe(gesamt);
    KV_FUZZ_CHECK(g.has_value() && std::isfinite(*g), text);
    KV_FUZZ_CHECK(gesamt.size() >= 4 && gesamt.at(gesamt.size() - 3) == u',', text);
    (void)kv::TageZwischen(menge, preis);
    return 0;
}
