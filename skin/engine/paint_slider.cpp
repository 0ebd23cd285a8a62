// The engine's paint route for the slider (cSliderXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/slider_xp.h"

namespace skin {

void cVantrelEngine::PaintSlider(HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cSliderXP>(dc, window_);
    routes::SetRange(painter, *control);
    painter.TickStyle = properties::Byte(control->Property(L"TickStyle"));
    painter.State = WindowEnabled() ? state_ : VisualState::Disabled;
    painter.DrawSlider();
}

} // namespace skin
