// cSliderXP: channel, ticks and thumb (block, or pointed in one of four directions).
#include "skin/painters/slider_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <commctrl.h>

#include <cmath>

namespace skin {

namespace {

using namespace Functions;

// The channel's four rows (columns when vertical), outside in.
constexpr COLORREF kChannel[4] = {
    RGB(0x9D, 0x9C, 0x99), // #9D9C99
    RGB(0xF2, 0xF1, 0xE9), // #F2F1E9
    RGB(0xF0, 0xED, 0xE0), // #F0EDE0
    RGB(0xFF, 0xFF, 0xFF), // #FFFFFF
};
// The shaded end of a horizontal channel: two columns by four rows at its left end.
constexpr COLORREF kHorizontalEnd[4][2] = {
    {RGB(0xDD, 0xDC, 0xD5), RGB(0xC0, 0xC0, 0xBC)}, // #DDDCD5 #C0C0BC
    {RGB(0xB2, 0xB1, 0xAD), RGB(0xCE, 0xCD, 0xC7)}, // #B2B1AD #CECDC7
    {RGB(0x9C, 0x9C, 0x99), RGB(0xD6, 0xD6, 0xD5)}, // #9C9C99 #D6D6D5
    {RGB(0xD4, 0xD3, 0xCF), RGB(0xC3, 0xC2, 0xBD)}, // #D4D3CF #C3C2BD
};
// The shaded ends of a vertical channel: two columns by two rows at each end, indexed
// [row from the end][column].
constexpr COLORREF kVerticalEnd[2][2] = {
    {RGB(0xDD, 0xDC, 0xD5), RGB(0xC0, 0xC0, 0xBC)}, // #DDDCD5 #C0C0BC
    {RGB(0xB2, 0xB1, 0xAD), RGB(0xCE, 0xCD, 0xC7)}, // #B2B1AD #CECDC7
};
constexpr COLORREF kTick = RGB(0xA1, 0xA1, 0x92);      // #A1A192
constexpr COLORREF kThumbFill = RGB(0xFF, 0xFF, 0xFF); // #FFFFFF

// Thumb colours K1..K13 (K1..K6 the neutral frame and shading, K7..K13 the accents), one
// column per palette: normal, hot or focused, pressed, disabled. Values are 0x00BBGGRR.
enum Palette { Normal, Hot, Pressed, Disabled };
constexpr COLORREF kThumb[13][4] = {
    {0xCDC4B5, 0xCDC4B5, 0xCDC4B5, 0xC6D4D6}, // K1: #B5C4CD #B5C4CD #B5C4CD #D6D4C6
    {0xB2A691, 0xB2A691, 0xB2A691, 0xBAC9CC}, // K2: #91A6B2 #91A6B2 #91A6B2 #CCC9BA
    {0x928877, 0x928877, 0x928877, 0xADBCBF}, // K3: #778892 #778892 #778892 #BFBCAD
    {0xC0C3C3, 0xC0C3C3, 0xC0C3C3, 0xD9E2E3}, // K4: #C3C3C0 #C3C3C0 #C3C3C0 #E3E2D9
    {0xD9DCDC, 0xD9DCDC, 0xD9DCDC, 0xE2EBEC}, // K5: #DCDCD9 #DCDCD9 #DCDCD9 #ECEBE2
    {0x887E6E, 0x887E6E, 0x887E6E, 0xA9B8BB}, // K6: #6E7E88 #6E7E88 #6E7E88 #BBB8A9
    {0x76AC63, 0x7EABBA, 0x709E63, 0xBAC7CA}, // K7: #63AC76 #BAAB7E #639E70 #CAC7BA
    {0x1FB621, 0x35B4F9, 0x129522, 0xFFFFFF}, // K8: #21B61F #F9B435 #229512 #FFFFFF
    {0x18911A, 0x2A8EC4, 0x0E751B, 0xD7E0E1}, // K9: #1A9118 #C48E2A #1B750E #E1E0D7
    {0x59824B, 0x60828E, 0x55784B, 0xA9B6B9}, // K10: #4B8259 #8E8260 #4B7855 #B9B6A9
    {0x64CE66, 0x74CBFB, 0x5BB666, 0xC6D0D2}, // K11: #66CE64 #FBCB74 #66B65B #D2D0C6
    {0x46C447, 0x55C0FA, 0x3BA748, 0xC1CCCE}, // K12: #47C446 #FAC055 #48A73B #CECCC1
    {0x23B925, 0x39B5F9, 0x129522, 0xFFFFFF}, // K13: #25B923 #F9B539 #229512 #FFFFFF
};

} // namespace

void cSliderXP::DrawSlider() {
    RECT channel{}, thumb{};
    SendMessageW(hwnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    L = thumb.left;
    T = thumb.top;
    R = thumb.right;
    B = thumb.bottom;
    CL = channel.left;
    CT = channel.top;
    CR = channel.right;
    // Windows reports a vertical slider's channel transposed, as if it lay horizontally; Wine
    // reports it as it lies, taller than wide. Either way CT becomes its first column.
    if (Vertical() && channel.bottom - channel.top > channel.right - channel.left) {
        CL = channel.top;
        CT = channel.left;
        CR = channel.bottom;
    }

    DrawChannel();
    SetThumbColors();
    ClearThumb();
    DrawThumb();
}

void cSliderXP::Line(int x1, int y1, int x2, int y2, COLORREF colour) const {
    DrawLine(x1, y1, x2, y2, hdc, colour);
}

void cSliderXP::Pixel(int x, int y, COLORREF colour) const {
    SetPixelV(hdc, x, y, TranslateColor(colour));
}

void cSliderXP::DrawChannel() {
    for (int k = 0; k < 4; ++k) {
        if (!Vertical())
            Line(CL, CT + k, CR, CT + k, kChannel[k]);
        else
            Line(CT + k, CL, CT + k, CR, kChannel[k]);
    }
    if (!Vertical()) {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 2; ++column)
                Pixel(CL + column, CT + row, kHorizontalEnd[row][column]);
    } else {
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                Pixel(CT + column, CL + row, kVerticalEnd[row][column]);
                Pixel(CT + column, CR - 1 - row, kVerticalEnd[row][column]);
            }
    }
    DrawTicks();
}

