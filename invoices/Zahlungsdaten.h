#pragma once
// The reads and writes of the payment dialog frmZahlung: the rooms and
// invoices a payment can be assigned to, the information text and billing
// state of the handed reservations, the payment rows (tbZahlung) with their
// list, and the invoices list with the payments and rest of each invoice.
//
// A reservation list is the text "17" or "17,23,40"; every entry must be a
// whole number (std::invalid_argument otherwise) and reaches SQL only as a
// bound value. Everything throws db::DbError on a database failure.
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv::zahlungen {

// One entry of the room choice: the room's display number, with the
// reservation's own number in parentheses; bound to the reservation.
struct Zimmerwahl {
    QString Text;
    qint32 IDBelegung = 0;
    friend bool operator==(const Zimmerwahl&, const Zimmerwahl&) = default;
};

// The rooms of the handed reservations (Bezug "IDBelegung", Wert a list),
// or of the reservations on an invoice, directly or through its items
// (Bezug "IDRechnung", Wert the invoice number); each reservation once, in
// text order of the display numbers. A reservation whose room is gone is
// left out.
std::vector<Zimmerwahl> ZimmerlisteLesen(db::Database& d, const QString& Bezug, const QString& Wert);

// An invoice of the invoice choice with its billing address.
struct RechnungsEintrag {
    qint32 ReNummer = 0;
    QString Renummer_eigen;
    QString Vorname;
    QString Nachname;
    QString Ort;
};

// The invoices (kind "R") that hold the reservation or one of its items,
// each once, by number.
std::vector<RechnungsEintrag> RechnungenDesZimmers(db::Database& d, qint32 IDBelegung);

// "Anna Berg ,Kiel": first name and last name (the last name alone without
// a first name), then " ," and the town when there is one.
QString RechnungsadresseText(const RechnungsEintrag& e);

// The information text on the handed reservations: the room parts joined by
// ", " for several; for one, its room part, ",  vom dd.mm.yy bis dd.mm.yy, "
// and the guest's name.
QString ZimmerTextBilden(db::Database& d, const QString& Liste);

// The billing state of the reservations: "" (everything on invoices),
// "Zusatzposten", "Reservierung" or "ReservierungZusatzposten".
QString OffenePostenArt(const QString& Liste);
// The warning text of a billing state ("" for none); Block: the list names
// several reservations.
QString Abrechnungswarnung(const QString& Stand, bool Block);

// ---- payments ----

struct ZahlungsDaten {
    qint32 IDZahlung = 0;
    std::optional<qint32> IdRechnung;
    std::optional<qint32> IdBelegung;
    QString Zahlung_Bem;
    QDate ZahlDatum;
    std::optional<double> Betrag;
    QString Zahlart;
    QString WasBezahlt;
};

// The payment, or nothing when there is no such row.
std::optional<ZahlungsDaten> ZahlungLesen(db::Database& d, qint32 IDZahlung);

// The columns of the payments list.
enum Zahlungsspalte {
    spIDZahlung, spIdRechnung, spReNummer, spZimmer, spDatum, spBetrag, spZahlart, spBezahltAls, spBemerkung,
    spIdBelegung, ZahlungsspaltenAnzahl
};
// The payments of the listed reservations, sorted by the list column
// (2 invoice, 3 room, 4 date, 5 amount, 6 kind, 7 paid as; any other:
// room), one text per column: "nicht zugeordnet" for a payment without
// invoice, the date as "dd.mm.yyyy", the amount as "#,##0.00".
std::vector<QStringList> ZahlungslisteLesen(db::Database& d, const QString& Liste, int Sortierspalte,
                                            bool Absteigend);

// How a save assigns the invoice.
enum class Zuordnung {
    Ohne,         // no invoice (IdRechnung Null)
    Gewaehlt,     // the invoice in the data
    Automatisch,  // the reservation's invoice when it has one, else unchanged
};

// A rest the amount was taken from: the save goes through only while the
// invoice's rest is still this many cents.
struct GenommenerRest {
    qint32 ReNummer = 0;
    qint64 Cent = 0;
};

// A payment as the dialog loaded it: its values as shown and the stored row
// as read before them (see platform/db/Zeilenstand.h).
struct Zahlungsstand {
    ZahlungsDaten Daten;
    db::Zeilenstand Zeile;
};
// The stored row first, then the payment; nullopt when there is none.
std::optional<Zahlungsstand> ZahlungsstandLesen(db::Database& d, qint32 IDZahlung);

// Writes the payment in one write transaction: the row of IDZahlung when it
// exists, else a new row. nullopt (nothing written) when a taken rest has
// changed meanwhile; else the payment's id.
// geladen: the payment as the dialog loaded it (same IDZahlung). Then only
// the fields changed against it are written; one another workstation changed
// since is kept, and one changed on both sides throws a DbError whose message
// names the fields (nothing written).
// nachher: after a write, the payment as written (z with its id) and its row
// read inside the transaction: the state the dialog's next save compares with.
std::optional<qint32> ZahlungSchreiben(db::Database& d, const ZahlungsDaten& z, Zuordnung zuordnung,
                                       const std::optional<GenommenerRest>& rest = std::nullopt,
                                       const Zahlungsstand* geladen = nullptr, Zahlungsstand* nachher = nullptr);
// The message when a taken rest changed.
QString RestGeaendertText();

// Deletes the one payment row.
void ZahlungEntfernen(db::Database& d, qint32 IDZahlung);

// Gives payments without number the lowest free numbers; the count given.
// Throws std::runtime_error when no number up to 32767 is free.
int ZahlungdatenErgaenzen(db::Database& d);

// The reservation's invoice of kind "R" (through its own line); 0 for none.
qint32 RechnungDerBelegung(db::Database& d, qint32 IDBelegung);

// The sum of the invoice's payments and its open rest, in cents.
qint64 ZahlungenCent(db::Database& d, qint32 ReNummer);
qint64 RestCent(db::Database& d, qint32 ReNummer);

// ---- invoices list ----

// An invoice of the handed reservations.
struct ListenRechnung {
    qint32 ReNummer = 0;
    QString Renummer_eigen;
    QString Vorname;
    QString Nachname;
    QString Ort;
    QDate DatumRe;
    double BetragBrutto = 0;
};
// The invoices (kind "R") that hold a listed reservation or one of its
// items, each once, oldest first.
std::vector<ListenRechnung> RechnungenDerBelegungen(db::Database& d, const QString& Liste);

// One row of the invoices list: five cells and its colour.
struct Rechnungszeile {
    enum Farbe { Keine, Gelb, Lachs };
    QStringList Zellen;
    Farbe Hintergrund = Keine;
    bool Offen = false;  // the rest row of an invoice not paid to the cent
};
// Three rows per invoice (the invoice, "Summe Zahlungen:", "noch zu
// zahlen:"); the rows of every other invoice light yellow from the first,
// every rest row that is not 0 in cents salmon.
std::vector<Rechnungszeile> RechnungszeilenBilden(db::Database& d, const std::vector<ListenRechnung>& rechnungen);

// Row r (1-based below the heading) of the invoices list: the row of its
// invoice line and of its rest row.
int Rechnungskopfzeile(int r);
int Restzeile(int r);

// "1.250,00": an amount as the lists and fields show it, a rest of 0 cents
// as "0,00".
QString Betragstext(double betrag);
// The payment's amount field 'Betrag': it takes a sign (a refund is a
// negative payment).
Zahlfeld Zahlungsbetragsfeld();
// An amount as the one number reader reads it ("12.50" and "12,50" are
// 12,50, "1.250,00" is 1250, "-5" is -5). nullopt when it is no number or
// lies beyond 99.999.999,99 either way.
std::optional<double> BetragLesen(const QString& text);

} // namespace kv::zahlungen
