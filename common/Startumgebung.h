#pragma once
// Short forms of what the start road, the link handling and the data paths
// dialog ask of the platform: the "Startup" values of the settings store
// (application Quovis), the database password and the program folder.
#include <QString>
#include <exception>

namespace kv {

// A value of section "Startup"; empty when missing.
QString StartupWert(const QString& Name);
void StartupSpeichern(const QString& Name, const QString& Wert);
void StartupLoeschen(const QString& Name);

// The database password of every database file (a setting, never in code).
QString Datenbankkennwort();

// A file or folder name in the program folder.
QString ImProgrammordner(const QString& Dateiname);

// The sample database of an instance: the path stored under its value name
// (Schluessel, "BeispielPfad" for instance 0), else the sample database
// Dateiname of the program folder (a fresh install or a restore stores none).
// Kalvora and Tabwandel both find it here.
QString BeispielDBPfadAus(const QString& Schluessel, const QString& Dateiname);

} // namespace kv
