// The restore record a database open reads beside a file, on any bytes:
// never a crash; a text taken as a record names a deciding record and at
// least one pair of a target and its copy, neither empty nor holding a tab
// or a line break; written out and read again it is the same record.
#include "fuzz/FuzzCheck.h"
#include "platform/db/Restore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString shown = kv::fuzz::utf8Text(data, size);
    const std::optional<kv::db::RestoreRecord> r = kv::db::parseRestoreRecord(text);
    if (!r)
        return 0;
    KV_FUZZ_CHECK(!r->decisive.isEmpty() && !r->pairs.isEmpty(), shown);
    KV_FUZZ_CHECK(!r->decisive.contains(u'\n') && !r->state.contains(u'\n'), shown);
    for (const auto& [target, copy] : r->pairs) {
        KV_FUZZ_CHECK(!target.isEmpty() && !copy.isEmpty(), shown);
        for (const QString& p : {target, copy})
            KV_FUZZ_CHECK(!p.contains(u'\t') && !p.contains(u'\n'), shown);
    }
    const std::optional<kv::db::RestoreRecord> again = kv::db::parseRestoreRecord(kv::db::restoreRecordText(*r));
    KV_FUZZ_CHECK(again && *again == *r, shown);
    return 0;
}
