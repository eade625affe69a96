/*
 * The record is built on first use and lives until exit.
 */
#include "common/RechnungsKopf.h"

namespace kv {

RechnungsKopf& Rechnungskopf()
{
    static RechnungsKopf kopf;
    return kopf;
}

} // namespace kv
