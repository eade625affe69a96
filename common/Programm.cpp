#include "common/Programm.h"

namespace kv {

Programmzustand& Prog()
{
    static Programmzustand zustand;
    return zustand;
}

} // namespace kv
