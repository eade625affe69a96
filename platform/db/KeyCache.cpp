// Derived keys: a file's key is derived from the password and the file's salt
// once per process and handed to the engine in its raw form on every later
// open of the file or of a copy of it.
//
// The engine (SQLCipher, file format 3) derives a file's 256-bit key with
// PBKDF2-HMAC-SHA1 over 64,000 rounds from the password and the 16 bytes of
// salt at the start of the file. The same derivation here gives the same key,
// which the engine takes as it is when handed as "x'<64 hex digits>'"; the
// file, its format and its password stay exactly as they are. Should the
// derivation ever not agree with the engine's (another engine build), the
// first refused key shows it and the password is handed over as before.
#include "platform/db/DbInternal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace kv::db {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;

enum class Agreement { Unknown, Agrees, Disagrees };

// A key depends on the password and the file's salt only, so copies of a
// file (a restored backup, a test's copy of a template) share it.
struct Entry {
    QByteArray key;         // "x'<hex>'"
    bool taken_in = false;  // from derivedKeysImport(), not derived here
};

struct Cache {
    QMutex mutex;
    // salt + SHA-256 of the password (the password itself is not kept) -> key
    QHash<QByteArray, Entry> entries;
    // canonical path -> the entry its last open used
    QHash<QString, QByteArray> lastUsed;
    Agreement agreement = Agreement::Unknown;
    bool refusedWasTakenIn = false;
    int derivations = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

QByteArray derivedKey(const QString& path, const QByteArray& password)
{
    if (password.isEmpty())
        return {};
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    c.refusedWasTakenIn = false;
    if (c.agreement == Agreement::Disagrees)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return {};
    const QString name = canonicalKey(path);
    const QByteArray entry = salt + QCryptographicHash::hash(password, QCryptographicHash::Sha256);
    c.lastUsed.insert(name, entry);
    // A file replaced meanwhile (a restore, a copy) carries another salt and
    // so finds another entry.
    const auto it = c.entries.constFind(entry);
    if (it != c.entries.constEnd())
        return it->key;
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                          EVP_sha1(), kKeyBytes, key)
        != 1)
        return {};
    ++c.derivations;
    const QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + "'";
    OPENSSL_cleanse(key, sizeof key);
    c.entries.insert(entry, Entry{raw, false});
    return raw;
}

QByteArray derivedKeysExport()
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    QByteArray out;
    for (auto it = c.entries.constBegin(); it != c.entries.constEnd(); ++it)
        out += it.key().toHex() + ' ' + it->key + '\n';
    return out;
}

void derivedKeysImport(const QByteArray& lines)
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    for (const QByteArray& line : lines.split('\n')) {
        const QList<QByteArray> teile = line.trimmed().split(' ');
        if (teile.size() != 2)
            continue;
        const QByteArray entry = QByteArray::fromHex(teile.at(0));
        const QByteArray& raw = teile.at(1);
        // Only what derivedKey() itself would keep: salt and password hash,
        // and the raw key form with its 64 hex digits.
        if (entry.size() != kSaltBytes + 32 || raw.size() != 2 * kKeyBytes + 3 || !raw.startsWith("x'")
            || !raw.endsWith('\''))
            continue;
        c.entries.insert(entry, Entry{raw, true});
    }
}

void derivedKeyAccepted()
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    if (c.agreement == Agreement::Unknown)
        c.agreement = Agreement::Agrees;
}

bool derivedKeyRefused(const QString& path)
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    const QString name = canonicalKey(path);
    const QByteArray entry = c.lastUsed.take(name);
    c.refusedWasTakenIn = c.entries.value(entry).taken_in;
    c.entries.remove(entry);
    // A key taken in from elsewhere proves nothing about the derivation
    // here: the password itself is tried.
    if (c.refusedWasTakenIn)
        return true;
    // Once a derived key has opened a file, a refused one means what a
    // refused password means: the engine would refuse the password too.
    return c.agreement != Agreement::Agrees;
}

int keyDerivations()
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    return c.derivations;
}

void derivedKeyDisagrees()
{
    Cache& c = cache();
    const QMutexLocker lock(&c.mutex);
    // The password opened a file whose taken-in key was refused: that key
    // was stale, the derivation here is not in question.
    if (c.refusedWasTakenIn) {
        c.refusedWasTakenIn = false;
        return;
    }
    c.agreement = Agreement::Disagrees;
    c.entries.clear();
    c.lastUsed.clear();
}

} // namespace kv::db
