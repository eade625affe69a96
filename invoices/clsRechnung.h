#pragma once
// The invoice object (one program-wide instance, Prog().RechnungGlobal): the
// numbering and payment-term settings the settings loader fills and the
// numbering dialog writes. Plain public fields: setting one has no side effect.
#include <QString>
#include <QtGlobal>

namespace kv {

class clsRechnung {
public:
    QString VorNummer;                 // prefix of invoice numbers
    QString NachNummer;                // format of the date part
    QString FreieFuellen;              // gap policy of invoice numbers: "Alle" / "Freilassen"
    QString FreieFuellenAngebot;       // gap policy of offer and confirmation numbers
    qint32 AngebotsID = 100;           // booking kind that marks offers; 100: none does
    QString BezugZahlungsziel = QStringLiteral("Reiseantritt");
    int ZahlungszielvR = 0;            // payment days before arrival
    int ZahlungsZielnR = 0;            // payment days after the invoice date
    int ZahlungszielSkonto = 0;        // discount days
    int AnzahlungvR = 0;               // deposit days before arrival
    int AnzahlungnR = 0;               // deposit days after the invoice date
    double AnzProzentvR = 0;           // deposit percent before arrival
    double AnzProzentnR = 0;           // deposit percent after the invoice date

    // True while the reservation's guest or billing address still has
    // something open: items billed to it that are not settled, reservations
    // (not offers) not settled, or invoices to it without full payment; also
    // for reservation 0. False when all of it is settled and paid, and after
    // a failure (which is shown). Runs on Prog().DBBelegung.
    bool NochNichtBezahlt(qint32 IDBel);

    // The reservation editor's settled and paid states; each runs on
    // Prog().DBBelegung and throws db::DbError on a failure.
    //
    // True when the reservation has items whose AbgerechnetPo is empty,
    // "Nein" or "Warten"; with mitBelegung also when the reservation row
    // itself is not settled (Abgerechnet other than 1) and is not 'auslassen'.
    bool offenePosten(qint32 IDBelegung, qint32 auslassen, bool mitBelegung);
    // True when every listed reservation ("17" or "17,23") that is not split
    // (IST_Geteilt not "Y") is on an invoice of kind "R"; False for "0".
    bool BelegungAbgerechnet(const QString& IDListe);
    // True as soon as something of this one reservation is unsettled or
    // unpaid: an item not settled ("Ja"), the row not settled (and not an
    // offer), an overnight item without matching payment, or an invoice of
    // the reservation or its items not fully paid.
    bool NochNichtBezEinzReservierung(qint32 IDBelegung);
};

} // namespace kv
