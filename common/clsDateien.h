#pragma once
// File handling of backups: the dated backup folder, deleting a backup
// folder, and removing empty backup folders when the program ends.
#include <QString>

namespace kv {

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
};

// The program-wide instance.
clsDateien& DateienGlobal();

} // namespace kv
