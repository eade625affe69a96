#pragma once
// Opening the working connection again after a backup has closed it.

namespace kv {

// Opens the working connection again: the sample database in sample mode,
// otherwise the link database of the program folder; sets PfadLokalDB. The
// workstation store DBBeispiel is opened again when it was closed.
// Throws db::DbError.
void ArbeitsverbindungOeffnen();

} // namespace kv
