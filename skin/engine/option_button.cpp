// How engines serve an option button (cOptionButtonXP).
#include "skin/engine/served.h"

#include "skin/draw/functions.h"
#include "skin/engine/route_support.h"
#include "skin/painters/option_button_xp.h"

namespace skin {

namespace {

void PaintOptionButton(Served& served, HDC dc, const runtime::Control*) {
    auto painter = routes::On<cOptionButtonXP>(dc, served.window);
    routes::SetButtonFlags(painter, served.over);
    painter.Value = Flag(SendMessageW(served.window, BM_GETCHECK, 0, 0) != 0);
    painter.DrawOptionButton();
}

void ReleaseOption(Served& served) {
    // A click may have cleared the other option buttons of the same container.
    if (Functions::IsMouseOver(served.window))
        EnumChildWindows(GetParent(served.window), &Functions::RedrawOptionButtons, 0);
    else
        served.DrawControl();
}

constexpr HoverRule kOptionHover{&MoveButton, &TickHot, &LeaveRedraw, &ReleaseOption};

} // namespace

const Serving kOptionButtonServing{
    .prepare = &PrepareNothing, .hover = &kOptionHover, .paint = {PaintRoute{&PaintOptionButton}}};

} // namespace skin
