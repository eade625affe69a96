// The date readers on any text, on any day between 2000 and 2099 (the first
// two bytes choose today's date): never a crash; a date the typed-date check
// accepts is read as a valid date, and that date written in German form is
// accepted again as the same date; the same for the general date reader.
#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "fuzz/FuzzCheck.h"
#include "platform/GermanFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QDate heute = QDate(2000, 1, 1).addDays((data[0] << 8 | data[1]) % 36524);
    kv::UhrStellen(QDateTime(heute, QTime(12, 0)));
    const QString text = kv::fuzz::utf8Text(data + 2, size - 2);
    const QString wo = text + QStringLiteral(" (heute ") + kv::germanDate(heute) + u')';

    const QDate allgemein = kv::parseGermanDate(text);
    if (allgemein.isValid())
        KV_FUZZ_CHECK(kv::parseGermanDate(kv::germanDate(allgemein)) == allgemein, wo);

    QString wert = text;
    const bool gut = kv::DatumPruefen(wert);
    KV_FUZZ_CHECK(wert.size() <= text.size(), wo);
    const QDate d = kv::DatumLesen(text);
    KV_FUZZ_CHECK(gut == d.isValid(), wo);
    if (!gut)
        return 0;
    KV_FUZZ_CHECK(d.year() >= 1931 && d.year() <= 2500, wo);
    QString geschrieben = kv::germanDate(d);
    KV_FUZZ_CHECK(kv::DatumPruefen(geschrieben), wo + QStringLiteral(" -> ") + geschrieben);
    KV_FUZZ_CHECK(kv::DatumLesen(geschrieben) == d, wo + QStringLiteral(" -> ") + geschrieben);
    return 0;
}
