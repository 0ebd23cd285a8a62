// Helpers shared by the painters.
#include "skin/painters/painter_support.h"

#include "skin/draw/handles.h"

namespace skin {

Functions::VertexColor Vertex(COLORREF colour) {
    Functions::VertexColor vertex{};
    Functions::ColorToVertex(vertex, Functions::TranslateColor(colour));
    return vertex;
}

namespace {

// The rectangle (0, 0)-(W, H) less the three pixels at each corner that RoundWindowRegion
// cuts away.
UniqueRegion NotchedRegion(int w, int h) {
    const RECT notches[8] = {
        {0, 0, 2, 1},     {0, 1, 1, 2},         {w - 2, 0, w, 1},     {w - 1, 1, w, 2},
        {0, h - 1, 2, h}, {0, h - 2, 1, h - 1}, {w - 2, h - 1, w, h}, {w - 1, h - 2, w, h - 1},
    };
    UniqueRegion region{CreateRectRgn(0, 0, w, h)};
    if (!region)
        return region;
    for (const RECT& notch : notches) {
        UniqueRegion cut{CreateRectRgnIndirect(&notch)};
        if (cut)
            CombineRgn(region.get(), region.get(), cut.get(), RGN_DIFF);
    }
    return region;
}

} // namespace

void KeepRoundWindowRegion(const RECT& Rect, HWND hWnd) {
    UniqueRegion current{CreateRectRgn(0, 0, 0, 0)};
    if (current && GetWindowRgn(hWnd, current.get()) != ERROR) {
        UniqueRegion wanted = NotchedRegion(Rect.right, Rect.bottom);
        if (wanted && EqualRgn(current.get(), wanted.get()))
            return;
    }
    Functions::RoundWindowRegion(Rect, hWnd);
}

} // namespace skin
