// The engine's paint route for the tab strip (cTabStripXP). The tabs' font is the control's.
#include "skin/engine/engine.h"

#include "skin/engine/control_properties.h"
#include "skin/painters/tab_strip_xp.h"

namespace skin {

void cVantrelEngine::PaintTabStrip(HDC dc, const runtime::Control* control) {
    const properties::FontParts font = properties::FontOf(*control);
    cTabStripXP painter;
    painter.hdc = dc;
    painter.hwnd = window_;
    painter.CurrentItem = currentTab_;
    painter.LastItem = lastTab_;
    painter.ItemFont = font.name;
    painter.ItemItalic = font.italic;
    painter.ItemUnderline = font.underline;
    painter.ItemSize = font.size;
    painter.ColorScheme = schemeColor_;
    painter.CleanItem = Flag(cleanTab_);
    painter.DrawTabStrip();
}

} // namespace skin
