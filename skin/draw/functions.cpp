// The skin's drawing primitives and colour arithmetic. Nothing here keeps state between calls.
#include "skin/draw/functions.h"

#include "runtime/classes.h"
#include "skin/draw/handles.h"
#include "skin/draw/looks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Functions {

using skin::RoundHalfEven;

namespace {

// Red, Green and Blue read a COLORREF laid out as 0x00BBGGRR, red in the low byte and blue in bits
// 16 to 23. Pack rebuilds that layout, so every channel must already be in 0..255 or it spills
// into the next byte.
constexpr std::int32_t Red(COLORREF c) {
    return static_cast<std::int32_t>(c & 0xFF);
}
constexpr std::int32_t Green(COLORREF c) {
    return static_cast<std::int32_t>((c >> 8) & 0xFF);
}
constexpr std::int32_t Blue(COLORREF c) {
    return static_cast<std::int32_t>((c >> 16) & 0xFF);
}
constexpr COLORREF Pack(std::int32_t r, std::int32_t g, std::int32_t b) {
    return static_cast<COLORREF>(r + 256 * g + 65536 * b);
}

} // namespace

// Scheme n takes kBases[n - 1]. An unknown scheme gets a value-initialised SchemeBase, both
// colours 0. Scheme 1's entries still have bit 31 set and need TranslateColor before any channel
// arithmetic.
SchemeBase SchemeBaseColors(skin::ColorScheme Scheme) {
    static constexpr SchemeBase kBases[4] = {
        {SysHighlight, SysGrayText},                    // system colours
        {RGB(0x31, 0x6A, 0xC5), RGB(0xAC, 0xA8, 0x99)}, // #316AC5, #ACA899
        {RGB(0x93, 0xA0, 0x70), RGB(0xAC, 0xA8, 0x99)}, // #93A070, #ACA899
        {RGB(0x7F, 0x9D, 0xB9), RGB(0xAC, 0xA8, 0x99)}, // #7F9DB9, #ACA899
    };
    if (!skin::IsKnownScheme(Scheme))
        return SchemeBase{};
    return kBases[Scheme - 1];
}

// For example, SysButtonFace 0x8000000F has bit 31 set, so GetSysColor gets index 15. A plain RGB
// value never has bit 31 set and passes through unchanged.
COLORREF TranslateColor(COLORREF Colour) {
    if (Colour & 0x80000000u)
        return GetSysColor(static_cast<int>(Colour & 0x7FFFFFFFu));
    return Colour;
}

COLORREF OffsetColor(COLORREF Colour, std::int32_t Offset) {
    std::int32_t r = Red(Colour) + Offset;
    std::int32_t g = Green(Colour) + Offset;
    const std::int32_t b0 = Blue(Colour);
    // Blue is scaled rather than shifted: +48 adds a quarter of it, -32 takes a sixth away.
    // Integer division truncates towards zero, so a darkening step never takes more blue
    // away than a sixth; the painters' pixels depend on this rounding.
    std::int32_t b = b0 + (b0 * Offset) / 192;
    // Each direction clamps only the bound it can cross. With Offset 48 and blue 200, blue becomes
    // 200 + 9600/192 = 250. With Offset -32 and blue 100, -3200/192 truncates to -16, giving 84.
    // Offset 0 takes the else branch and changes nothing.
    if (Offset > 0) {
        r = std::min(r, 255);
        g = std::min(g, 255);
        b = std::min(b, 255);
    } else {
        r = std::max(r, 0);
        g = std::max(g, 0);
        b = std::max(b, 0);
    }
    return Pack(r, g, b);
}

COLORREF WashColor(COLORREF Colour, std::int32_t Amount) {
    auto wash = [Amount](std::int32_t x) {
        // Amount 128 turns channel 0 into 128, channel 100 into 128 + 12700/255 = 177, and channel
        // 255 into 255. The min only guards the top end.
        return std::min(Amount + (x * (255 - Amount)) / 255, 255);
    };
    return Pack(wash(Red(Colour)), wash(Green(Colour)), wash(Blue(Colour)));
}

