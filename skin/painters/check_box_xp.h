// cCheckBoxXP: paints the 13 x 13 box of a check box in the XP style.
#pragma once

#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Short-lived: the engine creates one per repaint, sets the public members and calls
// DrawCheckBox once. Only the box is drawn, over the control's own painting; the caption,
// focus rectangle and background stay the control's. No colour scheme: the box looks the same
// in all of them.
class cCheckBoxXP : public PaintTarget {
public:
    std::uint8_t Value{};     // 0 unchecked, 1 checked, 2 indeterminate
    std::uint8_t Alignment{}; // 0: box at the left edge; any other value: at the right edge
    std::int16_t Enabled{};   // only -1 counts as enabled
    std::int16_t Down{};      // non-zero: held pressed
    std::int16_t Over{};      // non-zero: the mouse is over the control

    void DrawCheckBox();

private:
    void PlaceBox();
    void FillInner(RECT& box, COLORREF colour);
    void DrawCheckMark(RECT& box, COLORREF colour);
    void DrawBoxGradient(COLORREF left, COLORREF right);

    RECT box_{};
};

} // namespace skin
