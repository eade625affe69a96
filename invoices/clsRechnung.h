#pragma once
// The invoice object: the program-wide invoice settings (RechnungsEinstellungen,
// kept in Prog().RechnungGlobal) together with the invoice operations that
// depend on them.
#include "common/Programm.h"

#include <QtGlobal>

namespace kv {

class clsRechnung : public RechnungsEinstellungen {
public:
    clsRechnung() = default;
    // An invoice object working with the given settings (usually
    // *Prog().RechnungGlobal).
    explicit clsRechnung(const RechnungsEinstellungen& einstellungen)
        : RechnungsEinstellungen(einstellungen)
    {
    }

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

    // A reservation on the documents (of any kind) whose running counter
    // ReZaehler is lnZaehler: from their reservation lines or their items;
    // 0 when there is none. Runs on Prog().DBBelegung, throws db::DbError.
    qint32 IDBelegungFindenVOnReZaehler(qint32 lnZaehler);
};

} // namespace kv
