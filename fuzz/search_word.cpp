// The quick address search's reading of a typed word: never a crash; the
// LIKE pattern matches the word itself (its * read as nothing, its ? as any
// one character) with any tail, and every text the pattern is built to find
// lies in the range the search reads: from the word's beginning up to that
// beginning followed by U+FFFF, in the database's German collation.
#include "addresses/Adresssuche.h"
#include "fuzz/FuzzCheck.h"
#include "platform/db/SqlFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString wort = kv::fuzz::utf8Text(data, size);
    const QString muster = kv::SuchwortMuster(wort);
    const QString anfang = kv::SuchwortAnfang(wort);
    KV_FUZZ_CHECK(wort.startsWith(anfang), wort);
    KV_FUZZ_CHECK(!anfang.contains(u'*') && !anfang.contains(u'?'), wort);

    bool schlicht = !anfang.isEmpty();
    for (const QChar c : anfang)
        schlicht = schlicht && c.unicode() < 0x0250 && !c.isMark();

    // A text the word stands for: * as nothing, ? as one letter.
    QString text;
    for (const QChar c : wort)
        if (c == u'?')
            text += u'x';
        else if (c != u'*')
            text += c;
    for (const QString& t : {text, text + QStringLiteral("Meier"), text + QStringLiteral("ß")}) {
        KV_FUZZ_CHECK(kv::db::likeMatch(t, muster, u'\\'), wort + QStringLiteral(" / ") + t);
        // The range is the search's only for beginnings of letters as names
        // hold them (the search reads other words through the LIKE alone
        // when they hold the end mark; combining marks may reorder).
        if (!schlicht)
            continue;
        KV_FUZZ_CHECK(kv::db::compareGerman(t, anfang) >= 0, wort + QStringLiteral(" / ") + t);
        KV_FUZZ_CHECK(kv::db::compareGerman(t, anfang + QChar(0xFFFF)) < 0, wort + QStringLiteral(" / ") + t);
    }
    return 0;
}
