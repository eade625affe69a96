#pragma once
// Start-up road of the main program: instance selection from the program
// file's name, the probes of the central and the main database, relinking,
// the repair road with the data paths dialog, and the hand-over to the main
// window through the wait form.
#include "platform/db/Database.h"

#include <QString>
#include <functional>

namespace kv {

// The start routine. Programmname is the base name of the program file
// (argv[0]). Returns false when the program has ended on the start road;
// true when the main window is loaded (or loading) and the event loop runs.
bool Main(const QString& Programmname);

// Sets the instance's database file names and settings value names.
// False (and nothing set) for a number outside 0..2.
bool InstanzNamenSetzen(int Instanz);

// Database probes: the file opens with the password, its table
// tblBelegung (central) or tblTarife (main) can be read, and the file and
// its folder can be written. Quiet.
bool ZentralDatenbankGueltig(const QString& Pfad);
bool PfadDatenbankGueltig(const QString& Pfad);
db::OpenStatus ZentralDatenbankStatus(const QString& Pfad);
db::OpenStatus PfadDatenbankStatus(const QString& Pfad);

// The German sentence for a probe result that is not Ok, naming the file
// (or its folder); empty for Ok. A file that is there but does not open is
// named as such: the database password of the settings does not fit it or
// it is no database; one a restore or another program holds (Held) is
// named as held (DateiGehaltenText).
QString DatenbankFehlertext(const QString& Pfad, db::OpenStatus Status);

// The German sentence for a file held by a restore or another program
// (it refuses every open meanwhile; no wrong password).
QString DateiGehaltenText(const QString& Pfad);
// How long the start waits for a held file.
inline constexpr int kDateiWartezeitMs = 10000;
// The first of the files that is held exclusively (a restore, compacting)
// and stays so for WartezeitMs; empty when none is (then at once).
QString GehalteneDatei(const QStringList& Pfade, int WartezeitMs);
// For an existing database file that this user may not write (its mode or
// its folder's says so, also for root): the sentence naming the file or the
// folder; empty when it may be written or is not there.
QString SchreibschutzText(const QString& Pfad);

// True when the result concerns a file that is there but cannot be used as
// it is (password, no database, read-only, held): the stored paths are kept then,
// since choosing other files would not mend the cause.
bool DateiVorhandenAberUnbrauchbar(db::OpenStatus Status);

// Relinks and stores the paths when the link probe fails and both files pass
// their probes. True when it relinked. Where the link database opens, the
// links are pointed at the files before the probes, which then go through
// its attach (each file is opened once), and set back exactly as they were
// when a probe fails.
bool PfadePruefenUndVerknuepfen(const QString& Hauptpfad, const QString& Zentralpfad);

// Integrity check of the main, central, sample and link database of this
// instance (failures ignored).
void DatenbankenReparieren();

// "Bitte geben Sie zunächst die Pfade für die Datenbanken ein." and the data
// paths dialog, modal.
void DatenbankpfadeAbfragen();

// Loads the wait form, which loads the main window.
void ProgrammStarten();

// Ends the program: no further step of the start road runs, the event loop
// (when it runs) is left.
void ProgrammBeenden();

// The main window lives above this layer; the program registers how it is
// loaded and unloaded (tests register their own).
void HauptfensterAnmelden(std::function<void()> Laden, std::function<void()> Entladen);
void HauptfensterLaden();
void HauptfensterEntladen();

} // namespace kv
