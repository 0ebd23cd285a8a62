// cComboBoxXP: the XP combo box. Every line is one pixel wide and ends before its second
// point; colours are 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/combo_box_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/painter_support.h"

#include <cmath>

namespace skin {

using namespace Functions;

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF); // #FFFFFF
constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00); // #000000

constexpr COLORREF kSilverBorder = RGB(0x7F, 0x9D, 0xB9);     // #7F9DB9
constexpr COLORREF kOliveButtonFrame = RGB(0x8E, 0x99, 0x7D); // #8E997D

// Washes of the border base per look: gradient left and right, button frame, border.
enum Look { Normal, Hot, Pressed, Disabled };
struct Washes {
    int left, right, frame, border;
};
constexpr Washes kWashes[3] = {{195, 165, 150, 80}, {225, 195, 120, 80}, {100, 190, 170, 80}};

// The disabled button, whatever the scheme.
constexpr COLORREF kDisabledLeft = RGB(0xF1, 0xF1, 0xEC);    // #F1F1EC
constexpr COLORREF kDisabledRight = RGB(0xE7, 0xE7, 0xDE);   // #E7E7DE
constexpr COLORREF kDisabledChevron = RGB(0xC9, 0xC9, 0xC2); // #C9C9C2
constexpr COLORREF kChevron = RGB(0x4D, 0x61, 0x85); // #4D6185; white in olive, black in silver

// ButtonColor1 to 6 of the olive and silver buttons by look (normal, hot, pressed); the silver
// button uses four.
constexpr COLORREF kOliveButton[3][6] = {
    // #CBD7BA, #B6C7A2, #ABBB99, #B6C4A1, #A2B38D, #9BAD7C
    {RGB(0xCB, 0xD7, 0xBA), RGB(0xB6, 0xC7, 0xA2), RGB(0xAB, 0xBB, 0x99), RGB(0xB6, 0xC4, 0xA1),
     RGB(0xA2, 0xB3, 0x8D), RGB(0x9B, 0xAD, 0x7C)},
    // #DAE8B9, #DAE8B9, #D1E0AE, #C8D5AA, #C8D5AA, #C6D39B
    {RGB(0xDA, 0xE8, 0xB9), RGB(0xDA, 0xE8, 0xB9), RGB(0xD1, 0xE0, 0xAE), RGB(0xC8, 0xD5, 0xAA),
     RGB(0xC8, 0xD5, 0xAA), RGB(0xC6, 0xD3, 0x9B)},
    // #98AA80, #98AA80, #98AA80, #98AA80, #9BAD82, #95AA72
    {RGB(0x98, 0xAA, 0x80), RGB(0x98, 0xAA, 0x80), RGB(0x98, 0xAA, 0x80), RGB(0x98, 0xAA, 0x80),
     RGB(0x9B, 0xAD, 0x82), RGB(0x95, 0xAA, 0x72)},
};
constexpr COLORREF kSilverButton[3][4] = {
    // #FFFFFF, #CCCDDB, #CBCCDA, #D9DAE4
    {RGB(0xFF, 0xFF, 0xFF), RGB(0xCC, 0xCD, 0xDB), RGB(0xCB, 0xCC, 0xDA), RGB(0xD9, 0xDA, 0xE4)},
    // #FFFFFF, #FFFFFF, #CBCCDA, #D9DAE4
    {RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0xCB, 0xCC, 0xDA), RGB(0xD9, 0xDA, 0xE4)},
    // #BFC2DB, #FFFFFF, #FFFFFF, #A0B5CD
    {RGB(0xBF, 0xC2, 0xDB), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0xA0, 0xB5, 0xCD)},
};

// The chevron's six strokes from (x, y): three make each arm three pixels thick, and both
// meet at (x - 9, y + 3).
struct Stroke {
    int x1, y1, x2, y2;
};
constexpr Stroke kChevronStrokes[6] = {
    {-13, -1, -8, 4}, {-5, -1, -10, 4}, {-12, -1, -8, 3},
    {-12, -2, -8, 2}, {-6, -1, -9, 3},  {-6, -2, -9, 2},
};

Look LookOf(VisualState state) {
    switch (state) {
    case VisualState::Hot:
        return Hot;
    case VisualState::Pressed:
        return Pressed;
    case VisualState::Disabled:
        return Disabled;
    default: // normal, focused and released, and codes the engine never hands out
        return Normal;
    }
}

} // namespace

void cComboBoxXP::DrawComboBox() {
    SetSchemeColors();
    GetClientRect(hwnd, &client_);
    const int w = client_.right;
    const int h = client_.bottom;
    PlaceEdit();
    StateColours colours = ChooseColours();
    // The white frame's top row and left column stay as an inner white line.
    DrawBox(1, 1, w - 1, h - 1, kWhite);
    DrawBox(0, 0, w, h, colours.border);
    DrawButtonFace(colours);
    DrawBox(w - 17, 2, 15, h - 4, colours.buttonFrame);
    SetPixelV(hdc, w - 3, 2, kWhite);
    SetPixelV(hdc, w - 3, h - 3, kWhite);
    SetPixelV(hdc, w - 17, 2, kWhite);
    SetPixelV(hdc, w - 17, h - 3, kWhite);
    DrawDropArrow(w - 1, RoundHalfEven(h / 2.0), colours.chevron);
}

