// Option buttons and their groups.
#include "runtime/option_button.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

OptionButton::OptionButton(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {}

void OptionButton::CreateWindowIn(HWND parent) {
    // A plain (not automatic) radio button: the group rule is ours, not the dialog manager's.
    DWORD style = WS_CLIPSIBLINGS | BS_RADIOBUTTON | BS_MULTILINE | BS_VCENTER;
    if (alignment_ == 1) {
        style |= BS_LEFTTEXT | BS_RIGHT;
    }
    if (style_ == 1) {
        style |= BS_PUSHLIKE | BS_CENTER;
    }
    if (HWND window = CreateIntrinsicWindow(ControlKind::OptionButton, parent, style, 0)) {
        SendMessageW(window, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
        UpdateTabStops();
    }
}

void OptionButton::Show(bool value) {
    value_ = value;
    if (HWND window = hWnd()) {
        SendMessageW(window, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void OptionButton::SetValue(bool value) {
    if (value == value_) {
        return;
    }
    if (value) {
        for (Control* c : Parent()->HostedControls()) {
            if (auto* other = dynamic_cast<OptionButton*>(c); other && other != this) {
                other->Show(false);
            }
        }
    }
    Show(value);
    UpdateTabStops();
    if (value) {
        Raise(hWnd(), OnClick);
    }
}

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
    SetValue(true);
    return true;
}

std::optional<Variant> OptionButton::Property(std::wstring_view name) const {
    if (SameName(name, L"Value"))
        return Variant(value_);
    if (SameName(name, L"Alignment"))
        return Variant(alignment_);
    if (SameName(name, L"Style"))
        return Variant(style_);
    return IntrinsicControl::Property(name);
}

bool OptionButton::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Value")) {
        SetValue(AsBool(value, value_));
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
