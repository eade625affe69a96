// The mail merge with a fuzzed main document and fixed data values: never a
// crash; a document that is RTF merges with data holding every field it
// names (two records of awkward values) into a document whose braces
// balance, made from every record; one that is not fails with a description
// and nothing produced. The same document as an included table (its merged
// body placed into a letter's INCLUDETEXT field) keeps the letter's braces
// balanced too.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MailMerge.h"
#include "platform/word/Rtf.h"

#include <vector>

namespace {

// Values for the fields, in turn: RTF's special characters, text beyond the
// code page, line breaks, numbers and words the IF fields compare, nothing.
const QStringList& values()
{
    static const QStringList v = {
        QStringLiteral("Müller {x} \\y\\"), QStringLiteral("238,00"), QStringLiteral("Wahr"),
        QStringLiteral("Łukasz 😀\nzweite\tZeile"), QString(), QStringLiteral("Falsch"),
        QStringLiteral("99,5"), QStringLiteral("\"*\"?")};
    return v;
}

kv::MergeData dataFor(const QStringList& names)
{
    kv::MergeData d;
    for (const QString& n : names)
        if (d.fieldIndex(n) < 0)
            d.fields.append(n);
    for (int r = 0; r < 2; ++r) {
        QStringList rec;
        for (int i = 0; i < d.fields.size(); ++i)
            rec.append(values().at((i + r * 3) % values().size()));
        d.records.append(rec);
    }
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray doc(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QString hex = QString::fromLatin1(doc.toHex());
    const kv::MainDocumentInfo info = kv::inspectMainDocument(doc);
    KV_FUZZ_CHECK(info.ok || !info.error.isEmpty(), hex);

    const kv::MergeData data = dataFor(info.fields);
    const kv::MergeResult r = kv::mergeDocument(doc, data);
    KV_FUZZ_CHECK(r.ok == info.ok, hex + u'\n' + r.error + u'\n' + r.unknownFields.join(u','));
    if (!r.ok) {
        KV_FUZZ_CHECK(!r.error.isEmpty() && r.rtf.isEmpty(), hex);
        return 0;
    }
    KV_FUZZ_CHECK(r.records == data.records.size(), hex);
    std::vector<kv::rtf::Node> nodes;
    KV_FUZZ_CHECK(kv::rtf::parse(r.rtf, nodes),
                  QString::fromLatin1(doc) + QStringLiteral("\n->\n") + QString::fromLatin1(r.rtf));

    const kv::MergeResult body = kv::mergeBody(doc, data);
    KV_FUZZ_CHECK(body.ok, hex + u'\n' + body.error);
    static const QByteArray letter = "{\\rtf1\\ansi{\\*\\mailmerge\\mmmaintypeletters}\\pard A "
                                     "{\\field{\\*\\fldinst INCLUDETEXT \"tab.doc\"}{\\fldrslt x}} B\\par}";
    kv::MergeData one;
    one.records.append(QStringList());
    const kv::MergeResult merged = kv::mergeDocument(letter, one, [&](const QString&) {
        return kv::IncludedText{true, body.rtf, {}};
    });
    KV_FUZZ_CHECK(merged.ok, hex + u'\n' + merged.error);
    nodes.clear();
    KV_FUZZ_CHECK(kv::rtf::parse(merged.rtf, nodes), hex + QStringLiteral("\n->\n") + QString::fromLatin1(merged.rtf));
    return 0;
}
