// cStatusBarXP on real status bars of several heights, drawn into a DIB: shading strengths, the
// size grip and the panel separators.
#include "skin/painters/status_bar_xp.h"

#include "painter_support.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <vector>

using test::kBackground;
using test::Rgb;

namespace {

constexpr int kWidth = 200;
constexpr std::uint32_t kDot = 0xB8B4A3;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override { host_ = test::MakeHost(300, 120); }

    // A status bar of exactly this height: no resizing to its font, no aligning to its parent.
    test::Window Bar(int height) {
        return test::MakeControl(host_.get(), STATUSCLASSNAMEW, CCS_NORESIZE | CCS_NOPARENTALIGN,
                                 {0, 0, kWidth, height});
    }

    test::Dib Draw(HWND bar, const std::vector<std::int16_t>& panels) {
        test::Dib dib = test::ClientDib(bar);
        skin::cStatusBarXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = bar;
        painter.DrawBar();
        for (const std::int16_t x : panels)
            painter.DrawPanel(x);
        return dib;
    }

    test::Window host_;
};

// The base of the shading: the XP button face #ECE9D8 darkened by 2.
std::uint32_t Shade(int offset) {
    const COLORREF base = Functions::OffsetColor(Rgb(0xECE9D8), -2);
    return test::Hex(Functions::OffsetColor(base, offset));
}

TEST_F(StatusBar, ShadingStrengthFollowsTheHeight) {
    ASSERT_EQ(test::SysHex(COLOR_BTNFACE), 0xECE9D8u);
    EXPECT_EQ(Shade(0), 0xEAE7D6u);
    EXPECT_EQ(Shade(-4), 0xE6E3D2u);
    struct Case {
        int height;
        std::vector<int> bottomOffsets; // rows height - 6 to height - 1
    };
    const Case cases[] = {
        {12, {0, -4, -8, -12, -16, -20}}, // 10 to 16 pixels: double strength
        {16, {0, -5, -11, -16, -21, -27}},
        {22, {0, -4, -7, -11, -15, -18}}, // the last line (-22) falls on row 22, outside
        {49, {0, -8, -16, -24, -33, -41}},
        {50, {0, 0, 0, 0, 0, 0}}, // 50 and more: none
        {64, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        test::Window bar = Bar(c.height);
        ASSERT_EQ(test::ClientRect(bar.get()).bottom, c.height);
        const test::Dib dib = Draw(bar.get(), {});
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(dib.pixel(50, c.height - 6 + i), Shade(c.bottomOffsets[i])) << "line " << i;
        // The top four rows darken upwards by 22 a row, under the grip area too.
        for (const int x : {0, 50, kWidth - 1}) {
            EXPECT_EQ(dib.pixel(x, 3), Shade(0));
            EXPECT_EQ(dib.pixel(x, 2), Shade(-22));
            EXPECT_EQ(dib.pixel(x, 1), Shade(-44));
            EXPECT_EQ(dib.pixel(x, 0), Shade(-66));
        }
        if (c.height > 10) {
            EXPECT_EQ(dib.pixel(50, 4), kBackground) << "between the shadings nothing is drawn";
        }
    }
}

TEST_F(StatusBar, GripOfSixDotsInTheClearedCorner) {
    test::Window bar = Bar(22);
    const test::Dib dib = Draw(bar.get(), {});
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    // The grip area: the 15 rightmost columns, button face between the shadings.
    EXPECT_EQ(dib.pixel(kWidth - 15, 8), face);
    EXPECT_EQ(dib.pixel(kWidth - 16, 8), kBackground);

    // Each dot: grey 2 x 2 with the white 2 x 2 one pixel down and right showing past it.
    // Rows of dots from the bottom: three at y 18, two at y 14, one at y 10; x steps by 4.
    const std::pair<int, int> dots[] = {{196, 18}, {192, 18}, {188, 18},
                                        {196, 14}, {192, 14}, {196, 10}};
    for (const auto& [x, y] : dots) {
        SCOPED_TRACE(testing::Message() << "dot at (" << x << ", " << y << ")");
        EXPECT_EQ(dib.pixel(x, y), kDot);
        EXPECT_EQ(dib.pixel(x + 1, y), kDot);
        EXPECT_EQ(dib.pixel(x, y + 1), kDot);
        EXPECT_EQ(dib.pixel(x + 1, y + 1), kDot);
        EXPECT_EQ(dib.pixel(x + 2, y + 1), kWhite);
        EXPECT_EQ(dib.pixel(x + 1, y + 2), kWhite);
        EXPECT_EQ(dib.pixel(x + 2, y + 2), kWhite);
    }
    // Exactly six: no fourth dot in the bottom row, no third in the middle, no second on top.
    int grey = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = kWidth - 15; x < kWidth; ++x)
            grey += dib.pixel(x, y) == kDot ? 1 : 0;
    EXPECT_EQ(grey, 6 * 4);
}

TEST_F(StatusBar, EtchedSeparatorAtEveryPanelEdge) {
    test::Window bar = Bar(22);
    const std::uint32_t grey = test::SysHex(COLOR_GRAYTEXT);
    // The last panel's edge may fall inside the grip area; it is drawn all the same.
    const test::Dib dib = Draw(bar.get(), {60, 120, 190});
    for (const int x : {60, 120, 190}) {
        SCOPED_TRACE(testing::Message() << "separator at " << x);
        EXPECT_EQ(dib.pixel(x, 5), grey);
        EXPECT_EQ(dib.pixel(x, 18), grey);
        EXPECT_EQ(dib.pixel(x + 1, 5), kWhite);
        EXPECT_EQ(dib.pixel(x + 1, 18), kWhite);
        EXPECT_NE(dib.pixel(x, 4), grey);
    }
    // The lines stop 3 rows above the bottom (at 190 the grip's white shows there).
    EXPECT_EQ(dib.pixel(60, 19), Shade(-11));
    EXPECT_EQ(dib.pixel(120, 19), Shade(-11));
}

TEST_F(StatusBar, WithoutHeightNothingIsDrawn) {
    test::Window bar = Bar(0);
    ASSERT_EQ(test::ClientRect(bar.get()).bottom, 0);
    test::Dib dib(kWidth, 8, kBackground);
    skin::cStatusBarXP painter;
    painter.hdc = dib.dc();
    painter.hwnd = bar.get();
    painter.DrawBar();
    painter.DrawPanel(60);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(dib.pixel(x, y), kBackground) << "at (" << x << ", " << y << ")";
}

TEST_F(StatusBar, TenThousandDrawsLeaveNoGdiObjectBehind) {
    test::Window bar = Bar(22);
    test::Dib dib = test::ClientDib(bar.get());
    auto draw = [&] {
        skin::cStatusBarXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = bar.get();
        painter.DrawBar();
        for (const std::int16_t x : {60, 120, 190})
            painter.DrawPanel(x);
    };
    draw();
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    for (int i = 0; i < 10000; ++i)
        draw();
    test::ReportLeakCount("status bar", 10000, gdi, owners);
}

} // namespace
