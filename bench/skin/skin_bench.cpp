// The skin's costs on a real form:
//   a skinned command button's repaint against the same unskinned button's WM_PAINT, in one run;
//   the timer messages a skinned form receives while it stands idle with the pointer away,
//   after the pointer has crossed one of its buttons (hover timers must stop when it leaves).
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "skin/engine/engine.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Repaints per timed run, rounds per button, idle time; the command line may change them:
//   skin_bench.exe [REPAINTS [ROUNDS [IDLE_MS]]]
int g_repaints = 2000;
int g_rounds = 5;
int g_idleMs = 5000;

// Dispatches what is queued; returns the number of WM_TIMER messages among it.
int PumpFor(DWORD ms) {
    int timers = 0;
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER)
                ++timers;
            DispatchMessageW(&msg);
        }
    }
    return timers;
}

// Microseconds per full repaint (invalidate and paint at once) of `button`.
double MicrosecondsPerRepaint(HWND button) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < g_repaints; ++i)
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
           static_cast<double>(frequency.QuadPart) / g_repaints;
}

POINT Centre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_repaints = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        g_rounds = std::max(1, std::atoi(argv[2]));
    if (argc > 3)
        g_idleMs = std::max(0, std::atoi(argv[3]));

    runtime::Form form(L"SkinBench");
    runtime::CommandButton plain(form, L"Plain");
    runtime::CommandButton skinned(form, L"Skinned");
    for (runtime::CommandButton* button : {&plain, &skinned})
        button->SetCaption(L"确认");
    plain.Move(600, 600, 1215, 375);
    skinned.Move(600, 1500, 1215, 375);
    form.Show();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3);
    PumpFor(50);

    std::vector<std::shared_ptr<skin::cVantrelEngine>> engines;
    engines.push_back(skin::cVantrelEngine::Create());
    engines.back()->SchemeColor(2);
    engines.back()->Attach(skinned);
    PumpFor(50);

    // Rounds alternate the two buttons so that a slow patch of the machine hits both; the best
    // round of each counts.
    double plainUs = 1e30, skinnedUs = 1e30;
    for (int round = 0; round < g_rounds; ++round) {
        plainUs = std::min(plainUs, MicrosecondsPerRepaint(plain.hWnd()));
        skinnedUs = std::min(skinnedUs, MicrosecondsPerRepaint(skinned.hWnd()));
    }
    std::printf("%d repaints per run, best of %d rounds\n", g_repaints, g_rounds);
    std::printf("unskinned button WM_PAINT: %8.1f us\n", plainUs);
    std::printf("skinned button repaint:    %8.1f us\n", skinnedUs);

    // Idle: every button skinned, the pointer crosses one and leaves, then nothing happens.
    engines.push_back(skin::cVantrelEngine::Create());
    engines.back()->Attach(plain);
    const POINT over = Centre(skinned.hWnd());
    SetCursorPos(over.x, over.y);
    POINT client = over;
    ScreenToClient(skinned.hWnd(), &client);
    SendMessageW(skinned.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    const int hoverTicks = PumpFor(200);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3);
    PumpFor(100); // the first tick after the pointer left stops the timer
    const int idleTimers = PumpFor(static_cast<DWORD>(g_idleMs));
    std::printf("timer messages while the pointer was over a button (200 ms): %d\n", hoverTicks);
    std::printf("timer messages during %d ms idle with the pointer away: %d\n", g_idleMs,
                idleTimers);

    std::printf("BENCH repaint-ratio-button %.3f x goal <= 2.0\n", skinnedUs / plainUs);
    std::printf("BENCH idle-timer-messages %d count goal <= 0\n", idleTimers);

    engines.clear();
    form.Unload();
    return 0;
}
