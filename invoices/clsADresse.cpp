#include "invoices/clsADresse.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

qint32 clsADresse::AdrSuchen(const QString& sName)
{
    if (sName.trimmed().isEmpty())
        return 0;
    QString muster;
    for (const QChar c : sName) {
        if (c == u'\\' || c == u'%' || c == u'_')
            muster += u'\\';
        muster += c;
    }
    muster += u'%';
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT ID, LastName FROM Address WHERE LastName LIKE ? ESCAPE '\\' "
                       "ORDER BY LastName, ID LIMIT 1"),
        {muster});
    if (r.eof())
        return 0;
    Suchname = r.field(1).toString();
    return qint32(r.field(0).toLongLong());
}

bool clsADresse::AdrSuchenID(qint32 IDAdresse) const
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT ID FROM Address WHERE ID = ?"), {IDAdresse})
        .isValid();
}

} // namespace kv
