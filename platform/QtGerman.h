#pragma once
// Qt's own texts (the standard file, colour and print dialogs: "Öffnen",
// "Suchen in:", "Datei nicht gefunden") in German like the programs.
class QTranslator;

namespace kv {

// Installs Qt's German catalogue from Qt's translations folder into the
// running application (which owns it). The installed translator, or nullptr
// when the catalogue is not there (the dialogs then stay English).
QTranslator* InstallQtGermanTranslations();

} // namespace kv
