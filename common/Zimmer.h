#pragma once
// The room list of the plan (Prog().ZimmerListe) and the small lookups
// around rooms and extra columns. All queries run on Prog().DBBelegung.
#include <QString>
#include <QtGlobal>

namespace kv {

// The system colour of menus, given to an extra column without a value.
inline constexpr qint32 kSystemfarbeMenue = qint32(0x80000004u);
inline constexpr qint32 kWeiss = 16777215;

// Reads every room with its extra-column values into ZimmerListe in room
// order; only the last room read is marked IstLetzter. An empty room table
// leaves the list as it was. Failures are shown; entries filled so far stay.
void ZimmerLaden();
// Reads each room's default price and guest count, in room order, into
// Prog().ZimmerVorgaben from index 1 on; an empty room table leaves them as
// they were. Failures are shown.
void VorgabeZimmerEinlesen();
// True when the working database has no settings row 'ZimVonBis' (the rooms
// the plan shows). A failure is shown and gives False.
bool ZimVonBisFehlt();
// Stores the first and last room row of the plan in the settings row
// 'ZimVonBis', appending the row when it is missing. Failures are shown.
void ZimVonBisSpeichern(int ErsteZeile, int LetzteZeile);
// Zimmernummer of the room shown as 'neueNummer'; 0 when none.
qint32 ZimmernummerVonNeueNummer(const QString& neueNummer);
// Default guest count of that room; 1 when it has none; 0 when there is no room.
int GaesteVorgabeVonNeueNummer(const QString& neueNummer);
// Colour of an extra-column value; white when there is no such value.
qint32 ZusatzFarbe(qint32 zusatzFeld);
// Caption of an extra-column value; "" when there is no such value.
QString ZusatzBeschriftung(qint32 zusatzFeld);
// Which extra columns any room uses: 0 none, 1 the first, 2 the second, 3 both.
int ZusatzspaltenModus();
// A field ("F1" .. "F5") of the settings row 'Beschriftungen'; "Bezeichnung"
// when the row is missing or the field is empty.
QString BeschriftungLesen(const QString& feld);

} // namespace kv
