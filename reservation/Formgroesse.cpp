/*
 * Computes the editor's layout for its large or small size from the design positions alone,
 * without touching a widget.
 */
#include "reservation/Formgroesse.h"

namespace kv {

FormGeometrie FormGroesseBerechnen(bool gross, const FormEntwurf& e)
{
    FormGeometrie g;
    if (gross) {
        g.ZusatzLeft = e.Abbrechen0Left;
        g.ZusatzEnabled = true;
        g.Breite = g.ZusatzLeft + e.ZusatzWidth + 120;
        // Abbrechen1Left counts from the frame's edge, so the frame's own left is added to get a
        // window position.
        g.WarnungLeft = g.ZusatzLeft + e.Abbrechen1Left;
        g.WarnungHeight = 5055;
        g.WarnungTop = 1395;
        g.WarnungText = QStringLiteral(" Ü b e r s c h n e i d u n g ");
        g.HilfeBreite = g.ZusatzLeft + e.Abbrechen1Left + e.Abbrechen1Width - 80;
    } else {
        g.HilfeBreite = 7995;
        g.Breite = reservierung::KleineBreite;
        // Outside the window while this sum is at least KleineBreite: 6900 + 1200 + 300 = 8400,
        // past 8280.
        g.ZusatzLeft = e.Abbrechen0Left + e.Abbrechen0Width + 300;
        g.ZusatzEnabled = false;
        g.WarnungLeft = 7515;
        g.WarnungHeight = 6405;
        g.WarnungTop = 45;
        g.WarnungText = QStringLiteral(" Ü b e r s c h n e i d u n g s w a r n u n g ");
    }
    return g;
}

} // namespace kv
