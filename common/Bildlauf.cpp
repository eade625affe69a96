#include "common/Bildlauf.h"

#include <algorithm>
#include <cmath>

namespace kv {

void BildlaufwerteBerechnen(Bildlaufwerte& B, int anzahlZimmer, int zimmerSichtbar, int kastenhoehe)
{
    // In 32 bits: 70 rooms of a large row height pass 32,767.
    B.Maximalwert = (anzahlZimmer + 1) * (kastenhoehe + 30);
    const int zeilen = std::max(1, anzahlZimmer - zimmerSichtbar + 1);
    B.Schrittweite = int(std::nearbyint(double(B.Maximalwert) / double(zeilen)));
    B.KleineAenderung = B.Schrittweite;
    B.GrosseAenderung = 5 * B.Schrittweite;
}

} // namespace kv