void ColorToVertex(VertexColor& Target, COLORREF Colour) {
    // The channel goes into the high byte of GradientFill's 16-bit vertex channel. For example
    // 0xAB becomes 0xAB00, and 255 * 256 = 65280 still fits.
    Target.Red = static_cast<std::uint16_t>(Red(Colour) * 256);
    Target.Green = static_cast<std::uint16_t>(Green(Colour) * 256);
    Target.Blue = static_cast<std::uint16_t>(Blue(Colour) * 256);
}

COLORREF FaceColor() {
    // The system colour is resolved first, because OffsetColor works on plain channel bytes.
    return OffsetColor(TranslateColor(SysButtonFace), 48);
}

// 25/Height is narrowed to float before the product. Height 50, step 4 gives -2.0, so -2. Height
// 100, step 2 gives -0.5, which rounds to the even 0. A height of 0 or less returns 0 and never
// divides.
std::int32_t ShadeOffset(std::int32_t Height, std::int32_t Step) {
    if (Height <= 0)
        return 0;
    const float step = static_cast<float>(25.0 / Height);
    const float offset = -step * static_cast<float>(Step);
    return RoundHalfEven(offset);
}

void DrawLine(double X1, double Y1, double X2, double Y2, HDC hDC, COLORREF Colour) {
    const int x1 = RoundHalfEven(X1), y1 = RoundHalfEven(Y1);
    const int x2 = RoundHalfEven(X2), y2 = RoundHalfEven(Y2);
    skin::UniquePen pen{CreatePen(PS_SOLID, 1, TranslateColor(Colour))};
    // The guard is declared after the pen, so it is destroyed first. The DC gets its old pen back
    // before the new pen is deleted.
    auto selected = skin::SelectObjectGuard(hDC, pen.get());
    MoveToEx(hDC, x1, y1, nullptr);
    LineTo(hDC, x2, y2);
}

void DrawGradient(HDC hDC, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                  const VertexColor& Colour1, const VertexColor& Colour2, std::int32_t Direction) {
    TRIVERTEX vertices[2] = {
        {X, Y, Colour1.Red, Colour1.Green, Colour1.Blue, 0},
        {X + Width, Y + Height, Colour2.Red, Colour2.Green, Colour2.Blue, 0},
    };
    GRADIENT_RECT mesh{1, 0};
    // Direction goes straight through as the fill mode: 0 is GRADIENT_FILL_RECT_H and 1 is
    // GRADIENT_FILL_RECT_V.
    GradientFill(hDC, vertices, 2, &mesh, 1, static_cast<ULONG>(Direction));
}

void FrameRectColor(const RECT& Rect, COLORREF Colour, HDC hDC) {
    skin::UniqueBrush brush{CreateSolidBrush(Colour)};
    FrameRect(hDC, &Rect, brush.get());
}

void FillRectColor(const RECT& Rect, COLORREF Colour, HDC hDC) {
    skin::UniqueBrush brush{CreateSolidBrush(TranslateColor(Colour))};
    FillRect(hDC, &Rect, brush.get());
}

SelectedFont SelectItemFont(HDC hDC, std::int16_t Size, bool Italic, std::wstring_view FontName,
                            bool Underline) {
    // If no screen DC can be had, dpi stays 96. The screen DC is released at the end of the inner
    // block, before the font is built.
    int dpi = 96;
    {
        auto screen = skin::GetDCGuard(nullptr);
        if (screen)
            dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    }
    const double twipsPerPixel = 1440.0 / dpi;
    // The product is a 16-bit quantity; callers keep Size at or below 1638.
    const auto twips = static_cast<std::int16_t>(Size * 20);

    LOGFONTW font{};
    // At 96 dpi, Size 12 gives 240 twips at 15 twips per pixel, so lfHeight is -16. A negative
    // height requests the character height rather than the cell height.
    font.lfHeight = RoundHalfEven(-twips / twipsPerPixel);
    font.lfItalic = Italic ? TRUE : FALSE;
    font.lfUnderline = Underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    // The face name is cut to LF_FACESIZE - 1 characters. The zero-initialised LOGFONTW keeps the
    // last one NUL.
    const std::size_t length = std::min<std::size_t>(FontName.size(), LF_FACESIZE - 1);
    std::copy_n(FontName.data(), length, font.lfFaceName);

    SelectedFont selected;
    selected.font.reset(CreateFontIndirectW(&font));
    // The font is owned before it is selected. The guard then records the DC's earlier font, and
    // both move out to the caller together.
    selected.selection = skin::SelectObjectGuard(hDC, selected.font.get());
    return selected;
}

