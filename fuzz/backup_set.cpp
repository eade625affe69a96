// The list of a backup folder's files that a restore reads, on any bytes:
// never a crash; a text taken as a list names at least one file, each once
// (letter case ignored), none empty or holding a "/", a tab or a line break,
// with a size of zero or more and a 32-byte checksum; written out and read
// again it is the same list, also when saved again on Windows (a byte-order
// mark of UTF-8 or UTF-16 and CR LF line ends); a UTF-8 byte-order mark in
// front of any text changes nothing of what is read.
#include "fuzz/FuzzCheck.h"
#include "platform/db/Backup.h"

#include <QSet>
#include <QStringEncoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool startsWithBom(const QByteArray& text)
{
    return text.startsWith(kUtf8Bom) || text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF");
}

QByteArray utf16(const QByteArray& utf8, QStringConverter::Encoding order)
{
    QStringEncoder encoder(order, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString shown = kv::fuzz::utf8Text(data, size);
    const std::optional<kv::db::BackupSet> set = kv::db::parseBackupSet(text);
    if (!startsWithBom(text))
        KV_FUZZ_CHECK(kv::db::parseBackupSet(kUtf8Bom + text) == set, shown);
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
    const QByteArray written = kv::db::backupSetText(*set);
    KV_FUZZ_CHECK(kv::db::parseBackupSet(written) == set, shown);
    QByteArray windows = written;
    windows.replace("\n", "\r\n");
    for (const QByteArray& again : {kUtf8Bom + windows, utf16(windows, QStringConverter::Utf16LE),
                                    utf16(windows, QStringConverter::Utf16BE)})
        KV_FUZZ_CHECK(kv::db::parseBackupSet(again) == set, shown);
    return 0;
}
