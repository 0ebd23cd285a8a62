// Command buttons.
#include "runtime/command_button.h"

#include "runtime/container.h"

namespace runtime {

CommandButton::CommandButton(Container& parent, std::wstring name)
    : Control(parent, std::move(name)) {}

void CommandButton::CreateWindowIn(HWND parent) {
    // Only the caption and push-button styles are given here; CreateChildWindow adds the child,
    // visible and disabled styles from the control's state and places the window at the control's
    // bounds.
    HWND window = CreateChildWindow(ControlKind::CommandButton, parent, caption_.c_str(),
                                    WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0);
    if (window) {
        // The font is applied without a redraw (FALSE) because the window has only just been
        // created; Font() falls back to the container's font while none was set.
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
    }
}

// Enter is turned into the same WM_COMMAND/BN_CLICKED that a mouse click sends to the hosting
// window, carrying the button's own identifier and handle, so Click arrives by way of
// OnReflectedCommand. Returning true consumes the key.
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

FontRef CommandButton::Font() const {
    // A null font_ means the button follows its container's font.
    return font_ ? font_ : Parent()->Font();
}

void CommandButton::SetFont(FontRef font) {
    font_ = std::move(font);
    if (HWND window = hWnd()) {
        // TRUE redraws at once, since a live window may already show the old font.
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    }
}

void CommandButton::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (hWnd()) {
        SetWindowTextW(hWnd(), caption_.c_str());
    }
}

using R = Rows<CommandButton>;
constexpr auto kRows = JoinRows(
    std::array{
        R::String<&CommandButton::Caption, &CommandButton::SetCaption>(L"Caption"),
        R::Color<&CommandButton::BackColor>(L"BackColor"),
    },
    FontRows<CommandButton>::kRows);
// Lookups that miss these rows go on to the rows every control has.
constinit const PropertyTable CommandButton::kProperties{kRows, &Control::kProperties};

} // namespace runtime
