// The engine's paint route for the one-pixel border drawn on the parent around text boxes,
// list boxes, file lists, picture boxes and list views (cTextBoxXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/text_box_xp.h"

namespace skin {

void cVantrelEngine::PaintBorder(HDC dc, const runtime::Control*) {
    const HWND bordered = BorderedWindow();
    // The control's rectangle in the parent's client pixels, grown by one pixel on every side:
    // the ring just outside the control, whose own border was removed on Attach.
    RECT outline{};
    GetWindowRect(bordered, &outline);
    POINT corners[2] = {{outline.left, outline.top}, {outline.right, outline.bottom}};
    const HWND parent = GetParent(bordered);
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    outline = RECT{corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1};

    auto painter = routes::On<cTextBoxXP>(dc, bordered);
    routes::SetItemRect(painter, outline);
    // A disabled control is bordered as disabled at every paint: text boxes see no WM_ENABLE.
    painter.State = IsWindowEnabled(bordered) ? state_ : VisualState::Disabled;
    painter.ColorScheme = schemeColor_;
    painter.DrawTextBoxXP();
}

} // namespace skin
