#include "invoices/clsAbsender.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"

namespace kv {

clsAbsender::clsAbsender()
{
    const auto z = TextbausteinZeile(Arbeitsdatenbank(), QStringLiteral("Druckanzahl"));
    const double n = z ? Val(z->field(QStringLiteral("Inhalt")).toString()) : 0.0;
    Druckanzahl = n < 1 ? 1 : n > 10 ? 2 : int(n);
}

} // namespace kv
