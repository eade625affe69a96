#pragma once
// The reads and writes of the invoice editor frmRechnungPo: the rows of its
// item grid (stays, shares of split stays and extra items of a reservation or
// of its whole block booking), the stored column widths, the lists its combos
// show and the settings rows that preset its options. Every query of the
// editor is written here once; values reach SQL only as bound parameters.
// All run on the working database and throw db::DbError on a failure.
#include "common/Schluesselmodell.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kv {

// The 16 columns of one grid row, as the grid shows them:
//  0 ID (reservation or item), 1 kind ("B" stay, "G" share, "Z" item),
//  2 billing address ID, 3 guest, 4 billed to, 5 settled word, 6 date,
//  7 until, 8 guests, 9 room/own number, 10 article, 11 quantity,
// 12 unit price, 13 total, 14 VAT rate in percent (a stay: the standard rate
// valid on its departure, empty without one; an item: its rate), 15 remark.
using Postenzeile = std::array<QString, 16>;
inline constexpr int kPostenSpalten = 16;

struct Postenliste {
    std::vector<Postenzeile> Zeilen;
    // Room part of the window caption: the single view "12 (2025-017)", the
    // block view the members' rooms "14,10,12".
    QString ZimmerlisteTitel;
};

// The rows for the editor opened for IDBelegung: the reservation alone, or
// with NurEinzel false and the reservation in a block booking every member
// (master first, then by room and arrival). Each reservation is followed by
// its shares and then its extra items, each by date. Without Ist_Angebot
// reservations of the offer kind are left out. IDAdresse other than 0 keeps
// only the rows billed to that address (items without an address of their
// own are then left out). On the way a reservation without billing address
// gets one and keeps it: its own guest in the single view, the block's
// billing address (the master's, else the master's guest) in the block view.
// Items whose VAT key has no rate are never listed.
Postenliste PostenLesen(qint32 IDBelegung, bool Ist_Angebot, qint32 IDAdresse, bool NurEinzel);

// Column widths in twips when none are stored.
const std::array<int, kPostenSpalten>& PostenspaltenVorgabe();
// The widths stored in the settings row "Rechnungsspalten" (F1 = column 0),
// or nullopt when there is none. A width that is Null or no number is a
// failure (DbError "Typen unverträglich" / "Unzulässige Verwendung von Null").
std::optional<std::array<int, kPostenSpalten>> PostenspaltenLesen();
// Stores the widths (column 0 into F1 ...), adding the row when it is missing.
void PostenspaltenSpeichern(const QList<int>& Breiten);

// Discount labels of tbRabatt_text by text.
QStringList RabattTexteLesen();
// Discount amounts of tbRabatt_Betrag by value, each as "0,00".
QStringList RabattBetraegeLesen();

// One VAT rate of the rate list: its key and rate in percent.
struct MwStEintrag {
    qint32 ID = 0;
    double Steuersatz = 0;
};
// The rates of the keys in the list (identifiers separated by the character
// with code 186, as the VAT object answers), highest rate first. Entries that
// are no number are skipped.
std::vector<MwStEintrag> MwStSaetzeLesen(const QString& Schluessel);

// How the editor's options open, read from the settings rows.
struct RechnungsVorgaben {
    // "RechnungAnzahlung": ticked for "Ja"; nullopt without a row.
    std::optional<bool> Anzahlung;
    // "RechnungAnzBerechnung": "0" -> 0, "1" -> 1, any other value 2;
    // 1 without a row (no row is created).
    int Berechnung = 1;
    // "AuchBlock": "Nein" -> false (the whole block), else true (the
    // reservation alone); without a row it is created with "Nein".
    bool NurEinzel = false;
};
RechnungsVorgaben RechnungsVorgabenLesen();

// True when a document other than Renummer carries the own number Eigen
// (compared case-blind, as itself).
bool ReNummerEigenVorhanden(const QString& Eigen, qint32 Renummer);
// The own number proposed for a new document: the key the store will give
// it (clsRechnung::NaechsterSchluessel of RechnungGlobal()).
qint64 NaechsteFreieNummer();

// Program-wide flag of the invoice editor: set while a document command
// produces its document; the row evaluation does nothing meanwhile.
bool& ZeilenauswertungAus();

// The text a payment-term option stands for: 0 "Rechnungsdatum",
// 1 "Reiseantritt", anything else "Geteilt".
QString BezugZahlungszielVon(int Option);

} // namespace kv