void cSliderXP::DrawTicks() {
    const int count = static_cast<int>(SendMessageW(hwnd, TBM_GETNUMTICS, 0, 0));
    if (count == 0)
        return;
    const bool after = TickStyle == 0 || TickStyle == 2;  // below, or right
    const bool before = TickStyle == 1 || TickStyle == 2; // above, or left

    // The first and last ticks are the ends of the range, drawn longer below; the control
    // lists only the ones between them.
    for (int i = 0; i <= count - 3; ++i) {
        const auto p = static_cast<std::int16_t>(SendMessageW(hwnd, TBM_GETTICPOS, i, 0));
        if (!Vertical()) {
            if (after)
                Line(p, B + 1, p, B + 4, kTick);
            if (before)
                Line(p, T - 4, p, T - 1, kTick);
        } else {
            if (after)
                Line(R + 1, p, R + 4, p, kTick);
            if (before)
                Line(L - 4, p, L - 1, p, kTick);
        }
    }

    for (const int p : {CL + 5, CR - 6}) {
        if (!Vertical()) {
            if (after)
                Line(p, B + 1, p, B + 5, kTick);
            if (before)
                Line(p, T - 5, p, T - 1, kTick);
        } else {
            if (after)
                Line(R + 1, p, R + 5, p, kTick);
            if (before)
                Line(L - 5, p, L - 1, p, kTick);
        }
    }
}

void cSliderXP::SetThumbColors() {
    Palette palette = Normal;
    switch (State) {
    case VisualState::Hot:
    case VisualState::Focused:
        palette = Hot;
        break;
    case VisualState::Pressed:
        palette = Pressed;
        break;
    case VisualState::Disabled:
        palette = Disabled;
        break;
    default: // normal, and any other code: a thumb in no particular state
        palette = Normal;
        break;
    }
    for (int k = 1; k <= 13; ++k)
        K[k] = kThumb[k - 1][palette];
}

void cSliderXP::ClearThumb() {
    FillRectColor(RECT{L, T, R, B}, kThumbFill, hdc);
}

void cSliderXP::DrawThumb() {
    switch (TickStyle) {
    case 0:
    case 3:
        DrawPointedThumb(Vertical() ? PointRight : PointDown);
        break;
    case 1:
        DrawPointedThumb(Vertical() ? PointLeft : PointUp);
        break;
    case 2:
        DrawBlockThumb();
        break;
    default: // no known tick placement: the thumb stays a white block
        break;
    }
}

