// Option buttons and their groups.
#include "runtime/option_button.h"

#include "runtime/container.h"

namespace runtime {

OptionButton::OptionButton(Container& parent, std::wstring name)
    : BoxButton(parent, std::move(name)) {}

void OptionButton::CreateWindowIn(HWND parent) {
    // A plain (not automatic) radio button: the group rule is ours, not the dialog manager's.
    const DWORD style = ButtonStyle(BS_RADIOBUTTON);
    // The check mark is synced to value_, which may have been set before the window existed. Tab
    // stops are then recomputed because this button has just joined its group.
    if (HWND window = CreateIntrinsicWindow(ControlKind::OptionButton, parent, style, 0)) {
        SendMessageW(window, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
        UpdateTabStops();
    }
}

// Only the stored flag and the check mark change: no other option is cleared and no Click is
// raised. That is why SetValue uses it for the other buttons.
void OptionButton::Show(bool value) {
    value_ = value;
    if (HWND window = hWnd()) {
        SendMessageW(window, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void OptionButton::SetValue(bool value) {
    // Setting the current value again does nothing, so clicking the option that is already chosen
    // raises no second Click.
    if (value == value_) {
        return;
    }
    if (value) {
        // The group is every OptionButton among the parent's hosted controls, whatever kind of
        // container that parent is.
        for (Control* c : Parent()->HostedControls()) {
            if (auto* other = dynamic_cast<OptionButton*>(c); other && other != this) {
                other->Show(false);
            }
        }
    }
    Show(value);
    UpdateTabStops();
    // Only choosing raises Click; clearing an option raises nothing.
    if (value) {
        Raise(hWnd(), OnClick);
    }
}

// When several options are set, the last one in hosted order gets the tab stop. With none set, the
// first does: for three unset buttons, only the first keeps WS_TABSTOP.
void OptionButton::UpdateTabStops() const {
    std::vector<OptionButton*> group;
    OptionButton* chosen = nullptr;
    for (Control* c : Parent()->HostedControls()) {
        if (auto* option = dynamic_cast<OptionButton*>(c)) {
            group.push_back(option);
            if (option->value_) {
                chosen = option;
            }
        }
    }
    if (!chosen && !group.empty()) {
        chosen = group.front();
    }
    for (OptionButton* option : group) {
        if (HWND window = option->hWnd()) {
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            SetWindowLongW(window, GWL_STYLE,
                           option == chosen ? style | WS_TABSTOP : style & ~WS_TABSTOP);
        }
    }
}

bool OptionButton::OnReflectedCommand(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    // The plain radio button does not check itself, so a click has effect only through SetValue.
    SetValue(true);
    return true;
}

using R = Rows<OptionButton>;
constexpr PropertyRow kRows[] = {
    R::Bool<&OptionButton::Value, &OptionButton::SetValue>(L"Value"),
};
constinit const PropertyTable OptionButton::kProperties{kRows, &BoxButton::kProperties};

} // namespace runtime
