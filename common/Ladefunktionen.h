#pragma once
// Loaders of the settings loader: the tariff list of the reservation editor,
// the reservation window size from the workstation store and the laundry and
// meal settings.
#include <QString>

namespace kv {

// Fills Prog().TarifListe from tblTarife of the working database: the amounts
// in ascending order, formatted "1.234,50"; 0 is skipped and leaves an empty
// entry at the end; no rows give one empty entry. A Tarif text that is not
// a number throws kv::db::DbError (the caller reports it).
void TarifeLaden();

// Reads 'Res_Groesse' from the workstation store (Prog().PfadBeispielDB)
// into Prog().ResGroesse; "gross" when the row is missing. Failures are
// reported and leave the value as it was.
void ResGroesseLesen();

// Reads the row 'Wäsche' of the working database into Prog().Waesche; a
// missing row is created with its defaults. Failures are reported; values
// not yet read keep what they held.
void WaescheEinstellungenLaden();

} // namespace kv
