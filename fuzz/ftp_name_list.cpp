// The FTP server's name listing on any reply: each name is one non-empty
// file name without a folder part or line break, and no more names come
// than the reply has lines.
#include "fuzz/FuzzCheck.h"
#include "platform/Ftp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray listing(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList names = kv::FtpSession::nameList(listing);
    const QString text = kv::fuzz::utf8Text(data, size);
    KV_FUZZ_CHECK(names.size() <= listing.count('\n') + listing.count('\r') + 1, text);
    for (const QString& n : names) {
        KV_FUZZ_CHECK(!n.isEmpty(), text);
        KV_FUZZ_CHECK(!n.contains(u'/') && !n.contains(u'\n') && !n.contains(u'\r'), text);
        KV_FUZZ_CHECK(n == n.trimmed(), text);
    }
    return 0;
}
