#pragma once
// The hourglass during long work, and the yield to the message loop of long
// loops (Screen.MousePointer and DoEvents).
namespace kv {

// Shows the busy pointer for its lifetime. Nests.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The pointer as one switch, for code that sets the hourglass in one place and
// the default pointer in another: setting it busy twice needs only one reset.
void setBusyPointer(bool busy);

// Lets the message loop handle what is waiting (painting, input), then returns.
void DoEvents();

} // namespace kv
