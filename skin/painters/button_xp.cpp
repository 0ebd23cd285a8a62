// cButtonXP: the XP command button. Every line is one pixel wide and ends before its second
// point; colours are 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/button_xp.h"

#include "skin/draw/functions.h"
#include "skin/painters/painter_support.h"

namespace skin {

using namespace Functions;

namespace {

// Column 0 serves schemes 1, 2 and 4; column 1 the olive green scheme 3.
constexpr cButtonXP::Palette kPalettes[2] = {
    {
        RGB(0x00, 0x3C, 0x73), // #003C73 BorderColor
        RGB(0xFF, 0xB2, 0x31), // #FFB231 HotFrameColor
        RGB(0xE7, 0x96, 0x00), // #E79600 HotBottomColor
        RGB(0xFF, 0xF3, 0xCE), // #FFF3CE HotTopColor
        RGB(0xFF, 0xDB, 0x8C), // #FFDB8C HotTopInnerColor
        RGB(0xFF, 0xCB, 0x6B), // #FFCB6B HotSideColor
        RGB(0x8C, 0xAE, 0xE7), // #8CAEE7 FocusFrameColor
        RGB(0x6B, 0x82, 0xEF), // #6B82EF FocusBottomColor
        RGB(0xCE, 0xE7, 0xFF), // #CEE7FF FocusTopColor
        RGB(0xBD, 0xD7, 0xF7), // #BDD7F7 FocusTopInnerColor
        RGB(0xB5, 0xD1, 0xF0), // #B5D1F0 FocusSideColor
    },
    {
        RGB(0x37, 0x62, 0x06), // #376206 BorderColor
        RGB(0xE3, 0x91, 0x4F), // #E3914F HotFrameColor
        RGB(0xCF, 0x72, 0x25), // #CF7225 HotBottomColor
        RGB(0xFC, 0xC5, 0x95), // #FCC595 HotTopColor
        RGB(0xED, 0xBE, 0x96), // #EDBE96 HotTopInnerColor
        RGB(0xEB, 0xB8, 0x8B), // #EBB88B HotSideColor
        RGB(0xB1, 0xCB, 0x80), // #B1CB80 FocusFrameColor
        RGB(0xA8, 0xA7, 0x66), // #A8A766 FocusBottomColor
        RGB(0xC2, 0xD1, 0x8F), // #C2D18F FocusTopColor
        RGB(0xB1, 0xCB, 0x80), // #B1CB80 FocusTopInnerColor
        RGB(0xA6, 0xC9, 0x6D), // #A6C96D FocusSideColor
    },
};

// The silver face runs from white at the top to this at the bottom.
constexpr COLORREF kSilverFaceBottom = RGB(0xC6, 0xC3, 0xD7); // #C6C3D7
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);            // #FFFFFF

} // namespace

void cButtonXP::DrawButtonXP() {
    SetSchemeColors();
    GetClientRect(hwnd, &client_);
    FaceColor = OffsetColor(TranslateColor(SysButtonFace), 48);

    SolidLines lines(hdc);
    if (Enabled == 0) {
        // A disabled button has no face pass: its border is drawn whatever PreDraw says.
        DrawDisabledBorder(lines);
    } else {
        const Look look = PickLook();
        if (PreDraw != 0) {
            DrawFace(lines, look);
            return;
        }
        DrawInnerBorder(lines, look);
        DrawOuterRing(lines);
    }
    CutCorners();
}

void cButtonXP::SetSchemeColors() {
    switch (ColorScheme) {
    case WindowsSystemColors:
    case BlueTheme:
    case SilverTheme:
        palette_ = kPalettes[0];
        break;
    case OliveGreenTheme:
        palette_ = kPalettes[1];
        break;
    default:
        break;
    }
}

cButtonXP::Look cButtonXP::PickLook() const {
    if (Down == -1)
        return Look::Pressed;
    // The mouse wins over the focus: a focused button under the pointer is drawn hot.
    if (Focused != 0 && Over == 0)
        return Look::Focused;
    if (Over != 0)
        return Look::Hot;
    return Look::Normal;
}

void cButtonXP::DrawFace(SolidLines& lines, Look look) {
    const int w = client_.right;
    const int h = client_.bottom;
    const bool pressed = look == Look::Pressed;
    if (ColorScheme == SilverTheme) {
        const VertexColor white = Vertex(kWhite);
        const VertexColor silver = Vertex(kSilverFaceBottom);
        DrawGradient(hdc, 0, 0, w, h, pressed ? silver : white, pressed ? white : silver,
                     GradientVertical);
        return;
    }
    if (pressed) {
        // Darkest at the top: step 1 on the bottom row up to step H on row 0.
        const COLORREF p = OffsetColor(FaceColor, -32);
        for (int i = 1; i <= h; ++i)
            lines.Line(0, h - i, w, h - i, OffsetColor(p, ShadeOffset(h, i)));
    } else {
        // Row 0 is left to the outer ring of the border pass.
        for (int i = 1; i <= h; ++i)
            lines.Line(0, i, w, i, OffsetColor(FaceColor, ShadeOffset(h, i)));
    }
}

