// The engine's paint route for the data control (cAdodc).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/adodc.h"

namespace skin {

void cVantrelEngine::PaintDataControl(HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cAdodc>(dc, window_);
    painter.Enabled = properties::Flag(control->Property(L"Enabled"));
    painter.cButton = hotDataButton_;
    painter.ColorScheme = schemeColor_;
    painter.Down = Flag(state_ == VisualState::Pressed);
    painter.DrawAdodc();
}

} // namespace skin
