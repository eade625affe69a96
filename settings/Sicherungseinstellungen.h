#pragma once
// The settings of the backup dialog: the number of database backups to keep
// (settings row 'AnzSicherung') and the backup root (settings store value
// "Excel" of the instance).
#include <QString>

namespace kv {

// The text of 'AnzSicherung' F1; a missing row is added with "10".
// Throws db::DbError.
QString AnzSicherungLesen();
// Writes the number into 'AnzSicherung' F1. Throws db::DbError.
void AnzSicherungSchreiben(int anzahl);
// The number a text stands for: a text that is no whole number above 0
// counts as 10.
int AnzahlZuBehalten(const QString& text);

// The backup root as the dialog shows it, with a final "/": the stored value
// cut back to its last "/"; when nothing is stored, the program folder's
// "Sicherungen/", which is stored at once.
QString SicherungsstammLesen();
// Stores the root.
void SicherungsstammSpeichern(const QString& stamm);

} // namespace kv
