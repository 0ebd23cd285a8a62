// User controls.
#include "runtime/user_control.h"

#include "runtime/mouse.h"

namespace runtime {

UserControl::UserControl(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

UserControl::~UserControl() {
    if (HWND window = hWnd()) {
        DetachWindow();
        SetWindow(nullptr);
        DestroyWindow(window);
    }
}

PropertyBag UserControl::SaveProperties() const {
    PropertyBag bag;
    WriteProperties(bag);
    return bag;
}

SIZE UserControl::ClientPixels() const {
    if (hWnd()) {
        return Container::ClientPixels();
    }
    const RECT r = PixelBounds();
    return {r.right - r.left, r.bottom - r.top};
}

void UserControl::CreateWindowIn(HWND parent) {
    static const ATOM registered = RegisterWindowClass(kClassName, &UserControl::WindowProc);
    (void)registered;
    HWND window = CreateChildWindow(parent, kClassName, L"",
                                    WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, this);
    if (!window) {
        return;
    }
    CreateControlWindows();
    Initialize();
    if (stored_) {
        ReadProperties(*stored_);
    } else {
        InitProperties();
    }
    Resize();
}

LRESULT CALLBACK UserControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<UserControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->AttachWindow(window);
        self->SetWindow(window);
    }
    auto* self = dynamic_cast<UserControl*>(Control::FromHandle(window));
    return self ? self->HandleMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT UserControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = hWnd();
    switch (message) {
    case WM_SIZE:
        Resize();
        return 0;
    case WM_KEYDOWN:
        Raise(window, [&] { KeyDown(static_cast<int>(wParam), ShiftState()); });
        return 0;
    case WM_CHAR:
        Raise(window, [&] { KeyPress(static_cast<int>(wParam)); });
        return 0;
    case WM_KEYUP:
        Raise(window, [&] { KeyUp(static_cast<int>(wParam), ShiftState()); });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(window);
        break;
    case WM_NCDESTROY:
        WindowDestroyed();
        DetachWindow();
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        break;
    }
    LRESULT result = 0;
    if (HandleContainerMessage(message, wParam, lParam, result)) {
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace runtime
