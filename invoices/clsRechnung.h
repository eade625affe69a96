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
};

} // namespace kv
