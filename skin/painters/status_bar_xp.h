// The XP look of a status bar, drawn over the control's own painting: soft shading along the top
// and bottom rows, a size grip of six raised dots and an etched separator after every panel.
#pragma once

#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

class cStatusBarXP : public PaintTarget {
public:
    // Shading and size grip; run first, the separators use the client area it measured.
    void DrawBar();
    // One separator at column x, the right edge of a panel.
    void DrawPanel(std::int16_t x);

private:
    void FillGripArea();
    void DrawTopShading();
    void DrawBottomShading();
    void DrawGrip();
    void DrawDot(std::int16_t x, std::int16_t y, COLORREF colour);

    bool measured_ = false;
    RECT client_{};
};

} // namespace skin
