#pragma once
// Webkurier, the internet publisher: its start, the end of the program, and
// the opening of delivered documents (help, manual, first steps, preview),
// each replaceable by tests.
#include <QString>
#include <functional>
#include <memory>

namespace kv {

class Form1;

// Ends the whole program. Tests replace it with a recorder.
std::function<void()>& WebkurierBeenden();

// Opens a document with the desktop's default program (OpenDocument of
// platform/Shell.h); false when that failed. Tests record the calls.
std::function<bool(const QString&)>& WebkurierDokumentOeffnen();

// The start: opens the link database of instance 0 ("LokalDB"), makes the
// output folders, loads (or creates) the settings row, takes the FTP
// password from the secret store, shows the main window with its start
// page. Returns the shown window, or nothing when the program ends (after
// its message).
std::unique_ptr<Form1> WebkurierStarten();

// The files of the program folder the program opens.
QString WebkurierDatei(const QString& name);

} // namespace kv
