#pragma once
// How a connection waits for a lock another workstation holds: in short
// sleeps, so that a save waiting for another's commit or backup gets the
// lock soon after it is free, up to an overall limit.
struct sqlite3;

namespace kv::db {

// How long a connection of the program waits for a lock before it gives up
// with "busy", ms.
constexpr int kBusyTimeoutMs = 10000;

// The sleep before the count-th try again (count from 0, as the engine
// counts the calls of one wait), in ms: 1 ms at first, 2 ms after 10 ms of
// waiting, 5 ms after 200 ms; the last one shortened to end at limitMs, and
// 0 once the sleeps so far reach it (the wait then ends with "busy").
int busyDelayMs(int count, int limitMs);

// One call of a wait: sleeps busyDelayMs(count, limitMs) and returns true,
// or returns false at once when the limit is reached.
bool busyWaitStep(int count, int limitMs);

// Sets the wait of every lock on the connection (its attached files too):
// busyWaitStep with limitMs; limitMs <= 0 gives up at once.
void setBusyWait(sqlite3* h, int limitMs);

} // namespace kv::db
