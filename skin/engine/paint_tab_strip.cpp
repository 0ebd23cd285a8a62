// The engine's painting route for the tab strip (cTabStripXP).
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/control_properties.h"
#include "skin/painters/tab_strip_xp.h"

namespace skin {

void cVantrelEngine::PaintTabStrip() {
    // The tabs' font is the control's: a tab strip whose control is gone keeps its own look.
    const runtime::Control* control = LiveControl();
    if (control == nullptr)
        return;
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    if (!dc)
        return;
    const properties::FontParts font = properties::FontOf(*control);
    cTabStripXP painter;
    painter.hdc = dc.get();
    painter.hwnd = window_;
    painter.CurrentItem = currentTab_;
    painter.LastItem = lastTab_;
    painter.ItemFont = font.name;
    painter.ItemItalic = font.italic;
    painter.ItemUnderline = font.underline;
    painter.ItemSize = font.size;
    painter.ColorScheme = schemeColor_;
    painter.CleanItem = cleanTab_ ? -1 : 0;
    painter.DrawTabStrip();
}

} // namespace skin
