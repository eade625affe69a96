#include "invoices/clsADresse.h"

#include "common/Adressnamen.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

qint32 clsADresse::AdrSuchen(const QString& sName)
{
    // A range of the last-name index, never the whole list.
    QString name;
    const qint32 id = AdresseMitNamensanfang(sName, &name);
    if (id != 0)
        Suchname = name;
    return id;
}

bool clsADresse::AdrSuchenID(qint32 IDAdresse) const
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT ID FROM Address WHERE ID = ?"), {IDAdresse})
        .isValid();
}

} // namespace kv
