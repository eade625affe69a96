#pragma once
// Details of a stored document for its printed body.
#include <QString>
#include <QtGlobal>

namespace kv {

class clsRechnungDetail {
public:
    // The document's date as German date text; today's when there is no
    // such document. An empty date is a failure for the caller.
    QString DatumVonIDRechnung(qint32 idRechnung);
};

} // namespace kv
