// The engine's paint route for the check box (cCheckBoxXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/check_box_xp.h"

namespace skin {

void cVantrelEngine::PaintCheckBox(HDC dc, const runtime::Control*) {
    auto painter = routes::On<cCheckBoxXP>(dc, window_);
    routes::SetButtonFlags(painter, over_);
    // 0 unchecked, 1 checked, 2 indeterminate.
    painter.Value = static_cast<std::uint8_t>(SendMessageW(window_, BM_GETCHECK, 0, 0));
    painter.DrawCheckBox();
}

} // namespace skin
