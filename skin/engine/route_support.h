// What several paint routes fill alike: a painter on its DC and window, its item font, its range
// from the control, and the flags of a button-like painter.
#pragma once

#include "skin/draw/functions.h"
#include "skin/draw/looks.h"
#include "skin/engine/control_properties.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

namespace skin::routes {

template <class Painter> Painter On(HDC dc, HWND hwnd) {
    Painter painter;
    painter.hdc = dc;
    painter.hwnd = hwnd;
    return painter;
}

inline void SetItemFont(ItemFontMembers& painter, const properties::FontParts& font) {
    painter.ItemFont = font.name;
    painter.ItemSize = font.size;
    painter.ItemItalic = font.italic;
    painter.ItemUnderline = font.underline;
}

// Max, Min, Value and Orientation, narrowed as the painter's members take them.
inline void SetRange(RangeMembers& painter, const runtime::Control& control) {
    using namespace properties;
    painter.Max = Int16(control.Property(L"Max"));
    painter.Min = Int16(control.Property(L"Min"));
    painter.Value = Int16(control.Property(L"Value"));
    painter.Orientation = Byte(control.Property(L"Orientation"));
}

// A check box's or an option button's look from its window and the pointer.
template <class Painter> void SetButtonFlags(Painter& painter, bool over) {
    const HWND window = painter.hwnd;
    painter.Enabled = Flag(IsWindowEnabled(window) != FALSE);
    painter.Over = Flag(over);
    painter.Down = Flag((SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
    painter.Alignment = Functions::HasLeftText(window);
}

} // namespace skin::routes
