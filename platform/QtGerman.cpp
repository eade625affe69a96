/*
 * Loads Qt's German catalogue and installs it in the application object, which must exist by then.
 */
#include "platform/QtGerman.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

namespace kv {

QTranslator* InstallQtGermanTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_de"), folder)) {
        qWarning().noquote() << "Qt's German texts (qtbase_de) not found in" << folder;
        // Without this the unused translator would live on as the application's child until exit.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace kv
