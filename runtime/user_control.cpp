// User controls.
#include "runtime/user_control.h"

#include "runtime/mouse.h"

namespace runtime {

UserControl::UserControl(Container& parent, std::wstring name)
    : HostingControl(parent, std::move(name)) {}

// The bag starts empty and only the derived WriteProperties fills it, so a kind that does not
// override it saves an empty bag.
PropertyBag UserControl::SaveProperties() const {
    PropertyBag bag;
    WriteProperties(bag);
    return bag;
}

void UserControl::SetVisible(bool visible) {
    // When the control is invisible at run time, a change of Visible is dropped, so the window
    // stays hidden as CreateWindowIn left it; at design time it shows and hides as usual.
    if (invisibleAtRunTime_ && !DesignTime()) {
        return; // nothing to show
    }
    Control::SetVisible(visible);
}

void UserControl::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const bool hidden = invisibleAtRunTime_ && !DesignTime();
    // Without WS_TABSTOP, dialog-style tab navigation passes over the hidden control.
    if (hidden) {
        style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    }
    HWND window = CreateChildWindow(ControlKind::UserControl, parent, L"", style, 0);
    if (!window) {
        return;
    }
    if (hidden) {
        // Hides the window whatever visibility CreateChildWindow gave it.
        ShowWindow(window, SW_HIDE);
    }
    // The order matters: Initialize sees the children's windows before any property is set, and
    // Resize runs last so layout uses the stored or initial properties.
    CreateControlWindows();
    Initialize();
    if (stored_) {
        ReadProperties(*stored_);
    } else {
        InitProperties();
    }
    Resize();
}

void UserControl::OnSize(int, int) {
    Resize();
}

bool UserControl::OnKey(UINT message, WPARAM key, LPARAM) {
    HWND window = hWnd();
    switch (message) {
    case WM_KEYDOWN:
        Raise(window, [&] { KeyDown(static_cast<int>(key), ShiftState()); });
        return true;
    case WM_CHAR:
        Raise(window, [&] { KeyPress(static_cast<int>(key)); });
        return true;
    // Only WM_KEYDOWN, WM_KEYUP and WM_CHAR reach OnKey, so anything else here is WM_KEYUP; each
    // case returns true, so keys never go on to the base procedure.
    default: // WM_KEYUP
        Raise(window, [&] { KeyUp(static_cast<int>(key), ShiftState()); });
        return true;
    }
}

bool UserControl::OnMouse(UINT message, WPARAM keys, LPARAM position) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A button press takes the focus first, so later keys arrive at this window before the
        // mouse event is routed to the children.
        SetFocus(hWnd());
        break;
    default:
        break;
    }
    return RouteMouse(message, keys, position);
}

bool UserControl::OnSetFocus(HWND previous) {
    if (invisibleAtRunTime_ && !DesignTime()) {
        // Never the focus: hand it back to where it came from.
        if (previous && IsWindow(previous)) {
            SetFocus(previous);
        }
        return true;
    }
    return false;
}

} // namespace runtime
