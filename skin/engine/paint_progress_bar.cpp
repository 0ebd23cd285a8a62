// The engine's painting route for the progress bar (cProgressBarXP).
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/control_properties.h"
#include "skin/painters/progress_bar_xp.h"

namespace skin {

void cVantrelEngine::PaintProgressBar() {
    const runtime::Control* control = LiveControl();
    if (control == nullptr)
        return;
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cProgressBarXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.Max = properties::Int16(control->Property(L"Max"));
    painter.Min = properties::Int16(control->Property(L"Min"));
    painter.Value = properties::Int16(control->Property(L"Value"));
    painter.Orientation = properties::Byte(control->Property(L"Orientation"));
    painter.Scrolling = properties::Byte(control->Property(L"Scrolling"));
    painter.ColorScheme = schemeColor_;
    painter.DrawProgressBar();
}

} // namespace skin
