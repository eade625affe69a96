#pragma once
// The invoice object: the program-wide invoice settings (RechnungsEinstellungen,
// loaded into Prog().RechnungGlobal at start) together with the header of the
// document looked up last and the invoice operations that depend on them.
// The program keeps one instance for its whole run, RechnungGlobal().
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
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

    // --- document lookups (invoices/clsRechnungNachschlagen.cpp) ---
    //
    // All run on Prog().DBBelegung and report nothing themselves: a database
    // failure reaches the caller as db::DbError. Where several rows match
    // and nothing else decides, the lowest key (or the first line in line
    // order) is taken.

    // The document with a line of the reservation IDBel (when not 0) or of
    // the item IDPosten (when IDBel is 0; item 0 is no item), of any kind,
    // and its header loaded (RechnungsdatumZahlartFinden). None: 0, and
    // RechZahlart "", RechDatum missing, RechBrutto and RechMWST 0,
    // Renummer_eigen "0", RechAnzahlung "N"; the rest of the header stays.
    qint32 RechnungFinden(qint32 IDBel, qint32 IDPosten);
    // The reservations of the document's lines (an item line gives its
    // item's reservation), each once, in line order, joined by ","; "" for
    // a document without lines.
    QString AlleBelegungenFindenFuerRechnung(qint32 idRechnung);
    // Loads the header variables from the stored document (see the class
    // members above; BezugZahlungsziel from Anz_Vor_Reise). A missing
    // document clears the amounts, paid date and text and keeps the rest.
    // Then, when no discount was stored, the editor's discount boxes
    // (Rechnungskopf()) count when the amount box's leading number is not
    // 0; an amount text that then is no German number throws
    // std::invalid_argument. Only reads the editor's boxes.
    void RechnungsdatumZahlartFinden(qint32 idRechnung);
    // The reservations billed together with the reservation: the members of
    // its block booking joined by "," (ascending), else the reservation id
    // alone as text. With IDPosten not 0, an existing item's reservation
    // first replaces the caller's IDBelegung (0 when the item has none).
    QString AlleBelegungenAufListen(qint32& IDBelegung, qint32 IDPosten);
    // IST_Geteilt of the reservation: "N" when empty, "" when the
    // reservation is missing. The text form takes digits only (blanks
    // around allowed); anything else throws std::invalid_argument.
    QString IstGeteilt(qint32 IDBelegung);
    QString IstGeteilt(const QString& IDBelegung);
    // Writes the kind letter ("R", "A", "B") of a stored document; a missing
    // document changes nothing.
    void IST_Rechnung_Sezten(const QString& Rechnung_Angebot_Best, qint32 idRechnung);
    // The stored document is an invoice (kind "R" or "Y").
    bool IST_RechnungDB(qint32 idRechnung);
    // The reservation of the item; 0 when the item or its reservation is missing.
    qint32 IDBelegungFinden(qint32 IDPosten);
    // A reservation of the documents (of any kind) whose running counter
    // ReZaehler is lnZaehler (the plan's "Rechnungen suchen"): from their
    // reservation lines or their items (the lowest); 0 when there is none.
    qint32 IDBelegungFindenVOnReZaehler(qint32 lnZaehler);

    // --- payment lists (invoices/Beleglisten.h) ---
    //
    // Each build starts its list anew; database failures reach the caller
    // (the list then holds what was read so far).

    // ZahlungsListe: the payments assigned to the document, by the display
    // number of their room (as text: "10" before "2"), then date; payments
    // without reservation, or whose reservation or room is gone, follow
    // with an empty room.
    void ZahlungenAuflisten(qint32 idRechnung);
    // ZahlungsListe: the reservation's payments summed per payment date (in
    // whole cents); days summing to 0 are left out; IdZahlung 0.
    void ZahlungenAuflisten_Belegung(qint32 IDBelegung);

    // --- storing and cancelling (invoices/clsRechnungSpeichern.cpp) ---
    //
    // Both read the editor's header from Rechnungskopf() and write back the
    // number text, the key (txtReNummer, with NichtFuellen set around it)
    // and the amount boxes. Each runs in one write transaction (BEGIN
    // IMMEDIATE): a second workstation waits and numbers after the first.
    // A failure rolls everything back, is shown (information icon, program
    // title) and gives False.

    // Storno: cancels the document idRechnung (its reservations back to open
    // unless split, its items "Nein", payments without reservation to the
    // document's first reservation, every payment off the document, lines
    // and row deleted). Else stores the document idRechnung (0: a new one,
    // whose key is written back): key, counter of the kind (kept when the
    // document has one), number text when the number box is empty or "0",
    // header, the lines of RechnungsPositionen() (taken off the documents
    // that held them), the stay's unassigned payments of an invoice line
    // whose stay has no open item, the discount, and the totals the printed
    // body computes from those lines (BelegSummen), shown in txtMWST,
    // txtBrutto and txtNetto; unless
    // OhneAbrechnung, the lines settled and the kind "R". IstRechnung: an
    // invoice ("R", ReZaehler); else an offer ("A", Ist_Angebot) or a
    // confirmation ("B"), BesZaehler. On failure idRechnung, the number
    // box, txtReNummer "0" and empty txtMWST/txtBrutto.
    // A line that already lies on another invoice (kind "R" or "Y") is
    // left there and taken out of RechnungsPositionen(); when that leaves no
    // line, nothing is stored, ZeilenBereitsAbgerechnet is set and the
    // message says so; otherwise the document is stored without them and a
    // message after the store names them.
    bool ReZuordnungen(bool Storno, qint32& idRechnung, bool OhneAbrechnung, bool IstRechnung);
    // Set by the last ReZuordnungen when all its lines lay on other invoices.
    bool ZeilenBereitsAbgerechnet = false;
    // Rewrites header, discount and totals (from the stored lines) of the
    // stored document; False for
    // 0 (nothing written) and after a failure (the editor's boxes unchanged).
    bool ReDatenSpeichern(qint32 RechnungsNummer);

    // The header of a stored document as the editor shows it: the boxes
    // right after they were filled from the file (or after a store), and
    // the stored row as read before them. With it, a store of the same
    // document writes its header against it: a header field another
    // workstation changed meanwhile and the user left alone stays as the
    // other wrote it, and one changed on both sides (to different values)
    // refuses the store with a message naming the fields; nothing is written
    // then and the editor keeps its input. Without it (a new document) the
    // store writes the header as shown.
    struct Kopfstand {
        qint32 ReNummer = 0;
        RechnungsKopf Gezeigt;
        db::Zeilenstand Zeile;
    };
    std::optional<Kopfstand> KopfGeladen;
    // The editor has just shown the header of `idRechnung` as loaded by the
    // last RechnungsdatumZahlartFinden of it: `gezeigt` becomes the loaded
    // state (a discount taken from the boxes because none was stored counts
    // as no discount). 0 or another document's header clears it.
    void KopfGezeigt(qint32 idRechnung, const RechnungsKopf& gezeigt);
    // The editor set the billing address box itself (from the chosen row):
    // that address counts as shown, not as the user's change.
    void KopfAdresseGezeigt(qint32 adresse)
    {
        if (KopfGeladen)
            KopfGeladen->Gezeigt.cboGastNeu = adresse;
    }
    // Set by the last ReZuordnungen or ReDatenSpeichern when another
    // workstation had changed a header field the user changed too.
    bool KopfAbgewiesen = false;
    // The header columns of tbRechnungen the editor shows and writes.
    static const QStringList& KopfSpalten();
    // The key the store gives a new document (NaechsterBelegSchluessel):
    // gaps are filled when FreieFuellenAngebot is "Alle". The own number the
    // editor proposes is this key.
    qint64 NaechsterSchluessel(db::Database& d) const;

private:
    // The lines the last store left out because another invoice holds them
    // (named for the message after the commit).
    QStringList m_weggelassen;
    // The header row as RechnungsdatumZahlartFinden read it, before its
    // values, and whether the discount came from the editor's boxes.
    db::Zeilenstand m_kopfZeile;
    bool m_rabattAusEingabe = false;
    // The header state a store in progress leaves behind (taken over after
    // its commit).
    std::optional<Kopfstand> m_kopfNachher;
    void stornieren(db::Database& d, qint32 k);
    void speichern(db::Database& d, qint32& idRechnung, bool OhneAbrechnung, bool IstRechnung, const QString& art);
    void zeilenSchreiben(db::Database& d, qint32 key, bool IstRechnung);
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
