// How engines serve a check box (cCheckBoxXP).
#include "skin/engine/served.h"

#include "skin/engine/route_support.h"
#include "skin/painters/check_box_xp.h"

namespace skin {

namespace {

void PaintCheckBox(Served& served, HDC dc, const runtime::Control*) {
    // The painter draws on the DC of the current pass. SetButtonFlags sets its flags from whether
    // the pointer is over the button.
    auto painter = routes::On<cCheckBoxXP>(dc, served.window);
    routes::SetButtonFlags(painter, served.over);
    // 0 unchecked, 1 checked, 2 indeterminate.
    painter.Value = static_cast<std::uint8_t>(SendMessageW(served.window, BM_GETCHECK, 0, 0));
    painter.DrawCheckBox();
}

// The same four hover handlers as the command button's rule.
constexpr HoverRule kCheckBoxHover{&MoveButton, &TickHot, &LeaveRedraw, &ReleaseInvalidate};

} // namespace

// Unlike kButtonServing, this sets no makeState or ownPaint, so those members keep their default
// initialisers and the check box gets no pre-draw pass.
const Serving kCheckBoxServing{
    .prepare = &PrepareNothing, .hover = &kCheckBoxHover, .paint = {PaintRoute{&PaintCheckBox}}};

} // namespace skin
