/*
 * Deletes a reservation or its block membership and answers whether a key belongs to a block, each
 * on the connection the caller passes in.
 */
#include "reservation/Entfernen.h"

#include "platform/db/Database.h"

namespace kv {

void BelegungLoeschen(db::Database& d, qint32 idBelegung)
{
    db::Transaction t(d);
    // tbBlockbuchung is not among these three tables; a membership row is deleted by
    // AusBlockbuchungNehmen.
    d.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {idBelegung});
    d.execute(QStringLiteral("DELETE FROM tbRePosten WHERE IDBelegung = ?"), {idBelegung});
    d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDBelegung = ?"), {idBelegung});
    t.commit();
}

void AusBlockbuchungNehmen(db::Database& d, qint32 idBelegung)
{
    d.execute(QStringLiteral("DELETE FROM tbBlockbuchung WHERE IDBelegung = ?"), {idBelegung});
}

bool Blockbuchung(db::Database& d, const QString& kuerzel)
{
    // The inner join yields a row only for a member, so the existence of a row is the answer.
    return d.scalar(QStringLiteral("SELECT tbBlockbuchung.IDBlockbuchung FROM tblBelegung "
                                   "INNER JOIN tbBlockbuchung ON tblBelegung.ID = tbBlockbuchung.IDBelegung "
                                   "WHERE tblBelegung.Kürzel = ? LIMIT 1"),
                    {kuerzel})
        .isValid();
}

} // namespace kv
