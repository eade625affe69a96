/*
 * Holds one shared set of window callbacks, created at first use.
 */
#include "common/Fensterdienste.h"

namespace kv {

Fensterdienste& Fenster()
{
    static Fensterdienste dienste;
    return dienste;
}

} // namespace kv
