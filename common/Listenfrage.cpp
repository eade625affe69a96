/*
 * Puts one fixed Yes/No question to the user; an answer other than Yes counts as refusal.
 */
#include "common/Listenfrage.h"

#include "platform/Messages.h"

namespace kv {

bool ListeneintragEntfernenBestaetigt()
{
    return MsgBox(QStringLiteral("Soll dieser Eintrag aus der Liste entfernt werden?"),
                  MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Listeneinträge löschen"))
           == MsgResult::Yes;
}

} // namespace kv
