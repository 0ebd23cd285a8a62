// The engine's paint route for the option button (cOptionButtonXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/option_button_xp.h"

namespace skin {

void cVantrelEngine::PaintOptionButton(HDC dc, const runtime::Control*) {
    auto painter = routes::On<cOptionButtonXP>(dc, window_);
    routes::SetButtonFlags(painter, over_);
    painter.Value = Flag(SendMessageW(window_, BM_GETCHECK, 0, 0) != 0);
    painter.DrawOptionButton();
}

} // namespace skin
