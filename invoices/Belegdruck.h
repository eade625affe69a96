#pragma once
// What the invoice editor's document buttons need beside the window: the
// lines of a grid that go onto a document, the reservations of the document
// about to be printed, the copy of a kind's print options, the write of the
// printed totals and discount, and the two outputs of a document run (the
// print data of a stored document and the main document shown), each a
// replaceable function so that tests record what would be printed.
#include "invoices/clsRechnung.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace kv {

// One data row of the item grid as the document road reads it: column 0
// (reservation or item ID), 1 (kind "B", "G", "Z"), 2 (billing address ID),
// 5 (settled state "Ja", "Nein", "Warten").
struct Belegzeile {
    QString ID;
    QString Art;
    QString Adresse;
    QString Abgerechnet;
};

// The lines of the address (column 2 as text) in state "Nein", in grid
// order: a stay as (ID, 0), a share or extra item as (0, ID). Rows whose ID
// is no whole number are skipped. Only collects: the store takes the lines
// off their earlier documents inside its own transaction.
std::vector<RechnungsPosition> PositionenSammeln(const std::vector<Belegzeile>& zeilen, const QString& Adresse);

// The reservations of a new document from the grid: every "Nein" row of the
// billing address of the first "Nein" row gives its stay (a "B" row its own
// ID, a share or item the stay found by belegungVonPosten), joined by ",";
// "0" when there is none.
QString BelegungenAusZeilen(const std::vector<Belegzeile>& zeilen,
                            const std::function<qint32(qint32 IDPosten)>& belegungVonPosten);

// Copies the kind's print options ("A", "B", anything else: invoice) into
// AktuelleDruckoptionen(); with the breakfast text suppressed it is "Nein".
void DruckoptionenUebernehmen(const QString& art, bool FruehstueckUnterdruecken);

// The header values the printed body left and the discount boxes.
struct Belegsummentexte {
    QString MWST;          // txtMWST, German number
    QString Brutto;        // txtBrutto, German number
    QString Rabatt;        // cboRabatt: "Betrag" or "Prozent"
    QString RabattBetrag;  // cboRabatt_betrag, German number
    QString RabattText;    // cboRabattText
};

// Writes the printed totals and the discount into the stored document
// ReNummer, all values bound: no discount (kind or amount empty) only the
// totals; a kind containing "Betrag" (not "Skonto") Rabatt_Betrag; "Prozent"
// (not "Skonto") Rabatt_Proz; otherwise Skonto_Proz; the label with each.
// The other discount fields stay. A total or amount that is no German number
// throws std::invalid_argument before anything is written.
void BelegsummenSpeichern(qint32 ReNummer, const Belegsummentexte& t);

// True when a line of the stored document lost both its item and its
// reservation: the document can no longer be shown.
bool BelegzeilenVerschwunden(qint32 ReNummer);

// The main documents the editor shows.
inline const QString kRechnungDoc = QStringLiteral("rechnung.doc");
inline const QString kBestaetigungDoc = QStringLiteral("Bestät.doc");
inline const QString kAngebotDoc = QStringLiteral("VarAngebot.doc");

struct Belegausgabe {
    // Writes the print data of the stored document (its body totals go into
    // Rechnungskopf()); False after its own message: nothing is shown then.
    std::function<bool(bool KeineRechnung, bool Angebot, qint32 idRechnung)> DruckenRechnung;
    // Merges and shows the main document (kRechnungDoc ...) for the document
    // of the reservation.
    std::function<void(const QString& Hauptdokument, qint32 idRechnung, qint32 IDBelegung)> Zeigen;
};

// One call of the print-data writer or of the display, as the stand-ins
// record them.
struct Belegausgabeaufruf {
    QString Was;  // "Daten" or the main document's name
    qint32 idRechnung = 0;
    bool KeineRechnung = false;
    bool Angebot = false;
};

// The running program's outputs. They start with stand-ins: the print data
// build the document's body (the totals, the settle dialog after an invoice
// printed while open) and both record their call in Belegausgabeaufrufe().
Belegausgabe& BelegAusgabe();
std::vector<Belegausgabeaufruf>& Belegausgabeaufrufe();

// Puts the real outputs into BelegAusgabe(): the print data of
// cldWordSchnittstelle, and the document road that merges the kind's main
// document (kRechnungDoc, kBestaetigungDoc, kAngebotDoc) and shows it under
// the reservation's short key. The program calls it at its start.
void BelegausgabeEinrichten();

} // namespace kv
