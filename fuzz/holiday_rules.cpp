// The reader of the holiday list (data/feiertage.txt) on any text: never a
// crash; an accepted list gives names of 1 to 50 characters without '"' and
// ';', years in the Gregorian calendar, and only valid dates of its years,
// at most one per rule and year, each year's in date order.
#include "common/Feiertagsregeln.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    QString fehler;
    const auto liste = kv::FeiertagsregelnLesen(text, &fehler);
    if (!liste) {
        KV_FUZZ_CHECK(fehler.startsWith(QStringLiteral("Zeile ")), text);
        return 0;
    }
    KV_FUZZ_CHECK(liste->VonJahr >= 1583 && liste->VonJahr <= liste->BisJahr && liste->BisJahr <= 9999, text);
    for (const kv::Feiertagsregel& r : liste->Regeln) {
        KV_FUZZ_CHECK(!r.Bezeichnung.isEmpty() && r.Bezeichnung.size() <= 50, text);
        KV_FUZZ_CHECK(!r.Bezeichnung.contains(u'"') && !r.Bezeichnung.contains(u';'), text);
    }
    const QList<kv::Feiertag> tage = kv::FeiertageBerechnen(*liste);
    const qsizetype jahre = liste->BisJahr - liste->VonJahr + 1;
    KV_FUZZ_CHECK(tage.size() <= jahre * liste->Regeln.size(), text);
    for (qsizetype i = 0; i < tage.size(); ++i) {
        KV_FUZZ_CHECK(tage.at(i).Datum.isValid(), text);
        KV_FUZZ_CHECK(tage.at(i).Datum.year() >= liste->VonJahr && tage.at(i).Datum.year() <= liste->BisJahr, text);
        if (i > 0)
            KV_FUZZ_CHECK(tage.at(i - 1).Datum.year() <= tage.at(i).Datum.year(), text);
        if (i > 0 && tage.at(i).Datum.year() == tage.at(i - 1).Datum.year())
            KV_FUZZ_CHECK(tage.at(i - 1).Datum <= tage.at(i).Datum, text);
    }
    return 0;
}
