#pragma once
// Zaehlwerk, the statistics add-on: its command line, the instance it works
// for, the databases of that instance, the country codes of the statistics
// office, the fix-up of the reservations at every start, and the opening of
// its main documents.
//
// Every operation opens the database it needs itself (the workspace keeps one
// connection per file) and holds nothing between two events.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace kv {

class frmStart;

// The command line as the add-on reads it.
struct Aufruf {
    bool beenden = false;   // empty or blanks only: the program ends at once
    int instanz = 0;        // the last character: a digit gives its value, else 0
    bool rechnung = false;  // "Rechnung" anywhere, with its case
};
// The arguments are joined by a blank ("Instanz:" "1" reads as "Instanz: 1").
Aufruf BefehlszeileLesen(const QStringList& argumente);
Aufruf BefehlszeileLesen(const QString& zeile);

// The instance of this run, set once at the start.
int InstanzNummer();
void InstanzNummerSetzen(int instanz);

// The link database ("Lokaldb" / "Lokald" n) and the main database ("Pfad" /
// "Pfa" n) of the instance. Throw db::DbError with a German text naming
// the file or the settings value.
db::DatabasePtr LinkDatenbank();
db::DatabasePtr HauptDatenbank();

// The statistics office's codes: 42 rows of the country table, in the order
// they are written.
struct Laendercode {
    const char* land;
    const char* schluessel;
};
const QList<Laendercode>& Laendercodes();

// Adds the code field when the country table lacks it and writes the 42
// codes into the main database (rows found by their name, case-blind; a
// missing row is added with name and code only), all rows in one
// transaction. Throws db::DbError.
void LaenderTabellePruefen();

// The fix-up of every start, through the link database: reservations
// without billing address get their guest's, reservations without split mark
// 'N'. Throws db::DbError (the first statement's changes stay when the
// second fails).
void BelegungsdatenErgaenzenDaten();

// The main document each data file is merged into.
QString DatenquelleZu(const QString& hauptdokument);

// Shows a main document of the program folder merged with its data file
// (HauptdokumentZeigen of common/Begleitprogramm.h).
void WordDateiOeffnen(const QString& datei, QWidget* aufrufer);

// The failure report of the add-on: the description, OK only, no icon, the
// program's title.
void ZaehlwerkFehler(const QString& beschreibung);

// Ends the whole program at once (the close button, "Konflikte lösen").
// Tests replace it with a recorder.
std::function<void()>& ZaehlwerkBeenden();

// The start: reads the command line, writes the country codes, shows the
// menu and, in invoice mode, presses its invoice button. Returns the menu,
// or nothing when the command line is empty.
std::unique_ptr<frmStart> ZaehlwerkStarten(const QString& befehlszeile);

} // namespace kv
