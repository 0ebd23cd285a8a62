// How engines serve the kinds outlined on their parent (text boxes, list boxes, file lists,
// picture boxes): their own border goes, and the skin's one-pixel ring goes round them on the
// parent (cTextBoxXP). The list view's serving draws the same ring round itself.
#include "skin/engine/served.h"

#include "skin/engine/route_support.h"
#include "skin/painters/text_box_xp.h"

namespace skin {

void PaintBorder(Served& served, HDC dc, const runtime::Control*) {
    const HWND bordered = served.BorderedWindow();
    auto painter = routes::On<cTextBoxXP>(dc, bordered);
    painter.SetItemRect(OutlineRing(bordered, GetParent(bordered)));
    // A disabled control is bordered as disabled at every paint: text boxes see no WM_ENABLE.
    painter.State = IsWindowEnabled(bordered) ? served.state : VisualState::Disabled;
    painter.ColorScheme = served.scheme;
    painter.DrawTextBoxXP();
}

const Serving kOutlinedServing{.prepare = &PrepareBorderless,
                               .paint = {PaintRoute{&PaintBorder, PaintOn::OutlineParent}}};

} // namespace skin
