// The engine's paint route for the combo box, the drive list box and the inner combo box of an
// image combo (cComboBoxXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/combo_box_xp.h"

namespace skin {

void cVantrelEngine::PaintComboBox(HDC dc, const runtime::Control*) {
    auto painter = routes::On<cComboBoxXP>(dc, window_);
    painter.State = WindowEnabled() ? state_ : VisualState::Disabled;
    painter.ColorScheme = schemeColor_;
    painter.DrawComboBox();
}

} // namespace skin
