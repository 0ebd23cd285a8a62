// Helpers shared by the painters.
#include "skin/painters/painter_support.h"

#include "skin/draw/handles.h"

namespace skin {

Functions::VertexColor Vertex(COLORREF colour) {
    Functions::VertexColor vertex{};
    Functions::ColorToVertex(vertex, Functions::TranslateColor(colour));
    return vertex;
}

SolidLines::SolidLines(HDC hdc) noexcept
    : hdc_(hdc), oldBrush_(SelectObject(hdc, GetStockObject(DC_BRUSH))),
      oldColour_(GetDCBrushColor(hdc)) {}

SolidLines::~SolidLines() {
    SetDCBrushColor(hdc_, oldColour_);
    if (oldBrush_ != nullptr && oldBrush_ != HGDI_ERROR)
        SelectObject(hdc_, oldBrush_);
}

void SolidLines::Line(int x1, int y1, int x2, int y2, COLORREF colour) {
    // A pen line runs from the first point towards the second and stops one pixel short of it.
    if (y1 == y2) {
        if (x1 != x2)
            Fill(x1 < x2 ? RECT{x1, y1, x2, y1 + 1} : RECT{x2 + 1, y1, x1 + 1, y1 + 1}, colour);
    } else if (x1 == x2) {
        Fill(y1 < y2 ? RECT{x1, y1, x1 + 1, y2} : RECT{x1, y2 + 1, x1 + 1, y1 + 1}, colour);
    } else {
        Functions::DrawLine(x1, y1, x2, y2, hdc_, colour);
    }
}

void SolidLines::Frame(const RECT& rect, COLORREF colour) {
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r <= l || b <= t)
        return;
    Fill(RECT{l, t, r, t + 1}, colour);
    Fill(RECT{l, b - 1, r, b}, colour);
    Fill(RECT{l, t, l + 1, b}, colour);
    Fill(RECT{r - 1, t, r, b}, colour);
}

void SolidLines::Fill(const RECT& rect, COLORREF colour) {
    SetDCBrushColor(hdc_, Functions::TranslateColor(colour));
    PatBlt(hdc_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
}

namespace {

// True when the region is exactly the notched rectangle (0, 0)-(W, H). A region keeps its
// rectangles in horizontal bands, so the notched rectangle is five bands: the top row less two
// pixels at each end, the next row less one, the full middle, and the same mirrored at the
// bottom. Reading them back needs no scratch regions.
bool IsNotched(HRGN region, int w, int h) {
    const RECT bands[5] = {
        {2, 0, w - 2, 1},         {1, 1, w - 1, 2},     {0, 2, w, h - 2},
        {1, h - 2, w - 1, h - 1}, {2, h - 1, w - 2, h},
    };
    struct {
        RGNDATAHEADER header;
        RECT rects[5];
    } data{};
    if (GetRegionData(region, 0, nullptr) != sizeof data)
        return false;
    if (GetRegionData(region, sizeof data, reinterpret_cast<RGNDATA*>(&data)) == 0)
        return false;
    if (data.header.iType != RDH_RECTANGLES || data.header.nCount != 5)
        return false;
    for (int i = 0; i < 5; ++i)
        if (!EqualRect(&data.rects[i], &bands[i]))
            return false;
    return true;
}

} // namespace

void KeepRoundWindowRegion(const RECT& Rect, HWND hWnd) {
    const int w = Rect.right;
    const int h = Rect.bottom;
    UniqueRegion current{CreateRectRgn(0, 0, 0, 0)};
    if (current && GetWindowRgn(hWnd, current.get()) != ERROR) {
        // Below 5 x 5 the bands collapse; compare with a region built the same way instead.
        if (w >= 5 && h >= 5) {
            if (IsNotched(current.get(), w, h))
                return;
        } else {
            UniqueRegion wanted = Functions::NotchedRegion(Rect);
            if (wanted && EqualRgn(current.get(), wanted.get()))
                return;
        }
    }
    Functions::RoundWindowRegion(Rect, hWnd);
}

} // namespace skin
