// The instance rule of a program name on any name: never a crash; the answer
// is 0, 1 or 2 or a refusal with its message, and it agrees with Val of the
// name rounded halves-to-even; the names of an accepted instance are formed.
#include "fuzz/FuzzCheck.h"
#include "platform/GermanFormat.h"
#include "platform/Instance.h"

#include <QFileInfo>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString argv0 = kv::fuzz::utf8Text(data, size);
    const kv::InstanceChoice c = kv::instanceFromProgramName(argv0);
    using O = kv::InstanceChoice::Outcome;
    if (c.outcome != O::Ok) {
        KV_FUZZ_CHECK(!c.message.isEmpty(), argv0);
        return 0;
    }
    KV_FUZZ_CHECK(c.message.isEmpty(), argv0);
    KV_FUZZ_CHECK(c.number < 3 && c.number >= -32768, argv0);

    QString name = QFileInfo(argv0).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    KV_FUZZ_CHECK(double(c.number) == std::nearbyint(kv::Val(name)), argv0);

    const kv::InstanceNames n = kv::InstanceNames::forInstance(c.number);
    KV_FUZZ_CHECK(n.DBNameZentral.endsWith(QLatin1String(".mdb")), argv0);
    KV_FUZZ_CHECK(c.number != 0 || n.DBNameZentral == QLatin1String("Zentral.mdb"), argv0);
    return 0;
}
