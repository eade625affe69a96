#pragma once
// The update run of Tabwandel as a plain function: the Word templates, the
// schema step lists, the payments, the output folders and the address
// preparation, then the result. The window calls it from its start button;
// between two steps Zwischendurch() lets the window handle its events, never
// inside a step's transaction.
#include "tabwandel/Tabwandel.h"
#include "tabwandel/clsTabFelder.h"

#include <QList>
#include <QString>
#include <functional>

namespace kv::tabwandel {

// One step of a schema list: an operation of the run's clsTabFelder.
using Schritt = std::function<void(clsTabFelder&)>;

// Steps that DatenbankenAktualisieren runs in place of the two schema
// lists while EigeneSchrittliste() is set (tests of the run).
QList<Schritt>& Schrittliste();
bool& EigeneSchrittliste();

// The names of the routines that are not built yet, each time one was
// called (tests look at it).
QStringList& Aufrufe();

// The eight Word templates, in the order the template step handles them.
const QStringList& Wordvorlagen();

// The template step: one log line per template, events handled after each.
void WordVorlagenBearbeiten();

// The schema steps: the list of the central and main databases, what no
// step names (NachDerListe), then BeispieldatenbankAktualisieren; events
// handled after each step. A failure that reaches the lists ends them with
// "<Beschreibung>, <Nummer>" captioned "Datenbank-Update" and sets
// ErfolgLos. After the lists, with "Install", the program ends.
void DatenbankenAktualisieren(clsTabFelder& tf);
// The sample database's list after its heading line.
void BeispieldatenbankAktualisieren(clsTabFelder& tf);

// The payments of the invoices get their reservation (the file given).
void ZahlungenBelegungErgaenzen(const QString& pfad);
// The output folders of the program folder.
void OrdnerWordAusdruckeAnlegen();
void OrdnerDatenQuellenAnlegen();

// The address preparation on the link database (already open): each of the
// four routines reports its own failure with its description (OK, no icon)
// and the next one runs.
void AdressdatenAufbereiten(db::Database& lokal);

// The restart hint: four lines (short) or six (long), joined by CR LF.
QString Neustarthinweis(bool lang);
// Offers the hint with " Möchten Sie den Hinweis drucken?"; Yes prints it.
void NeustarthinweisAnbieten(bool lang);

// The whole run. word: the template step runs. A failure that reaches the
// run stops it with its message and "Das Datenbank-Update war nicht
// erfolgreich. ...", or the short restart hint after out of memory.
// ProgrammEnde passes through (the program ends).
void UpdateLauf(clsTabFelder& tf, bool word);

// The result of a run that reached its end.
void Ergebnis(clsTabFelder& tf);

// The settling of old reservations (menu "&Reservierungen bearbeiten").
void ReservierungenBearbeiten();

// Prints the log; a failure is shown as "<Beschreibung>, <Nummer>" and
// nothing else is printed.
void KontrolleDrucken();

} // namespace kv::tabwandel
