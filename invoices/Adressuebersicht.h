#pragma once
// The reads and writes of the account overview frmZahlungAdr and the logic
// of its lists that needs no widget: the heading text of an address, the
// documents addressed to it, the stored default of the option "Weitere
// Personen berücksichtigen", the reservations list with its sort and sum,
// and the invoices list with its rows, bands and totals. Every query runs on
// Prog().DBBelegung with the address as a bound number and throws
// db::DbError.
#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

namespace kv {

// "Anna Berg, Kiel": first name, one blank and last name (the last name
// alone without a first name), then ", " and the town when it has one; the
// empty text for an unknown address.
QString fktAdressText(qint32 IDAdresse);

// The numbers (ReNummer) of every document addressed to the address, of any
// kind, joined by ", " in number order; the empty text when there is none.
QString fktRechnungenDerAdresse(qint32 IDAdresse);

// The stored default of the option: true when the row 'Vorgabe_Weitere'
// holds "Ja". A missing row is created with "Nein".
bool fktVorgabeWeitereLesen();
// Stores the option as the default ("Ja" or "Nein"), creating the row when
// it is missing.
void VorgabeWeitereSpeichern(bool Weitere);

// --- reservations list ---

// One reservation of the address, the columns of the list in their order.
struct BelegungZeile {
    qint32 ID = 0;
    bool AngebotOderWarten = false;  // an offer or in the waiting position: "Ja", not summed
    QString Zimmer;                  // the room's display number
    QString Reservierungsnummer;
    QString Abgerechnet;             // "Ja" when settled, else "Nein"
    QDate Von;
    QDate Bis;
    QString ReserviertVon;           // the guest, "Vorname Nachname"
    QString Rechnungsadresse;        // the billing address, " " without one
    QVariant Gaestezahl;
    QVariant Menge;
    QVariant PreisProNacht;          // Null stays Null
    QVariant Preis;
};

// The column a press on the header of the reservations list sorts by (the
// sort value kept in txtKESortMerken): columns right of "Einzelpreis"'s left
// edge give 13, "Menge" gives 12, the others themselves.
int BelegungSortwert(int Spalte);

// The reservations in which the address is the guest or the billing address
// (not split into shares), with Weitere also those in which it is one of the
// further guests (not split), and those carrying an item billed to it
// (split or not); each once, in the order of the sort value (see
// BelegungSortwert; 0 or an unknown value: arrival, newest first) and
// direction. A reservation whose room, guest or booking kind is missing is
// not listed.
std::vector<BelegungZeile> BelegungenDerAdresse(qint32 IDAdresse, bool Weitere, int Sortwert, bool Absteigend);

// The sum of the prices of the listed reservations that are neither offers
// nor in the waiting position, in whole cents (a missing price counts 0).
double BelegungenSumme(const std::vector<BelegungZeile>& Zeilen);

// The row (0-based among the data rows) that selects the reservation: its
// row, the last row when it is not listed, the first for ID 0; -1 when the
// list is empty.
int BelegungZeileFinden(const std::vector<BelegungZeile>& Zeilen, qint32 ID);

// --- invoices list ---

// An invoice or invoice with payment plan addressed to the address, with
// the sum of its payments.
struct RechnungEintrag {
    qint32 ReNummer = 0;
    QString Renummer_eigen;
    QDate DatumRe;
    double BetragBrutto = 0;
    QString Adresse;   // "Vorname Nachname, Ort" of the recipient
    double Zahlungen = 0;
    double Rest() const;  // BetragBrutto minus Zahlungen, whole cents
};

// The documents of kind "R" and "Y" among the given numbers (", "-joined,
// as fktRechnungenDerAdresse gives them; empty: none), newest first, each
// with its recipient's name and town and the sum of its payments (one
// grouped read for all of them).
std::vector<RechnungEintrag> RechnungenMitZahlungen(const QString& ReNummern);

// One grid row of the invoices list: every invoice takes three rows (the
// invoice, "Summe Zahlungen:", "noch zu zahlen:").
struct RechnungsZeile {
    QString Spalten[5];
    QColor Farbe;  // invalid: the grid's background
};

// The light yellow band of every second invoice and the salmon of a rest
// that is not 0 in cents.
QColor Bandfarbe();
QColor Warnfarbe();

// The rows of the list: invoices 1, 3, 5 … in the band colour, each rest
// row whose rest is not 0 in cents in the warning colour.
std::vector<RechnungsZeile> RechnungsZeilen(const std::vector<RechnungEintrag>& Rechnungen);

// The totals of the list in whole cents: invoices, payments, difference.
struct RechnungsSummen {
    double Rechnungen = 0;
    double Zahlungen = 0;
    double Differenz = 0;
};
RechnungsSummen RechnungenSummieren(const std::vector<RechnungEintrag>& Rechnungen);

// The first row (1-based grid row, header 0) of the invoice that grid row
// Zeile belongs to.
int RechnungErsteZeile(int Zeile);

// A reservation of the document: from its reservation lines, else from the
// reservations of its items; 0 when there is none.
qint32 BelegungDesBelegs(qint32 ReNummer);

// --- payments with and without invoice ---

// One payment of the payment lists.
struct ZahlungZeile {
    qint32 IDZahlung = 0;
    qint32 IdRechnung = 0;     // 0 for a payment without invoice
    QString ReNummerEigen;     // the invoice's printed number
    QString Zimmer;
    QString Reservierungsnummer;
    QDate Datum;
    double Betrag = 0;
    QString Zahlart;
    QString BezahltAls;
    QString Bemerkung;
    qint32 IdBelegung = 0;
};

// The payments on the listed documents (", "-joined numbers; empty or "0":
// none) whose reservation and room exist, in the order of the sort column
// (2 invoice number, 3 room, 4 reservation number, 5 date, 6 amount, 7 kind,
// 8 "Bezahlt als", 9 remark; any other: newest first) and direction.
std::vector<ZahlungZeile> ZahlungenMitRechnung(const QString& ReNummern, int Sortwert, bool Absteigend);

// The payments assigned to no document whose reservation is billed to the
// address, or has no billing address and the address as guest; sort columns
// 1 room, 2 reservation number, 3 date, 4 amount, 5 kind, 6 "Bezahlt als",
// 7 remark, any other newest first.
std::vector<ZahlungZeile> ZahlungenOhneRechnung(qint32 IDAdresse, int Sortwert, bool Absteigend);

// The total of the shown amounts ("#,##0.00" each), in whole cents.
double ZahlungenSumme(const std::vector<ZahlungZeile>& Zahlungen);

// The row of the payment, the last row when it is not listed, the first for
// 0; -1 for an empty list.
int ZahlungZeileFinden(const std::vector<ZahlungZeile>& Zahlungen, qint32 IDZahlung);

// --- items not yet billed ---

// A stay not settled, or an item on no document, of the address.
struct OffenZeile {
    qint32 ID = 0;                 // the reservation, or the item
    bool IstReservierung = false;  // "Reservierung", else "Zusatzposten"
    qint32 IDBelegung = 0;         // the reservation of the line
    QString Zimmer;
    QString Reservierungsnummer;
    QString Posten;                // "Übernachtung" or the article
    QString ReserviertVon;
    QString Rechnungsadresse;      // the billing address, or the item's address
    QDate Von;
    QDate Bis;
    QVariant Gaestezahl;
    QVariant Menge;
    QVariant Einzelpreis;          // the nightly price or the item's price
    double Gesamtpreis = 0;        // the stay's price or quantity × price, in whole cents; missing: 0
    bool GesamtpreisFehlt = false; // no price (or quantity) stored
};

// The sort column of a press on the header of the open items: the price
// columns sort by their numbers (13, 14), the others by themselves.
int OffeneSortwert(int Spalte);

// The stays of the address (as guest or billing address) that are not
// settled (open or held back), not split, no offer and not waiting, and the
// items no document holds of its reservations (as guest) or billed to it,
// whose reservation is no offer and not waiting; in the order of the sort
// value (7 from date, 8 to date, 13 unit price, 14 total, 1 to 12 the
// column, any other: from date, newest first).
std::vector<OffenZeile> OffenePosten(qint32 IDAdresse, int Sortwert, bool Absteigend);

double OffenePostenSumme(const std::vector<OffenZeile>& Zeilen);

// The line to select: the line of that kind and number; for a reservation
// not listed as a stay, the first item of it; else the last line. -1 for an
// empty list, 0 for ID 0.
int OffenZeileFinden(const std::vector<OffenZeile>& Zeilen, bool IstReservierung, qint32 ID);

// "#,##0.00" in the German form ("1.234,50"), of the amount in whole cents.
QString Kontobetrag(double Betrag);

} // namespace kv
