// Small pieces every painter shares: a gradient vertex from a colour, and the notched window
// region that is only replaced when it changed.
#pragma once

#include "skin/draw/functions.h"

#include <windows.h>

namespace skin {

// A plain or system colour as a gradient vertex colour.
Functions::VertexColor Vertex(COLORREF colour);

// Gives the window the notched region of RoundWindowRegion for Rect, unless it already has
// exactly that region. Installing a region redraws the window, so installing it at every
// repaint would make every repaint ask for the next one.
void KeepRoundWindowRegion(const RECT& Rect, HWND hWnd);

} // namespace skin
