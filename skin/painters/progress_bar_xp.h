// The XP look of a progress bar, drawn over the control's own (white) painting: a grey double
// frame with notched corners and a filled part in the scheme's colour, cut into chunks unless
// the bar scrolls smoothly. Horizontal bars fill from the left, vertical ones from the bottom.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Set by the caller before DrawProgressBar.
class cProgressBarXP : public PaintTarget, public RangeMembers {
public:
    std::uint8_t Scrolling{}; // 0 chunks with gaps, anything else smooth
    skin::ColorScheme ColorScheme{};

    void DrawProgressBar();

private:
    void SetBarColor();
    void MeasureBar();
    void FillBar();
    void DrawGaps();
    void DrawOutline();

    RECT client_{};
    // A copy of the client rectangle whose right (horizontal) or top (vertical) edge ends the
    // filled part.
    RECT bar_{};
    COLORREF barColour_{};
};

} // namespace skin
