/*
 * Sets the presets in Prog() first and then opens the editor, which is handed only aufruf
 * directly.
 */
#include "common/ReservierungsAufruf.h"

#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/Busy.h"

namespace kv {

void NeueReservierungOeffnen(const ReservierungsAufruf& aufruf)
{
    Programmzustand& P = Prog();
    P.VorgabeZimmerZeile = 0;
    P.VorgabeVon = Heute();
    // Rolls over month ends: 31 January gives 1 February.
    P.VorgabeBis = Heute().addDays(1);
    P.NeueReservierung = true;
    DoEvents();
    rufe(PlanFenster().Reservierung, aufruf);
}

} // namespace kv
