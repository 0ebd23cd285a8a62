// cButtonXP on a real 75 x 23 button, drawn into a DIB section of the button's size, against the
// XP Luna button face #ECE9D8 of the test prefix (face colour F = #FFFFFF).
#include "skin/painters/button_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace painters_test;
using Functions::OffsetColor;
using Functions::ShadeOffset;

namespace {

// The button's size. Sampled coordinates are written against it, e.g. (73, 21) is (W - 2, H - 2).
constexpr int W = 75;
constexpr int H = 23;

class ButtonXP : public NoLeaks {
protected:
    void SetUp() override {
        NoLeaks::SetUp();
        // Every expected colour below assumes this face colour, so a prefix without it stops the
        // test at setup.
        ASSERT_EQ(SysHex(COLOR_BTNFACE), 0xECE9D8u) << "the prefix lacks the XP colours";
        button_ = host_.Add(L"Button", BS_PUSHBUTTON, 10, 10, W, H, L"OK");
        ASSERT_NE(button_, nullptr);
    }

    // One pass of DrawButtonXP into a fresh DIB.
    Dib Draw(std::int16_t enabled, std::int16_t focused, std::int16_t over, std::int16_t down,
             std::int32_t scheme, std::int16_t preDraw) {
        // The DIB starts filled with kUntouched, so a pixel a pass skips can be told from one it
        // paints. The flags take -1 for true. A preDraw of 0 runs the border pass and -1 the face
        // pass, as the tests below use them.
        Dib dib(W, H, kUntouched);
        skin::cButtonXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = button_;
        painter.Enabled = enabled;
        painter.Focused = focused;
        painter.Over = over;
        painter.Down = down;
        painter.ColorScheme = static_cast<skin::ColorScheme>(scheme);
        painter.PreDraw = preDraw;
        painter.DrawButtonXP();
        return dib;
    }

