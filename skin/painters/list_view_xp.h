// The XP look of a list view's column header: cleared to button face, shaded along its bottom,
// the item under the mouse underlined in orange (hot) or boxed (pressed), and every caption
// redrawn centred, each followed by an etched separator.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace skin {

// Set by the caller; the item rectangle is first the hot item's, then each column's.
class cListViewXP : public PaintTarget, public ItemRectMembers, public ItemFontMembers {
public:
    VisualState State{}; // hot or pressed; any other state draws no highlight
    std::int16_t Width{};
    std::wstring ItemCaption;

    // Fills (0, 0, Width, bottom) with button face.
    void CleanHeaders(std::int32_t bottom);
    // Shades the rows just above bottom, more strongly the lower the header.
    void DrawDownBorder(std::int32_t bottom);
    // Highlights the item rectangle by State.
    void DrawListView();
    // Draws ItemCaption in the item rectangle and the separator at its right edge.
    void SetTextParams();
    // SetTextParams for each column: the item rectangle the header gives for column i, and
    // captions[i].
    void DrawCaptions(std::span<const std::wstring> captions);

private:
    void FillItem(COLORREF colour);
    void DrawHotUnderline();
    void DrawPressedFrame();
    void DrawSeparator(std::int16_t x);

    // The item rectangle as FillItem widened it.
    RECT rect_{};
};

} // namespace skin
