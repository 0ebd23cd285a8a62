#include "tests/support/modal.h"

#include <utility>

namespace test {

namespace {

// A thread timer's procedure has no room for a pointer: the one pending action lives here.
thread_local std::function<void(HWND)> pending;
thread_local bool ran = false;

void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = ModalDialog();
    if (dialog == nullptr || ran)
        return;
    KillTimer(nullptr, id);
    ran = true;
    if (auto act = std::exchange(pending, nullptr))
        act(dialog);
}

// Stops at the first visible dialog box; a named CALLBACK function, since a lambda does not
// convert to the 32-bit system's stdcall procedure type.
BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM out) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND ModalDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

WhileModal::WhileModal(std::function<void(HWND)> act, UINT period) {
    pending = std::move(act);
    ran = false;
    timer_ = SetTimer(nullptr, 0, period, &Look);
}

WhileModal::~WhileModal() {
    KillTimer(nullptr, timer_);
    pending = nullptr;
}

bool WhileModal::Ran() const {
    return ran;
}

} // namespace test
