// cAdodc on a real window, drawn into a DIB: the cleared ends, the washed band of the button
// under the mouse per scheme, the arrows and their colours, the border.
#include "skin/painters/adodc.h"

#include "painter_support.h"

#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <vector>

using test::kBackground;

namespace {

// Width of the control in pixels; Band and the arrow tables measure their right-hand points from
// it, so changing it moves those points with it.
constexpr int kWidth = 200;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kDisabled = 0xACA899;

// Painter inputs each test varies. The defaults give an enabled control, no button under the mouse
// (-1) and scheme 2. Tests build it with brace lists in field order: button, down, enabled,
// scheme.
struct Settings {
    int button = -1;
    bool down = false;
    bool enabled = true;
    int scheme = 2;
};

class DataControl : public ::testing::Test {
protected:
    // Each test gets a fresh 300 x 100 host, wide enough for the 200-pixel control placed at x 10.
    void SetUp() override { host_ = test::MakeHost(300, 100); }

    // The control is a STATIC child at (10, 10), kWidth wide. Only its height varies, which the
    // arrow test uses to move the middle row.
    test::Window Make(int height) {
        return test::MakeControl(host_.get(), L"STATIC", 0, {10, 10, 10 + kWidth, 10 + height});
    }

    // Maps the bools to the -1 / 0 form of the painter's Enabled and Down fields and narrows the
    // button number to 16 bits. The painter draws straight into dc with hwnd as its window.
    static void Paint(HDC dc, HWND hwnd, const Settings& s) {
        skin::cAdodc painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Enabled = s.enabled ? -1 : 0;
        painter.cButton = static_cast<std::int16_t>(s.button);
        painter.ColorScheme = static_cast<skin::ColorScheme>(s.scheme);
        painter.Down = s.down ? -1 : 0;
        painter.DrawAdodc();
    }

    // Gets a DIB from test::ClientDib for the window and paints it once with the given settings.
    static test::Dib Draw(HWND hwnd, const Settings& s) {
        test::Dib dib = test::ClientDib(hwnd);
        Paint(dib.dc(), hwnd, s);
        return dib;
    }

