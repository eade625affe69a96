#include "invoices/clsRechnungDetail.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

QString clsRechnungDetail::DatumVonIDRechnung(qint32 idRechnung)
{
    const db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT DatumRe FROM tbRechnungen WHERE ReNummer = ?"), {idRechnung});
    if (r.eof())
        return germanDate(Heute());
    const QDate datum = r.field(0).toDate();
    if (!datum.isValid())
        throw std::invalid_argument(
            QStringLiteral("Das Rechnungsdatum des Belegs %1 fehlt.").arg(idRechnung).toStdString());
    return germanDate(datum);
}

} // namespace kv