void cComboBoxXP::SetSchemeColors() {
    // The silver combo box has no border base: its border is a fixed colour and its button
    // frame washes black.
    if (IsKnownScheme(ColorScheme)) {
        const SchemeBase base = SchemeBaseColors(ColorScheme);
        BorderBaseColor = ColorScheme == SilverTheme ? kBlack : TranslateColor(base.Border);
        DisabledBaseColor = TranslateColor(base.Disabled);
    }
}

void cComboBoxXP::PlaceEdit() {
    const int w = client_.right;
    const int h = client_.bottom;
    HWND edit = FindWindowExW(hwnd, nullptr, L"Edit", nullptr);
    if (edit != nullptr) {
        // Inside the new border, ending right next to the button.
        MoveWindow(edit, 2, 2, w - 19, h - 4, FALSE);
    } else {
        // A drop-down list has no edit field to cover the control's own button edge.
        DrawLine(w - 19, 1, w - 19, h - 2, hdc, kWhite);
        DrawLine(w - 18, 1, w - 18, h - 2, hdc, kWhite);
    }
}

cComboBoxXP::StateColours cComboBoxXP::ChooseColours() {
    const Look look = LookOf(State);
    StateColours colours{};
    if (look == Disabled) {
        colours = {kDisabledLeft, kDisabledRight, WashColor(DisabledBaseColor, 176),
                   WashColor(DisabledBaseColor, 80), kDisabledChevron};
    } else {
        const Washes& wash = kWashes[look];
        const COLORREF base = BorderBaseColor;
        colours = {WashColor(base, wash.left), WashColor(base, wash.right),
                   WashColor(base, wash.frame), WashColor(base, wash.border), kChevron};
        if (ColorScheme == OliveGreenTheme) {
            colours.chevron = kWhite;
            const COLORREF(&button)[6] = kOliveButton[look];
            ButtonColor1 = button[0];
            ButtonColor2 = button[1];
            ButtonColor3 = button[2];
            ButtonColor4 = button[3];
            ButtonColor5 = button[4];
            ButtonColor6 = button[5];
        } else if (ColorScheme == SilverTheme) {
            colours.chevron = kBlack;
            const COLORREF(&button)[4] = kSilverButton[look];
            ButtonColor1 = button[0];
            ButtonColor2 = button[1];
            ButtonColor3 = button[2];
            ButtonColor4 = button[3];
        }
    }
    if (ColorScheme == SilverTheme)
        colours.border = kSilverBorder;
    return colours;
}

void cComboBoxXP::DrawBox(int left, int top, int width, int height, COLORREF colour) {
    const RECT box{left, top, left + width, top + height};
    UniqueBrush brush{CreateSolidBrush(colour)};
    FrameRect(hdc, &box, brush.get());
}

void cComboBoxXP::DrawButtonFace(StateColours& colours) {
    const int w = client_.right;
    const int h = client_.bottom;
    if (ColorScheme == WindowsSystemColors || ColorScheme == BlueTheme ||
        State == VisualState::Disabled) {
        DrawGradient(hdc, w - 17, 2, 15, h - 4, Vertex(colours.gradientLeft),
                     Vertex(colours.gradientRight), GradientHorizontal);
    } else if (ColorScheme == OliveGreenTheme) {
        // Three vertical bands on the button's side columns; Q may fall on a half pixel, which
        // DrawLine rounds.
        const int p = RoundHalfEven((h - 12) / 2.0);
        const double q = p + 6 + p / 2.0;
        colours.buttonFrame = kOliveButtonFrame;
        DrawLine(w - 17, 3, w - 2, 3, hdc, ButtonColor1);
        for (int x : {w - 16, w - 4}) {
            DrawLine(x, 4, x, p + 4, hdc, ButtonColor1);
            DrawLine(x, p + 4, x, q, hdc, ButtonColor2);
            DrawLine(x, q, x, h - 3, hdc, ButtonColor3);
        }
        DrawLine(w - 15, 4, w - 4, 4, hdc, ButtonColor4);
        DrawGradient(hdc, w - 15, 5, 11, h - 7, Vertex(ButtonColor5), Vertex(ButtonColor6),
                     GradientVertical);
    } else if (ColorScheme == SilverTheme) {
        const int m = RoundHalfEven((h - 3) / 2.0);
        DrawGradient(hdc, w - 17, 2, 15, m, Vertex(ButtonColor1), Vertex(ButtonColor2),
                     GradientVertical);
        DrawGradient(hdc, w - 17, m + 2, 15, m - 3, Vertex(ButtonColor3), Vertex(ButtonColor3),
                     GradientVertical);
        DrawLine(w - 17, 3, w - 2, 3, hdc, kWhite);
        DrawLine(w - 16, 4, w - 16, h - 4, hdc, kWhite);
        DrawLine(w - 4, 4, w - 4, h - 4, hdc, kWhite);
        DrawLine(w - 17, h - 4, w - 3, h - 4, hdc, ButtonColor4);
    }
}

void cComboBoxXP::DrawDropArrow(int x, int y, COLORREF colour) {
    UniquePen pen{CreatePen(PS_SOLID, 1, TranslateColor(colour))};
    auto selected = SelectObjectGuard(hdc, pen.get());
    for (const Stroke& s : kChevronStrokes) {
        MoveToEx(hdc, x + s.x1, y + s.y1, nullptr);
        LineTo(hdc, x + s.x2, y + s.y2);
    }
}

} // namespace skin
