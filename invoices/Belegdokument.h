#pragma once
// The document road of the invoice editor: after the print data of a
// stored invoice, confirmation or offer were written (cldWordSchnittstelle),
// the kind's main document is merged, saved and shown.
#include <QString>
#include <QtGlobal>

namespace kv {

enum class Belegart { Rechnung, Bestaetigung, Angebot };

// The kind text of the shared Word routines: "\Rechnung.doc" (main document
// "rechnung.doc", folder "Rechnungen"), "\Bestät.doc" ("Bestät.doc",
// "Bestätigungen"), "\VarAngebot.doc" ("VarAngebot.doc", "Angebote").
QString BelegartText(Belegart art);

// The short key (Kürzel) of a reservation: the name its documents are saved
// under, where the reservation editor opens them again. Empty when there is
// none. Throws db::DbError.
QString ReservierungsKuerzel(qint32 IDBelegung);

// Merges the kind's main document with "Rechn.doc" (its table with
// "ReDetail.rtf"), saves the result in the kind's folder under the short key
// (never over an earlier document; the main document's name when the key is
// empty) and shows it. False after a message naming why (no word
// processor, a missing or damaged data file or main document).
bool BelegdokumentZeigen(Belegart art, const QString& kuerzel);

} // namespace kv
