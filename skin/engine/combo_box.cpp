// How engines serve a combo box, a drive list box and the inner combo box of an image combo
// (cComboBoxXP): hot while the pointer is over it, pressed while its list is down.
#include "skin/engine/served.h"

#include "skin/draw/functions.h"
#include "skin/engine/route_support.h"
#include "skin/painters/combo_box_xp.h"

namespace skin {

namespace {

void PaintComboBox(Served& served, HDC dc, const runtime::Control*) {
    auto painter = routes::On<cComboBoxXP>(dc, served.window);
    painter.State = served.WindowEnabled() ? served.state : VisualState::Disabled;
    painter.ColorScheme = served.scheme;
    painter.DrawComboBox();
}

std::optional<HWND> PrepareInnerCombo(Served&, runtime::Control&, HWND window) {
    return FindWindowExW(window, nullptr, L"ComboBox", nullptr);
}

void MoveCombo(Served& served, LPARAM) {
    if (!Functions::IsMouseOver(served.window)) {
        // The drop-down list has the capture and another window is under the cursor.
        served.state = VisualState::Pressed;
    } else if (!served.over) {
        served.over = true;
        served.state = VisualState::Hot;
        served.DrawControl();
        served.StartHoverTimer();
    }
}

void TickCombo(Served& served) {
    served.over = true;
    if (served.state != VisualState::Pressed &&
        SendMessageW(served.window, CB_GETDROPPEDSTATE, 0, 0) == 0)
        served.state = VisualState::Hot;
}

// The list closed (CBN_CLOSEUP, on the combo box's parent): the box is normal again.
void CloseUp(Served& served, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != served.window || HIWORD(wParam) != CBN_CLOSEUP)
        return;
    served.state = VisualState::Normal;
    served.over = false;
    served.DrawControl();
    served.StopHoverTimer();
}

constexpr HoverRule kComboHover{&MoveCombo, &TickCombo, &LeaveRedraw, &ReleaseInvalidate};

} // namespace

const Serving kComboBoxServing{.prepare = &PrepareNothing,
                               .hover = &kComboHover,
                               .paint = {PaintRoute{&PaintComboBox}},
                               .command = &CloseUp};
const Serving kImageComboServing{.prepare = &PrepareInnerCombo,
                                 .hover = &kComboHover,
                                 .paint = {PaintRoute{&PaintComboBox}},
                                 .command = &CloseUp};

} // namespace skin
