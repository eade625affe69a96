#include "addresses/Adressverwaltung.h"

#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <exception>

namespace kv {

bool AdressverwaltungStarten(const QString& IDText)
{
    try {
        const QString programm = QString::fromLatin1(programs::Kontaktor);
        const auto& vorhanden = PlanFenster().ProgrammVorhanden;
        if (!vorhanden || !vorhanden(programm)) {
            MsgBox(QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."), MsgButtons::OK,
                   Prog().Programmtitel);
            return false;
        }
        FensterSuchen(false, QStringLiteral("Adressverwaltung"));
        DoEvents();
        if (Companions::instance().start(QString::fromUtf8(AdressverwaltungTitel), programm, {IDText}) == 0) {
            FehlerMelden(QStringLiteral("Die Adressverwaltung konnte nicht gestartet werden."));
            return false;
        }
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
    }
    return false;
}

} // namespace kv