void cButtonXP::DrawInnerBorder(SolidLines& lines, Look look) {
    const int w = client_.right;
    const int h = client_.bottom;
    const COLORREF f = FaceColor;

    if (look == Look::Normal) {
        // Later lines overwrite earlier ones where they cross.
        lines.Line(2, h - 2, w - 2, h - 2, OffsetColor(f, -48));
        lines.Line(1, h - 3, w - 2, h - 3, OffsetColor(f, -32));
        lines.Line(w - 2, 2, w - 2, h - 2, OffsetColor(f, -36));
        lines.Line(w - 3, 3, w - 3, h - 3, OffsetColor(f, -24));
        lines.Line(2, 1, w - 2, 1, OffsetColor(f, 16));
        lines.Line(1, 2, w - 2, 2, OffsetColor(f, 10));
        lines.Line(1, 2, 1, h - 2, OffsetColor(f, -5));
        lines.Line(2, 3, 2, h - 3, OffsetColor(f, -10));
        return;
    }

    if (look == Look::Pressed) {
        // Inverted: dark at the top and left, light at the bottom and right.
        const COLORREF p = OffsetColor(f, -32);
        lines.Line(2, h - 2, w - 2, h - 2, OffsetColor(p, 16));
        lines.Line(1, h - 3, w - 2, h - 3, OffsetColor(p, 10));
        lines.Line(w - 2, 2, w - 2, h - 2, OffsetColor(p, 5));
        lines.Line(w - 3, 3, w - 3, h - 3, f);
        lines.Line(2, 1, w - 2, 1, OffsetColor(p, -32));
        lines.Line(1, 2, w - 2, 2, OffsetColor(p, -24));
        lines.Line(1, 2, 1, h - 2, OffsetColor(p, -32));
        lines.Line(2, 2, 2, h - 2, OffsetColor(p, -22));
        return;
    }

    const bool hot = look == Look::Hot;
    const Palette& c = palette_;
    const COLORREF frame = hot ? c.HotFrameColor : c.FocusFrameColor;
    const COLORREF bottom = hot ? c.HotBottomColor : c.FocusBottomColor;
    const COLORREF top = hot ? c.HotTopColor : c.FocusTopColor;
    const COLORREF topInner = hot ? c.HotTopInnerColor : c.FocusTopInnerColor;
    const COLORREF side = hot ? c.HotSideColor : c.FocusSideColor;
    lines.Frame(RECT{1, 2, w - 1, h - 2}, frame);
    lines.Line(2, h - 2, w - 2, h - 2, bottom);
    lines.Line(2, 1, w - 2, 1, top);
    lines.Line(1, 2, w - 1, 2, topInner);
    lines.Line(2, 3, 2, h - 3, side);
    lines.Line(w - 3, 3, w - 3, h - 3, side);
}

void cButtonXP::DrawOuterRing(SolidLines& lines) {
    const int w = client_.right;
    const int h = client_.bottom;
    const COLORREF border = palette_.BorderColor;
    lines.Frame(RECT{0, 0, w, h}, border);
    // The diagonal pixel one step inside each notched corner closes the rounded ring.
    SetPixelV(hdc, 1, 1, border);
    SetPixelV(hdc, 1, h - 2, border);
    SetPixelV(hdc, w - 2, 1, border);
    SetPixelV(hdc, w - 2, h - 2, border);
}

void cButtonXP::DrawDisabledBorder(SolidLines& lines) {
    const int w = client_.right;
    const int h = client_.bottom;
    // The first frame only survives on column W - 2, which it sets to the button face.
    lines.Frame(RECT{0, 0, w - 1, h}, TranslateColor(SysButtonFace));
    lines.Frame(RECT{0, 0, w, h}, OffsetColor(FaceColor, -84));
    const COLORREF diagonal = OffsetColor(FaceColor, -72);
    SetPixelV(hdc, 1, 1, diagonal);
    SetPixelV(hdc, 1, h - 2, diagonal);
    SetPixelV(hdc, w - 2, 1, diagonal);
    SetPixelV(hdc, w - 2, h - 2, diagonal);
}

void cButtonXP::CutCorners() {
    GetClientRect(hwnd, &client_);
    const int w = client_.right;
    const int h = client_.bottom;
    const COLORREF face = TranslateColor(SysButtonFace);
    const POINT corners[12] = {
        {0, 0},     {1, 0},     {0, 1},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1},
        {0, h - 2}, {1, h - 1}, {0, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}, {w - 1, h - 1},
    };
    for (const POINT& p : corners)
        SetPixelV(hdc, p.x, p.y, face);
    // The window region cuts the same pixels away, so the parent shows through them.
    KeepRoundWindowRegion(client_, hwnd);
}

} // namespace skin
