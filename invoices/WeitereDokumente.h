#pragma once
// The further-documents menus: files of the user's choice, each opened with
// the desktop's program after the current guest was written beside it as
// adresse.doc when the entry's export flag is "Ja". The reservation list has
// entries 1 to 5, the reservation editor entries 6 to 10 of the same store
// (clsPfade, common/Verknuepfung.h); both menus open and set up an entry
// here.
#include <QString>
#include <functional>

namespace kv {

class clsPfade;

// The entry (1 to 5) for the answer to "Für welchen Eintrag ...": a whole
// number (the text's leading number, point as decimal separator); 0 for
// anything else ("0", "6", "5.5", a word, nothing).
int DokumentEintrag(const QString& Antwort);

// Opens entry k of Pfade. When its export flag is "Ja" the address that
// Adresse gives (asked only then) is first written beside the file and the
// export is reported, done or failed; then the file opens, and an empty
// path or a file that does not open is reported. Throws what Adresse or the
// export throws.
void WeiteresDokumentOeffnen(const clsPfade& Pfade, int k, const std::function<qint32()>& Adresse);

// "&Pfade ...": asks which entry (1 to 5), a name for the menu, the file (any
// file the desktop opens, from the program folder on) and whether the
// address is exported first, then stores entry number + Versatz. False when
// the user stopped on the way (nothing stored); true when the entry was
// stored and the caller's menu should read its names anew.
bool WeiteresDokumentEinrichten(clsPfade& Pfade, int Versatz);

} // namespace kv
