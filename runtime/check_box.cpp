// Check boxes.
#include "runtime/check_box.h"

namespace runtime {

CheckBox::CheckBox(Container& parent, std::wstring name) : BoxButton(parent, std::move(name)) {}

void CheckBox::CreateWindowIn(HWND parent) {
    // A manual three-state box: the control decides the value, the system box shows it.
    const DWORD style = WS_TABSTOP | ButtonStyle(BS_3STATE);
    // The window starts with the current value, so a value set before the window existed is shown.
    if (HWND window = CreateIntrinsicWindow(ControlKind::CheckBox, parent, style, 0)) {
        SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
    }
}

void CheckBox::SetValue(std::int32_t value) {
    // Values outside 0 to 2 and unchanged values are ignored, so no Click is raised for them.
    if (value < 0 || value > 2 || value == value_) {
        return;
    }
    value_ = value;
    if (HWND window = hWnd()) {
        SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
    }
    // Click is raised for every change, one made by code included, even while there is no window.
    Raise(hWnd(), OnClick);
}

bool CheckBox::OnReflectedCommand(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    // A click gives 0 from 1, and 1 from 0 or 2 (grayed). A BS_3STATE box does not change its own
    // check, so the window shows what SetValue sends.
    SetValue(value_ == 1 ? 0 : 1);
    return true;
}

using R = Rows<CheckBox>;
constexpr PropertyRow kRows[] = {
    R::Int32<&CheckBox::Value, &CheckBox::SetValue>(L"Value"),
};
constinit const PropertyTable CheckBox::kProperties{kRows, &BoxButton::kProperties};

} // namespace runtime
