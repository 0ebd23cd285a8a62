// Command buttons.
#include "runtime/command_button.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

CommandButton::CommandButton(Container& parent, std::wstring name)
    : Control(parent, std::move(name)) {}

void CommandButton::CreateWindowIn(HWND parent) {
    HWND window = CreateChildWindow(ControlKind::CommandButton, parent, caption_.c_str(),
                                    WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0);
    if (window) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontObject()->Handle()), FALSE);
    }
}

bool CommandButton::OnKey(UINT message, WPARAM key, LPARAM) {
    // Enter presses the focused button (no button of a form is a default button).
    if (message == WM_KEYDOWN && key == VK_RETURN) {
        HWND window = hWnd();
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
        return true;
    }
    return false;
}

bool CommandButton::OnReflectedCommand(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    Raise(hWnd(), OnClick);
    return true;
}

FontRef CommandButton::FontObject() const {
    return font_ ? font_ : Parent()->Font();
}

bool CommandButton::ChangeFont(FontRef font) {
    font_ = std::move(font);
    if (HWND window = hWnd()) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontObject()->Handle()), TRUE);
    }
    return true;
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
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(kSystemColorFlag | COLOR_BTNFACE));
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
