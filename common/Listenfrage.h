#pragma once
// The question every window asks before an entry of one of its list boxes
// is deleted with F2.

namespace kv {

// Asks "Soll dieser Eintrag aus der Liste entfernt werden?" (caption
// "Listeneinträge löschen"); true when the user answered Yes.
bool ListeneintragEntfernenBestaetigt();

} // namespace kv
