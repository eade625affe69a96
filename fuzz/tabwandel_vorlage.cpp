// Tabwandel's template step on any bytes: never a crash; a document it takes
// keeps being RTF, names no data source and keeps its fields, and taking
// the data source out twice changes nothing further.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MailMerge.h"
#include "tabwandel/Vorlagen.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray neu;
    try {
        neu = kv::tabwandel::DatenquelleEntfernen(bytes);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const QString text = QString::fromLatin1(bytes.left(200));
    KV_FUZZ_CHECK(neu.size() <= bytes.size(), text);
    KV_FUZZ_CHECK(kv::tabwandel::DatenquelleEntfernen(neu) == neu, text);
    const kv::MainDocumentInfo vorher = kv::inspectMainDocument(bytes);
    const kv::MainDocumentInfo nachher = kv::inspectMainDocument(neu);
    if (vorher.ok) {
        KV_FUZZ_CHECK(nachher.ok, text);
        KV_FUZZ_CHECK(nachher.dataSource.isEmpty(), text);
        // A group of the data source or its connection (source, header
        // source, connect string, query, the mmodso words) that holds groups
        // of its own (a field inside it) goes out whole, with whatever it
        // holds; the document's own fields stay.
        bool quelleMitGruppen = false;
        for (const char* wort : {"\\mmdatasource", "\\mmheadersource", "\\mmconnectstr", "\\mmquery", "\\mmodso"})
            for (qsizetype i = bytes.indexOf(wort); i >= 0 && !quelleMitGruppen; i = bytes.indexOf(wort, i + 1)) {
                const qsizetype zu = bytes.indexOf('}', i);
                const qsizetype auf = bytes.indexOf('{', i);
                quelleMitGruppen = auf >= 0 && (zu < 0 || auf < zu);
            }
        if (!quelleMitGruppen)
            KV_FUZZ_CHECK(nachher.fields == vorher.fields, text);
        KV_FUZZ_CHECK(nachher.type == vorher.type, text);
    }
    return 0;
}
