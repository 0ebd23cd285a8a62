// cAdodc: the navigator's button ends, the washed highlight, the four arrows and the border.
#include "skin/painters/adodc.h"

#include "skin/draw/functions.h"

#include <cmath>

namespace skin {

namespace {

using namespace Functions;

// The highlight washes the scheme's border base; silver and any other number take black,
// whose washes are neutral greys.
constexpr COLORREF kNeutralBase = RGB(0x00, 0x00, 0x00);   // #000000
constexpr COLORREF kArrowPressed = RGB(0xFF, 0xFF, 0xFF);  // #FFFFFF
constexpr COLORREF kArrowEnabled = RGB(0x00, 0x00, 0x00);  // #000000
constexpr COLORREF kArrowDisabled = RGB(0xAC, 0xA8, 0x99); // #ACA899
constexpr COLORREF kInnerBorder = RGB(0xFF, 0xFF, 0xFF);   // #FFFFFF

// Washes of the base colour: the band's fill and frame, lighter while only hot.
constexpr int kFillWashHot = 200;
constexpr int kFillWashDown = 100;
constexpr int kFrameWashHot = 95;
constexpr int kFrameWashDown = 35;

// Each end of the control is cleared this wide (the right end one column wider).
constexpr int kLeftEnd = 40;
constexpr int kRightEnd = 41;

} // namespace

void cAdodc::DrawAdodc() {
    RECT window{};
    GetWindowRect(hwnd, &window);
    W = window.right - window.left;
    H = window.bottom - window.top;

    ClearButtonEnds();
    DrawHighlight();
    DrawArrows();
    DrawBorder();
}

void cAdodc::ClearButtonEnds() {
    FillRectColor(RECT{0, 0, kLeftEnd, H}, SysButtonFace, hdc);
    FillRectColor(RECT{W - kRightEnd, 0, W, H}, SysButtonFace, hdc);
}

void cAdodc::DrawHighlight() {
    if (cButton < First || cButton > Last)
        return;
    const COLORREF base = TranslateColor(SetButtonColor());
    const bool down = Down != 0;
    const RECT band = ButtonBand(static_cast<Button>(cButton));
    FillRectColor(band, WashColor(base, down ? kFillWashDown : kFillWashHot), hdc);
    FrameRectColor(band, WashColor(base, down ? kFrameWashDown : kFrameWashHot), hdc);
}

void cAdodc::DrawArrows() {
    // The arrows' middle row; an exact half goes to the even row.
    const int y = RoundHalfEven(H / 2.0 - 1);
    DrawArrow(10, y, LeftWithBar, ArrowColour(First));
    DrawArrow(27, y, Left, ArrowColour(Previous));
    DrawArrow(W - 17, y, RightWithBar, ArrowColour(Last));
    DrawArrow(W - 34, y, Right, ArrowColour(Next));
}

void cAdodc::DrawArrow(int x, int y, ArrowStyle style, COLORREF colour) {
    // Row y +- d of a triangle covers six columns less d, starting at the tip's side.
    for (std::int16_t i = static_cast<std::int16_t>(x); i <= x + 6; ++i) {
        if (style == LeftWithBar || style == Left) {
            const int d = i - x;
            DrawLine(i, y - d, x + 6, y - d, hdc, colour);
            DrawLine(i, y + d, x + 6, y + d, hdc, colour);
        } else {
            const int e = x + 6 - i;
            DrawLine(x, y - e, i, y - e, hdc, colour);
            DrawLine(x, y + e, i, y + e, hdc, colour);
        }
    }
    if (style == LeftWithBar) {
        DrawLine(x - 3, y - 4, x - 3, y + 5, hdc, colour);
        DrawLine(x - 2, y - 4, x - 2, y + 5, hdc, colour);
    } else if (style == RightWithBar) {
        DrawLine(x + 8, y - 4, x + 8, y + 5, hdc, colour);
        DrawLine(x + 7, y - 4, x + 7, y + 5, hdc, colour);
    }
}

void cAdodc::DrawBorder() {
    FrameRectColor(RECT{0, 0, W, H}, TranslateColor(SysActiveBorder), hdc);
    FrameRectColor(RECT{1, 1, W - 1, H - 1}, kInnerBorder, hdc);
}

COLORREF cAdodc::SetButtonColor() const {
    if (ColorScheme == SilverTheme)
        return kNeutralBase;
    return SchemeBaseColors(ColorScheme).Border;
}

COLORREF cAdodc::ArrowColour(Button button) const {
    if (Enabled == 0)
        return kArrowDisabled;
    if (Down != 0 && cButton == button)
        return kArrowPressed;
    return kArrowEnabled;
}

RECT cAdodc::ButtonBand(Button button) const {
    switch (button) {
    case First:
        return RECT{2, 2, 20, H - 2};
    case Previous:
        return RECT{21, 2, 40, H - 2};
    case Next:
        return RECT{W - 41, 2, W - 22, H - 2};
    case Last:
    default:
        return RECT{W - 21, 2, W - 2, H - 2};
    }
}

} // namespace skin
