// Message pumps for tests that drive real windows: pump for a while, or until something holds
// with a generous deadline, so that a loaded machine slows a test down instead of failing it.
#pragma once

#include <windows.h>

namespace test {

// How long PumpUntil waits by default. Far longer than anything takes on an idle machine: a
// condition that holds at all holds long before it, and only a fault reaches it.
inline constexpr DWORD kDeadline = 5000;

// Dispatches the messages waiting in the thread's queue, then goes on dispatching them as they
// arrive for about `ms` milliseconds. Bounded by time even when messages never stop coming
// (a 1 ms timer): past the time it returns after at most a hundred more. A WM_QUIT is taken
// out of the queue and kept for QuitPosted, so that a form that ends its "program" does not
// stop the pumping.
void Pump(DWORD ms = 0);

// Whether a WM_QUIT was posted since the last call: one a pump took, or one still queued.
// Forgets it, so the next test starts clean.
bool QuitPosted();

// Pumps until `done()` holds or `deadline` milliseconds have gone; returns whether it held.
// Timer tests wait this way for a number of ticks rather than count the ticks of a fixed window.
template <typename Done> bool PumpUntil(Done&& done, DWORD deadline = kDeadline) {
    const ULONGLONG end = GetTickCount64() + deadline;
    Pump();
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        Pump(5);
    }
    return true;
}

} // namespace test
