// Derived keys: a file's key is derived from the password once per process
// and handed to the engine in its raw form on every later open of the file.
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

struct Entry {
    QByteArray passwordHash;  // the password itself is not kept here
    QByteArray salt;
    QByteArray key;           // "x'<hex>'"
};

struct Cache {
    QMutex mutex;
    QHash<QString, Entry> entries;  // canonical path -> key
    Agreement agreement = Agreement::Unknown;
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
    if (c.agreement == Agreement::Disagrees)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return {};
    const QString name = canonicalKey(path);
    const QByteArray passwordHash = QCryptographicHash::hash(password, QCryptographicHash::Sha256);
    const auto it = c.entries.constFind(name);
    // A file replaced meanwhile (a restore, a copy) carries another salt.
    if (it != c.entries.constEnd() && it->passwordHash == passwordHash && it->salt == salt)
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
    c.entries.insert(name, Entry{passwordHash, salt, raw});
    return raw;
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
    c.entries.remove(canonicalKey(path));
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
    c.agreement = Agreement::Disagrees;
    c.entries.clear();
}

} // namespace kv::db
