// Webkurier's readers of stored settings and typed fields on any text: the
// truth values, dates and whole numbers of its settings row, the server
// field and the rooms field. Never a crash; a failure is a database error;
// what is accepted keeps its promises.
#include "fuzz/FuzzCheck.h"
#include "webkurier/Quovis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    try {
        kv::InetWahrheitswert(text);
    } catch (const kv::db::DbError&) {
    }
    try {
        const QDate d = kv::InetDatum(kv::db::Field(QVariant(text)));
        KV_FUZZ_CHECK(d.isValid(), text);
    } catch (const kv::db::DbError&) {
    }
    try {
        kv::InetGanzeZahl(text);
    } catch (const kv::db::DbError&) {
    }
    if (kv::ServerGueltig(text)) {
        KV_FUZZ_CHECK(!kv::HatSteuerzeichen(text), text);
        KV_FUZZ_CHECK(!text.contains(u'/') && !text.contains(u'@') && !text.contains(u' '), text);
    }
    if (const std::optional<int> n = kv::ZimmerzahlLesen(text, 70))
        KV_FUZZ_CHECK(*n >= 1 && *n <= 70, text);
    kv::FarbeAusText(text);
    return 0;
}
