#pragma once
// The two sizes of the reservation editor: where the extra frame, the overlap
// warning and the help line stand, and how wide the window is. Plain numbers
// in twips, so that the rule is tested without the window.
#include <QString>
#include <QtGlobal>

namespace kv {

namespace reservierung {
// State colours of the editor (red in the low byte); handlers read a state
// from them, so the values are fixed.
inline constexpr qint32 FarbeGruen = 11403157;    // ADFF95: checked in, settled, paid, block member
inline constexpr qint32 FarbeHellrot = 10796031;  // A4BBFF: the opposite states
inline constexpr qint32 Schaltflaechenfarbe = qint32(0x8000000Fu);  // system button face
// Window height and the small form's width.
inline constexpr int Fensterhoehe = 9135;
inline constexpr int KleineBreite = 8280;
} // namespace reservierung

// The design positions the size rule starts from.
struct FormEntwurf {
    int Abbrechen0Left = 0;   // cancel button of the main area
    int Abbrechen0Width = 0;
    int ZusatzWidth = 0;      // the extra frame frZusatz
    int Abbrechen1Left = 0;   // cancel button inside frZusatz
    int Abbrechen1Width = 0;
};

struct FormGeometrie {
    int ZusatzLeft = 0;
    bool ZusatzEnabled = false;
    int Breite = 0;           // window width
    int WarnungLeft = 0;
    int WarnungTop = 0;
    int WarnungHeight = 0;
    QString WarnungText;      // caption of lbWarnungSchrift
    int HilfeBreite = 0;      // width of the help line
};

// The large form (gross true) shows frZusatz right of the main area, the
// small one pushes it past the window's right edge.
FormGeometrie FormGroesseBerechnen(bool gross, const FormEntwurf& e);

} // namespace kv
