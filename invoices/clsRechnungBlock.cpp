// The reservations of a block booking, as the payment dialog lists them.
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace kv {

// An item number overrides IDBelegung with the item's reservation; an item that is missing or has
// no reservation leads to "0".
QString clsRechnung::AlleBelegungenAufListen(qint32 IDBelegung, qint32 IDPosten)
{
    db::Database& d = Arbeitsdatenbank();
    if (IDPosten != 0) {
        const QVariant id =
            d.scalar(QStringLiteral("SELECT IDBelegung FROM tbRePosten WHERE IDRePosten = ?"), {IDPosten});
        IDBelegung = id.isValid() && !id.isNull() ? qint32(id.toLongLong()) : 0;
    }
    // The self join goes from the reservation to its block and back to the block's members, itself
    // included.
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT DISTINCT m.IDBelegung FROM tbBlockbuchung b "
                       "JOIN tbBlockbuchung m ON m.IDBlockbuchung = b.IDBlockbuchung "
                       "WHERE b.IDBelegung = ? ORDER BY m.IDBelegung"),
        {IDBelegung});
    QStringList ids;
    for (; !rs.eof(); rs.moveNext())
        ids << QString::number(rs.field(0).toLongLong());
    // A reservation outside a block is returned alone, so the list has at least one entry.
    return ids.isEmpty() ? QString::number(IDBelegung) : ids.join(u',');
}

} // namespace kv
