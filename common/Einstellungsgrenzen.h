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

} // namespace kv
