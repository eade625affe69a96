#pragma once
// The plan's scroll values, shared by the plan's layout and the settings
// dialog's apply.
#include "common/Programm.h"

namespace kv {

// The scroll values for `anzahlZimmer` rooms of which `zimmerSichtbar` are
// shown at once, each row `kastenhoehe` + 30 twips high: maximum (rooms + 1)
// rows, small step the maximum divided by the rows beyond those shown plus
// one (to the nearest whole number, a half to the even one), large step five
// small ones. Only when more rooms than shown (the caller tests it).
void BildlaufwerteBerechnen(Bildlaufwerte& B, int anzahlZimmer, int zimmerSichtbar, int kastenhoehe);

} // namespace kv
