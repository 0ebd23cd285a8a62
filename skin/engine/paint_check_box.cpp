// The engine's painting route for the check box (cCheckBoxXP).
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/check_box_xp.h"

namespace skin {

void cVantrelEngine::PaintCheckBox() {
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cCheckBoxXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.Enabled = WindowEnabled() ? -1 : 0;
    painter.Over = over_ ? -1 : 0;
    painter.Down = (SendMessageW(window_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 ? -1 : 0;
    // 0 unchecked, 1 checked, 2 indeterminate.
    painter.Value = static_cast<std::uint8_t>(SendMessageW(window_, BM_GETCHECK, 0, 0));
    painter.Alignment = Functions::HasLeftText(window_);
    painter.DrawCheckBox();
}

} // namespace skin
