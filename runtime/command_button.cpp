// Command buttons.
#include "runtime/command_button.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

namespace {
WNDPROC buttonProc = nullptr; // the system button's procedure, which ours forwards to
} // namespace

CommandButton::CommandButton(Container& parent, std::wstring name)
    : Control(parent, std::move(name)) {}

CommandButton::~CommandButton() {
    if (HWND window = hWnd()) {
        DetachWindow();
        DestroyWindow(window);
    }
}

void CommandButton::CreateWindowIn(HWND parent) {
    static const ATOM registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        GetClassInfoExW(nullptr, L"Button", &wc);
        buttonProc = wc.lpfnWndProc;
        // The superclass keeps the button's class bytes and styles; only the name, the module
        // and the procedure change.
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &CommandButton::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    (void)registered;
    HWND window = CreateChildWindow(parent, kClassName, caption_.c_str(),
                                    WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0, nullptr);
    if (window) {
        AttachWindow(window);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Parent()->Font()->Handle()),
                     FALSE);
    }
}

LRESULT CALLBACK CommandButton::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        // Enter presses the focused button (no button of a form is a default button).
        if (wParam == VK_RETURN) {
            SendMessageW(GetParent(window), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                         reinterpret_cast<LPARAM>(window));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        if (auto* self = static_cast<CommandButton*>(Control::FromHandle(window))) {
            self->DetachWindow();
        }
        break;
    default:
        break;
    }
    return CallWindowProcW(buttonProc, window, message, wParam, lParam);
}

void CommandButton::OnCommand(WORD code) {
    if (code == BN_CLICKED) {
        Raise(hWnd(), OnClick);
    }
}

void CommandButton::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (hWnd()) {
        SetWindowTextW(hWnd(), caption_.c_str());
    }
}

std::optional<Variant> CommandButton::Property(std::wstring_view name) const {
    if (SameName(name, L"Caption"))
        return Variant(caption_);
    return Control::Property(name);
}

bool CommandButton::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Caption")) {
        SetCaption(AsString(value));
        return true;
    }
    return Control::SetProperty(name, value);
}

} // namespace runtime
