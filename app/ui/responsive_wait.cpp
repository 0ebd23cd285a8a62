// Waiting for another process while the windows keep painting.
#include "app/ui/responsive_wait.h"

#include "runtime/errors.h"

namespace ui {
namespace {

// A 1 ms timer whose handler takes longer than that is always due again: a bounded number of
// timer messages per round keeps the process's end from going unnoticed.
constexpr int kTimersPerRound = 32;

// Each look at the queue names the kinds of message it is for (PM_QS_*). Without them a look
// counts every kind as seen, and the wait then sleeps through what arrived after that kind's own
// look: a timer handler's invalidation, say, would not be painted until the wait ends.
constexpr UINT kInputOnly = PM_REMOVE | PM_QS_INPUT | PM_QS_SENDMESSAGE;
constexpr UINT kPaintOnly = PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
constexpr UINT kTimersOnly = PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;

// Removes the queued mouse and keyboard messages, client and non-client. Taking a mouse
// message off the queue makes the system send WM_SETCURSOR, whose default puts the class
// cursor back, so the wait cursor is set again after each.
void DiscardInputShowing(HCURSOR waitCursor) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, kInputOnly)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, kInputOnly))
        SetCursor(waitCursor);
    while (PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, kInputOnly))
        SetCursor(waitCursor);
}

void DispatchPaintAndTimers() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, kPaintOnly))
        DispatchMessageW(&msg);
    for (int i = 0;
         i < kTimersPerRound && PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, kTimersOnly); ++i)
        DispatchMessageW(&msg);
}

} // namespace

void DiscardInput() {
    DiscardInputShowing(GetCursor());
}

std::size_t WaitResponsively(std::span<const HANDLE> handles) {
    const HCURSOR waitCursor = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR previous = SetCursor(waitCursor);
    const DWORD count = static_cast<DWORD>(handles.size());
    DWORD result = WAIT_FAILED;
    for (;;) {
        DiscardInputShowing(waitCursor);
        DispatchPaintAndTimers();
        // Wakes for messages that arrived since the queue was last looked at; those left in it
        // on purpose (posted messages for the loop) do not wake it again.
        result = MsgWaitForMultipleObjects(count, handles.data(), FALSE, INFINITE, QS_ALLINPUT);
        if (result != WAIT_OBJECT_0 + count)
            break;
    }
    DiscardInputShowing(waitCursor);
    SetCursor(previous);
    if (result >= WAIT_OBJECT_0 + count)
        runtime::ThrowLastError(L"MsgWaitForMultipleObjects");
    return result - WAIT_OBJECT_0;
}

} // namespace ui
