#pragma once
// The invoice object: the program-wide invoice settings (RechnungsEinstellungen,
// loaded into Prog().RechnungGlobal at start) together with the header of the
// document looked up last and the invoice operations that depend on them.
// The program keeps one instance for its whole run, RechnungGlobal().
#include "common/Programm.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace kv {

class clsRechnung : public RechnungsEinstellungen {
public:
    clsRechnung() = default;
    // An invoice object working with the given settings (usually
    // *Prog().RechnungGlobal); the header starts empty.
    explicit clsRechnung(const RechnungsEinstellungen& einstellungen)
        : RechnungsEinstellungen(einstellungen)
    {
    }

    // --- header of the document looked up last (only as current as that
    // lookup; an invalid date stands for a missing one) ---
    QDate RechDatum;              // DatumRe
    QString RechZahlart;          // Zahlart
    QString RechAnzahlung;        // Anzahlung, "Y"/"N"
    double RechMWST = 0;          // BetragMWST
    double RechBrutto = 0;        // BetragBrutto
    QDate RechBezDatum;           // BezahltDatumRe
    bool Ist_Rechnung = false;    // the document is an invoice
    QString Rabatt;               // discount kind, "Betrag" or "Prozent"
    QString Rabatt_Text;          // discount label
    double Rabatt_betrag = 0;     // discount value (amount or percent)
    QString Renummer_eigen;       // printed number text
    QString RE_TEXT;              // Re_TEXT1
    bool ReIstVollstBezahlt = false;

    // --- settlement and payment state; all run on Prog().DBBelegung ---
    //
    // A list argument is the text of one id or of several separated by ","
    // ("0" for none); every entry must be a whole number (std::invalid_argument
    // otherwise) and reaches SQL only as a bound value.

    // True while the reservation's guest or billing address still has
    // something open: items billed to it not settled, the reservation not
    // settled (offers never count), an overnight share unpaid, a document to
    // one of the addresses not fully paid, another reservation of the
    // addresses not settled; also for reservation 0. Documents of the two
    // addresses left without lines are cleaned up first. False after a
    // failure, which is shown.
    bool NochNichtBezahlt(qint32 IDBel);
    // True as soon as something of this one reservation is open or unpaid:
    // an item whose state is set and not "Ja", the row not settled (not an
    // offer), an overnight share unpaid, a document with a line of the
    // reservation or of one of its items not fully paid; also for 0. Runs
    // the clean-up of documents without lines first. False after a failure,
    // which is shown.
    bool NochNichtBezEinzReservierung(qint32 IDBelegung);
    // The sum of the payments assigned to the document, in whole cents; 0
    // when there is none.
    double ZahlungSumme_ProRechnung(qint32 idRechnung);
    // The payments assigned to the document add up to its gross amount, to
    // the cent (a larger sum is no); without payments: the gross amount is 0
    // (also for a missing document). Changes no header variable.
    bool RechnungIstVollstBezahlt(qint32 idRechnung);
    // IDBelegung not 0: the reservation's Abgerechnet becomes 0 for exactly
    // "Nein", else 2. IDBelegung 0: the item IDPosten gets WartenOderNein as
    // its AbgerechnetPo. Written at once; then pending events run.
    void WartenNeinSetzen(qint32 IDBelegung, qint32 IDPosten, const QString& WartenOderNein);
    // True when the reservation has items whose AbgerechnetPo is empty,
    // "Nein" or "Warten"; else, when ZweiteBedingung is set or
    // AbzuRechnendeBelegung is not 0, when the reservation is not
    // AbzuRechnendeBelegung and its Abgerechnet is set and not 1.
    bool offenePosten(qint32 IDBelegung, qint32 AbzuRechnendeBelegung, bool ZweiteBedingung);
    // True when every listed reservation that exists and is not split
    // (IST_Geteilt not "Y") has reservation lines and all of them lie on
    // documents of kind "R"; False for "0".
    bool BelegungAbgerechnet(const QString& IDListe);
    // True when an item (extra item or overnight share) of the listed
    // reservations is on no document of kind "R".
    bool ZusatzpostenOffen(const QString& IDListe);
    // True when a payment of the listed reservations is assigned to no
    // document yet.
    bool NochNichtZugeordneteZahlungen(const QString& strIDBelegungen);

    // A reservation on the documents (of any kind) whose running counter
    // ReZaehler is lnZaehler: from their reservation lines or their items;
    // 0 when there is none. Runs on Prog().DBBelegung, throws db::DbError.
    qint32 IDBelegungFindenVOnReZaehler(qint32 lnZaehler);

    // Fills the program-wide ZahlungsListe (invoices/Zahlungsliste.h) with
    // the payments of the reservation summed per payment date, oldest first;
    // a day whose payments add up to 0 (to the cent) is left out. Throws
    // db::DbError.
    void ZahlungenAuflisten_Belegung(qint32 IDBelegung);
};

// The program-wide invoice object (the record in Prog().RechnungGlobal,
// made a clsRechnung with the loaded settings on first use).
clsRechnung& RechnungGlobal();

// One line of the document being stored: a reservation (IDBelegung, item 0)
// or an item (IDPosten, reservation 0). The empty side is 0, never Null.
struct RechnungsPosition {
    qint32 IDBelegung = 0;
    qint32 IDPosten = 0;
    friend bool operator==(const RechnungsPosition&, const RechnungsPosition&) = default;
};

// The program-wide line list through which the invoice editor hands the
// lines of a document to the document store.
std::vector<RechnungsPosition>& RechnungsPositionen();

} // namespace kv
