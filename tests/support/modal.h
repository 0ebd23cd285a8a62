// Reaching into modal loops: a test that opens a message box, an input box or a common dialog
// is blocked in the box's own loop, so what it checks there runs from a timer of that loop.
#pragma once

#include <windows.h>

#include <functional>

namespace test {

// The thread's visible dialog box (window class "#32770"), or null.
HWND ModalDialog();

// While it lives, runs `act(dialog)` once from inside the loop of the first dialog box the
// thread shows, looked for every `period` milliseconds. One at a time per thread.
class WhileModal {
public:
    explicit WhileModal(std::function<void(HWND)> act, UINT period = 50);
    ~WhileModal();
    WhileModal(const WhileModal&) = delete;
    WhileModal& operator=(const WhileModal&) = delete;

    // Whether `act` has run.
    bool Ran() const;

private:
    UINT_PTR timer_ = 0;
};

} // namespace test