void cSliderXP::DrawBlockThumb() {
    // Later lines overwrite earlier ones where they cross.
    if (Vertical()) {
        Line(L, T, R, T, K[1]);
        Line(L, B - 1, R, B - 1, K[3]);
        Line(L, B - 2, R, B - 2, K[4]);
        Line(L, B - 3, R, B - 3, K[5]);
        Line(R - 1, T, R - 1, B, K[6]);
        Line(L, T, L, B, K[1]);
        Line(R - 2, T + 1, R - 2, B - 1, K[12]);
        Line(R - 3, T + 1, R - 3, B - 1, K[11]);
        Line(L + 1, T + 1, L + 1, B - 1, K[11]);
        Line(L + 2, T + 1, L + 2, B - 1, K[12]);
    } else {
        Line(L, T, L, B, K[1]);
        Line(R - 1, T, R - 1, B, K[3]);
        Line(R - 2, T, R - 2, B, K[4]);
        Line(R - 3, T, R - 3, B, K[5]);
        Line(L, B - 1, R, B - 1, K[6]);
        Line(L + 1, T, R, T, K[1]);
        Line(L + 1, B - 2, R - 1, B - 2, K[12]);
        Line(L + 1, B - 3, R - 1, B - 3, K[11]);
        Line(L + 1, T + 1, R - 1, T + 1, K[11]);
        Line(L + 1, T + 2, R - 1, T + 2, K[12]);
    }
    const COLORREF face = SysButtonFace;
    Pixel(R - 1, T, face);
    Pixel(L, T, face);
    Pixel(R - 1, B - 1, face);
    Pixel(L, B - 1, face);
}

void cSliderXP::DrawPointedThumb(Direction direction) {
    if (direction == PointRight || direction == PointLeft)
        DrawVerticalPointedThumb(direction);
    else
        DrawHorizontalPointedThumb(direction);
}

void cSliderXP::DrawVerticalPointedThumb(Direction direction) {
    const int x0 = RoundHalfEven(R - 1 - (B - T) / 2.0); // where the point begins
    const int ym = static_cast<int>(std::floor((T + B) / 2.0));
    if (direction == PointRight) {
        Line(L + 1, T, x0 - 1, T, K[1]);
        Line(L, T + 1, L, B - 1, K[2]);
        Line(L + 1, B - 1, x0 - 1, B - 1, K[3]);
        Line(L + 1, B - 2, x0 - 1, B - 2, K[4]);
        Line(L + 1, B - 3, x0 - 1, B - 3, K[5]);
        Line(x0 - 1, B - 1, R - 1, ym - 1, K[6]);
        Line(x0 - 1, T, R - 1, ym + 1, K[2]);
        Line(x0 - 2, B - 4, R - 5, ym - 1, K[5]);
        Line(x0 - 2, B - 3, R - 4, ym - 1, K[4]);
        Line(x0 - 1, T + 1, R - 2, ym + 1, K[7]);
        Line(x0 - 2, T + 1, R - 3, ym + 1, K[8]);
        Line(x0 - 1, B - 2, R - 3, ym, K[10]);
        Line(x0 - 2, B - 2, R - 4, ym, K[9]);
        Line(L + 1, T + 1, L + 1, B - 1, K[11]);
        Line(L + 2, T + 1, L + 2, B - 1, K[12]);
        Line(L + 3, T + 1, L + 3, B - 1, K[13]);
    } else {
        // The same thumb mirrored, at fixed offsets, its flat back at L + 21.
        Line(L + 7, T, x0 + 5, T, K[1]);
        Line(L + 21, T + 1, L + 21, B - 1, K[2]);
        Line(L + 7, B - 1, x0 + 5, B - 1, K[3]);
        Line(L + 7, B - 2, x0 + 5, B - 2, K[4]);
        Line(L + 7, B - 3, x0 + 5, B - 3, K[5]);
        Line(x0 - 10, B - 1, R - 22, ym - 1, K[6]);
        Line(x0 - 10, T, R - 22, ym + 1, K[2]);
        Line(x0 - 9, B - 4, R - 18, ym - 1, K[5]);
        Line(x0 - 9, B - 3, R - 19, ym - 1, K[4]);
        Line(x0 - 10, T + 1, R - 21, ym + 1, K[7]);
        Line(x0 - 9, T + 1, R - 20, ym + 1, K[8]);
        Line(x0 - 10, B - 2, R - 20, ym, K[10]);
        Line(x0 - 9, B - 2, R - 19, ym, K[9]);
        Line(L + 18, T + 1, L + 18, B - 1, K[11]);
        Line(L + 19, T + 1, L + 19, B - 1, K[12]);
        Line(L + 20, T + 1, L + 20, B - 1, K[13]);
    }

    // Knock out the corners beside the point in the background colour.
    const COLORREF face = SysButtonFace;
    const int n = RoundHalfEven((B - T) / 2.0);
    const int h = static_cast<int>(std::ceil((B - T) / 2.0));
    for (int i = 0; i <= n; ++i) {
        if (direction == PointRight) {
            Line(x0 + i, T + i, R, T + i, face);
            Line(R - i, ym - 1 + i, R, ym - 1 + i, face);
        } else {
            Line(L, T + i, L + h - i, T + i, face);
            Line(L, ym - 1 + i, L + i, ym - 1 + i, face);
        }
    }
    if (direction == PointRight) {
        Pixel(L, T, face);
        Pixel(L, B - 1, face);
    } else {
        Pixel(R - 1, T, face);
        Pixel(R - 1, B - 1, face);
    }
}

