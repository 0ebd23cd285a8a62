// How engines serve the data control (cAdodc): found by its type name, its four buttons hot
// under the pointer and pressed while held.
#include "skin/engine/served.h"

#include "runtime/control.h"
#include "runtime/variant.h"
#include "skin/engine/route_support.h"
#include "skin/painters/adodc.h"

namespace skin {

namespace {

struct DataButtons final : KindState {
    std::int16_t hot = -1;                       // -1 none, 0 first, 1 previous, 2 next, 3 last
    VisualState lastDrawn = VisualState::Normal; // the state the last tick drew
};

// The data control's window is the child of its container at the control's top-left corner,
// taken in the container's client pixels whatever the form's scale units.
HWND DataControlWindow(runtime::Control& control) {
    const HWND parent = control.hWnd() != nullptr ? GetParent(control.hWnd()) : nullptr;
    if (parent == nullptr)
        return nullptr;
    const RECT bounds = control.PixelBounds();
    const HWND window = ChildWindowFromPoint(parent, POINT{bounds.left, bounds.top});
    return window == parent ? nullptr : window;
}

void PaintDataControl(Served& served, HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cAdodc>(dc, served.window);
    painter.Enabled = properties::Flag(control->Property(L"Enabled"));
    painter.cButton = served.KindStateAs<DataButtons>().hot;
    painter.ColorScheme = served.scheme;
    painter.Down = Flag(served.state == VisualState::Pressed);
    painter.DrawAdodc();
}

// True when the data control button under the cursor changed.
bool HitTestDataButtons(Served& served) {
    DataButtons& buttons = served.KindStateAs<DataButtons>();
    RECT window{};
    GetWindowRect(served.window, &window);
    const LONG l = window.left, t = window.top, r = window.right, b = window.bottom;
    struct Area {
        LONG left, right;
        std::int16_t button;
    };
    // The caption area first; the one-pixel gaps between the buttons belong to no area.
    const Area areas[] = {
        {l + 41, r - 42, -1}, {l, l + 20, 0}, {l + 21, l + 40, 1},
        {r - 41, r - 22, 2},  {r - 21, r, 3},
    };
    for (const Area& area : areas) {
        if (area.button != buttons.hot && CursorIn(RECT{area.left, t, area.right, b})) {
            buttons.hot = area.button;
            return true;
        }
    }
    return false;
}

void MoveDataControl(Served& served, LPARAM) {
    const runtime::Control* control = served.LiveControl();
    const bool enabled =
        control != nullptr &&
        runtime::AsBool(control->Property(L"Enabled").value_or(runtime::Variant{}));
    if (enabled && HitTestDataButtons(served)) {
        served.StartHoverTimer();
        served.DrawControl();
    }
}

void TickDataControl(Served& served) {
    TickHot(served);
    DataButtons& buttons = served.KindStateAs<DataButtons>();
    if (served.state != buttons.lastDrawn) {
        buttons.lastDrawn = served.state;
        served.DrawControl();
    }
}

void LeaveDataControl(Served& served) {
    served.KindStateAs<DataButtons>().hot = -1;
    served.DrawControl();
}

void ReleaseDataControl(Served& served) {
    served.KindStateAs<DataButtons>().lastDrawn = VisualState::Disabled;
    served.StartHoverTimer();
}

constexpr HoverRule kDataHover{&MoveDataControl, &TickDataControl, &LeaveDataControl,
                               &ReleaseDataControl};

} // namespace

const Serving kDataControlServing{
    .prepare = &PrepareBorderless,
    .locate = &DataControlWindow,
    .hover = &kDataHover,
    .paint = {PaintRoute{&PaintDataControl, PaintOn::Window, NeedsControl::Yes}},
    .makeState = &MakeState<DataButtons>};

} // namespace skin
