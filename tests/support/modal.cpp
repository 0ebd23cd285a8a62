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

} // namespace

HWND ModalDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(out) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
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
