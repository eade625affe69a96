/*
 * Keeps the main window's single hook set, built on first call.
 */
#include "common/HauptfensterHaken.h"

namespace kv {

HauptfensterHaken& Hauptfenster()
{
    static HauptfensterHaken haken;
    return haken;
}

} // namespace kv
