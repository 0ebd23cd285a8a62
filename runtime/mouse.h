// Turns one window's mouse messages into MouseDown, MouseMove, MouseUp and Click events of the
// object under the pointer (the window itself or a windowless control it hosts). A button
// press captures the mouse so that the matching release reaches the same object.
#pragma once

#include "runtime/event.h"

#include <windows.h>

#include <functional>

namespace runtime {

struct MouseTarget {
    MouseEvents* events = nullptr;
    RECT bounds{};       // in the window's client pixels
    double unitsX = 1.0; // event units per pixel
    double unitsY = 1.0;
};

class MouseRouter {
public:
    using HitTest = std::function<MouseTarget(POINT clientPoint)>;

    // Handles WM_MOUSEMOVE, the button and double-click messages and WM_CAPTURECHANGED; false
    // for others. A left double-click raises DblClick in place of the second MouseDown.
    bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const HitTest& hitTest);

private:
    MouseTarget captured_{};
    bool capturing_ = false;
    bool clickArmed_ = false;
};

int MouseButtonsFromKeys(WPARAM keys);
int ShiftState();

} // namespace runtime
