#pragma once
// File handling of backups: the dated backup folder, the list of backups
// under a root with the complete database backups counted, pruning the
// oldest database backups beyond the number to keep, deleting a backup
// folder, and removing empty backup folders when the program ends.
#include <QList>
#include <QString>

namespace kv {

// One listed backup folder.
struct SicherungsEintrag {
    QString Ordnername;   // name of the subfolder, no path, no final "/"
    QString DatumZeit;    // "31.01.2004 14:05:09" from a dated name, else empty
    QString Anzeige;      // the line of the restore list
    int KomplettNr = 0;   // 1, 2, ... for the complete database backups in list order
    bool Komplett = false;
};

// Reads a backup folder's name: "DB"/"WO"/"DW" followed by the time stamp
// "yyyy_mm_dd_hh_mm_ss" (21 characters), or the bare stamp (19 characters),
// gives its date and time and the line "31.01.2004 14:05:09 (Datenbanken)";
// any other name stands as it is. Komplett and KomplettNr stay unset.
SicherungsEintrag SicherungsnameLesen(const QString& name);

class clsDateien {
public:
    // Creates the new folder PfadZielDS + WordODerDB + the current time as
    // "yyyy_MM_dd_hh_mm_ss" (PfadZielDS ends with "/"; nothing is put
    // between the parts, e.g. ".../Sicherungen/DB2024_01_31_18_05_09") and
    // returns its path with a final "/". A folder of that name that exists
    // already is never reused (it holds another backup): that is reported as
    // a failure. When the folder cannot be made a message says so. On any
    // failure the result is the empty text.
    QString Ordner(const QString& PfadZielDS, const QString& WordODerDB);

    // Deletes every file in the folder, then removes the folder. Subfolders
    // are left alone (a folder holding one is not removed). True when the
    // folder is gone; failures are not reported. An empty path does nothing.
    bool OrdnerLoeschen(const QString& SOrdner);

    // Removes the backup folders ("DB..." and "WO..." of the naming above)
    // under the backup root that hold no backup: no file apart from lock
    // files ("*.ldb"). Other folders and files are never touched. True when
    // the root could be read.
    bool LeereSichOrdnerLoeschen();

    // Rebuilds Sicherungsliste and its counters from the subfolders of the
    // root (final "/") that hold a "*.doc" or "*.mdb" file, in name order
    // (letter case ignored). The hidden temporary folders of a running or
    // killed backup are never listed. A root without such folders gives the
    // one empty element. False (and the standard failure message) after an
    // error; the entries read so far stay.
    bool VerzeichnisseEinlesen(const QString& sDatenSichPfad);

    // Prunes the database backups under the root the backup was written to
    // (final "/") down to AnzahlSicherungen: only folders named "DB" + time
    // stamp that are complete and hold no live database file, the oldest
    // stamp first, the list read again after each. A folder that survives
    // its deletion ends the pruning with "Der Ordner … konnte nicht gelöscht
    // werden." and False. True when the count is within the limit.
    bool DS_Loeschen(const QString& SicherungsOrdner);

    // Makes sure the folder exists (SOrdner is its last part); a folder that
    // cannot be made is reported. True when it exists.
    bool OrdnerAnlegen(const QString& sPfadUndOrdner, const QString& SOrdner);

    // True when the folder (no final "/") is a complete database backup: it
    // holds the instance's main and central database files (DBNameBelegung,
    // DBNameZentral; letter case ignored).
    bool ALleDBsVorhanden(const QString& sPfad);

    // True when the folder holds a database file the program works with
    // (the main and central files of the settings, the link and sample
    // databases of the program folder).
    bool EnthaeltLiveDatenbank(const QString& ordner);

    // The backups read last; element 0 with an empty Ordnername: none.
    QList<SicherungsEintrag> Sicherungsliste{SicherungsEintrag{}};
    int LetzterSicherungsIndex = 0;
    int AnzahlKomplettSicherungen = 0;
    // How many complete database backups the pruning keeps.
    int AnzahlSicherungen = 10;
};

// The program-wide instance.
clsDateien& DateienGlobal();

} // namespace kv
