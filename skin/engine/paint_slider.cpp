// The engine's painting route for the slider (cSliderXP).
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/control_properties.h"
#include "skin/painters/slider_xp.h"

namespace skin {

void cVantrelEngine::PaintSlider() {
    const runtime::Control* control = LiveControl();
    if (control == nullptr)
        return;
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cSliderXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.Max = properties::Int16(control->Property(L"Max"));
    painter.Min = properties::Int16(control->Property(L"Min"));
    painter.Value = properties::Int16(control->Property(L"Value"));
    painter.Orientation = properties::Byte(control->Property(L"Orientation"));
    painter.TickStyle = properties::Byte(control->Property(L"TickStyle"));
    painter.State = static_cast<std::int32_t>(WindowEnabled() ? state_ : VisualState::Disabled);
    painter.DrawSlider();
}

} // namespace skin
