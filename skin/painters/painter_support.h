// Small pieces every painter shares: a gradient vertex from a colour, solid lines drawn without
// creating a pen or brush each, and the notched window region that is only replaced when it
// changed.
#pragma once

#include "skin/draw/functions.h"

#include <windows.h>

namespace skin {

// A plain or system colour as a gradient vertex colour.
Functions::VertexColor Vertex(COLORREF colour);

// Draws solid one-pixel lines, frames and fills through the DC's own brush (DC_BRUSH): each is
// one colour change and one PatBlt, where a pen or brush of its own costs a creation, two
// selections and a deletion. Creates nothing; the DC's brush and brush colour are put back
// when it goes. Colours may be system colours.
class SolidLines {
public:
    explicit SolidLines(HDC hdc) noexcept;
    ~SolidLines();
    SolidLines(const SolidLines&) = delete;
    SolidLines& operator=(const SolidLines&) = delete;

    // The pixels Functions::DrawLine sets with its one-pixel pen from (x1, y1) to (x2, y2):
    // the first point on, the second one off. Horizontal and vertical lines are filled; any
    // other line goes to DrawLine itself.
    void Line(int x1, int y1, int x2, int y2, COLORREF colour);
    // The pixels FrameRect sets with a solid brush: the rectangle's one-pixel edge, nothing
    // when it is empty.
    void Frame(const RECT& rect, COLORREF colour);
    void Fill(const RECT& rect, COLORREF colour);

private:
    HDC hdc_;
    HGDIOBJ oldBrush_;
    COLORREF oldColour_;
};

// Gives the window the notched region of RoundWindowRegion for Rect, unless it already has
// exactly that region. Installing a region redraws the window, so installing it at every
// repaint would make every repaint ask for the next one.
void KeepRoundWindowRegion(const RECT& Rect, HWND hWnd);

} // namespace skin
