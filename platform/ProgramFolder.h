#pragma once
// The program folder (App.Path of the old system): a writable folder per
// installation holding the link and sample databases, the holiday database,
// the Word main documents, merge data files and the document folders.
// $KALVORA_HOME when set, else the user's data folder for Kalvora
// ($XDG_DATA_HOME/Kalvora, ~/.local/share/Kalvora).
//
// The programs themselves live elsewhere: in the folder of the running
// executable, where the build and the installation put all of them. Files the
// installation delivers (databases, main documents, index.html, the manual)
// lie read-only in <executable folder>/../share/kalvora and are copied into
// the program folder when missing there.
#include <QString>
#include <QStringList>

namespace kv {

// Program file names (without any ending) of the five programs and of the
// companion programs of the same family.
namespace programs {
inline constexpr char Kalvora[] = "Kalvora";
inline constexpr char Webkurier[] = "Webkurier";
inline constexpr char Tabwandel[] = "Tabwandel";
inline constexpr char Zaehlwerk[] = "Zaehlwerk";
inline constexpr char Listwerk[] = "Listwerk";
inline constexpr char Kontaktor[] = "Kontaktor";   // address management
inline constexpr char Gruppler[] = "Gruppler";     // block booking
inline constexpr char Einleser[] = "Einleser";     // data import
inline constexpr char Auslagerer[] = "Auslagerer"; // data export
inline constexpr char Archivar[] = "Archivar";     // backup
} // namespace programs

// The program folder, created when missing; no final '/'.
QString programFolder();
// The same, under the old name.
inline QString appPath() { return programFolder(); }

// The folder of the running executable.
QString executableFolder();
// True when the program (a name from kv::programs) lies beside the running
// executable and can be run.
bool programPresent(const QString& name);

// Where the installation keeps the files it delivers:
// <executable folder>/../share/kalvora.
QString deliveryFolder();

struct DeliveryResult {
    QStringList copied; // paths relative to the program folder
    QStringList failed;
};
// Copies every file of the delivery folder (subfolders included) that is
// missing in the program folder; existing files are never replaced. The
// copies are writable by the user.
DeliveryResult copyDeliveredFiles(const QString& from = deliveryFolder(),
                                  const QString& to = programFolder());

// The document and backup folders under the program folder.
QStringList documentFolderNames(); // Rechnungen, Anmeldungen, Bestätigungen, Angebote, Sicherungen
// Creates those that are missing; false when one cannot be created.
bool createDocumentFolders(const QString& in = programFolder());

} // namespace kv
