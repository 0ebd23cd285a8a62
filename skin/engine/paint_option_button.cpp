// The engine's painting route for the option button (cOptionButtonXP).
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/option_button_xp.h"

namespace skin {

void cVantrelEngine::PaintOptionButton() {
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cOptionButtonXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.Enabled = WindowEnabled() ? -1 : 0;
    painter.Over = over_ ? -1 : 0;
    painter.Down = (SendMessageW(window_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 ? -1 : 0;
    painter.Value = SendMessageW(window_, BM_GETCHECK, 0, 0) != 0 ? -1 : 0;
    painter.Alignment = Functions::HasLeftText(window_);
    painter.DrawOptionButton();
}

} // namespace skin
