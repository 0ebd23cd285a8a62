// cFrameXP: the XP frame. Every line is one pixel wide and ends before its second point.
#include "skin/painters/frame_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/painter_support.h"

#include <cmath>

namespace skin {

using namespace Functions;

namespace {

// Height of the top band cleared when there is no caption.
constexpr int kUncaptionedBand = 8;

// The screen's vertical twips per pixel: 15 at 96 dots per inch.
double TwipsPerPixelY() {
    auto screen = GetDCGuard(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

} // namespace

void cFrameXP::DrawFrame() {
    // Points to pixels through twips; the product is a 16-bit quantity as the font's size is.
    const auto twips = static_cast<std::int16_t>(FontSize * 20);
    CaptionHeight = RoundHalfEven(twips / TwipsPerPixelY());
    GetClientRect(hwnd, &client_);
    ClearEdges(client_);
    GetClientRect(hwnd, &client_);
    KeepRoundWindowRegion(client_, hwnd);
    DrawBorder(client_);
    if (!FrameCaption.empty())
        DrawCaption();
}

void cFrameXP::ClearEdges(RECT& rect) {
    const int w = rect.right;
    const int h = rect.bottom;
    // Two columns on each side and two rows at the bottom: the etched border's width.
    DrawLine(0, 6, 0, h, hdc, BackColor);
    DrawLine(1, 6, 1, h, hdc, BackColor);
    DrawLine(w - 1, 6, w - 1, h, hdc, BackColor);
    DrawLine(w - 2, 6, w - 2, h, hdc, BackColor);
    DrawLine(0, h - 1, w - 1, h - 1, hdc, BackColor);
    DrawLine(0, h - 2, w - 1, h - 2, hdc, BackColor);
    // The band across the top, where the control drew its own caption.
    rect.bottom = FrameCaption.empty() ? kUncaptionedBand : CaptionHeight;
    FillRectColor(rect, BackColor, hdc);
}

void cFrameXP::DrawBorder(RECT& rect) {
    const COLORREF border = TranslateColor(SysActiveBorder);
    const COLORREF back = TranslateColor(BackColor);
    const int w = rect.right;
    const int h = rect.bottom;
    const int t = RoundHalfEven(CaptionHeight / 2.0);
    rect.top = t;
    FrameRectColor(rect, border, hdc);
    // The top corners lie inside the window, below its notched edge: cut them by painting.
    for (const POINT& p : {POINT{0, t}, POINT{1, t}, POINT{0, t + 1}, POINT{w - 1, t},
                           POINT{w - 2, t}, POINT{w - 1, t + 1}})
        SetPixelV(hdc, p.x, p.y, back);
    // The diagonal one step inside each corner rounds the ring.
    for (const POINT& p :
         {POINT{1, t + 1}, POINT{2, t + 1}, POINT{1, t + 2}, POINT{1, h - 3}, POINT{1, h - 2},
          POINT{2, h - 2}, POINT{w - 3, t + 1}, POINT{w - 2, t + 1}, POINT{w - 2, t + 2},
          POINT{w - 2, h - 3}, POINT{w - 2, h - 2}, POINT{w - 3, h - 2}})
        SetPixelV(hdc, p.x, p.y, border);
}

void cFrameXP::DrawCaption() {
    RECT text{9, 0, client_.right, CaptionHeight};
    const SelectedFont font =
        SelectItemFont(hdc, FontSize, FontItalic != 0, FrameFont, FontUnderline != 0);
    SetTextColor(hdc, TranslateColor(ForeColor));
    // The opaque background blanks the border's top row behind the text: the gap in the edge.
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, TranslateColor(BackColor));
    DrawTextW(hdc, FrameCaption.c_str(), static_cast<int>(FrameCaption.size()), &text, 0);
}

} // namespace skin
