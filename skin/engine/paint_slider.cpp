// The engine's paint route for the slider (cSliderXP).
#include "skin/engine/engine.h"

#include "skin/engine/control_properties.h"
#include "skin/painters/slider_xp.h"

namespace skin {

void cVantrelEngine::PaintSlider(HDC dc, const runtime::Control* control) {
    using namespace properties;
    cSliderXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.Max = Int16(control->Property(L"Max"));
    painter.Min = Int16(control->Property(L"Min"));
    painter.Value = Int16(control->Property(L"Value"));
    painter.Orientation = Byte(control->Property(L"Orientation"));
    painter.TickStyle = Byte(control->Property(L"TickStyle"));
    painter.State = static_cast<std::int32_t>(WindowEnabled() ? state_ : VisualState::Disabled);
    painter.DrawSlider();
}

} // namespace skin
