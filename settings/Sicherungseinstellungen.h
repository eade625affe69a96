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

// The backup root as the dialog shows it, with a final "/": the folder the
// backups go to (SicherungsStamm, one rule for the backup and the dialog's
// listing); when nothing is stored, the program folder's "Sicherungen/",
// which is stored at once.
QString SicherungsstammLesen();
// Stores the root.
void SicherungsstammSpeichern(const QString& stamm);
// A typed backup root checked before anything is stored: the path without
// blanks around it, cleaned and with one final "/" in `stamm`, and the
// empty text when it is a folder that works (an existing folder that can be
// written, or one the backup can create below an existing folder that can
// be written); otherwise the German message naming the field, and `stamm`
// is left alone.
QString SicherungsstammPruefen(const QString& text, QString& stamm);

} // namespace kv
