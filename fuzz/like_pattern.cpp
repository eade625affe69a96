// The registered LIKE on UTF-8 (the road the database takes, with its
// shortcut for Latin-1 texts) against the plain road through QString: the
// same answer for every text, pattern and escape. The first byte chooses the
// escape (none, "\", "!", "a", U+0000, "ü") and how the rest is read: as raw
// bytes, the pattern up to the first 0xFF, or piece by piece (letters in
// both cases, umlauts, ß, %, _, the escapes, characters folding into
// Latin-1 from beyond it, invalid bytes).
#include "fuzz/FuzzCheck.h"
#include "platform/db/SqlFunctions.h"

#include <QByteArray>
#include <iterator>

namespace {

const char* const kPieces[] = {
    "a", "A", "b", "e", "E", "k", "K", "l", "m", "M", "r", "s", "S", "u", "U", "0", "5", " ", ".", "-",
    "%", "%", "_", "_", "\\", "!", "\x01", "\x7f",
    "\u00e4", "\u00c4", "\u00fc", "\u00dc", "\u00df", "\u1e9e", "\u00ff", "\u0178", "\u00b5", "\u03bc",
    "\u00d7", "\u00f7", "\u00e6", "\u00c6", "\u00c0", "\u00e0", "\u00de", "\u00fe", "\u00a0",
    "\u017f", "\u212a", "\u212b", "\u0301", "\ufeff", "\U0001F600", "\xc3", "\xc2", "\xff", "\xe2\x84",
    "M\u00fcller", "Stra\u00dfe", "\\%", "\\_",
};
const char* const kEscapes[] = {nullptr, "\\", "!", "a", "", "\u00fc"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int wahl = data[0];
    const char* escape = kEscapes[(wahl / 4) % std::size(kEscapes)];
    // "" stands for U+0000.
    const QByteArray esc = escape ? (*escape ? QByteArray(escape) : QByteArray(1, '\0')) : QByteArray();
    QByteArray text, muster;
    if (wahl % 2 == 0) {
        const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        const qsizetype cut = rest.indexOf('\xff');
        muster = cut < 0 ? rest : rest.left(cut);
        text = cut < 0 ? QByteArray() : rest.mid(cut + 1);
    } else {
        QByteArray* into = &muster;
        for (size_t i = 1; i < size; ++i) {
            if (data[i] == 0xFF)
                into = &text;
            else
                *into += kPieces[data[i] % std::size(kPieces)];
        }
    }
    const bool schnell = kv::db::likeMatchUtf8(text.constData(), int(text.size()), muster.constData(),
                                                int(muster.size()), escape ? esc.constData() : nullptr,
                                                int(esc.size()));
    const bool plain = kv::db::likeMatch(QString::fromUtf8(text), QString::fromUtf8(muster),
                                         escape ? QString::fromUtf8(esc).at(0) : QChar());
    KV_FUZZ_CHECK(schnell == plain, QString::fromUtf8(text) + QStringLiteral(" LIKE ") + QString::fromUtf8(muster));
    return 0;
}
