// The German collation's comparison of two UTF-8 texts (the road the
// database takes, with its shortcuts) against the plain road through QString
// and the collator: the same answer for every pair, and the opposite one with
// the texts swapped. The first byte chooses how the rest is read: as two raw
// byte strings, or byte by byte as pieces of German and Latin-1 text
// (umlauts, ß, accents, punctuation, digits, blanks, combining marks).
#include "fuzz/FuzzCheck.h"
#include "platform/db/SqlFunctions.h"

#include <QByteArray>
#include <iterator>

namespace {

// The pieces of the second reading; byte 0xFF ends the first text.
const char* const kPieces[] = {
    "a", "b", "e", "l", "L", "m", "n", "o", "r", "s", "S", "u", "z", "A", "M", "O", "U", "Z", "0", "1", "5", "9",
    " ", "-", ".", ",", "/", "'", "&", "(", "+", "_", ":", "!", "@", "\t", "\x01", "\x7f",
    "\u00e4", "\u00f6", "\u00fc", "\u00c4", "\u00d6", "\u00dc", "\u00df", "\u1e9e", "ss", "SS", "ae", "oe", "ue",
    "\u00e0", "\u00e1", "\u00e2", "\u00e5", "\u00e6", "\u00c6", "\u00e7", "\u00e8", "\u00e9", "\u00ea", "\u00eb",
    "\u00ee", "\u00ef", "\u00f1", "\u00f3", "\u00f4", "\u00f8", "\u00d8", "\u00f9", "\u00fa", "\u00fb", "\u00fd",
    "\u00ff", "\u00d7", "\u00f7", "\u00a0", "\u00b7", "\u0387", "\u0141", "\u0142", "\u0308", "\u0301", "\u0323",
    "\ufdd1", "\ufeff", "\uffff", "\U0001F600", "\xc3", "\xff",
    "M\u00fcller", "Meier", "Stra\u00dfe", "Str. ", "Gr\u00fc\u00df Gott", "L\u00b7l", "Zimmer 12",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray a, b;
    if (data[0] % 2 == 0) {
        const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        const qsizetype cut = rest.isEmpty() ? 0 : data[0] % (rest.size() + 1);
        a = rest.left(cut);
        b = rest.mid(cut);
    } else {
        QByteArray* into = &a;
        for (size_t i = 1; i < size; ++i) {
            if (data[i] == 0xFF)
                into = &b;
            else
                *into += kPieces[data[i] % std::size(kPieces)];
        }
    }
    const int fast = kv::db::compareGermanUtf8(a.constData(), int(a.size()), b.constData(), int(b.size()));
    const int swapped = kv::db::compareGermanUtf8(b.constData(), int(b.size()), a.constData(), int(a.size()));
    const int plain = kv::db::compareGerman(QString::fromUtf8(a), QString::fromUtf8(b));
    const QString shown = QString::fromUtf8(a) + QStringLiteral(" | ") + QString::fromUtf8(b);
    KV_FUZZ_CHECK(fast == plain, shown);
    KV_FUZZ_CHECK(swapped == -fast, shown);
    return 0;
}
