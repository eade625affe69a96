// Registers the windows the plan and the shared routines open through the
// window services (PlanFenster(), Fenster()).
#pragma once

namespace kv {

void FensterdiensteAnmelden();

} // namespace kv
