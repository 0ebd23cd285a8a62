// How engines serve a slider (cSliderXP): hot while the pointer is over its thumb.
#include "skin/engine/served.h"

#include "skin/engine/route_support.h"
#include "skin/painters/slider_xp.h"

#include <commctrl.h>

namespace skin {

namespace {

void PaintSlider(Served& served, HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cSliderXP>(dc, served.window);
    routes::SetRange(painter, *control);
    painter.TickStyle = properties::Byte(control->Property(L"TickStyle"));
    painter.State = served.WindowEnabled() ? served.state : VisualState::Disabled;
    painter.DrawSlider();
}

bool IsOverThumb(const Served& served) {
    RECT thumb{};
    SendMessageW(served.window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT window{};
    GetWindowRect(served.window, &window);
    OffsetRect(&thumb, window.left, window.top);
    return CursorIn(thumb);
}

void MoveSlider(Served& served, LPARAM) {
    const bool onThumb = IsOverThumb(served);
    if (onThumb && !served.over && !served.pressed) {
        served.state = VisualState::Hot;
        served.over = true;
        served.DrawControl();
        // The pointer may leave the slider straight from the thumb, and then no move off the
        // thumb reaches the slider: the hover timer's tick puts the thumb back.
        served.StartHoverTimer();
    }
    if (!onThumb && served.over && !served.pressed) {
        served.state = VisualState::Normal;
        served.over = false;
        served.DrawControl();
    }
}

void TickSlider(Served& served) {
    // A slider is over, and hot, while the pointer is over its thumb, not merely over the
    // window: a tick that called the whole window "over" would keep the next move onto the
    // thumb from showing it hot. A thumb that came under the pointer or left it without a move
    // (the value changed by the keyboard) is drawn again.
    if (served.state == VisualState::Pressed)
        return;
    const bool onThumb = IsOverThumb(served);
    const VisualState state = onThumb ? VisualState::Hot : VisualState::Normal;
    served.over = onThumb;
    if (state == served.state)
        return;
    served.state = state;
    served.DrawControl();
}

void ReleaseSlider(Served& served) {
    served.state = IsOverThumb(served) ? VisualState::Hot : VisualState::Normal;
}

constexpr HoverRule kSliderHover{&MoveSlider, &TickSlider, &LeaveRedraw, &ReleaseSlider};

} // namespace

const Serving kSliderServing{
    .prepare = &PrepareNothing,
    .hover = &kSliderHover,
    .paint = {PaintRoute{&PaintSlider, PaintOn::Window, NeedsControl::Yes}}};

} // namespace skin