    Host host_;
    HWND button_{};
};

// A sample point and its expected colour as 0xRRGGBB, the form SysHex gives for the button face.
struct Pixel {
    int x, y;
    std::uint32_t colour;
};

// Named places of the border pass, with the colour each look gives them.
struct BorderCase {
    const char* name;
    std::int16_t focused, over, down;
    std::int32_t scheme;
    std::vector<Pixel> pixels;
};

// Each case is drawn enabled with preDraw 0, so only the border pass runs. Beyond its own pixels,
// every case also checks that the notched corners show the button face and that the inner band is
// left untouched.
TEST_F(ButtonXP, BorderPassColoursEachStateAndScheme) {
    // Places: (37, 0) outer ring, (1, 1) and (73, 21) diagonal corner pixels, (37, 1) row 1,
    // (37, 2) row 2, (37, 20) row H - 3, (37, 21) row H - 2, (1, 10) column 1, (2, 10) column 2,
    // (72, 10) column W - 3, (73, 10) column W - 2, (37, 10) the face, left alone.
    // clang-format off
    const std::vector<BorderCase> cases = {
        {.name = "normal", .focused = 0, .over = 0, .down = 0, .scheme = 2,
         .pixels = {{37, 0, 0x003C73}, {1, 1, 0x003C73}, {73, 21, 0x003C73}, {37, 1, 0xFFFFFF}, {37, 2, 0xFFFFFF},
                    {37, 20, 0xDFDFD5}, {37, 21, 0xCFCFC0}, {1, 10, 0xFAFAF9}, {1, 20, 0xFAFAF9}, {2, 10, 0xF5F5F2},
                    {72, 10, 0xE7E7E0}, {73, 10, 0xDBDBD0}, {73, 2, 0xDBDBD0}, {37, 10, kUntouched}}},
        {.name = "pressed", .focused = 0, .over = 0, .down = -1, .scheme = 2,
         .pixels = {{37, 0, 0x003C73}, {1, 1, 0x003C73}, {37, 1, 0xBFBFB2}, {37, 2, 0xC7C7BB}, {37, 20, 0xE9E9E0},
                    {37, 21, 0xEFEFE6}, {1, 10, 0xBFBFB2}, {2, 2, 0xC9C9BD}, {2, 20, 0xC9C9BD}, {72, 10, 0xFFFFFF},
                    {73, 10, 0xE4E4DA}, {37, 10, kUntouched}}},
        {.name = "pressed while focused and hot", .focused = -1, .over = -1, .down = -1, .scheme = 2,
         .pixels = {{37, 1, 0xBFBFB2}, {37, 21, 0xEFEFE6}, {72, 10, 0xFFFFFF}}},
        {.name = "hot", .focused = 0, .over = -1, .down = 0, .scheme = 2,
         .pixels = {{37, 0, 0x003C73}, {1, 1, 0x003C73}, {37, 1, 0xFFF3CE}, {1, 2, 0xFFDB8C}, {73, 2, 0xFFDB8C},
                    {37, 20, 0xFFB231}, {2, 20, 0xFFB231}, {37, 21, 0xE79600}, {1, 10, 0xFFB231}, {73, 10, 0xFFB231},
                    {2, 10, 0xFFCB6B}, {72, 10, 0xFFCB6B}, {37, 10, kUntouched}}},
        {.name = "focused and hot is hot", .focused = -1, .over = -1, .down = 0, .scheme = 2,
         .pixels = {{37, 1, 0xFFF3CE}, {37, 21, 0xE79600}}},
        {.name = "focused", .focused = -1, .over = 0, .down = 0, .scheme = 2,
         .pixels = {{37, 1, 0xCEE7FF}, {37, 2, 0xBDD7F7}, {37, 20, 0x8CAEE7}, {37, 21, 0x6B82EF}, {1, 10, 0x8CAEE7},
                    {2, 10, 0xB5D1F0}, {72, 10, 0xB5D1F0}}},
        {.name = "down other than -1 is not pressed", .focused = 0, .over = 0, .down = 1, .scheme = 2,
         .pixels = {{37, 1, 0xFFFFFF}, {37, 21, 0xCFCFC0}}},
        {.name = "system colours scheme", .focused = 0, .over = -1, .down = 0, .scheme = 1,
         .pixels = {{37, 0, 0x003C73}, {37, 1, 0xFFF3CE}}},
        {.name = "silver scheme", .focused = -1, .over = 0, .down = 0, .scheme = 4,
         .pixels = {{37, 0, 0x003C73}, {37, 1, 0xCEE7FF}}},
        {.name = "olive hot", .focused = 0, .over = -1, .down = 0, .scheme = 3,
         .pixels = {{37, 0, 0x376206}, {1, 1, 0x376206}, {37, 20, 0xE3914F}, {37, 21, 0xCF7225}, {37, 1, 0xFCC595},
                    {37, 2, 0xEDBE96}, {2, 10, 0xEBB88B}}},
        {.name = "olive focused", .focused = -1, .over = 0, .down = 0, .scheme = 3,
         .pixels = {{37, 20, 0xB1CB80}, {37, 21, 0xA8A766}, {37, 1, 0xC2D18F}, {37, 2, 0xB1CB80}, {72, 10, 0xA6C96D}}},
        {.name = "olive normal keeps the neutral inner border", .focused = 0, .over = 0, .down = 0, .scheme = 3,
         .pixels = {{37, 0, 0x376206}, {37, 1, 0xFFFFFF}, {37, 21, 0xCFCFC0}}},
        {.name = "unknown scheme 0: black ring and state colours", .focused = 0, .over = -1, .down = 0, .scheme = 0,
         .pixels = {{37, 0, 0x000000}, {1, 1, 0x000000}, {37, 1, 0x000000}, {37, 20, 0x000000}}},
        {.name = "unknown scheme 0 focused", .focused = -1, .over = 0, .down = 0, .scheme = 0,
         .pixels = {{37, 21, 0x000000}, {2, 10, 0x000000}}},
        {.name = "unknown scheme 0 normal: black ring only", .focused = 0, .over = 0, .down = 0, .scheme = 0,
         .pixels = {{37, 0, 0x000000}, {37, 1, 0xFFFFFF}, {37, 21, 0xCFCFC0}}},
    };
    // clang-format on
    const std::uint32_t face = SysHex(COLOR_BTNFACE);
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn enabled, with preDraw 0 so that only the border pass runs.
        const Dib dib = Draw(-1, c.focused, c.over, c.down, c.scheme, 0);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(dib.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
        // The corner pixels NotchedCorners lists must show the button face in every look.
        for (const POINT& p : NotchedCorners(W, H))
            EXPECT_EQ(dib.pixel(p.x, p.y), face) << "corner (" << p.x << ", " << p.y << ")";
        // The band inside the two-pixel border belongs to the face and the button's own paint.
        for (int y = 3; y < H - 3; ++y)
            for (int x = 3; x < W - 3; ++x)
                ASSERT_EQ(dib.pixel(x, y), kUntouched) << "at (" << x << ", " << y << ")";
    }
}

// The disabled border drawn with plain flags and scheme 2 is compared pixel for pixel with one
// drawn with every flag set, scheme 3 and preDraw -1. Their equality shows that once disabled,
// neither the state flags, the scheme nor PreDraw change the output.
TEST_F(ButtonXP, DisabledBorderIgnoresPreDrawAndPaintsNoFace) {
    const Dib border = Draw(0, 0, 0, 0, 2, 0);
    // This call sets preDraw to -1, yet its output must equal the border pass above pixel for
    // pixel.
    const Dib face = Draw(0, -1, -1, -1, 3, -1);
    const std::uint32_t buttonFace = SysHex(COLOR_BTNFACE);
    const std::vector<Pixel> pixels = {
        {37, 0, 0xABAB90},    {37, 22, 0xABAB90},   {0, 10, 0xABAB90},    {74, 10, 0xABAB90},
        {1, 1, 0xB7B7A0},     {1, 21, 0xB7B7A0},    {73, 1, 0xB7B7A0},    {73, 21, 0xB7B7A0},
        {73, 10, buttonFace}, {73, 2, buttonFace},  {73, 20, buttonFace}, {37, 1, kUntouched},
        {1, 10, kUntouched},  {37, 10, kUntouched}, {0, 0, buttonFace},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(border.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(face.pixel(x, y), border.pixel(x, y)) << "at (" << x << ", " << y << ")";
}

// Enabled face pass (preDraw -1) under four different focus, hot and scheme settings. Each must
// give the same rows: white shaded by ShadeOffset(H, y) from row 1 down, with row 0 untouched.
TEST_F(ButtonXP, FacePassShadesDownwardsAndLeavesRowZero) {
    struct Case {
        const char* name;
        std::int16_t focused, over;
        std::int32_t scheme;
    };
    const Case cases[] = {
        {"normal", 0, 0, 2}, {"hot", 0, -1, 3}, {"focused", -1, 0, 1}, {"unknown scheme", 0, 0, 0}};
    // The face colour the unpressed face pass shades from.
    const COLORREF f = RGB(0xFF, 0xFF, 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(-1, c.focused, c.over, 0, c.scheme, -1);
        // Steps of 25/23: row 1 one step down, row 11 twelve, row 22 twenty-four.
        EXPECT_EQ(dib.pixel(5, 1), 0xFEFEFEu);
        EXPECT_EQ(dib.pixel(5, 11), 0xF3F3F0u);
        EXPECT_EQ(dib.pixel(5, 22), 0xE7E7E0u);
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(dib.pixel(x, 0), kUntouched) << "row 0 belongs to the border pass";
            for (int y = 1; y < H; ++y)
                ASSERT_EQ(dib.pixel(x, y), Hex(OffsetColor(f, ShadeOffset(H, y))))
                    << "at (" << x << ", " << y << ")";
        }
    }
}

// The pressed face pass shades from p counted from the bottom: row H - i gets ShadeOffset(H, i).
// So row 22 (i = 1) is lightest at 0xDEDED4, and row 0 (i = 23) is darkest at 0xC6C6BA and is
// painted, unlike in the unpressed pass.
TEST_F(ButtonXP, PressedFacePassIsDarkestAtTheTopAndCoversEveryRow) {
    const Dib dib = Draw(-1, -1, -1, -1, 2, -1);
    const COLORREF p = RGB(0xDF, 0xDF, 0xD5);
    EXPECT_EQ(dib.pixel(0, 22), 0xDEDED4u);
    EXPECT_EQ(dib.pixel(0, 0), 0xC6C6BAu);
    for (int x = 0; x < W; ++x)
        for (int i = 1; i <= H; ++i)
            ASSERT_EQ(dib.pixel(x, H - i), Hex(OffsetColor(p, ShadeOffset(H, i))))
                << "at (" << x << ", " << H - i << ")";
}

// With scheme 4 the face pass runs from white at the top to near 0xC6C3D7 at the bottom, and the
// pressed face runs the other way.
TEST_F(ButtonXP, SilverFaceIsAGradientAndNothingElse) {
    const Dib normal = Draw(-1, 0, -1, 0, 4, -1);
    const Dib pressed = Draw(-1, 0, 0, -1, 4, -1);
    // One gradient step over 23 rows is at most 3 per channel.
    for (int x = 0; x < W; ++x) {
        ASSERT_EQ(normal.pixel(x, 0), 0xFFFFFFu);
        ASSERT_TRUE(Near(normal.pixel(x, H - 1), 0xC6C3D7, 3)) << std::hex << normal.pixel(x, 22);
        ASSERT_TRUE(Near(pressed.pixel(x, 0), 0xC6C3D7, 3)) << std::hex << pressed.pixel(x, 0);
        ASSERT_TRUE(Near(pressed.pixel(x, H - 1), 0xFFFFFF, 3));
    }
    // Every row is one colour and rows darken downwards: no ring, corners or lines.
    for (int y = 1; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(normal.pixel(x, y), normal.pixel(0, y));
            // Shifting by 16 keeps only the red channel, so this compares red alone: it must never
            // rise from one row to the next.
            ASSERT_LE(normal.pixel(x, y) >> 16, normal.pixel(x, y - 1) >> 16);
        }
}

TEST_F(ButtonXP, BorderPassInstallsTheNotchedRegionOnce) {
    for (std::int16_t enabled : {std::int16_t{-1}, std::int16_t{0}}) {
        // Clearing the region first means the following draw must install one itself; this is done
        // for both the enabled and the disabled border.
        SetWindowRgn(button_, nullptr, FALSE);
        (void)Draw(enabled, 0, 0, 0, 2, 0);
        ExpectNotchedRegion(button_, W, H);
        // Installing a region moves the window through SetWindowPos and redraws it; an
        // unchanged region is left alone so that a repaint never asks for another.
        PositionChanges changes(button_);
        (void)Draw(enabled, 0, 0, 0, 2, 0);
        // A second draw at an unchanged size must not move the window at all.
        EXPECT_EQ(changes.count(), 0);
        ExpectNotchedRegion(button_, W, H);
    }
}

TEST_F(ButtonXP, TinyButtonsKeepTheirRegionToo) {
    // Below 5 x 5 pixels the region's bands merge, and the check takes another way.
    for (const SIZE size : {SIZE{4, 4}, SIZE{5, 5}, SIZE{4, 9}}) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        // The button itself is resized and its region cleared, so each size starts without one;
        // the DIB matches the new size.
        SetWindowPos(button_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowRgn(button_, nullptr, FALSE);
        Dib dib(size.cx, size.cy, kUntouched);
        skin::cButtonXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = button_;
        painter.Enabled = -1;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawButtonXP();
        ExpectNotchedRegion(button_, size.cx, size.cy);
        PositionChanges changes(button_);
        painter.DrawButtonXP();
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_F(ButtonXP, FacePassInstallsNoRegion) {
    (void)Draw(-1, 0, -1, 0, 2, -1);
    // An empty region for GetWindowRgn to copy into; GetWindowRgn gives ERROR when the window has
    // no region.
    skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    EXPECT_EQ(GetWindowRgn(button_, region.get()), ERROR);
}

// A region is installed at 75 x 23, then the button grows to 90 x 30. The next border pass must
// give it a region of the new size, and the outer ring must reach the new corner pixel (88, 28),
// i.e. (W - 2, H - 2).
TEST_F(ButtonXP, ResizedButtonGetsANewRegion) {
    (void)Draw(-1, 0, 0, 0, 2, 0);
    SetWindowPos(button_, nullptr, 0, 0, 90, 30, SWP_NOMOVE | SWP_NOZORDER);
    Dib dib(90, 30, kUntouched);
    skin::cButtonXP painter;
    painter.hdc = dib.dc();
    painter.hwnd = button_;
    painter.Enabled = -1;
    painter.ColorScheme = skin::BlueTheme;
    painter.DrawButtonXP();
    ExpectNotchedRegion(button_, 90, 30);
    EXPECT_EQ(dib.pixel(88, 28), 0x003C73u);
}

} // namespace
