// Tabwandel's template step on any bytes: never a crash; a document it takes
// keeps being RTF, names no data source and keeps its fields, and taking
// the data source out twice changes nothing further.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MailMerge.h"
#include "platform/word/Rtf.h"
#include "tabwandel/Vorlagen.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Whether a group naming a data source or its connection, anywhere in the
// tree, holds a group of its own.
bool quelleHaeltGruppen(const std::vector<kv::rtf::Node>& knoten)
{
    using kv::rtf::Node;
    const auto quelle = [](const QByteArray& name) {
        return name == "mmdatasource" || name == "mmheadersource" || name == "mmconnectstr" || name == "mmquery"
               || name.startsWith("mmodso");
    };
    for (const Node& n : knoten)
        if (n.kind == Node::Group) {
            if (quelle(n.destination())
                && std::any_of(n.children.begin(), n.children.end(),
                               [](const Node& c) { return c.kind == Node::Group; }))
                return true;
            if (quelleHaeltGruppen(n.children))
                return true;
        }
    return false;
}

} // namespace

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
        // holds; the document's own fields stay. Found in the parsed tree, so
        // an escaped brace ("\\}") or binary data never passes for a group's end.
        std::vector<kv::rtf::Node> baum;
        kv::rtf::parse(bytes, baum);
        const bool quelleMitGruppen = quelleHaeltGruppen(baum);
        if (!quelleMitGruppen)
            KV_FUZZ_CHECK(nachher.fields == vorher.fields, text);
        KV_FUZZ_CHECK(nachher.type == vorher.type, text);
    }
    return 0;
}
