// The engine's paint route for the check box (cCheckBoxXP).
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"
#include "skin/painters/check_box_xp.h"

namespace skin {

void cVantrelEngine::PaintCheckBox(HDC dc, const runtime::Control*) {
    cCheckBoxXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.Enabled = Flag(WindowEnabled());
    painter.Over = Flag(over_);
    painter.Down = Flag((SendMessageW(window_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
    // 0 unchecked, 1 checked, 2 indeterminate.
    painter.Value = static_cast<std::uint8_t>(SendMessageW(window_, BM_GETCHECK, 0, 0));
    painter.Alignment = Functions::HasLeftText(window_);
    painter.DrawCheckBox();
}

} // namespace skin
