// The list of a backup folder's files that a restore reads, on any bytes:
// never a crash; a text taken as a list names at least one file, each once
// (letter case ignored), none empty or holding a "/", a tab or a line break,
// with a size of zero or more and a 32-byte checksum; written out and read
// again it is the same list.
#include "fuzz/FuzzCheck.h"
#include "platform/db/Backup.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString shown = kv::fuzz::utf8Text(data, size);
    const std::optional<kv::db::BackupSet> set = kv::db::parseBackupSet(text);
    if (!set)
        return 0;
    KV_FUZZ_CHECK(!set->files.isEmpty(), shown);
    QSet<QString> names;
    for (const kv::db::BackupSetFile& f : set->files) {
        KV_FUZZ_CHECK(!f.name.isEmpty() && !f.name.contains(u'/') && !f.name.contains(u'\t')
                          && !f.name.contains(u'\n'),
                      shown);
        KV_FUZZ_CHECK(f.size >= 0 && f.sha256.size() == 32, shown);
        KV_FUZZ_CHECK(!names.contains(f.name.toLower()), shown);
        names.insert(f.name.toLower());
    }
    const std::optional<kv::db::BackupSet> again = kv::db::parseBackupSet(kv::db::backupSetText(*set));
    KV_FUZZ_CHECK(again && *again == *set, shown);
    return 0;
}
