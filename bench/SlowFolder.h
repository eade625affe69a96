#pragma once
// A folder whose database reads come late, as on a slow network share:
// while a SlowFolder lives, every read of a database file below its folder
// (pages, journal) waits the given time first. It is the engine's default
// file layer meanwhile, so only connections opened during its life see it.
#include <QString>
#include <chrono>

namespace kv::bench {

class SlowFolder {
public:
    SlowFolder(const QString& folder, std::chrono::microseconds delay);
    ~SlowFolder();
    SlowFolder(const SlowFolder&) = delete;
    SlowFolder& operator=(const SlowFolder&) = delete;
    // Reads delayed so far.
    static long long reads();
};

} // namespace kv::bench
