#pragma once
// Per-user settings store: application, section and value name, all values
// text. Stands in for the registry's application settings (GetSetting,
// SaveSetting, DeleteSetting, GetAllSettings).
//
// One INI file per application: $XDG_CONFIG_HOME/<app>/<app>.conf (~/.config
// when the variable is unset), readable and writable only by its user. All
// five programs use the application kSettingsApp and so share one file.
//
// Section and value names are matched without regard to letter case, so a
// file written by hand ("[Startup]", "Zentral=...") reads as the program's
// own. Writing replaces an entry of any spelling and keeps the spelling the
// file has; a new entry takes the spelling it is written with. Any character
// may appear in a name ('/' and '\' included).
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

namespace kv {

// The application name of the settings store shared by the five programs.
inline constexpr char kSettingsApp[] = "Quovis";
// The section holding database paths, folders and program command lines.
inline constexpr char kStartupSection[] = "Startup";

// Writing the settings file failed (folder or file not writable), or the
// file cannot be read whole (a value's quote left open swallows the lines
// after it): then every read and write refuses with the file and the line
// named, and the file is left as it is.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Full path of the settings file of an application.
QString settingsFilePath(const QString& app = QString::fromLatin1(kSettingsApp));

// The stored text, or defaultValue when the value is missing. Throws
// SettingsError when the file cannot be read whole.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the text (creating the file, 0600, when missing). Throws SettingsError.
void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// Deletes one value, or the whole section when key is empty. Deleting what is
// not there is no error. Throws SettingsError when the file cannot be written.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// Every value of a section as (name, text) pairs; names in the file's
// spelling, sorted by name without regard to case.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);

// The password every database file is opened with. Kept in the settings store
// (section "Startup", value "Datenbankkennwort"); written with the installed
// default the first time it is missing. Never log or show it.
QString databasePassword();

} // namespace kv
