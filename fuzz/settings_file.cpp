// The settings file written by hand, any bytes: a write through the store
// either refuses with SettingsError (the file is then left as it was) or
// keeps every comment line of the file and stores the value.
#include "fuzz/FuzzCheck.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir ordner;
    static const bool eingerichtet = [] {
        qputenv("XDG_CONFIG_HOME", ordner.path().toUtf8());
        return true;
    }();
    (void)eingerichtet;
    const QByteArray inhalt(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString pfad = kv::settingsFilePath();
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(inhalt);
    }
    const QString app = QString::fromLatin1(kv::kSettingsApp);
    const QString sektion = QString::fromLatin1(kv::kStartupSection);
    try {
        kv::SaveSetting(app, sektion, QStringLiteral("KvFuzz"), QStringLiteral("1"));
    } catch (const kv::SettingsError&) {
        QFile f(pfad);
        KV_FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == inhalt, QString::fromUtf8(inhalt));
        return 0;
    }
    QFile f(pfad);
    KV_FUZZ_CHECK(f.open(QIODevice::ReadOnly), QString::fromUtf8(inhalt));
    const QList<QByteArray> danach = f.readAll().split('\n');
    for (QByteArray zeile : inhalt.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        const QByteArray t = zeile.trimmed();
        if (t.startsWith(';') || t.startsWith('#'))
            KV_FUZZ_CHECK(danach.contains(zeile), QString::fromUtf8(zeile));
    }
    return 0;
}
