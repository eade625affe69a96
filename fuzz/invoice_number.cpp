// The typed running invoice number on any text: never a crash; a number
// exactly when the text is digits (blanks around them allowed), never
// negative, and the number's digits are the typed ones without leading
// zeros (or past every counter when there are more than 18 of them).
#include "fuzz/FuzzCheck.h"
#include "plan/Hauptmenue.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const std::optional<qint64> n = kv::RechnungsnummerLesen(text);
    const QString t = text.trimmed();
    bool ziffern = !t.isEmpty();
    for (const QChar c : t)
        ziffern = ziffern && c >= u'0' && c <= u'9';
    KV_FUZZ_CHECK(n.has_value() == ziffern, text);
    if (!n)
        return 0;
    KV_FUZZ_CHECK(*n >= 0, text);
    QString ohneNullen = t;
    while (ohneNullen.size() > 1 && ohneNullen.startsWith(u'0'))
        ohneNullen.remove(0, 1);
    if (ohneNullen.size() > 18)
        KV_FUZZ_CHECK(*n == std::numeric_limits<qint64>::max(), text);
    else
        KV_FUZZ_CHECK(QString::number(*n) == ohneNullen, text);
    return 0;
}
