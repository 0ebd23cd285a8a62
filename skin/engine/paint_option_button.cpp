// The engine's paint route for the option button (cOptionButtonXP).
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"
#include "skin/painters/option_button_xp.h"

namespace skin {

void cVantrelEngine::PaintOptionButton(HDC dc, const runtime::Control*) {
    cOptionButtonXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.Enabled = Flag(WindowEnabled());
    painter.Over = Flag(over_);
    painter.Down = Flag((SendMessageW(window_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
    painter.Value = Flag(SendMessageW(window_, BM_GETCHECK, 0, 0) != 0);
    painter.Alignment = Functions::HasLeftText(window_);
    painter.DrawOptionButton();
}

} // namespace skin
