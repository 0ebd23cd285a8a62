// The engine's painting route for the data control (cAdodc).
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/control_properties.h"
#include "skin/painters/adodc.h"

namespace skin {

void cVantrelEngine::PaintDataControl() {
    const runtime::Control* control = LiveControl();
    if (control == nullptr)
        return;
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cAdodc painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.Enabled = properties::Flag(control->Property(L"Enabled"));
    painter.cButton = hotDataButton_;
    painter.ColorScheme = schemeColor_;
    painter.Down = state_ == VisualState::Pressed ? -1 : 0;
    painter.DrawAdodc();
}

} // namespace skin
