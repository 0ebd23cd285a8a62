#include "tests/support/pump.h"

namespace test {

namespace {

thread_local bool quitTaken = false;

void DispatchWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitTaken = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

void Pump(DWORD ms) {
    DispatchWaiting();
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        DispatchWaiting();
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
