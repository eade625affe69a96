#pragma once
// The desktop's secret store (the Secret Service of the session: GNOME
// Keyring, KWallet...) for passwords the programs keep between runs. The
// program never writes such a password into a database, the settings file, a
// log or a message; it hands it to this layer and reads it back from here.
//
// The store in use is replaceable: the program uses the desktop's store
// through qtkeychain (without its insecure fallback: no store, no saving),
// tests put in a MemorySecretStore.
#include <QHash>
#include <QString>
#include <optional>

namespace kv {

enum class SecretResult {
    Ok,          // done (for remove: also when there was nothing to remove)
    NotFound,    // read: the store holds no entry under the key
    Unavailable, // no usable store: none running, locked, access refused, no answer
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Stores the secret under the key, replacing an earlier one. Ok only when
    // the store confirmed it.
    virtual SecretResult write(const QString& key, const QString& secret) = 0;
    // The secret under the key; nullopt with the reason in `result`.
    virtual std::optional<QString> read(const QString& key, SecretResult* result = nullptr) = 0;
    virtual SecretResult remove(const QString& key) = 0;
};

// The desktop's store through qtkeychain, under the service name given. Each
// call waits for the store's answer (the message loop keeps running), at
// most `timeoutMs`.
class DesktopSecretStore : public SecretStore {
public:
    explicit DesktopSecretStore(QString service, int timeoutMs = 15000);
    SecretResult write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key, SecretResult* result = nullptr) override;
    SecretResult remove(const QString& key) override;

private:
    QString m_service;
    int m_timeoutMs;
};

// A store in memory, for tests: refuses everything while unavailable.
class MemorySecretStore : public SecretStore {
public:
    SecretResult write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key, SecretResult* result = nullptr) override;
    SecretResult remove(const QString& key) override;

    bool available = true;
    QHash<QString, QString> entries;
};

// The store the program uses: the one installed, else a DesktopSecretStore
// for the service "Kalvora".
SecretStore& secretStore();
// Installs a store (nullptr: back to the desktop's) and returns the previous
// one installed.
SecretStore* setSecretStore(SecretStore* store);

} // namespace kv
