// cCheckBoxXP: the XP check box. Colours are 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/check_box_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/painter_support.h"

#include <cmath>

namespace skin {

using namespace Functions;

namespace {

constexpr int kBoxSize = 13;

// The box's gradient, left to right, by state.
struct Gradient {
    COLORREF left;
    COLORREF right;
};
enum BoxState { Pressed, Hot, Normal, Disabled };
constexpr Gradient kGradients[] = {
    {RGB(0xB0, 0xB0, 0xA7), RGB(0xF1, 0xEF, 0xDF)}, // #B0B0A7 to #F1EFDF pressed
    {RGB(0xFD, 0xD6, 0x84), RGB(0xF8, 0xB3, 0x30)}, // #FDD684 to #F8B330 hot
    {RGB(0xDC, 0xDC, 0xD7), RGB(0xFF, 0xFF, 0xFF)}, // #DCDCD7 to #FFFFFF normal
    {RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF)}, // #FFFFFF to #FFFFFF disabled
};

constexpr COLORREF kFrame = RGB(0x1C, 0x51, 0x80);        // #1C5180
constexpr COLORREF kDisabled = RGB(0xCA, 0xC8, 0xBB);     // #CAC8BB frame, tick and square
constexpr COLORREF kHotInner = RGB(0xE7, 0xE7, 0xE3);     // #E7E7E3
constexpr COLORREF kMarkPressed = RGB(0x1C, 0x8A, 0x1A);  // #1C8A1A tick and square
constexpr COLORREF kMark = RGB(0x21, 0xA1, 0x21);         // #21A121 tick; square when hot
constexpr COLORREF kSquareNormal = RGB(0x73, 0xC1, 0x72); // #73C172

// The tick: seven vertical strokes of three pixels, the first row of each counted from the
// mark's origin. Down to the right for three columns, up for four.
constexpr int kTickTop[7] = {2, 3, 4, 3, 2, 1, 0};

} // namespace

void cCheckBoxXP::DrawCheckBox() {
    PlaceBox();
    if (Enabled != -1) {
        DrawBoxGradient(kGradients[Disabled].left, kGradients[Disabled].right);
        FrameRectColor(box_, kDisabled, hdc);
        // The white box covers the control's own mark, so a checked box gets its tick back in
        // the disabled grey, as a disabled checked box shows it.
        if (Value == 1)
            DrawCheckMark(box_, kDisabled);
        if (Value == 2)
            FillInner(box_, kDisabled);
        return;
    }
    if (Down != 0) {
        DrawBoxGradient(kGradients[Pressed].left, kGradients[Pressed].right);
        FrameRectColor(box_, kFrame, hdc);
        if (Value == 1)
            DrawCheckMark(box_, kMarkPressed);
        if (Value == 2)
            FillInner(box_, kMarkPressed);
    } else if (Over != 0) {
        DrawBoxGradient(kGradients[Hot].left, kGradients[Hot].right);
        FrameRectColor(box_, kFrame, hdc);
        // The light square leaves the orange gradient as a two-pixel ring inside the frame.
        FillInner(box_, kHotInner);
        PlaceBox();
        if (Value == 1)
            DrawCheckMark(box_, kMark);
        if (Value == 2)
            FillInner(box_, kMark);
    } else {
        DrawBoxGradient(kGradients[Normal].left, kGradients[Normal].right);
        FrameRectColor(box_, kFrame, hdc);
        if (Value == 1)
            DrawCheckMark(box_, kMark);
        if (Value == 2)
            FillInner(box_, kSquareNormal);
    }
}

void cCheckBoxXP::PlaceBox() {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Centred vertically, a half going to the even row: 20 pixels give row 4, 18 give row 2.
    const int top = RoundHalfEven((client.bottom - kBoxSize) / 2.0);
    const int left = Alignment == 0 ? 0 : client.right - kBoxSize;
    box_ = RECT{left, top, left + kBoxSize, top + kBoxSize};
}

void cCheckBoxXP::FillInner(RECT& box, COLORREF colour) {
    InflateRect(&box, -3, -3);
    UniqueBrush brush{CreateSolidBrush(colour)};
    FillRect(hdc, &box, brush.get());
}

void cCheckBoxXP::DrawCheckMark(RECT& box, COLORREF colour) {
    InflateRect(&box, -3, -3);
    UniquePen pen{CreatePen(PS_SOLID, 1, colour)};
    auto selected = SelectObjectGuard(hdc, pen.get());
    for (int x = 0; x < 7; ++x) {
        MoveToEx(hdc, box.left + x, box.top + kTickTop[x], nullptr);
        LineTo(hdc, box.left + x, box.top + kTickTop[x] + 3);
    }
}

void cCheckBoxXP::DrawBoxGradient(COLORREF left, COLORREF right) {
    DrawGradient(hdc, box_.left, box_.top, kBoxSize, kBoxSize, Vertex(left), Vertex(right),
                 GradientHorizontal);
}

} // namespace skin
