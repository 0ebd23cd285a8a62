// Raising events to their handlers. A handler traps nothing: a run-time error it lets escape
// ends the program with the standard report, owned by the window the event belongs to.
#pragma once

#include "runtime/errors.h"

#include <windows.h>

#include <functional>
#include <type_traits>
#include <utility>

namespace runtime {

template <typename Handler, typename... Args>
void Raise(HWND source, const Handler& handler, Args&&... args) {
    if constexpr (std::is_constructible_v<bool, const Handler&>) {
        if (!handler) {
            return;
        }
    }
    try {
        handler(std::forward<Args>(args)...);
    } catch (const RuntimeError& error) {
        ReportAndEnd(source ? GetAncestor(source, GA_ROOT) : nullptr, error);
    }
}

// Mouse button codes (1 left, 2 right, 4 middle) and shift state (1 Shift, 2 Ctrl, 4 Alt).
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

// The mouse events of forms and controls. A double-click with the left button raises, in order:
// MouseDown, MouseUp, Click, DblClick, MouseUp (the second press raises no MouseDown and its
// release no Click).
struct MouseEvents {
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;
};

} // namespace runtime
