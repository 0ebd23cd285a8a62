#include "tests/support/pump.h"

namespace test {

namespace {

thread_local bool quitTaken = false;

// Dispatches what the queue holds. A queue that never runs dry (a timer of one millisecond
// comes due again while its tick is handled) would keep this loop going, so once `end` has
// passed it stops after a batch of messages, whatever is left.
void DispatchWaiting(ULONGLONG end) {
    constexpr int kBatch = 100;
    MSG msg;
    for (int n = 1; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_QUIT) {
            quitTaken = true;
        } else {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (n % kBatch == 0 && GetTickCount64() >= end)
            return;
    }
}

} // namespace

void Pump(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    DispatchWaiting(end);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        DispatchWaiting(end);
    }
}

bool QuitPosted() {
    MSG msg;
    const bool queued = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    const bool posted = quitTaken || queued;
    quitTaken = false;
    return posted;
}

} // namespace test
