/*
 * Finds an unpaired double quote by the remainder of the count.
 */
#include "common/clsDoppAnf.h"

namespace kv {

bool clsDoppAnf::DoppZeichen(const QString& text) const
{
    return text.count(QLatin1Char('"')) % 2 == 1;
}

} // namespace kv
