// The XP look of a data control's record navigator: four flat buttons (first and previous at
// the left, next and last at the right) with solid arrows, the one under the mouse washed in
// the scheme's colour, and a two-line border. The caption between them stays as drawn.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

class cAdodc : public PaintTarget {
public:
    // Set by the caller before DrawAdodc.
    std::int16_t cButton = -1; // under the mouse: -1 none, 0 first, 1 previous, 2 next, 3 last
    std::int16_t Down{};       // non-zero: the left button is held down on the control
    std::int16_t Enabled{};
    skin::ColorScheme ColorScheme{};

    void DrawAdodc();

private:
    enum Button : std::int16_t { NoButton = -1, First = 0, Previous = 1, Next = 2, Last = 3 };
    enum ArrowStyle { LeftWithBar = 0, Left = 1, RightWithBar = 2, Right = 3 };

    void ClearButtonEnds();
    void DrawHighlight();
    void DrawArrows();
    void DrawArrow(int x, int y, ArrowStyle style, COLORREF colour);
    void DrawBorder();

    COLORREF SetButtonColor() const;
    COLORREF ArrowColour(Button button) const;
    RECT ButtonBand(Button button) const;

    int W = 0, H = 0;
};

} // namespace skin
