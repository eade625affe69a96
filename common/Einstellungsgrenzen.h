#pragma once
// The limits of the numeric settings the settings dialog takes and the
// settings loader uses: the label the user sees, the range the value means
// (a printout count, days, a colour step, a room count) and the value used
// when a stored one lies outside it.
#include <QString>

namespace kv {

struct Einstellungsgrenze {
    const char* Bezeichnung;  // UTF-8, as the dialog labels the field
    int Kleinste;
    int Groesste;
    int Vorgabe;
    QString Name() const { return QString::fromUtf8(Bezeichnung); }
};

// "Texte" tab: the number of printouts.
inline constexpr Einstellungsgrenze kGrenzeDruckAnzahl{"Anz. Ausdrucke", 1, 99, 2};
// "Anzeige" tab: the laundry change intervals in days (towels, bed linen).
inline constexpr Einstellungsgrenze kGrenzeWaesche1{"Wechsel: alle … Tage", 1, 365, 7};
inline constexpr Einstellungsgrenze kGrenzeWaesche2{"Wechsel: alle … Tage", 1, 365, 3};
// "Anzeige" tab: the colour step of a stay's first day.
inline constexpr Einstellungsgrenze kGrenzeErsterTag{"Farbunterschied für den 1. Tag", 0, 255, 60};
// "Anzeige" tab: the number of rooms (the plan shows at most 70).
inline constexpr Einstellungsgrenze kGrenzeZimmer{"Anzahl (Räumlichkeiten)", 1, 70, 9};
// "Anzeige" tab: the rooms shown at once.
inline constexpr Einstellungsgrenze kGrenzeDarstellen{"Darstellen", 1, 70, 10};
// "Anzeige" tab: the height of a room row (a day box) in twips.
inline constexpr Einstellungsgrenze kGrenzeHoehe{"Höhe", 290, 420, 320};
// "Anzeige" tab: the days shown, as a 16-bit count (the dialog's bound
// follows the screen's width; the main window cuts a count back to what it
// draws); 0 is none stored yet.
inline constexpr Einstellungsgrenze kGrenzePlanTage{"Tage darstellen", 0, 32767, 0};
// "Anzeige" tab: the weekday marked, 1 Sunday to 7 Saturday; 0 (none stored
// yet) means Monday where it is used.
inline constexpr Einstellungsgrenze kGrenzeWochentag{"Jeden … markieren", 0, 7, 2};
// The reservation list's default display range: the index of one of its 27
// entries ("Alle" to "10 Jahre").
inline constexpr Einstellungsgrenze kGrenzeSuchenAnsicht{"Anzeige der Suche", 0, 26, 0};

} // namespace kv
