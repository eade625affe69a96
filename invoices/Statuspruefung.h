#pragma once
// Plain functions behind three commands of the invoice editor: repairing
// settled marks that lost their document ("&Status kontrollieren"), the
// "Brutto" button that takes the standard VAT out of a discount amount, and
// the reservation's own text on the documents. Reads and writes run on the
// working database with bound values and throw db::DbError.
#include <QString>

#include <vector>

namespace kv {

// A grid row as the status check reads it: its ID and whether it is the
// reservation's own overnight row ("B") or an item.
struct Statuszeile {
    qint64 ID = 0;
    bool Reservierung = false;
};

// How many of the rows carry a settled mark that no document line backs:
// a reservation with Abgerechnet 1 that no line names and that is not split
// (IST_Geteilt 'Y'), an item with AbgerechnetPo 'Ja' that no line names
// ("Warten" and "Nein" are never touched). Reads only.
int StatusFehlerZaehlen(const std::vector<Statuszeile>& Zeilen);
// Sets those marks back to open (0, 'Nein') in one transaction, testing each
// condition again inside it; the number of rows changed.
int StatusKorrigieren(const std::vector<Statuszeile>& Zeilen);
// "Es ist 1 Eintrag betroffen. …" / "Es sind 3 Einträge betroffen. …"
QString StatusFrage(int Anzahl);

// True when a document line holds the row: a stay row ("B") is looked up
// by its reservation, a share or item by its item key (the two key ranges
// overlap, so neither is looked up as the other).
bool RechnungsverknuepfungVorhanden(qint64 ID, bool Reservierung);
// The refusal of a save whose row another workstation settled (rechnung
// false) or put on an invoice (true) since the window loaded it; `betreff`
// begins it ("Die Reservierung wurde", "Der Posten wurde").
QString InzwischenAbgerechnetText(const QString& betreff, bool rechnung);

// The state word a click in the "Abger." column shows next: "Ja" stays,
// "Nein" becomes "Warten", anything else "Nein".
QString StatusUmschalten(const QString& Status);

// The amount without the VAT of the rate (in percent), in whole cents:
// 116 at 16 → 100, 100 at 19 → 84.03.
double BetragOhneMwSt(double Betrag, double Satz);

// Stores the reservation's text on the documents (tblBelegung.Re_text).
// False when no reservation has the ID.
bool ReservierungstextSpeichern(qint32 IDBelegung, const QString& Text);

} // namespace kv
