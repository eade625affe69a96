// The routing of linked table names on any statement text: never a crash; a
// statement that does not mention a link's name (in any of its spellings)
// comes out unchanged; routing a routed statement again changes nothing
// (qualified names are left alone).
#include "fuzz/FuzzCheck.h"
#include "platform/db/LinkRouting.h"

namespace {

const QHash<QString, kv::db::LinkTarget>& links()
{
    static const QHash<QString, kv::db::LinkTarget> l = {
        {QStringLiteral("address"), {QStringLiteral("kv_central0"), QStringLiteral("Address")}},
        {QStringLiteral("tblbelegung"), {QStringLiteral("kv_main"), QStringLiteral("tblBelegung")}},
        {QStringLiteral("tblzimmer"), {QStringLiteral("kv_main"), QStringLiteral("tblZimmer")}},
        {QStringLiteral("tblparameter"), {QStringLiteral("kv_central"), QStringLiteral("tblParameter")}},
        {QStringLiteral("gäste"), {QStringLiteral("kv_main"), QStringLiteral("Gäste")}},
        {QStringLiteral("a\"b"), {QStringLiteral("kv_main"), QStringLiteral("a\"b")}},
    };
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = kv::fuzz::utf8Text(data, size);
    QSet<QString> used;
    const QString routed = kv::db::routeLinkedTables(sql, links(), &used);

    // A link is mentioned by its name as it stands (bare, in brackets or in
    // backticks) or in double quotes, where a quote in the name is doubled:
    // "a""b" names the link a"b.
    const QString lower = sql.toLower();
    bool mentions = false;
    for (auto it = links().cbegin(); it != links().cend(); ++it) {
        QString doppelt = it.key();
        doppelt.replace(u'"', QStringLiteral("\"\""));
        mentions = mentions || lower.contains(it.key()) || lower.contains(doppelt);
    }
    if (!mentions) {
        KV_FUZZ_CHECK(routed == sql, sql + QStringLiteral("\n->\n") + routed);
        KV_FUZZ_CHECK(used.isEmpty(), sql);
    }
    KV_FUZZ_CHECK(used.isEmpty() == (routed == sql), sql + QStringLiteral("\n->\n") + routed);

    const QString twice = kv::db::routeLinkedTables(routed, links());
    KV_FUZZ_CHECK(twice == routed, sql + QStringLiteral("\n->\n") + routed + QStringLiteral("\n->\n") + twice);
    return 0;
}
