/*
 * Fixes the application and section names in one place, so that reads, writes and deletes of
 * start-up values all address the same part of the settings store.
 */
#include "common/Startumgebung.h"

#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

namespace kv {

namespace {
// Built at static initialization; a static initializer in another source file could run earlier
// and must not call these functions.
const QString kApp = QString::fromLatin1(kSettingsApp);
const QString kSection = QString::fromLatin1(kStartupSection);
} // namespace

QString StartupWert(const QString& Name)
{
    return GetSetting(kApp, kSection, Name);
}

void StartupSpeichern(const QString& Name, const QString& Wert)
{
    SaveSetting(kApp, kSection, Name, Wert);
}

void StartupLoeschen(const QString& Name)
{
    if (!Name.isEmpty())  // an empty name would delete the whole section
        DeleteSetting(kApp, kSection, Name);
}

QString Datenbankkennwort()
{
    return databasePassword();
}

QString ImProgrammordner(const QString& Dateiname)
{
    return programFolder() + QLatin1Char('/') + Dateiname;
}

QString BeispielDBPfadAus(const QString& Schluessel, const QString& Dateiname)
{
    const QString pfad = StartupWert(Schluessel);
    // A value stored as empty text also falls back; a stored path is returned without checking
    // that the file exists.
    return pfad.isEmpty() ? ImProgrammordner(Dateiname) : pfad;
}

} // namespace kv
