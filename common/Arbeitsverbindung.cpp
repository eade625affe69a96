/*
 * Reopens the working connection held in the program state, choosing path and kind of opening by
 * sample mode, and then the workstation store if it exists but is closed.
 */
#include "common/Arbeitsverbindung.h"

#include "common/Programm.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

namespace kv {

void ArbeitsverbindungOeffnen()
{
    Programmzustand& p = Prog();
    auto& ws = db::Workspace::instance();
    const QString pfad = p.Beispielmodus ? p.PfadBeispielDB : programFolder() + u'/' + p.DBNameLokal;
    // Set before opening: if that throws, the path is already new while DBBelegung is unchanged.
    p.PfadLokalDB = pfad;
    p.DBBelegung = p.Beispielmodus ? ws.openDatabase(pfad, databasePassword())
                                   : ws.openLinkDatabase(pfad, databasePassword());
    // The workstation store, when a restore closed every connection.
    if (p.DBBeispiel && !p.DBBeispiel->isOpen())
        p.DBBeispiel = ws.openDatabase(programFolder() + u'/' + p.DBNameBeispiel, databasePassword());
}

} // namespace kv
