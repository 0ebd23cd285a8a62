// Mouse message routing.
#include "runtime/mouse.h"

#include <windowsx.h>

namespace runtime {

int MouseButtonsFromKeys(WPARAM keys) {
    return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
           ((keys & MK_MBUTTON) ? 4 : 0);
}

int ShiftState() {
    return ((GetKeyState(VK_SHIFT) < 0) ? 1 : 0) | ((GetKeyState(VK_CONTROL) < 0) ? 2 : 0) |
           ((GetKeyState(VK_MENU) < 0) ? 4 : 0);
}

bool MouseRouter::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const HitTest& hitTest) {
    int pressed = 0; // the button a down or up message is about
    bool doubleClick = false;
    switch (message) {
    case WM_LBUTTONDBLCLK:
        doubleClick = true;
        message = WM_LBUTTONDOWN;
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        pressed = 1;
        break;
    case WM_RBUTTONDBLCLK: // only the left button double-clicks; others press again
        message = WM_RBUTTONDOWN;
        [[fallthrough]];
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        pressed = 2;
        break;
    case WM_MBUTTONDBLCLK:
        message = WM_MBUTTONDOWN;
        [[fallthrough]];
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        pressed = 4;
        break;
    case WM_MOUSEMOVE:
        break;
    case WM_CAPTURECHANGED:
        // Also when a handler released the capture itself (a window drag): the press that
        // took it can no longer end in a click.
        capturing_ = false;
        clickArmed_ = false;
        return false;
    default:
        return false;
    }

    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const MouseTarget target = capturing_ ? captured_ : hitTest(pt);
    const auto x = static_cast<float>((pt.x - target.bounds.left) * target.unitsX);
    const auto y = static_cast<float>((pt.y - target.bounds.top) * target.unitsY);
    const int shift = ShiftState();
    MouseEvents* events = target.events;

    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!capturing_) {
            SetCapture(window);
            capturing_ = true;
            captured_ = target;
        }
        // The release of a double-click's second press is no click.
        clickArmed_ = pressed == 1 && !doubleClick;
        if (events) {
            if (doubleClick) {
                Raise(window, events->OnDblClick);
            } else {
                Raise(window, events->OnMouseDown, pressed, shift, x, y);
            }
        }
        return true;
    case WM_MOUSEMOVE:
        if (events) {
            Raise(window, events->OnMouseMove, MouseButtonsFromKeys(wParam), shift, x, y);
        }
        return true;
    default: { // a button released
        const bool click = pressed == 1 && clickArmed_ && PtInRect(&target.bounds, pt);
        if (pressed == 1) {
            clickArmed_ = false;
        }
        if (events) {
            Raise(window, events->OnMouseUp, pressed, shift, x, y);
        }
        if (capturing_ && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
            ReleaseCapture();
        }
        if (click && events) {
            Raise(window, events->OnClick);
        }
        return true;
    }
    }
}

} // namespace runtime
