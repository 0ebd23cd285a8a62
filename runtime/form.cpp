// Forms and the message loop.
#include "runtime/form.h"

#include "runtime/control.h"
#include "runtime/units.h"

namespace runtime {

namespace {

int loadedForms = 0;

DWORD StyleOf(runtime::BorderStyle border) {
    return border == runtime::BorderStyle::None
               ? WS_POPUP | WS_CLIPCHILDREN
               : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

} // namespace

Form::Form(std::wstring name) : name_(std::move(name)) {}

Form::~Form() {
    if (HWND window = Window()) {
        // The object goes first: the window must not call back into it while it is destroyed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        WindowDestroyed();
        --loadedForms;
        DestroyWindow(window);
    }
}

Form* Form::FromHandle(HWND window) noexcept {
    wchar_t name[32];
    if (!window || !GetClassNameW(window, name, 32) || lstrcmpW(name, kClassName) != 0) {
        return nullptr;
    }
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

int Form::LoadedForms() noexcept {
    return loadedForms;
}

void Form::Load() {
    if (Window()) {
        return;
    }
    static const ATOM registered = RegisterWindowClass(kClassName, &Form::WindowProc);
    (void)registered;

    const DWORD style = StyleOf(BorderStyle);
    const DWORD exStyle = ShowInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    RECT frame{0, 0, TwipsToPixelsX(ClientWidth), TwipsToPixelsY(ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the owner; a form shown without one is centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND window = CreateWindowExW(exStyle, kClassName, Caption.c_str(), style, x, y, width, height,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        return;
    }
    ++loadedForms;
    if (Icon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    }
    if (SmallIcon || Icon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(SmallIcon ? SmallIcon : Icon));
    }
    CreateControlWindows();
    Raise(window, OnLoad);
}

void Form::Show() {
    Load();
    if (!Window()) {
        return;
    }
    ShowWindow(Window(), SW_SHOW);
    FocusFirstControl();
    UpdateWindow(Window());
}

void Form::Unload() {
    HWND window = Window();
    if (!window || unloading_) {
        return;
    }
    unloading_ = true;
    Raise(window, OnUnload);
    DestroyWindow(window);
    unloading_ = false;
}

void Form::FocusFirstControl() {
    // The children are stacked in tab order.
    for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            SetFocus(child);
            return;
        }
    }
    SetFocus(Window());
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->SetWindow(window);
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->HandleMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Window();
    switch (message) {
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_ACTIVATE:
        // Give the focus back to the control that had it when the form was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            savedFocus_ = focus && IsChild(window, focus) ? focus : nullptr;
        } else if (savedFocus_ && IsWindow(savedFocus_) && IsChild(window, savedFocus_)) {
            SetFocus(savedFocus_);
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        WindowDestroyed();
        savedFocus_ = nullptr;
        if (--loadedForms == 0) {
            PostQuitMessage(0);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default: {
        LRESULT result = 0;
        if (HandleContainerMessage(message, wParam, lParam, result)) {
            return result;
        }
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

namespace {

// Tab and Shift+Tab move the focus among a form's controls in tab order.
bool HandleTab(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !msg.hwnd) {
        return false;
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!Form::FromHandle(root)) {
        return false;
    }
    const bool back = GetKeyState(VK_SHIFT) < 0;
    HWND next = GetNextDlgTabItem(root, GetFocus() == root ? nullptr : GetFocus(), back);
    if (next) {
        SetFocus(next);
    }
    return true;
}

} // namespace

int RunMessageLoop() {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        if (HandleTab(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

} // namespace runtime
