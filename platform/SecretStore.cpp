#include "platform/SecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace kv {

namespace {

SecretStore*& installedStore()
{
    static SecretStore* store = nullptr;
    return store;
}

// Runs a job to its end (or the timeout) with the message loop running, so
// that the store's own prompts (unlocking a keyring) can paint. The job
// deletes itself once it finished, also when we gave up waiting.
template <class Job>
bool runJob(Job* job, int timeoutMs)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The limit ends with the wait: no timer is left behind once the job
    // answered.
    QTimer grenze;
    grenze.setSingleShot(true);
    QObject::connect(&grenze, &QTimer::timeout, &loop, &QEventLoop::quit);
    grenze.start(timeoutMs);
    job->start();
    if (!done)
        loop.exec();
    return done;
}

SecretResult resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return SecretResult::Ok;
    case QKeychain::EntryNotFound: return SecretResult::NotFound;
    default: return SecretResult::Unavailable;
    }
}

// A job that did not answer in time is left to finish on its own and then
// deleted; one that answered is deleted at once.
template <class Job>
void release(Job* job, bool done)
{
    if (done) {
        delete job;
    } else {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
}

} // namespace

DesktopSecretStore::DesktopSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

SecretResult DesktopSecretStore::write(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const bool done = runJob(job, m_timeoutMs);
    const SecretResult r = done ? resultOf(job->error()) : SecretResult::Unavailable;
    release(job, done);
    return r == SecretResult::NotFound ? SecretResult::Unavailable : r;
}

std::optional<QString> DesktopSecretStore::read(const QString& key, SecretResult* result)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const bool done = runJob(job, m_timeoutMs);
    const SecretResult r = done ? resultOf(job->error()) : SecretResult::Unavailable;
    std::optional<QString> secret;
    if (r == SecretResult::Ok)
        secret = job->textData();
    release(job, done);
    if (result)
        *result = r;
    return secret;
}

SecretResult DesktopSecretStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const bool done = runJob(job, m_timeoutMs);
    const SecretResult r = done ? resultOf(job->error()) : SecretResult::Unavailable;
    release(job, done);
    return r == SecretResult::NotFound ? SecretResult::Ok : r;
}

SecretResult MemorySecretStore::write(const QString& key, const QString& secret)
{
    if (!available)
        return SecretResult::Unavailable;
    entries.insert(key, secret);
    return SecretResult::Ok;
}

std::optional<QString> MemorySecretStore::read(const QString& key, SecretResult* result)
{
    SecretResult r = !available ? SecretResult::Unavailable
                     : entries.contains(key) ? SecretResult::Ok
                                             : SecretResult::NotFound;
    if (result)
        *result = r;
    if (r != SecretResult::Ok)
        return std::nullopt;
    return entries.value(key);
}

SecretResult MemorySecretStore::remove(const QString& key)
{
    if (!available)
        return SecretResult::Unavailable;
    entries.remove(key);
    return SecretResult::Ok;
}

SecretStore& secretStore()
{
    if (installedStore())
        return *installedStore();
    static DesktopSecretStore desktop(QStringLiteral("Kalvora"));
    return desktop;
}

SecretStore* setSecretStore(SecretStore* store)
{
    SecretStore* previous = installedStore();
    installedStore() = store;
    return previous;
}

} // namespace kv
