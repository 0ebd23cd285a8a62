// The engine's paint route for the combo box, the drive list box and the inner combo box of an
// image combo (cComboBoxXP).
#include "skin/engine/engine.h"

#include "skin/painters/combo_box_xp.h"

namespace skin {

void cVantrelEngine::PaintComboBox(HDC dc, const runtime::Control*) {
    cComboBoxXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.State = static_cast<std::int32_t>(WindowEnabled() ? state_ : VisualState::Disabled);
    painter.ColorScheme = schemeColor_;
    painter.DrawComboBox();
}

} // namespace skin
