// The engine's paint route for the tab strip (cTabStripXP). The tabs' font is the control's.
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/tab_strip_xp.h"

namespace skin {

void cVantrelEngine::PaintTabStrip(HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cTabStripXP>(dc, window_);
    painter.CurrentItem = currentTab_;
    painter.LastItem = lastTab_;
    routes::SetItemFont(painter, properties::FontOf(*control));
    painter.ColorScheme = schemeColor_;
    painter.CleanItem = Flag(cleanTab_);
    painter.WholeStrip = Flag(inOwnPaint_);
    painter.DrawTabStrip();
}

} // namespace skin
