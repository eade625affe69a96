/*
 * Picks the text of a caught exception by its dynamic type and shows it in a message box.
 */
#include "common/Fehlermeldung.h"

#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

namespace kv {

QString Fehlerbeschreibung(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->description();
    // what() must hold UTF-8, or umlauts come out garbled.
    return QString::fromUtf8(e.what());
}

void FehlerMelden(const QString& beschreibung)
{
    MsgBox(beschreibung, MsgIcon::Information, Prog().Programmtitel);
}

void FehlerMelden(const std::exception& e)
{
    FehlerMelden(Fehlerbeschreibung(e));
}

} // namespace kv
