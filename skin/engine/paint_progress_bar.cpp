// The engine's paint route for the progress bar (cProgressBarXP).
#include "skin/engine/engine.h"

#include "skin/engine/control_properties.h"
#include "skin/painters/progress_bar_xp.h"

namespace skin {

void cVantrelEngine::PaintProgressBar(HDC dc, const runtime::Control* control) {
    using namespace properties;
    cProgressBarXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.Max = Int16(control->Property(L"Max"));
    painter.Min = Int16(control->Property(L"Min"));
    painter.Value = Int16(control->Property(L"Value"));
    painter.Orientation = Byte(control->Property(L"Orientation"));
    painter.Scrolling = Byte(control->Property(L"Scrolling"));
    painter.ColorScheme = schemeColor_;
    painter.DrawProgressBar();
}

} // namespace skin
