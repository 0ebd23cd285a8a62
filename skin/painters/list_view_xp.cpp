// cListViewXP: header background, bottom shading, hot and pressed items, captions, separators.
#include "skin/painters/list_view_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <commctrl.h>

#include <cmath>

namespace skin {

namespace {

using namespace Functions;

// Paints a list view's column header over the control's own drawing, using the caller's hwnd, hdc,
// Width, State and item rectangle. CleanHeaders and DrawDownBorder paint the band's background and
// its bottom shading. DrawListView highlights the current item rectangle. DrawCaptions then asks
// the header for each column's rectangle and draws that column's caption and separator.
// DrawCaptions overwrites the item rectangle with each column's in turn, so a highlight must be
// drawn before it. FillItem stores its widened rectangle in rect_, which DrawPressedFrame reuses.
constexpr COLORREF kHotFill = RGB(0xFF, 0xFF, 0xFF); // #FFFFFF
// The hot underline's three rows, top down.
constexpr COLORREF kUnderline[3] = {
    RGB(0xF8, 0xA9, 0x00), // #F8A900
    RGB(0xFC, 0xC2, 0x47), // #FCC247
    RGB(0xF8, 0xB3, 0x1F), // #F8B31F
};
// Pixels softening the underline's ends: (x from ILeft or IRight, y from IBottom, colour).
struct EndPixel {
    // True measures dx from IRight; false measures it from ILeft.
    bool fromRight;
    int dx;
    int dy;
    COLORREF colour;
};
constexpr EndPixel kUnderlineEnds[] = {
    {false, 0, -3, RGB(0xF0, 0xCC, 0x68)}, // #F0CC68
    {false, 1, -3, RGB(0xFA, 0xD5, 0x87)}, // #FAD587
    {false, 2, -3, RGB(0xFC, 0xDF, 0x9D)}, // #FCDF9D
    {false, 3, -3, RGB(0xFB, 0xCF, 0x70)}, // #FBCF70
    {false, 0, -2, RGB(0xF2, 0xE0, 0xB5)}, // #F2E0B5
    {false, 1, -2, RGB(0xFB, 0xBA, 0x2F)}, // #FBBA2F
    {false, 2, -2, RGB(0xFC, 0xE0, 0xA6)}, // #FCE0A6
    {false, 3, -2, RGB(0xFA, 0xE4, 0xB2)}, // #FAE4B2
    {false, 4, -2, RGB(0xFA, 0xDC, 0x9C)}, // #FADC9C
    {false, 5, -2, RGB(0xFC, 0xD6, 0x85)}, // #FCD685
    {false, 0, -1, RGB(0xFA, 0xDC, 0x9C)}, // #FADC9C
    {false, 1, -1, RGB(0xEF, 0xE2, 0xC4)}, // #EFE2C4
    {true, 0, -2, RGB(0xEF, 0xE2, 0xC4)},  // #EFE2C4
    {true, -1, -1, RGB(0xEF, 0xE2, 0xC4)}, // #EFE2C4
    {true, -2, -1, RGB(0xEF, 0xE2, 0xC4)}, // #EFE2C4
};
constexpr COLORREF kPressedFill = RGB(0xDE, 0xDF, 0xD8);    // #DEDFD8
constexpr COLORREF kPressedFrame = RGB(0xA5, 0xA5, 0x97);   // #A5A597
constexpr COLORREF kSeparatorLight = RGB(0xFF, 0xFF, 0xFF); // #FFFFFF

} // namespace

void cListViewXP::CleanHeaders(std::int32_t bottom) {
    FillRectColor(RECT{0, 0, Width, bottom}, SysButtonFace, hdc);
}

void cListViewXP::DrawDownBorder(std::int32_t bottom) {
    const COLORREF base = OffsetColor(TranslateColor(SysButtonFace), -2);
    // The strength falls with the height: 3 up to 21 pixels, 2 up to 36, 1 up to 109, then none.
    const int strength = bottom > 0 ? RoundHalfEven(55.0 / bottom) : 0;
    for (int i = 0; i <= 4; ++i) {
        // For example, bottom 20 gives strength 3, so row i darkens by 15·i: 0, 15, 30, 45 and 60
        // from row bottom-4 down to row bottom.
        const int offset = -RoundHalfEven(strength * i * bottom / 4.0);
        DrawLine(0, bottom - 4 + i, Width, bottom - 4 + i, hdc, OffsetColor(base, offset));
    }
}

void cListViewXP::DrawListView() {
    // Both highlights read the item rectangle, so it must already hold the hot or pressed item.
    switch (State) {
    case VisualState::Hot:
        DrawHotUnderline();
        break;
    case VisualState::Pressed:
        DrawPressedFrame();
        break;
    default:
        break;
    }
}

void cListViewXP::SetTextParams() {
    RECT rect = ItemRect();
    const SelectedFont font =
        SelectItemFont(hdc, ItemSize, ItemItalic != 0, ItemFont, ItemUnderline != 0);
    // A transparent background leaves the hot or pressed fill visible behind the caption.
    SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, ItemCaption.c_str(), static_cast<int>(ItemCaption.size()), &rect, DT_CENTER);
    DrawSeparator(static_cast<std::int16_t>(IRight));
}

void cListViewXP::DrawCaptions(std::span<const std::wstring> captions) {
    for (std::size_t i = 0; i < captions.size(); ++i) {
        RECT item{};
        // The message goes to hwnd, so hwnd must be the header. Its result is not checked, so a
        // failed call leaves item as all zeros.
        SendMessageW(hwnd, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        SetItemRect(item);
        ItemCaption = captions[i];
        SetTextParams();
    }
}

void cListViewXP::FillItem(COLORREF colour) {
    rect_ = ItemRect();
    // The fill is one pixel wider on each side, so ILeft 10 and IRight 90 fill x 9 to 90.
    InflateRect(&rect_, 1, 0);
    FillRectColor(rect_, colour, hdc);
}

void cListViewXP::DrawHotUnderline() {
    FillItem(kHotFill);
    for (int row = 0; row < 3; ++row)
        DrawLine(ILeft, IBottom - 3 + row, IRight, IBottom - 3 + row, hdc, kUnderline[row]);
    for (const EndPixel& p : kUnderlineEnds)
        SetPixelV(hdc, (p.fromRight ? IRight : ILeft) + p.dx, IBottom + p.dy, p.colour);
}

void cListViewXP::DrawPressedFrame() {
    FillItem(kPressedFill);
    // This frames rect_, which FillItem has just set.
    FrameRectColor(rect_, kPressedFrame, hdc);
}

void cListViewXP::DrawSeparator(std::int16_t x) {
    // A dark column with a light one to its right gives the etched look.
    DrawLine(x - 3, 3, x - 3, IBottom - 5, hdc, SysGrayText);
    DrawLine(x - 2, 3, x - 2, IBottom - 5, hdc, kSeparatorLight);
}

} // namespace skin
