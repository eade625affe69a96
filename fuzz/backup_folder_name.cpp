// The backup list's reading of a folder name on any name: never a crash; the
// name stands as it is; a date and time comes only from a name of the dated
// form and is "dd.mm.yyyy hh:mm:ss"-shaped from its six parts; the line is
// the date with its kind, or the name itself.
#include "common/clsDateien.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = kv::fuzz::utf8Text(data, size);
    const kv::SicherungsEintrag e = kv::SicherungsnameLesen(name);
    KV_FUZZ_CHECK(e.Ordnername == name, name);
    KV_FUZZ_CHECK(!e.Komplett && e.KomplettNr == 0, name);
    if (e.DatumZeit.isEmpty()) {
        KV_FUZZ_CHECK(e.Anzeige == name, name);
        return 0;
    }
    KV_FUZZ_CHECK(name.size() == 21 || name.size() == 19, name);
    KV_FUZZ_CHECK(name.count(u'_') == 5, name);
    KV_FUZZ_CHECK(e.DatumZeit.count(u'.') >= 2 && e.DatumZeit.count(u':') >= 2, name);
    KV_FUZZ_CHECK(e.Anzeige.startsWith(e.DatumZeit), name);
    return 0;
}
