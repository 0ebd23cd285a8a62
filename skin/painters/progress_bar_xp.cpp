// cProgressBarXP: the bar measured in whole chunks, filled with a shaded band, cut by gaps, and
// framed; the window gets its notched region.
#include "skin/painters/progress_bar_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/painter_support.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

using namespace Functions;

// Bar colours by scheme; scheme 1 takes the system highlight instead.
constexpr COLORREF kBarColour[] = {
    /* 2 blue */ RGB(0x28, 0xD2, 0x2B),        // #28D22B
    /* 3 olive green */ RGB(0xE4, 0x86, 0x4A), // #E4864A
    /* 4 silver */ RGB(0x83, 0xAE, 0x76),      // #83AE76
};
constexpr COLORREF kFrameLight = RGB(0xBE, 0xBE, 0xBE); // #BEBEBE
constexpr COLORREF kFrameInner = RGB(0xEF, 0xEF, 0xEF); // #EFEFEF
constexpr COLORREF kFrameDark = RGB(0x68, 0x68, 0x68);  // #686868
constexpr COLORREF kGap = RGB(0xFF, 0xFF, 0xFF);        // #FFFFFF

constexpr int kChunk = 8;
constexpr int kGapLength = 2;
constexpr int kStep = kChunk + kGapLength;
// How far the light edges of the bar wash its colour towards white.
constexpr int kLightWash = 150;
// A vertical bar is lifted by this share of its height before it snaps to whole chunks, so that
// a full bar fills the whole height.
constexpr double kVerticalLift = 0.03;

} // namespace

void cProgressBarXP::DrawProgressBar() {
    GetClientRect(hwnd, &client_);
    SetBarColor();
    MeasureBar();
    FillBar();
    if (Scrolling == 0)
        DrawGaps();
    DrawOutline();
}

void cProgressBarXP::SetBarColor() {
    switch (ColorScheme) {
    case WindowsSystemColors:
        barColour_ = TranslateColor(SysHighlight);
        break;
    case OliveGreenTheme:
    case SilverTheme:
        barColour_ = kBarColour[ColorScheme - BlueTheme];
        break;
    default: // blue, and any number outside the four schemes: the host's default scheme
        barColour_ = kBarColour[0];
        break;
    }
}

void cProgressBarXP::MeasureBar() {
    bar_ = client_;
    // An empty range has no progress to show: the bar stays empty.
    double fraction = 0.0;
    if (Max != Min)
        fraction = (static_cast<double>(Value) - Min) / (static_cast<double>(Max) - Min);
    fraction = std::clamp(fraction, 0.0, 1.0);

    // C++'s % keeps the sign of the dividend, which is what snapping to whole steps needs.
    if (!Vertical()) {
        bar_.right = bar_.left + RoundHalfEven((client_.right - bar_.left) * fraction);
        bar_.right -= (bar_.right - bar_.left) % kStep;
        bar_.right = std::max(bar_.right, client_.left);
    } else {
        const double f = 1.0 - fraction - kVerticalLift;
        bar_.top = bar_.top + RoundHalfEven((client_.bottom - bar_.top) * f);
        bar_.top -= (bar_.top - client_.bottom) % kStep;
        bar_.top = std::min(bar_.top, client_.bottom);
    }
}

void cProgressBarXP::FillBar() {
    const int CR = client_.right;
    const int CB = client_.bottom;
    const COLORREF light = WashColor(barColour_, kLightWash);
    VertexColor lightVertex{}, barVertex{};
    ColorToVertex(lightVertex, light);
    ColorToVertex(barVertex, barColour_);

    if (!Vertical()) {
        const int barRight = bar_.right;
        // An empty bar draws nothing (a gradient of negative width would still fill columns).
        if (barRight <= 2)
            return;
        DrawGradient(hdc, 2, 3, barRight - 2, 6, lightVertex, barVertex, GradientVertical);
        FillRectColor(RECT{2, 8, barRight, CB - 6}, barColour_, hdc);
        DrawGradient(hdc, 2, CB - 8, barRight - 2, 6, barVertex, lightVertex, GradientVertical);
    } else {
        const int barTop = bar_.top;
        if (barTop >= CB)
            return;
        // The bands run on past the bottom edge, where the window clips them.
        DrawGradient(hdc, 2, barTop, 6, CB, lightVertex, barVertex, GradientHorizontal);
        FillRectColor(RECT{7, barTop, CR - 8, CB}, barColour_, hdc);
        DrawGradient(hdc, CR - 8, barTop, 6, CB, barVertex, lightVertex, GradientHorizontal);
    }
}

void cProgressBarXP::DrawGaps() {
    UniqueBrush white{CreateSolidBrush(kGap)};
    if (!Vertical()) {
        for (int p = client_.left + kChunk; p <= bar_.right; p += kStep) {
            const RECT gap{p + 2, client_.top, p + 4, client_.bottom};
            FillRect(hdc, &gap, white.get());
        }
    } else {
        for (int p = client_.bottom; p >= bar_.top + kChunk; p -= kStep) {
            const RECT gap{client_.left, p - 2, client_.right, p};
            FillRect(hdc, &gap, white.get());
        }
    }
}

void cProgressBarXP::DrawOutline() {
    const int CR = client_.right;
    const int CB = client_.bottom;
    FrameRectColor(RECT{1, 1, CR, CB}, kFrameLight, hdc);
    FrameRectColor(RECT{1, 2, CR - 1, CB - 1}, kFrameInner, hdc);
    FrameRectColor(RECT{0, 0, CR, CB}, kFrameDark, hdc);
    KeepRoundWindowRegion(client_, hwnd);
    const POINT corners[] = {{1, 1}, {CR - 2, 1}, {1, CB - 2}, {CR - 2, CB - 2}};
    for (const POINT& p : corners)
        SetPixelV(hdc, p.x, p.y, kFrameDark);
}

} // namespace skin
