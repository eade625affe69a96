/*
 * Works out where the writable data, the executables and the delivered files lie, and fills the
 * writable folder from the delivered one. Paths are worked out anew on each call, with nothing
 * cached. Copying and folder creation go on past a failure and report it in their result.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

QString programFolder()
{
    QString folder = qEnvironmentVariable("KALVORA_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1String("/Kalvora");
    // A relative KALVORA_HOME is taken from the current directory, so changing that directory
    // later would change the result.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return folder;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool programPresent(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QFileInfo info(executableFolder() + u'/' + name);
    return info.isFile() && info.isExecutable();
}

QString deliveryFolder()
{
    return QDir::cleanPath(executableFolder() + QLatin1String("/../share/kalvora"));
}

DeliveryResult copyDeliveredFiles(const QString& from, const QString& to)
{
    DeliveryResult result;
    const QDir source(from);
    // A missing source gives two empty lists, just as when nothing needed copying.
    if (!source.exists())
        return result;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        const QString target = to + u'/' + relative;
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy takes over the source's permissions, so a read-only original would give a
        // read-only copy without the last step.
        const bool ok = QDir().mkpath(QFileInfo(target).absolutePath())
            && QFile::copy(path, target)
            && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner
                                                 | QFileDevice::WriteOwner);
        (ok ? result.copied : result.failed).append(relative);
    }
    return result;
}

QStringList documentFolderNames()
{
    return {QStringLiteral("Rechnungen"), QStringLiteral("Anmeldungen"),
            QStringLiteral("Bestätigungen"), QStringLiteral("Angebote"),
            QStringLiteral("Sicherungen")};
}

bool createDocumentFolders(const QString& in)
{
    bool ok = true;
    // mkpath comes before ok, so one failure does not keep the remaining folders from being
    // created.
    for (const QString& name : documentFolderNames())
        ok = QDir().mkpath(in + u'/' + name) && ok;
    return ok;
}

} // namespace kv
