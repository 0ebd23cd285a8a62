// cStatusBarXP: shading from the button face, the size grip and the panel separators.
#include "skin/painters/status_bar_xp.h"

#include "skin/draw/functions.h"

#include <cmath>

namespace skin {

namespace {

using namespace Functions;

constexpr COLORREF kGripHighlight = RGB(0xFF, 0xFF, 0xFF);  // #FFFFFF
constexpr COLORREF kGripDot = RGB(0xB8, 0xB4, 0xA3);        // #B8B4A3
constexpr COLORREF kSeparatorLight = RGB(0xFF, 0xFF, 0xFF); // #FFFFFF

constexpr int kGripWidth = 15;
// Offsets of the four top rows from the base colour, row 3 down to row 0.
constexpr int kTopStep = -22;

} // namespace

void cStatusBarXP::DrawBar() {
    GetClientRect(hwnd, &client_);
    measured_ = true;
    // A bar without height shows nothing; drawing would only touch rows outside it.
    if (client_.bottom <= 0)
        return;
    FillGripArea();
    DrawTopShading();
    DrawBottomShading();
    DrawGrip();
}

void cStatusBarXP::DrawPanel(std::int16_t x) {
    if (!measured_) {
        GetClientRect(hwnd, &client_);
        measured_ = true;
    }
    const int CB = client_.bottom;
    if (CB <= 0)
        return;
    DrawLine(x, 5, x, CB - 3, hdc, SysGrayText);
    DrawLine(x + 1, 5, x + 1, CB - 3, hdc, kSeparatorLight);
}

void cStatusBarXP::FillGripArea() {
    client_.left = client_.right - kGripWidth;
    FillRectColor(client_, SysButtonFace, hdc);
}

void cStatusBarXP::DrawTopShading() {
    const COLORREF base = OffsetColor(TranslateColor(SysButtonFace), -2);
    for (int i = 0; i <= 3; ++i)
        DrawLine(0, 3 - i, client_.right, 3 - i, hdc, OffsetColor(base, kTopStep * i));
}

void cStatusBarXP::DrawBottomShading() {
    const int CR = client_.right;
    const int CB = client_.bottom;
    const COLORREF base = OffsetColor(TranslateColor(SysButtonFace), -2);
    // The strength falls with the height: 2 up to 16 pixels, 1 up to 49, none from 50 on.
    const int strength = RoundHalfEven(25.0 / CB);
    for (int i = 0; i <= 6; ++i) {
        const int offset = -RoundHalfEven(strength * i * CB / 6.0);
        DrawLine(0, CB - 6 + i, CR, CB - 6 + i, hdc, OffsetColor(base, offset));
    }
}

void cStatusBarXP::DrawGrip() {
    const int CR = client_.right;
    const int CB = client_.bottom;
    // Bottom row first: three dots, then two, then one, each 4 pixels apart.
    for (int n = 3; n >= 1; --n) {
        const int count = RoundHalfEven(3.3 * n);
        const int row = CB - 4 * (3 - n);
        for (int off = 2; off <= count; off += 4) {
            DrawDot(static_cast<std::int16_t>(CR - off - 1), static_cast<std::int16_t>(row - 3),
                    kGripHighlight);
            DrawDot(static_cast<std::int16_t>(CR - off - 2), static_cast<std::int16_t>(row - 4),
                    kGripDot);
        }
    }
}

void cStatusBarXP::DrawDot(std::int16_t x, std::int16_t y, COLORREF colour) {
    FillRectColor(RECT{x, y, x + 2, y + 2}, colour, hdc);
}

} // namespace skin
