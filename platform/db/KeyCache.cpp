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
#include "platform/db/KeyCache.h"
#include "platform/db/DbInternal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QSet>
// The SHA-1 primitives: their hash states copy as plain structures, which
// the derivation's 64,000 rounds need (the digest interface allocates).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

#include <thread>
#include <vector>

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

// The file's salt, or empty when it has none to read (missing, too short).
QByteArray saltOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray entryFor(const QByteArray& salt, const QByteArray& password)
{
    return salt + QCryptographicHash::hash(password, QCryptographicHash::Sha256);
}

} // namespace

namespace {

constexpr int kBlock = 64;
constexpr int kHash = SHA_DIGEST_LENGTH;

// The digest of a hash state, as SHA1_Final writes it.
void digestOf(const SHA_CTX& c, unsigned char* out)
{
    for (int i = 0; const SHA_LONG h : {c.h0, c.h1, c.h2, c.h3, c.h4}) {
        out[i++] = static_cast<unsigned char>(h >> 24);
        out[i++] = static_cast<unsigned char>(h >> 16);
        out[i++] = static_cast<unsigned char>(h >> 8);
        out[i++] = static_cast<unsigned char>(h);
    }
}

// One 20-byte block of PBKDF2-HMAC-SHA1 from the hash states after the key's
// inner and outer pad. Every round hashes one digest after a pad: one
// compression of a block laid out once (the digest, the end mark, the
// length of pad and digest in bits), without the hash's buffering.
void pbkdf2Block(const SHA_CTX& innen, const SHA_CTX& aussen, const QByteArray& salt, int block, unsigned char* t)
{
    unsigned char u[kBlock] = {};
    const unsigned char nummer[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                     static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
    SHA_CTX c = innen;
    SHA1_Update(&c, salt.constData(), std::size_t(salt.size()));
    SHA1_Update(&c, nummer, sizeof nummer);
    SHA1_Final(u, &c);
    c = aussen;
    SHA1_Update(&c, u, kHash);
    SHA1_Final(u, &c);
    std::memcpy(t, u, kHash);
    constexpr unsigned bits = (kBlock + kHash) * 8;
    u[kHash] = 0x80;
    u[kBlock - 2] = static_cast<unsigned char>(bits >> 8);
    u[kBlock - 1] = static_cast<unsigned char>(bits);
    for (int runde = 1; runde < kRounds; ++runde) {
        c = innen;
        SHA1_Transform(&c, u);
        digestOf(c, u);
        c = aussen;
        SHA1_Transform(&c, u);
        digestOf(c, u);
        for (int i = 0; i < kHash; ++i)
            t[i] ^= u[i];
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(&c, sizeof c);
}

} // namespace

QByteArray pbkdf2Key(const QByteArray& password, const QByteArray& salt)
{
    // PBKDF2 with HMAC-SHA1, as the engine derives: two blocks of 20 bytes
    // for its 32. The hash states after the key's inner and outer pad are
    // taken once and copied for every round.
    unsigned char k[kBlock] = {};
    if (password.size() > kBlock)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), std::size_t(password.size()), k);
    else
        std::memcpy(k, password.constData(), std::size_t(password.size()));
    unsigned char pad[kBlock];
    SHA_CTX innen, aussen;
    for (int i = 0; i < kBlock; ++i)
        pad[i] = k[i] ^ 0x36;
    SHA1_Init(&innen);
    SHA1_Update(&innen, pad, kBlock);
    for (int i = 0; i < kBlock; ++i)
        pad[i] = k[i] ^ 0x5c;
    SHA1_Init(&aussen);
    SHA1_Update(&aussen, pad, kBlock);

    static_assert(kKeyBytes > kHash && kKeyBytes <= 2 * kHash);
    unsigned char t[2 * kHash];
    pbkdf2Block(innen, aussen, salt, 1, t);
    pbkdf2Block(innen, aussen, salt, 2, t + kHash);
    unsigned char key[kKeyBytes];
    std::memcpy(key, t, kKeyBytes);
    QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + "'";
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(k, sizeof k);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(t, sizeof t);
    OPENSSL_cleanse(&innen, sizeof innen);
    OPENSSL_cleanse(&aussen, sizeof aussen);
    return raw;
}

namespace {

QByteArray derive(const QByteArray& salt, const QByteArray& password)
{
    return pbkdf2Key(password, salt);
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
    const QByteArray salt = saltOf(path);
    if (salt.isEmpty())
        return {};
    const QString name = canonicalKey(path);
    const QByteArray entry = entryFor(salt, password);
    c.lastUsed.insert(name, entry);
    // A file replaced meanwhile (a restore, a copy) carries another salt and
    // so finds another entry.
    const auto it = c.entries.constFind(entry);
    if (it != c.entries.constEnd())
        return it->key;
    const QByteArray raw = derive(salt, password);
    if (raw.isEmpty())
        return {};
    ++c.derivations;
    c.entries.insert(entry, Entry{raw, false});
    return raw;
}

void deriveKeysAhead(const QStringList& paths, const QString& kennwort)
{
    const QByteArray password = kennwort.toUtf8();
    if (password.isEmpty())
        return;
    Cache& c = cache();
    // The salts of the files whose keys are not kept yet, each once (copies
    // of one file share a key).
    QList<QByteArray> salts;
    {
        const QMutexLocker lock(&c.mutex);
        if (c.agreement == Agreement::Disagrees)
            return;
        QSet<QByteArray> gesehen;
        for (const QString& path : paths) {
            const QByteArray salt = path.isEmpty() ? QByteArray() : saltOf(path);
            if (salt.isEmpty() || c.entries.contains(entryFor(salt, password)) || gesehen.contains(salt))
                continue;
            gesehen.insert(salt);
            salts << salt;
        }
    }
    if (salts.isEmpty())
        return;
    // One derivation per thread, the first on this one; every thread has
    // ended before the keys are kept.
    std::vector<QByteArray> keys(std::size_t(salts.size()));
    {
        std::vector<std::jthread> threads;
        threads.reserve(keys.size() - 1);
        for (std::size_t i = 1; i < keys.size(); ++i)
            threads.emplace_back([&keys, &salts, &password, i] { keys[i] = derive(salts.at(qsizetype(i)), password); });
        keys[0] = derive(salts.at(0), password);
    }
    const QMutexLocker lock(&c.mutex);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        ++c.derivations;
        c.entries.insert(entryFor(salts[qsizetype(i)], password), Entry{keys[i], false});
    }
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

void openWithDerivedKey(const QString& path, const QByteArray& password,
                        const std::function<void(const QByteArray& key)>& open)
{
    const QByteArray key = derivedKey(path, password);
    if (key.isEmpty()) {
        open(password);
        return;
    }
    try {
        open(key);
        derivedKeyAccepted();
        return;
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::CannotOpen || !derivedKeyRefused(path))
            throw;
    }
    open(password);
    derivedKeyDisagrees();
}

} // namespace kv::db
