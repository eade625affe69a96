// The mail merge with a fuzzed main document and fixed data: never a crash;
// a merge either fails with a description and nothing produced, or gives a
// document whose braces balance, made from every record.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MailMerge.h"
#include "platform/word/Rtf.h"

#include <vector>

namespace {

const kv::MergeData& data()
{
    static const kv::MergeData d = [] {
        kv::MergeData m;
        m.fields = {QStringLiteral("Anrede"), QStringLiteral("Nachname"), QStringLiteral("Betrag"),
                    QStringLiteral("MitAbsender"), QStringLiteral("AnzahlGäste")};
        m.records = {
            {QStringLiteral("Frau"), QStringLiteral("Müller {x} \\y\\"), QStringLiteral("238,00"),
             QStringLiteral("Wahr"), QStringLiteral("2")},
            {QStringLiteral("Herr"), QStringLiteral("Łukasz 😀\nzweite\tZeile"), QStringLiteral("99,5"),
             QStringLiteral("Falsch"), QString()},
        };
        return m;
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray doc(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const kv::MainDocumentInfo info = kv::inspectMainDocument(doc);
    KV_FUZZ_CHECK(info.ok || !info.error.isEmpty(), QString::fromLatin1(doc.toHex()));

    const kv::MergeResult r = kv::mergeDocument(doc, data());
    if (!r.ok) {
        KV_FUZZ_CHECK(!r.error.isEmpty() && r.rtf.isEmpty(), QString::fromLatin1(doc.toHex()));
        return 0;
    }
    KV_FUZZ_CHECK(r.records == data().records.size(), QString::fromLatin1(doc.toHex()));
    std::vector<kv::rtf::Node> nodes;
    QString error;
    KV_FUZZ_CHECK(kv::rtf::parse(r.rtf, nodes, &error),
                  QString::fromLatin1(doc) + QStringLiteral("\n->\n") + QString::fromLatin1(r.rtf));
    return 0;
}
