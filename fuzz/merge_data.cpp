// The merge data reader on any bytes: never a crash; an accepted file has
// records of exactly the header's width, and writing its values back the way
// the programs write them (every value quoted, ';' between, CR LF) reads
// back as the same data.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MergeData.h"

namespace {

QString line(const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted.append(kv::mergeQuoted(v));
    return quoted.join(u';') + QStringLiteral("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kv::MergeDataResult r = kv::parseMergeData(bytes);
    if (!r.ok) {
        KV_FUZZ_CHECK(!r.error.isEmpty(), QString::fromLatin1(bytes.toHex()));
        return 0;
    }
    const kv::MergeData& d = r.data;
    KV_FUZZ_CHECK(!d.fields.isEmpty(), QString::fromLatin1(bytes.toHex()));
    for (const QStringList& rec : d.records)
        KV_FUZZ_CHECK(rec.size() == d.fields.size(), QString::fromLatin1(bytes.toHex()));

    QString written = line(d.fields);
    for (const QStringList& rec : d.records)
        written += line(rec);
    const kv::MergeDataResult again = kv::parseMergeData(written.toUtf8());
    KV_FUZZ_CHECK(again.ok, written + u'\n' + again.error);
    KV_FUZZ_CHECK(again.data.fields == d.fields, written);
    KV_FUZZ_CHECK(again.data.records == d.records, written);
    return 0;
}
