// Check boxes.
#include "runtime/check_box.h"

#include "runtime/property_bag.h"

namespace runtime {

CheckBox::CheckBox(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {}

void CheckBox::CreateWindowIn(HWND parent) {
    // A manual three-state box: the control decides the value, the system box shows it.
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS | BS_3STATE | BS_MULTILINE | BS_VCENTER;
    if (alignment_ == 1) {
        style |= BS_LEFTTEXT | BS_RIGHT;
    }
    if (style_ == 1) {
        style |= BS_PUSHLIKE | BS_CENTER;
    }
    if (HWND window = CreateIntrinsicWindow(ControlKind::CheckBox, parent, style, 0)) {
        SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
    }
}

void CheckBox::SetValue(std::int32_t value) {
    if (value < 0 || value > 2 || value == value_) {
        return;
    }
    value_ = value;
    if (HWND window = hWnd()) {
        SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
    }
    Raise(hWnd(), OnClick);
}

bool CheckBox::OnReflectedCommand(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    SetValue(value_ == 1 ? 0 : 1);
    return true;
}

std::optional<Variant> CheckBox::Property(std::wstring_view name) const {
    if (SameName(name, L"Value"))
        return Variant(value_);
    if (SameName(name, L"Alignment"))
        return Variant(alignment_);
    if (SameName(name, L"Style"))
        return Variant(style_);
    return IntrinsicControl::Property(name);
}

bool CheckBox::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Value")) {
        SetValue(AsInt32(value, value_));
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
