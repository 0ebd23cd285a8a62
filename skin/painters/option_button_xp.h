// cOptionButtonXP: paints the 13 x 13 circle of an option button in the XP style.
#pragma once

#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Short-lived: the engine creates one per repaint, sets the public members and calls
// DrawOptionButton once. Only the box and a few pixels beside its corners are drawn, over the
// control's own painting. No colour scheme: the circle looks the same in all of them.
class cOptionButtonXP : public PaintTarget {
public:
    std::int16_t Value{};     // non-zero: selected
    std::uint8_t Alignment{}; // 0: box at the left; any other value: at the right
    std::int16_t Enabled{};   // 0: disabled; any other value: enabled
    std::int16_t Down{};      // non-zero: held pressed
    std::int16_t Over{};      // non-zero: the mouse is over the control

    void DrawOptionButton();

    // One pixel of a row of the circle or of the selection dot.
    struct RowPixel {
        std::int32_t Visible; // 1: drawn; anything else: skipped
        COLORREF Color;
    };

private:
    void PlaceBox();
    void DrawBoxGradient();
    void DrawCircle();
    void DrawCircleRow(int y, const RowPixel (&row)[13]);
    void ClearCorners();
    void DrawCenter();
    void DrawDotRow(int y, RowPixel (&row)[5]);

    RECT box_{};
};

} // namespace skin