void SelectWindowFont(HWND hWnd, HDC hDC) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(hDC, font);
    // The caller handed over the DC's previous font; stock objects ignore the deletion.
    if (previous != nullptr && previous != HGDI_ERROR)
        DeleteObject(previous);
}

skin::UniqueRegion NotchedRegion(const RECT& Rect) {
    // Right and bottom serve as the width and height, so Rect is read as window-relative with its
    // origin at (0, 0).
    const int w = Rect.right;
    const int h = Rect.bottom;
    // Two small rectangles per corner: the corner and its neighbour along the top or bottom
    // edge, then its neighbour along the side.
    const RECT notches[8] = {
        {0, 0, 2, 1},         {0, 1, 1, 2},             // top left
        {w - 2, 0, w, 1},     {w - 1, 1, w, 2},         // top right
        {0, h - 1, 2, h},     {0, h - 2, 1, h - 1},     // bottom left
        {w - 2, h - 1, w, h}, {w - 1, h - 2, w, h - 1}, // bottom right
    };
    skin::UniqueRegion region{CreateRectRgn(0, 0, w, h)};
    // If the base region cannot be made, it is returned empty. A notch that cannot be made is
    // skipped, and that corner stays square.
    if (!region)
        return region;
    for (const RECT& notch : notches) {
        skin::UniqueRegion cut{CreateRectRgnIndirect(&notch)};
        if (cut)
            CombineRgn(region.get(), region.get(), cut.get(), RGN_DIFF);
    }
    return region;
}

void RoundWindowRegion(const RECT& Rect, HWND hWnd) {
    skin::UniqueRegion region = NotchedRegion(Rect);
    if (!region)
        return;
    // The window owns the region once SetWindowRgn succeeds.
    if (SetWindowRgn(hWnd, region.get(), TRUE))
        region.release();
}

void RemoveBorders(HWND hWnd) {
    const LONG_PTR style = GetWindowLongPtrW(hWnd, GWL_STYLE);
    SetWindowLongPtrW(hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_BORDER));
    const LONG_PTR exStyle = GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    // SWP_FRAMECHANGED makes the new styles take effect. The other flags leave position, size, Z
    // order and activation as they are.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

std::wstring GetWindowClass(HWND hWnd) {
    wchar_t buffer[255];
    // At most 254 characters plus a NUL are copied. A failure returns 0, which gives an empty
    // string.
    const int length = GetClassNameW(hWnd, buffer, 255);
    return std::wstring(buffer, length > 0 ? length : 0);
}

std::wstring GetWindowCaption(HWND hWnd) {
    const int length = GetWindowTextLengthW(hWnd);
    // The buffer is one longer than the reported length to hold the terminating NUL.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hWnd, buffer.data(), length + 1);
    return std::wstring(buffer.data());
}

std::uint8_t HasLeftText(HWND hWnd) {
    return (GetWindowLongPtrW(hWnd, GWL_STYLE) & BS_LEFTTEXT) ? 1 : 0;
}

bool IsMouseOver(HWND hWnd) {
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return false;
    return WindowFromPoint(cursor) == hWnd;
}

void GetHiLoWord(std::int32_t Value, std::int16_t& HiWord, std::int16_t& LoWord) {
    // The value is cast to unsigned first, so the shift is logical. -1 gives HiWord -1 and LoWord
    // -1; 0x00010002 gives HiWord 1 and LoWord 2.
    const auto bits = static_cast<std::uint32_t>(Value);
    LoWord = static_cast<std::int16_t>(bits & 0xFFFF);
    HiWord = static_cast<std::int16_t>(bits >> 16);
}

BOOL CALLBACK RedrawOptionButtons(HWND hWnd, LPARAM) {
    // The design environment's class and the compiled program's class are both option buttons.
    const std::wstring name = GetWindowClass(hWnd);
    using runtime::ClassName, runtime::ControlKind;
    if (name == ClassName(ControlKind::OptionButton, false) ||
        name == ClassName(ControlKind::OptionButton, true))
        RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE);
    return TRUE;
}

} // namespace Functions
