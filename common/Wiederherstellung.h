#pragma once
// Restoring a backup folder: the database files of the instance (each
// checked before anything is done, then put back whole or not at all, see
// platform/db/Restore.h) or the Word documents of the program folder, and the
// update program that brings restored files to the current schema.
#include <QString>
#include <QStringList>

namespace kv {

// The database files of a backup folder, looked for under the instance's
// file names (letter case ignored); empty where the folder has none.
struct Sicherungsdateien {
    QString Haupt;     // DBNameBelegung
    QString Zentral;   // DBNameZentral
    QString Beispiel;  // DBNameBeispiel
    // The list of the files the backup made (name, size, checksum); empty in
    // a backup made before backups wrote it: its set cannot be checked.
    QString Satzliste;
};
Sicherungsdateien SicherungsdateienSuchen(const QString& ordner);

// Checks each file of the backup before anything is done: it opens with the
// database password, passes the integrity check and holds its core table
// (central tblBelegung, main and sample tblParameter; the update program
// brings the rest); then, where the backup wrote the list of its files, that
// the files are those it made: each one listed with its size and checksum,
// and every listed one there (a file taken from another backup is refused,
// named). Empty when all pass, else the message that refuses the restore.
QString SicherungsdateienPruefen(const Sicherungsdateien& dateien);

// The sentence the restore question adds for a backup without the list of
// its files; empty for one with it.
QString SatzHinweis(const Sicherungsdateien& dateien);

// Whether one of the database files a restore replaces (the central and the
// main file, with mitBeispiel the sample file too) is open anywhere, on this
// or another workstation: then the restore cannot run. This program's own
// connections are closed first; the caller opens the working connection
// again.
bool DatenbankenGehalten(bool mitBeispiel);

// Puts the backup folder's files back (ordner with a final "/").
// Databases: the instance's central and main file at their stored paths
// (one group: both or neither), then, when mitBeispiel, the sample file of
// the program folder on its own. This program's connections are closed
// first; the caller opens the working connection again. A target that is
// open anywhere shows "Es sind Probleme beim Zugriff auf die Dateien
// aufgetreten. …" and nothing is replaced. Word documents: every "*.doc"
// (letter case ignored) of the folder into the program folder.
// Any other failure shows its description. True when done.
bool DatenWiederherstellen(bool datenbanken, const QString& ordner, bool mitBeispiel);

// The message when the database files are held by another workstation.
QString ZugriffsproblemText();

// Copies the named files of the backup folder into the program folder, each
// under a temporary name first and then renamed over the file it replaces.
// Throws std::runtime_error naming the file that failed; files copied
// before it stay copied.
void WordDateienKopieren(const QString& ordner, const QStringList& namen);

// The "*.doc" files of a folder (letter case ignored), in name order.
QStringList WordDateienIn(const QString& ordner);

// Starts the update program on the restored files and waits for its end,
// letting the window paint: "KeinWord" for instance 0 (it updates at once
// and its window stays open until the user closes it), the instance number
// otherwise. Throws std::runtime_error when it is missing or does not start.
void DatenbankupdateAusfuehren();

} // namespace kv
