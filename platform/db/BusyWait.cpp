// The wait for a lock another connection holds: short sleeps up to a limit.
#include "platform/db/BusyWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

namespace kv::db {

namespace {

// The sleeps of one wait: kFirst of 1 ms, then 2 ms up to call kSecond (200
// ms of waiting), then 5 ms each.
constexpr int kFirst = 10;
constexpr int kSecond = 105;

// The sleeps before the count-th call, ms.
std::int64_t waitedBefore(int count)
{
    const std::int64_t c = std::max(count, 0);
    return std::min<std::int64_t>(c, kFirst) + 2 * std::clamp<std::int64_t>(c - kFirst, 0, kSecond - kFirst)
           + 5 * std::max<std::int64_t>(c - kSecond, 0);
}

int busyHandler(void* limit, int count)
{
    return busyWaitStep(count, int(reinterpret_cast<std::intptr_t>(limit))) ? 1 : 0;
}

} // namespace

int busyDelayMs(int count, int limitMs)
{
    const int delay = count < kFirst ? 1 : count < kSecond ? 2 : 5;
    const std::int64_t left = std::int64_t(limitMs) - waitedBefore(count);
    return int(std::clamp<std::int64_t>(left, 0, delay));
}

bool busyWaitStep(int count, int limitMs)
{
    const int delay = busyDelayMs(count, limitMs);
    if (delay <= 0)
        return false;
    sqlite3_sleep(delay);
    return true;
}

void setBusyWait(sqlite3* h, int limitMs)
{
    if (limitMs <= 0)
        sqlite3_busy_handler(h, nullptr, nullptr);
    else
        sqlite3_busy_handler(h, &busyHandler, reinterpret_cast<void*>(std::intptr_t(limitMs)));
}

} // namespace kv::db
