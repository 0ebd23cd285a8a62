// The engine's painting route for the combo box and the inner combo box of an image combo
// (cComboBoxXP).
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/painters/combo_box_xp.h"

namespace skin {

void cVantrelEngine::PaintComboBox() {
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    cComboBoxXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.State = static_cast<std::int32_t>(WindowEnabled() ? state_ : VisualState::Disabled);
    painter.ColorScheme = schemeColor_;
    painter.DrawComboBox();
}

} // namespace skin
