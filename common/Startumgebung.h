#pragma once
// What the start road, the link handling and the data paths dialog need of
// the platform, in one place: the "Startup" values of this program's settings,
// the database password, the program folder and the error message of the
// general error handling.
#include <QString>
#include <exception>

class QDialog;

namespace kv {

// A value of section "Startup" (application Quovis); empty when missing.
QString StartupWert(const QString& Name);
void StartupSpeichern(const QString& Name, const QString& Wert);
void StartupLoeschen(const QString& Name);

// The database password of every database file (a setting, never in code).
QString Datenbankkennwort();

// The program folder and a file name in it.
QString Programmordner();
QString ImProgrammordner(const QString& Dateiname);

// The general error handling: the error's description, information icon,
// caption Programmtitel.
void Fehlermeldung(const QString& Beschreibung);
void Fehlermeldung(const std::exception& Fehler);

// Messages of the start road and the data paths dialog.
enum class Symbol { Keines, Ausrufezeichen, Frage, Information };
// A message with the OK button. MitTitel: caption Programmtitel, else none.
void Hinweis(const QString& Text, Symbol Sym, bool MitTitel);
// Question with OK (default) and Cancel; true for OK.
bool FrageOkAbbrechen(const QString& Text);
// Input box; Cancel gives the empty text.
QString Eingabe(const QString& Aufforderung, const QString& Titel, const QString& Vorschlag);
// File dialogs; Cancel gives the empty text.
QString DateiOeffnen(const QString& Filter, const QString& Dateiname, const QString& Startordner);
QString DateiSpeichern(const QString& Filter, const QString& Dateiname, const QString& Startordner);
// Shows a dialog modally.
void DialogModalZeigen(QDialog& Dialog);

} // namespace kv