    test::Window host_;
};

// A pixel of each button's band clear of its arrow, and two of its frame.
struct BandPoints {
    POINT fill, frameLeft, frameRight;
};
// Buttons 0 and 1 sit at fixed x from the left, and 2 and 3 are measured from w. Any other number
// falls to the default and gets button 3's points. With w = 200, button 2's fill point is (175, 4)
// and its frame points are (159, 10) and (177, 10).
BandPoints Band(int button, int w) {
    switch (button) {
    case 0:
        return {{4, 4}, {2, 10}, {19, 10}};
    case 1:
        return {{37, 4}, {21, 10}, {39, 10}};
    case 2:
        return {{w - 25, 4}, {w - 41, 10}, {w - 23, 10}};
    default:
        return {{w - 5, 4}, {w - 21, 10}, {w - 3, 10}};
    }
}

// With no button hot, each end is painted in the button face up to x 39 on the left and from x
// kWidth - 41 = 159 on the right. The pixels just past them, at 40 and 158, and the middle at
// (100, 12) keep the DIB's background.
TEST_F(DataControl, EndsClearedAndCaptionLeftAlone) {
    test::Window control = Make(25);
    const test::Dib dib = Draw(control.get(), {});
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    EXPECT_EQ(dib.pixel(2, 4), face);
    EXPECT_EQ(dib.pixel(39, 4), face);
    EXPECT_EQ(dib.pixel(40, 4), kBackground);
    EXPECT_EQ(dib.pixel(kWidth - 41, 4), face);
    EXPECT_EQ(dib.pixel(kWidth - 42, 4), kBackground);
    EXPECT_EQ(dib.pixel(kWidth / 2, 12), kBackground);
    // A two-line border: the active border colour outside, white inside.
    const std::uint32_t border = test::SysHex(COLOR_ACTIVEBORDER);
    // At height 25 the outer ring runs along x 0, x 199, y 0 and y 24, and the white line runs one
    // pixel inside it.
    for (const POINT p : {POINT{0, 12}, POINT{kWidth - 1, 12}, POINT{100, 0}, POINT{100, 24}})
        EXPECT_EQ(dib.pixel(p.x, p.y), border) << p.x << ", " << p.y;
    for (const POINT p : {POINT{1, 12}, POINT{kWidth - 2, 12}, POINT{100, 1}, POINT{100, 23}})
        EXPECT_EQ(dib.pixel(p.x, p.y), kWhite) << p.x << ", " << p.y;
}

// Every case is drawn for each of the four buttons. The hot button's fill and both frame points
// must match the case, and the other three fill points must stay button face.
TEST_F(DataControl, BandOfTheButtonUnderTheMouseWashedPerScheme) {
    struct Case {
        int scheme;
        bool down;
        std::uint32_t fill, frame;
    };
    const Case cases[] = {
        {2, false, 0xD2DEF2, 0x7DA1DA}, // #316AC5 washed by 200 and 95
        {2, true, 0x81A4DB, 0x4D7ECC},  // by 100 and 35
        {1, false, 0xD2DEF2, 0x7DA1DA}, // the system highlight is #316AC5 here
        {3, false, 0xE7EAE0, 0xBBC3A5}, // #93A070
        {4, false, 0xC8C8C8, 0x5F5F5F}, // black: neutral greys
        {4, true, 0x646464, 0x232323},  {7, false, 0xC8C8C8, 0x5F5F5F},
    };
    // The expected colours of schemes 1 and 2 rest on this highlight value, so the test stops here
    // if the system palette differs.
    ASSERT_EQ(test::SysHex(COLOR_HIGHLIGHT), 0x316AC5u);
    test::Window control = Make(25);
    for (const Case& c : cases)
        for (int button = 0; button < 4; ++button) {
            SCOPED_TRACE(testing::Message()
                         << "scheme " << c.scheme << " down " << c.down << " button " << button);
            // Settings in field order: button, down, enabled, scheme.
            const test::Dib dib = Draw(control.get(), {button, c.down, true, c.scheme});
            const BandPoints at = Band(button, kWidth);
            EXPECT_EQ(dib.pixel(at.fill.x, at.fill.y), c.fill);
            EXPECT_EQ(dib.pixel(at.frameLeft.x, at.frameLeft.y), c.frame);
            EXPECT_EQ(dib.pixel(at.frameRight.x, at.frameRight.y), c.frame);
            // Only that button's band.
            for (int other = 0; other < 4; ++other) {
                if (other == button)
                    continue;
                const BandPoints o = Band(other, kWidth);
                EXPECT_EQ(dib.pixel(o.fill.x, o.fill.y), test::SysHex(COLOR_BTNFACE));
            }
        }
    // No button under the mouse, or a number that names none: no band.
    for (const int none : {-1, 4, -7}) {
        // -1 means no button, and 4 and -7 lie outside 0-3. Each of the three leaves all four fill
        // points in button face.
        const test::Dib dib = Draw(control.get(), {none, false});
        for (int b = 0; b < 4; ++b) {
            const BandPoints o = Band(b, kWidth);
            EXPECT_EQ(dib.pixel(o.fill.x, o.fill.y), test::SysHex(COLOR_BTNFACE)) << none;
        }
    }
}

// The arrows are checked in black against a row y that depends on the control's height. Each table
// entry names a pixel and whether it belongs to an arrow.
TEST_F(DataControl, ArrowsPointOutwardsOnTheMiddleRow) {
    struct Case {
        int height, y;
    };
    // (H / 2 - 1) half to even: 11.5 -> 12, 10.5 -> 10.
    const Case cases[] = {{25, 12}, {23, 10}, {24, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        test::Window control = Make(c.height);
        const test::Dib dib = Draw(control.get(), {});
        // w aliases kWidth so that the right-hand points read as offsets from the control's right
        // edge.
        const int y = c.y, w = kWidth;
        const struct {
            int x, y;
            bool arrow;
        } pixels[] = {
            // First: bar at 7-8, tip at 10, the widest row y from 10 to 15, row y - 5 only 15.
            {7, y - 4, true},
            {8, y + 4, true},
            {7, y + 5, false},
            {9, y, false},
            {10, y, true},
            {15, y, true},
            {16, y, false},
            {10, y - 1, false},
            {11, y - 1, true},
            {15, y - 5, true},
            {14, y - 5, false},
            {15, y + 5, true},
            {15, y - 6, false},
            // Previous: tip at 27.
            {27, y, true},
            {26, y, false},
            {32, y, true},
            {33, y, false},
            {32, y + 5, true},
            {31, y + 5, false},
            // Last: triangle from W - 17 to its tip at W - 12, bar at W - 10 and W - 9.
            {w - 17, y, true},
            {w - 12, y, true},
            {w - 11, y, false},
            {w - 12, y - 1, false},
            {w - 17, y - 5, true},
            {w - 16, y - 5, false},
            {w - 10, y - 4, true},
            {w - 9, y + 4, true},
            {w - 9, y + 5, false},
            // Next: from W - 34 to its tip at W - 29.
            {w - 34, y, true},
            {w - 29, y, true},
            {w - 28, y, false},
            {w - 35, y, false},
            {w - 34, y + 5, true},
            {w - 33, y + 5, false},
        };
        // Only blackness is compared: an arrow pixel must be black and any other pixel must not
        // be, so the band and face colours around the arrows do not matter here.
        for (const auto& p : pixels)
            EXPECT_EQ(dib.pixel(p.x, p.y) == kBlack, p.arrow)
                << "at (" << p.x << ", " << p.y << ")";
    }
}

// Each arrow's colour is sampled at its tip column on row 12, the middle row at height 25.
// Pressing a button turns only that button's arrow white, and a disabled control draws every arrow
// in kDisabled whatever the mouse does.
TEST_F(DataControl, ArrowColours) {
    struct Case {
        Settings settings;
        std::uint32_t first, previous, next, last;
    };
    // Each case leaves scheme at its default of 2.
    const Case cases[] = {
        {{-1, false, true}, kBlack, kBlack, kBlack, kBlack},
        {{2, false, true}, kBlack, kBlack, kBlack, kBlack}, // hot only
        {{2, true, true}, kBlack, kBlack, kWhite, kBlack},  // pressed: white on the band
        {{0, true, true}, kWhite, kBlack, kBlack, kBlack},
        {{-1, true, true}, kBlack, kBlack, kBlack, kBlack}, // held down off the buttons
        {{-1, false, false}, kDisabled, kDisabled, kDisabled, kDisabled},
        {{3, true, false}, kDisabled, kDisabled, kDisabled, kDisabled},
    };
    test::Window control = Make(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.settings.button << " down "
                                        << c.settings.down << " enabled " << c.settings.enabled);
        const test::Dib dib = Draw(control.get(), c.settings);
        EXPECT_EQ(dib.pixel(10, 12), c.first);
        EXPECT_EQ(dib.pixel(27, 12), c.previous);
        EXPECT_EQ(dib.pixel(kWidth - 34, 12), c.next);
        EXPECT_EQ(dib.pixel(kWidth - 17, 12), c.last);
    }
}

// A first paint comes before the baselines are read, so anything the painter keeps across draws is
// already counted. The loop then cycles the button through -1 to 3, alternates down, disables
// every seventh draw and runs the schemes 1 to 4. test::ReportLeakCount gets the number of draws
// and both baselines.
TEST_F(DataControl, TenThousandDrawsLeaveNoGdiObjectBehind) {
    test::Window control = Make(25);
    test::Dib dib = test::ClientDib(control.get());
    Paint(dib.dc(), control.get(), {});
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    for (int i = 0; i < 10000; ++i)
        Paint(dib.dc(), control.get(), {i % 5 - 1, i % 2 == 0, i % 7 != 0, 1 + i % 4});
    test::ReportLeakCount("data control", 10000, gdi, owners);
}

} // namespace
