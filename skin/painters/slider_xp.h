// The XP look of a slider (trackbar), drawn over the control's own painting: a four-pixel
// channel with shaded ends, grey ticks against the thumb, and a thumb shaped by the tick
// placement and coloured by the visual state.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Set by the caller before DrawSlider. Min, Max and Value are kept for the caller's sake:
// every position drawn comes from the control itself.
class cSliderXP : public PaintTarget, public RangeMembers {
public:
    std::uint8_t TickStyle{}; // 0 below/right, 1 above/left, 2 both sides, 3 none
    VisualState State{};      // focused looks hot; released, or a code outside 0-5: normal

    void DrawSlider();

private:
    // Direction of a pointed thumb's point.
    enum Direction { PointRight = 0, PointLeft = 1, PointDown = 2, PointUp = 3 };

    void DrawChannel();
    void DrawTicks();
    void SetThumbColors();
    void ClearThumb();
    void DrawThumb();
    void DrawBlockThumb();
    void DrawPointedThumb(Direction direction);
    void DrawVerticalPointedThumb(Direction direction);
    void DrawHorizontalPointedThumb(Direction direction);
    void Line(int x1, int y1, int x2, int y2, COLORREF colour) const;
    void Pixel(int x, int y, COLORREF colour) const;

    // Thumb rectangle (right and bottom exclusive).
    int L = 0, T = 0, R = 0, B = 0;
    // Channel as the control reports it; a vertical slider reports it transposed, so there CT
    // is the x of its first column and CL..CR its vertical extent.
    int CL = 0, CT = 0, CR = 0;
    // The thumb's colours K1..K13, stored from index 1.
    COLORREF K[14]{};
};

} // namespace skin
