// The engine's paint route for the progress bar (cProgressBarXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/progress_bar_xp.h"

namespace skin {

void cVantrelEngine::PaintProgressBar(HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cProgressBarXP>(dc, window_);
    routes::SetRange(painter, *control);
    painter.Scrolling = properties::Byte(control->Property(L"Scrolling"));
    painter.ColorScheme = schemeColor_;
    painter.DrawProgressBar();
}

} // namespace skin
