// cOptionButtonXP: the XP option button. Box coordinates (x, y) count from the box's top-left
// pixel. Colours are 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/option_button_xp.h"

#include "skin/draw/functions.h"
#include "skin/painters/painter_support.h"

#include <cmath>

namespace skin {

using namespace Functions;

namespace {

constexpr int kBoxSize = 13;

// The box's gradient, left to right: pressed, hot, normal. A disabled button keeps the
// gradient of its state.
constexpr COLORREF kGradients[3][2] = {
    {RGB(0xB0, 0xB0, 0xA7), RGB(0xF1, 0xEF, 0xDF)}, // #B0B0A7 to #F1EFDF pressed
    {RGB(0xFD, 0xD6, 0x84), RGB(0xF8, 0xB3, 0x30)}, // #FDD684 to #F8B330 hot
    {RGB(0xDC, 0xDC, 0xD7), RGB(0xFF, 0xFF, 0xFF)}, // #DCDCD7 to #FFFFFF normal
};

// The circle's four outline shades A to D, enabled and disabled.
constexpr COLORREF kOutline[2][4] = {
    {
        RGB(0x9E, 0xB0, 0xB6), // #9EB0B6 A
        RGB(0x57, 0x7C, 0x98), // #577C98 B
        RGB(0x23, 0x56, 0x82), // #235682 C
        RGB(0xD5, 0xD9, 0xCE), // #D5D9CE D
    },
    {
        RGB(0xDF, 0xDC, 0xCC), // #DFDCCC A
        RGB(0xD3, 0xD0, 0xC2), // #D3D0C2 B
        RGB(0xCB, 0xC9, 0xBB), // #CBC9BB C
        RGB(0xE7, 0xE5, 0xD4), // #E7E5D4 D
    },
};

// Rows 0 to 6 of the circle, a letter per column that carries an outline shade; rows 7 to 12
// mirror rows 5 to 0.
constexpr const char* kCircleRows[7] = {
    "...DABCBAD...", //
    "..ACBADACBA..", //
    ".ABA.....ABA.", //
    "DCA.......ACD", //
    "AB.........BA", //
    "BA.........AB", //
    "C...........C", //
};

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);       // #FFFFFF
constexpr COLORREF kRingDot = RGB(0xF7, 0xE3, 0xB3);     // #F7E3B3
constexpr COLORREF kDisabledDot = RGB(0xC1, 0xC0, 0xB6); // #C1C0B6

// The selection dot, 5 x 5 from box coordinate (4, 4), row by row. The four corners (0 here)
// are not drawn.
constexpr COLORREF kDot[5][5] = {
    // -, #ACDEA0, #4DBF48, #A0D194, -
    {0, RGB(0xAC, 0xDE, 0xA0), RGB(0x4D, 0xBF, 0x48), RGB(0xA0, 0xD1, 0x94), 0},
    // #ACDEA0, #55D551, #43C33F, #29A826, #98C882
    {RGB(0xAC, 0xDE, 0xA0), RGB(0x55, 0xD5, 0x51), RGB(0x43, 0xC3, 0x3F), RGB(0x29, 0xA8, 0x26),
     RGB(0x98, 0xC8, 0x82)},
    // #4DBF48, #42C33F, #38B935, #21A121, #259520
    {RGB(0x4D, 0xBF, 0x48), RGB(0x42, 0xC3, 0x3F), RGB(0x38, 0xB9, 0x35), RGB(0x21, 0xA1, 0x21),
     RGB(0x25, 0x95, 0x20)},
    // #A0D194, #2AA827, #22A220, #139210, #93C288
    {RGB(0xA0, 0xD1, 0x94), RGB(0x2A, 0xA8, 0x27), RGB(0x22, 0xA2, 0x20), RGB(0x13, 0x92, 0x10),
     RGB(0x93, 0xC2, 0x88)},
    // -, #98C98C, #239521, #93C388, -
    {0, RGB(0x98, 0xC9, 0x8C), RGB(0x23, 0x95, 0x21), RGB(0x93, 0xC3, 0x88), 0},
};

} // namespace

void cOptionButtonXP::DrawOptionButton() {
    PlaceBox();
    DrawBoxGradient();
    DrawCircle();
    DrawCenter();
    ClearCorners();
}

