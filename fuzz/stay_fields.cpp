// The typed fields of the reservation editor's stay block on any text: the
// date stepped by "+"/"-" is the day after/before the date the text stands
// for and nothing for a non-date; nights are the days between the two
// dates; a typed amount, written as the editor shows it, reads back as the
// same amount to the cent; the booking kind's guest count lies in 1..20.
#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "fuzz/FuzzCheck.h"
#include "reservation/Aufenthalt.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kv::UhrStellen(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    const QString text = kv::fuzz::utf8Text(data, size);
    const QDate d = kv::DatumLesen(text);
    for (const int tage : {1, -1}) {
        const std::optional<QString> neu = kv::DatumVerschieben(text, tage);
        KV_FUZZ_CHECK(neu.has_value() == d.isValid(), text);
        if (neu)
            KV_FUZZ_CHECK(QDate::fromString(*neu, QStringLiteral("dd.MM.yyyy")) == d.addDays(tage),
                          text + QStringLiteral(" -> ") + *neu);
    }
    const std::optional<qint64> n = kv::NaechteZwischen(text, QStringLiteral("01.06.2026"));
    KV_FUZZ_CHECK(n.has_value() == d.isValid(), text);
    if (n)
        KV_FUZZ_CHECK(d.addDays(*n) == QDate(2026, 6, 1), text);

    const std::optional<double> betrag = kv::BetragLesen(text);
    if (betrag && std::isfinite(*betrag) && std::fabs(*betrag) < 1e12) {
        const QString gezeigt = kv::Betragstext(*betrag);
        const std::optional<double> zurueck = kv::BetragLesen(gezeigt);
        KV_FUZZ_CHECK(zurueck.has_value(), text + QStringLiteral(" -> ") + gezeigt);
        KV_FUZZ_CHECK(std::fabs(*zurueck - *betrag) <= 0.005 + std::fabs(*betrag) * 1e-15,
                      text + QStringLiteral(" -> ") + gezeigt);
    }
    if (const std::optional<int> g = kv::PersonenAusArt(text))
        KV_FUZZ_CHECK(*g >= 1 && *g <= 20, text);
    return 0;
}
