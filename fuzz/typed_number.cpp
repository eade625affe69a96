// The reading of numbers typed into the master-data editors on any text:
// never a crash; an accepted text is all number (digits, separators, a
// leading sign, blanks around it) and reads as the SQL function val_de
// reads it.
#include "fuzz/FuzzCheck.h"
#include "masterdata/Zahleingabe.h"
#include "platform/db/SqlFunctions.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const std::optional<double> z = kv::ZahlAusEingabe(text);
    if (!z)
        return 0;
    const QString kern = text.trimmed();
    for (qsizetype i = 0; i < kern.size(); ++i) {
        const QChar c = kern.at(i);
        const bool zeichen = (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || (i == 0 && (c == u'-' || c == u'+'));
        KV_FUZZ_CHECK(zeichen, text);
    }
    KV_FUZZ_CHECK(!std::isnan(*z), text);
    KV_FUZZ_CHECK(*z == kv::db::valDe(kern), text);
    return 0;
}