void cSliderXP::DrawHorizontalPointedThumb(Direction direction) {
    const int y0 = RoundHalfEven(B - 1 - (R - L) / 2.0); // where the point begins
    const int xm = static_cast<int>(std::ceil((L + R) / 2.0));
    if (direction == PointDown) {
        Line(L, T, L, y0, K[1]);
        Line(R - 1, T + 1, R - 1, y0, K[3]);
        Line(R - 2, T + 1, R - 2, y0, K[4]);
        Line(R - 3, T + 1, R - 3, y0, K[5]);
        Line(L + 1, T, R - 1, T, K[1]);
        Line(L + 1, T + 1, R - 1, T + 1, K[11]);
        Line(L + 1, T + 2, R - 1, T + 2, K[12]);
        Line(L + 1, T + 3, R - 1, T + 3, K[13]);
        Line(xm, B - 5, R - 1, y0 - 3, K[9]);
        Line(xm, B - 3, R, y0 - 2, K[6]);
        Line(xm, B - 4, R - 1, y0 - 2, K[10]);
        Line(xm - 1, B - 5, R - 1, y0 - 4, K[4]);
        Line(xm - 1, B - 6, R - 2, y0 - 4, K[5]);
        Line(L, y0 - 1, xm, B - 1, K[2]);
        Line(L + 1, y0 - 2, xm, B - 3, K[8]);
        Line(L + 1, y0 - 1, xm, B - 2, K[7]);
    } else {
        // The same thumb mirrored, at fixed offsets, its flat edge at T + 21.
        Line(L, T + 5, L, y0 + 5, K[1]);
        Line(R - 1, T + 6, R - 1, y0 + 5, K[3]);
        Line(R - 2, T + 6, R - 2, y0 + 5, K[4]);
        Line(R - 3, T + 6, R - 3, y0 + 5, K[5]);
        Line(L + 1, T + 21, R - 1, T + 21, K[1]);
        Line(L + 1, T + 20, R - 1, T + 20, K[11]);
        Line(L + 1, T + 19, R - 1, T + 19, K[12]);
        Line(L + 1, T + 18, R - 1, T + 18, K[13]);
        Line(xm, B - 18, R - 1, y0 - 8, K[9]);
        Line(xm, B - 20, R, y0 - 9, K[6]);
        Line(xm, B - 19, R - 1, y0 - 9, K[10]);
        Line(xm - 1, B - 18, R - 1, y0 - 7, K[4]);
        Line(xm - 1, B - 17, R - 2, y0 - 7, K[5]);
        Line(L, y0 - 10, xm, B - 22, K[2]);
        Line(L + 1, y0 - 9, xm, B - 20, K[8]);
        Line(L + 1, y0 - 10, xm, B - 21, K[7]);
    }

    const COLORREF face = SysButtonFace;
    const int n = RoundHalfEven((R - L) / 2.0);
    const int h = static_cast<int>(std::ceil((R - L) / 2.0));
    for (int i = 0; i <= n; ++i) {
        if (direction == PointDown) {
            Line(L + i, y0 + i, L + i, B, face);
            Line(R - 1 - i, y0 + i, R - 1 - i, B, face);
        } else {
            Line(L + i, T, L + i, T + h - i, face);
            Line(R - 1 - i, T, R - 1 - i, T + h - i, face);
        }
    }
    if (direction == PointDown) {
        Pixel(L, T, face);
        Pixel(R - 1, T, face);
    } else {
        Pixel(L, B - 1, face);
        Pixel(R - 1, B - 1, face);
    }
}

} // namespace skin
