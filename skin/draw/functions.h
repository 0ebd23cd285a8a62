// The skin's stateless drawing, colour and window-query routines, and the colour schemes.
// Every routine creates the pen, brush, font or region it needs and disposes of it before it
// returns (SelectItemFont hands its font to the caller; RoundWindowRegion gives its region to
// the window).
#pragma once

#include "skin/draw/handles.h"
#include "skin/draw/looks.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Functions {

// System colours the painters use (bit 31 set: the low bits are a GetSysColor index).
inline constexpr COLORREF SysButtonFace = 0x8000000F;
inline constexpr COLORREF SysHighlight = 0x8000000D;
inline constexpr COLORREF SysGrayText = 0x80000011;
inline constexpr COLORREF SysActiveBorder = 0x8000000A;

// The base colours a scheme's bordered controls wash: the border and the disabled border.
// Scheme 1's are system colours; a scheme outside 1 to 4 has none, and both are black.
struct SchemeBase {
    COLORREF Border;
    COLORREF Disabled;
};
SchemeBase SchemeBaseColors(skin::ColorScheme Scheme);

// A gradient vertex colour: each channel times 256 (the channel in the high byte).
struct VertexColor {
    std::uint16_t Red;
    std::uint16_t Green;
    std::uint16_t Blue;
};

enum GradientDirection : std::int32_t { GradientHorizontal = 0, GradientVertical = 1 };

// --- Colour arithmetic -----------------------------------------------------------------------

// Resolves a system colour (bit 31 set) with GetSysColor; a plain colour is returned as is.
COLORREF TranslateColor(COLORREF Colour);
// Shifts red and green by Offset and scales blue by Offset/192, clamped to 0..255.
COLORREF OffsetColor(COLORREF Colour, std::int32_t Offset);
// Moves every channel Amount/255 of the way towards 255.
COLORREF WashColor(COLORREF Colour, std::int32_t Amount);
// Colour must be plain (0..0xFFFFFF).
void ColorToVertex(VertexColor& Target, COLORREF Colour);

// Shared by the painters: the face colour (button face brightened by 48) and the offset of step i
// of a shaded face of height H: -(25/H in single precision) * i, rounded half to even.
COLORREF FaceColor();
std::int32_t ShadeOffset(std::int32_t Height, std::int32_t Step);

// --- Drawing -------------------------------------------------------------------------------

// A one-pixel line from (X1, Y1) up to, not including, (X2, Y2). Coordinates are rounded half
// to even; Colour may be a system colour. The DC's current position ends at (X2, Y2).
void DrawLine(double X1, double Y1, double X2, double Y2, HDC hDC, COLORREF Colour);
// Fills (X, Y)-(X + Width, Y + Height), Colour1 at the left (Direction 0) or top (Direction 1).
void DrawGradient(HDC hDC, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                  const VertexColor& Colour1, const VertexColor& Colour2, std::int32_t Direction);
// One-pixel outline inside Rect; Colour is used as passed (plain colours only).
void FrameRectColor(const RECT& Rect, COLORREF Colour, HDC hDC);
// Fills Rect; Colour may be a system colour.
void FillRectColor(const RECT& Rect, COLORREF Colour, HDC hDC);

// A font SelectItemFont made and selected. While it lives the DC draws with it; when it goes the
// DC gets back the font it held before, and only then is the font deleted: a font must not be
// deleted while a DC holds it (where that deletion fails, every caption drawn would leak one).
struct SelectedFont {
    skin::UniqueFont font; // declared first, so deleted last
    skin::SelectGuard selection;
};

// Selects a font of Size points into hDC for as long as the result lives.
[[nodiscard]] SelectedFont SelectItemFont(HDC hDC, std::int16_t Size, bool Italic,
                                          std::wstring_view FontName, bool Underline);
// Selects the window's WM_GETFONT font into hDC and deletes the font hDC held before, which
// the caller must own.
void SelectWindowFont(HWND hWnd, HDC hDC);

// --- Window shaping and queries ----------------------------------------------------------------

// The rectangle (0, 0)-(Rect.right, Rect.bottom) less three pixels at each corner.
skin::UniqueRegion NotchedRegion(const RECT& Rect);
// Gives the window NotchedRegion(Rect); the window owns the region afterwards.
void RoundWindowRegion(const RECT& Rect, HWND hWnd);
// Clears WS_BORDER and WS_EX_CLIENTEDGE and makes the system recompute the frame.
void RemoveBorders(HWND hWnd);

std::wstring GetWindowClass(HWND hWnd);
// The window text, up to its first NUL.
std::wstring GetWindowCaption(HWND hWnd);
// 1 when the button puts its text left of its box (BS_LEFTTEXT), else 0.
std::uint8_t HasLeftText(HWND hWnd);
// True when the window right under the cursor is hWnd itself (a child there does not count).
bool IsMouseOver(HWND hWnd);
void GetHiLoWord(std::int32_t Value, std::int16_t& HiWord, std::int16_t& LoWord);

// EnumChildWindows callback: invalidates every option button. Always continues.
BOOL CALLBACK RedrawOptionButtons(HWND hWnd, LPARAM lParam);

} // namespace Functions
