/*
 * Holds the program state in a function-local static, built on the first call; database access
 * throws when DBBelegung is null.
 */
#include "common/Programm.h"

namespace kv {

Programmzustand& Prog()
{
    static Programmzustand zustand;
    return zustand;
}

db::Database& Arbeitsdatenbank()
{
    if (!Prog().DBBelegung)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Die Datenbank ist nicht geöffnet."), 0,
                          3420);
    return *Prog().DBBelegung;
}

} // namespace kv
