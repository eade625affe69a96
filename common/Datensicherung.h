#pragma once
// The backup engine: copies the main, central and sample database (kind
// "Datenbank") or the Word documents of the program folder (kind "Word") into
// a new dated folder under the backup root, or hands the database backup to
// the backup program Archivar when it is present.
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// Results of DatenSichern besides the folder path.
inline constexpr char kZugriffVerweigert[] = "Zugriff";

// What the engine needs of its surroundings; tests set their own.
struct Sicherungsumgebung {
    // Path of the backup program to start, or empty when there is none.
    // Unset: Archivar beside the running executable, when present.
    std::function<QString()> Archivar;
    // How long a copy waits for a database file that another workstation is
    // writing or compacting.
    int WartezeitMs = 10000;
    // Pages of a database file copied per step; between steps the window
    // keeps painting.
    int SeitenProSchritt = 1024;
    // Told each step of a database or document backup ("Ordner angelegt",
    // "Kopie <Datei>" between the pages of a copy, "Prüfung <Datei>" while
    // the copy is checked, "Kopiert <Datei>" for each file once every copy
    // is checked, "Umbenennen", "Fertig"). For tests that stop a backup at
    // a given step.
    std::function<void(const QString&)> Schritt;
    // Path of the update program that a database restore starts and waits
    // for, or empty when it is missing. Unset: Tabwandel beside the running
    // executable, when present.
    std::function<QString()> Tabwandel;
};
Sicherungsumgebung& Sicherungsdienste();

// The backup root, with a final "/": the folder part of the settings value
// SchluesselSicherung ("Excel"), which names a file in the backup folder; the
// program folder's "Sicherungen" when the value is empty or names a file in
// the program folder itself. Throws std::invalid_argument when the value
// holds no folder.
QString SicherungsStamm();

// Runs a backup. kind "Datenbank" or "Word". Releases the working connection
// Prog().DBBelegung first; the caller opens it again.
//
// Result: the backup folder ("Datenbank": with a final "/"; "Word": without
// it when at least one document was copied, with it when none was), the empty
// text when there is no backup (failure, Cancel), or "Zugriff" when a file
// could not be read or written for lack of rights (the message for that is
// left out when quiet). A database backup is a success only when every file
// was copied through the database engine and the copy opens with the
// password, passes the integrity check and holds every table the schema
// defines for its file; a started backup program must end with exit code 0.
// The copies of the three files are one moment of all of them
// (db::backupDatabases): a save another workstation commits over the main
// and the central file is in both copies or in neither.
//
// The program's own backups (databases without backup program, Word
// documents) are written into a hidden temporary folder that gets the dated
// name only when every copy is complete and checked: a backup killed at any
// moment leaves either a complete folder or none. Temporary folders left by
// killed runs are removed by the next backup. On failure the folder made by
// this call is removed.
QString DatenSichern(const QString& art, bool leise);

} // namespace kv