void cOptionButtonXP::PlaceBox() {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Centred vertically, a half going to the even row: 20 pixels give row 4, 18 give row 2.
    const int top = RoundHalfEven((client.bottom - kBoxSize) / 2.0);
    const int left = Alignment == 0 ? 0 : client.right - kBoxSize;
    box_ = RECT{left, top, left + kBoxSize, top + kBoxSize};
}

void cOptionButtonXP::DrawBoxGradient() {
    const int state = Down != 0 ? 0 : Over != 0 ? 1 : 2;
    DrawGradient(hdc, box_.left, box_.top, kBoxSize, kBoxSize, Vertex(kGradients[state][0]),
                 Vertex(kGradients[state][1]), GradientHorizontal);
}

void cOptionButtonXP::DrawCircle() {
    const COLORREF(&shades)[4] = kOutline[Enabled != 0 ? 0 : 1];
    auto drawRow = [&](int y, const char* pattern) {
        RowPixel row[13]{};
        for (int x = 0; x < 13; ++x)
            if (pattern[x] != '.')
                row[x] = RowPixel{1, shades[pattern[x] - 'A']};
        DrawCircleRow(y, row);
    };
    for (int y = 0; y <= 5; ++y)
        drawRow(y, kCircleRows[y]);
    for (int y = 12; y >= 7; --y)
        drawRow(y, kCircleRows[12 - y]);
    drawRow(6, kCircleRows[6]);
}

void cOptionButtonXP::DrawCircleRow(int y, const RowPixel (&row)[13]) {
    for (int x = 0; x < 13; ++x)
        if (row[x].Visible == 1)
            SetPixelV(hdc, box_.left + x, box_.top + y, TranslateColor(row[x].Color));
}

void cOptionButtonXP::ClearCorners() {
    // Per corner: the box pixels outside the circle on its first three rows, and the pixels
    // beside the box that the control's own circle may have drawn.
    const COLORREF face = TranslateColor(SysButtonFace);
    const int l = box_.left;
    const int t = box_.top;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3; ++i) {
            const int leftX = l - row + i;       // row 0: 0..2, row 1: -1..1, row 2: -2..0
            const int rightX = l + 10 + row + i; // row 0: 10..12, row 1: 11..13, row 2: 12..14
            SetPixelV(hdc, leftX, t + row, face);
            SetPixelV(hdc, rightX, t + row, face);
            SetPixelV(hdc, leftX, t + 12 - row, face);
            SetPixelV(hdc, rightX, t + 12 - row, face);
        }
    }
}

void cOptionButtonXP::DrawCenter() {
    const int l = box_.left;
    const int t = box_.top;
    if (Over != 0 && Down == 0)
        FillRectColor(RECT{l + 4, t + 4, l + 9, t + 9}, kWhite, hdc);
    if (Down == 0) {
        const COLORREF ring = Enabled != 0 ? kRingDot : kWhite;
        const POINT ringDots[8] = {{5, 3}, {7, 3}, {3, 5}, {3, 7}, {5, 9}, {7, 9}, {9, 5}, {9, 7}};
        for (const POINT& p : ringDots)
            SetPixelV(hdc, l + p.x, t + p.y, ring);
        const POINT middles[4] = {{6, 3}, {3, 6}, {6, 9}, {9, 6}};
        for (const POINT& p : middles)
            SetPixelV(hdc, l + p.x, t + p.y, kWhite);
    }
    if (Value == 0)
        return;
    for (int y = 0; y < 5; ++y) {
        RowPixel row[5]{};
        for (int x = 0; x < 5; ++x) {
            const bool corner = (y == 0 || y == 4) && (x == 0 || x == 4);
            row[x] = RowPixel{corner ? 0 : 1, kDot[y][x]};
        }
        DrawDotRow(y, row);
    }
}

void cOptionButtonXP::DrawDotRow(int y, RowPixel (&row)[5]) {
    for (int x = 0; x < 5; ++x) {
        if (Enabled == 0)
            row[x].Color = kDisabledDot;
        if (row[x].Visible == 1)
            SetPixelV(hdc, box_.left + 4 + x, box_.top + 4 + y, TranslateColor(row[x].Color));
    }
}

} // namespace skin
