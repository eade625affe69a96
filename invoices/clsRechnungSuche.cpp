// Looking up the reservation of a document by its running number.
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

qint32 clsRechnung::IDBelegungFindenVOnReZaehler(qint32 lnZaehler)
{
    // The reservations on the documents with that counter: their own lines
    // and the reservations of their item lines; the lowest one.
    const QVariant id = Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT MIN(b) FROM ("
                       "SELECT z.IDBelegung AS b FROM tbRechnungen r JOIN tbRechnungen_zu_Posten z "
                       "ON z.IDRechnung = r.ReNummer WHERE r.ReZaehler = ? AND z.IDBelegung <> 0 "
                       "UNION "
                       "SELECT p.IDBelegung AS b FROM tbRechnungen r JOIN tbRechnungen_zu_Posten z "
                       "ON z.IDRechnung = r.ReNummer JOIN tbRePosten p ON p.IDRePosten = z.IDPostenRe "
                       "WHERE r.ReZaehler = ? AND z.IDPostenRe <> 0 AND p.IDBelegung <> 0)"),
        {lnZaehler, lnZaehler});
    return id.isValid() && !id.isNull() ? qint32(id.toLongLong()) : 0;
}

} // namespace kv
