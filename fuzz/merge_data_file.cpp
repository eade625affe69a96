// The mail merge with a fixed main document and a fuzzed merge data file:
// never a crash; data the reader accepts with at least one record merge when
// they hold every field the document names (else nothing is made), into a
// document whose braces balance and whose text holds every record's value of
// the plain field.
#include "fuzz/FuzzCheck.h"
#include "platform/word/MailMerge.h"
#include "platform/word/MergeData.h"
#include "platform/word/Rtf.h"

#include <vector>

namespace {

// Takes the field forms through one merge: instructions with and without their own group, quoted
// names, switches, and IF fields with merge fields nested in the condition or in a result, the
// last one split over several groups. A field switch needs four backslashes here: C++ halves them,
// and RTF reads the remaining pair as one literal backslash. A field name added here must also go
// into the list in the function below.
const QByteArray kMainDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
    "{\\*\\mailmerge\\mmmaintypeletters\\mmdatatypefile{\\*\\mmdatasource Rechn.doc}}\r\n"
    "\\sectd\\pard\\plain\\f0\\fs22 Sehr geehrte{\\field{\\*\\fldinst { MERGEFIELD Anrede }}"
    "{\\fldrslt {\\b \\'abAnrede\\'bb}}} {\\field{\\*\\fldinst MERGEFIELD \"Nachname\" "
    "\\\\* MERGEFORMAT}{\\fldrslt \\'abNachname\\'bb}},\\par\r\n"
    "[{\\field{\\*\\fldinst MERGEFIELD Name \\\\* Upper}{\\fldrslt x}}]"
    "[{\\field{\\*\\fldinst MERGEFIELD Vorname \\\\* Caps \\\\f \"!\"}{\\fldrslt x}}]"
    "[{\\field{\\*\\fldinst MERGEFIELD Betrag \\\\b \"EUR \"}{\\fldrslt x}}]"
    "[{\\field{\\*\\fldinst MERGEFIELD Vorname \\\\* FirstCap}{\\fldrslt x}}]"
    "[{\\field{\\*\\fldinst MERGEFIELD Name \\\\* Lower}{\\fldrslt x}}]"
    "[{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst MERGEFIELD Betrag}{\\fldrslt x}} > 100 "
    "\"hoch: {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\" niedrig}{\\fldrslt y}}]"
    "[{\\field{\\*\\fldinst IF \"{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\"=\"M*r\" "
    "ja nein}{\\fldrslt y}}]"
    "[{\\field{\\*\\fldinst {IF }{\\field{\\*\\fldinst MERGEFIELD MitAbsender}{\\fldrslt x}}"
    "{ <> \"F?lsch\" \"}{\\b Haus Seeblick}{\\par Uferweg 7\"} \"\"}{\\fldrslt y}}]\\par\r\n}";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const kv::MergeDataResult d = kv::parseMergeData(file);
    // A file with only a header line ends here too, so the checks below can count on at least one
    // record.
    if (!d.ok || d.data.records.isEmpty())
        return 0;
    const kv::MergeResult r = kv::mergeDocument(kMainDocument, d.data);
    bool complete = true;
    for (const char* name : {"Anrede", "Nachname", "Name", "Vorname", "Betrag", "MitAbsender"})
        complete = complete && d.data.fieldIndex(QLatin1String(name)) >= 0;
    // Holds in both directions: data without Betrag, say, make complete false, and the merge must
    // then fail although the other five fields are there.
    KV_FUZZ_CHECK(r.ok == complete, QString::fromLatin1(file.toHex()) + u'\n' + r.error);
    if (!r.ok) {
        KV_FUZZ_CHECK(!r.unknownFields.isEmpty() && r.rtf.isEmpty(), QString::fromLatin1(file.toHex()));
        return 0;
    }
    KV_FUZZ_CHECK(r.records == d.data.records.size(), QString::fromLatin1(file.toHex()));
    std::vector<kv::rtf::Node> nodes;
    // The order matters: front() may be called only once the list is known not to be empty.
    KV_FUZZ_CHECK(kv::rtf::parse(r.rtf, nodes) && !nodes.empty()
                      && nodes.front().kind == kv::rtf::Node::Group,
                  QString::fromLatin1(file.toHex()) + u'\n' + QString::fromLatin1(r.rtf));
    // The nodes are read together with the bytes they were parsed from, so both must come from
    // r.rtf.
    const QString text = kv::rtf::text(r.rtf, nodes.front());
    const int anrede = d.data.fieldIndex(QStringLiteral("Anrede"));
    // Anrede stands outside every IF and has no switch, so its value must appear unaltered, apart
    // from what textAfterRtf allows for. The search covers the whole text and does not prove the
    // records' order.
    if (anrede >= 0)
        for (const QStringList& rec : d.data.records)
            KV_FUZZ_CHECK(text.contains(kv::fuzz::textAfterRtf(rec.at(anrede))),
                          QString::fromLatin1(file.toHex()) + u'\n' + text);
    return 0;
}
