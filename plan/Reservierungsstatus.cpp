/*
 * Each helper runs a single statement with bound parameters on the shared connection and keeps
 * nothing between calls, so every answer comes from the database.
 */
#include "plan/Reservierungsstatus.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

bool fktIstAngebot(qint32 ID)
{
    const db::Recordset rs = Prog().DBBelegung->openRecordset(
        QStringLiteral("SELECT tblBelegung.ID FROM tblBelegung "
                       "INNER JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID "
                       "WHERE tblBelegung.ID = ? "
                       "AND (tblBelegung.Gelöscht <> 0 OR lower(tbBelegArten.BelegungsArt) = 'angebot')"),
        {ID});
    // The ID selects the row, so one hit decides; an unknown ID leaves the result empty and gives
    // false.
    return !rs.eof();
}

void subCheckedSetzen(bool Checked, qint32 ID)
{
    Prog().DBBelegung->execute(QStringLiteral("UPDATE tblBelegung SET Checked = ? WHERE ID = ?"),
                               {Checked, ID});
}

} // namespace kv
