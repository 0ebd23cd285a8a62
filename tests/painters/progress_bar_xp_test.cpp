// cProgressBarXP on real progress bars, drawn into a DIB: the bar snapped to whole chunks, the
// gaps, smooth scrolling, colours per scheme, the frame, and the notched window region.
#include "skin/painters/progress_bar_xp.h"

#include "painter_support.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using test::kBackground;
using test::Rgb;

namespace {

constexpr std::uint32_t kGreen = 0x28D22B;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kDark = 0x686868;

struct Settings {
    int min = 0, max = 100, value = 100;
    bool vertical = false;
    bool smooth = false;
    int scheme = 2;
};

void Paint(HDC dc, HWND bar, const Settings& s) {
    skin::cProgressBarXP painter;
    painter.hdc = dc;
    painter.hwnd = bar;
    painter.Max = static_cast<std::int16_t>(s.max);
    painter.Min = static_cast<std::int16_t>(s.min);
    painter.Value = static_cast<std::int16_t>(s.value);
    painter.Orientation = s.vertical ? 1 : 0;
    painter.Scrolling = s.smooth ? 1 : 0;
    painter.ColorScheme = static_cast<skin::ColorScheme>(s.scheme);
    painter.DrawProgressBar();
}

class ProgressBar : public ::testing::Test {
protected:
    void SetUp() override { host_ = test::MakeHost(500, 440); }

    // The system gives a progress bar a static edge; without it the client area is the window.
    test::Window Bar(int width, int height) {
        test::Window bar =
            test::MakeControl(host_.get(), PROGRESS_CLASSW, 0, {10, 10, 10 + width, 10 + height});
        const LONG_PTR exStyle = GetWindowLongPtrW(bar.get(), GWL_EXSTYLE);
        SetWindowLongPtrW(bar.get(), GWL_EXSTYLE,
                          exStyle & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
        SetWindowPos(bar.get(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const RECT client = test::ClientRect(bar.get());
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        return bar;
    }

    static test::Dib Draw(HWND bar, const Settings& s) {
        test::Dib dib = test::ClientDib(bar);
        Paint(dib.dc(), bar, s);
        return dib;
    }

    test::Window host_;
};

// The right edge of the filled part: the last column in the bar colour on the middle row.
int FilledRight(const test::Dib& dib, std::uint32_t colour) {
    int right = 0;
    for (int x = 0; x < dib.width(); ++x)
        if (dib.pixel(x, dib.height() / 2) == colour)
            right = x + 1;
    return right;
}

TEST_F(ProgressBar, HorizontalBarSnapsToWholeChunks) {
    struct Case {
        int width, min, max, value;
        int right; // the bar's right edge
    };
    const Case cases[] = {
        {105, 0, 100, 100, 100}, // 105 wide: ten whole steps
        {105, 0, 100, 150, 100}, // above Max: full
        {105, 0, 100, 50, 50},   // 52.5 -> 52 (half to even) -> 50
        {100, 0, 100, 33, 30},   {100, -50, 50, 0, 50},
        {100, 0, 100, 9, 0},                            // less than one step: empty
        {100, 0, 100, 0, 0},     {100, 0, 100, -20, 0}, // below Min: empty
        {100, 0, 0, 0, 0},                              // an empty range shows an empty bar
        {100, 5, 5, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "width " << c.width << ", " << c.min << ".." << c.max << " at " << c.value);
        test::Window bar = Bar(c.width, 20);
        const test::Dib dib = Draw(bar.get(), {c.min, c.max, c.value, false, true});
        EXPECT_EQ(FilledRight(dib, kGreen), c.right);
        if (c.right == 0) {
            EXPECT_EQ(dib.pixel(5, 10), kBackground) << "nothing filled";
        } else {
            EXPECT_EQ(dib.pixel(2, 10), kGreen) << "the fill starts at column 2";
        }
    }
}

TEST_F(ProgressBar, GapsCutChunksUnlessSmooth) {
    test::Window bar = Bar(105, 20);
    const test::Dib chunks = Draw(bar.get(), {});
    const test::Dib smooth = Draw(bar.get(), {0, 100, 100, false, true});
    // Chunks of eight columns from column 2, gaps at 10-11, 20-21, ... 100-101.
    for (const int x : {10, 11, 50, 51, 90, 91, 100, 101}) {
        EXPECT_EQ(chunks.pixel(x, 10), kWhite) << "gap column " << x;
    }
    for (const int x : {2, 9, 12, 19, 92, 99}) {
        EXPECT_EQ(chunks.pixel(x, 10), kGreen) << "chunk column " << x;
        EXPECT_EQ(smooth.pixel(x, 10), kGreen) << "smooth column " << x;
    }
    EXPECT_EQ(smooth.pixel(10, 10), kGreen);
    EXPECT_EQ(smooth.pixel(100, 10), kBackground);
    EXPECT_EQ(chunks.pixel(102, 10), kBackground);
    // Gaps span the whole height inside the frame.
    EXPECT_EQ(chunks.pixel(10, 3), kWhite);
    EXPECT_EQ(chunks.pixel(10, 16), kWhite);

    // An empty bar has no gap: the first gap would start at column 8, beyond its edge.
    const test::Dib empty = Draw(bar.get(), {0, 100, 0});
    EXPECT_EQ(empty.pixel(10, 10), kBackground);
}

TEST_F(ProgressBar, BarColourAndLightEdgesPerScheme) {
    struct Case {
        int scheme;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {1, test::SysHex(COLOR_HIGHLIGHT)},
        {2, kGreen},
        {3, 0xE4864A},
        {4, 0x83AE76},
        {0, kGreen}, // outside the four schemes: the default scheme's colour
        {9, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme);
        test::Window bar = Bar(105, 20);
        const test::Dib dib = Draw(bar.get(), {0, 100, 100, false, true, c.scheme});
        EXPECT_EQ(dib.pixel(50, 10), c.colour);
        // The bands fade from the colour washed by 150 (rows 3 and CB - 3) into the colour.
        const std::uint32_t light = test::Hex(Functions::WashColor(Rgb(c.colour), 150));
        for (const int y : {3, 17}) {
            const std::uint32_t p = dib.pixel(50, y);
            for (int shift : {0, 8, 16}) {
                const int want = static_cast<int>((light >> shift) & 0xFF);
                const int bar = static_cast<int>((c.colour >> shift) & 0xFF);
                const int got = static_cast<int>((p >> shift) & 0xFF);
                // Within the last sixth of the way from the colour to the light end.
                EXPECT_LE(std::abs(got - want), std::abs(want - bar) / 6 + 1)
                    << "row " << y << std::hex << ": " << p << " towards " << light;
            }
        }
    }
}

// The light bands as numbers: light is the bar colour washed by 150 (#28D22B gives #A6ECA7,
// #E4864A gives #F3CDB4, #83AE76 gives #CBDDC6). A band starts exactly at its first colour;
// its fifth row is 4/6 and its sixth 5/6 of the way to the other (the gradient may round a
// channel either way), the sixth of the top band lying under the solid fill. Horizontal bars
// band their top and bottom rows, vertical bars their left and right columns, and a vertical
// bar fills columns 7 to CR - 9 solid from its top to the bottom.
TEST_F(ProgressBar, LightBandsAndSolidFillInLiteralColours) {
    struct Case {
        int scheme;
        std::uint32_t bar, light;
        std::uint32_t nearLight; // 5/6 of the way from the bar colour to light
        std::uint32_t nearBar;   // 4/6 of the way from light to the bar colour
    };
    const Case cases[] = {
        // 5/6: (145, 231.7, 146.3); 4/6: (82, 218.7, 84.3)
        {2, 0x28D22B, 0xA6ECA7, 0x91E792, 0x52DA54},
        // 5/6: (240.5, 193.2, 162.3); 4/6: (233, 157.7, 109.3)
        {3, 0xE4864A, 0xF3CDB4, 0xF0C1A2, 0xE99D6D},
        // 5/6: (191, 213.2, 184.7); 4/6: (155, 189.7, 144.7)
        {4, 0x83AE76, 0xCBDDC6, 0xBFD5B8, 0x9BBD90},
    };
    auto withinOne = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((got >> shift) & 0xFF) -
                         static_cast<int>((want >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme);
        test::Window horizontal = Bar(105, 20);
        const test::Dib h = Draw(horizontal.get(), {0, 100, 100, false, true, c.scheme});
        EXPECT_EQ(h.pixel(50, 3), c.light) << "top band's first row";
        EXPECT_PRED2(withinOne, h.pixel(50, 7), c.nearBar) << "top band's fifth row";
        EXPECT_EQ(h.pixel(50, 8), c.bar) << "solid fill";
        EXPECT_EQ(h.pixel(50, 11), c.bar) << "solid fill";
        EXPECT_EQ(h.pixel(50, 12), c.bar) << "bottom band's first row";
        EXPECT_PRED2(withinOne, h.pixel(50, 17), c.nearLight) << "bottom band's last row";

        // 20 wide, half full: filled from row 190 of 400 down to the bottom.
        test::Window vertical = Bar(20, 400);
        const test::Dib v = Draw(vertical.get(), {0, 100, 50, true, true, c.scheme});
        for (const int y : {190, 300, 397}) {
            SCOPED_TRACE(testing::Message() << "row " << y);
            EXPECT_EQ(v.pixel(2, y), c.light) << "left band's first column";
            EXPECT_PRED2(withinOne, v.pixel(6, y), c.nearBar) << "left band's fifth column";
            for (int x = 7; x <= 11; ++x)
                EXPECT_EQ(v.pixel(x, y), c.bar) << "solid fill at column " << x;
            EXPECT_EQ(v.pixel(12, y), c.bar) << "right band's first column";
            EXPECT_PRED2(withinOne, v.pixel(17, y), c.nearLight) << "right band's last column";
        }
        for (const int x : {2, 9, 17})
            EXPECT_EQ(v.pixel(x, 189), kBackground) << "above the bar, column " << x;
    }
}

TEST_F(ProgressBar, VerticalBarFillsFromTheBottom) {
    struct Case {
        int height, value;
        int top; // first filled row
    };
    const Case cases[] = {
        {100, 100, 0},  // -3 snapped to 0: the whole height
        {400, 0, 390},  // 388 snapped to 390: one chunk stays
        {400, 50, 190}, // 188 snapped to 190
        {100, 0, 100},  // 97 snapped to 100: empty
        {400, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " at " << c.value);
        test::Window bar = Bar(20, c.height);
        const test::Dib dib = Draw(bar.get(), {0, 100, c.value, true, true});
        // The frame covers the two bottom rows and the three top rows.
        int top = c.height - 2;
        for (int y = c.height - 3; y >= 0 && dib.pixel(10, y) == kGreen; --y)
            top = y;
        EXPECT_EQ(top, std::clamp(c.top, 3, c.height - 2));
    }
    // Standard scrolling: gaps two rows high above each chunk, counted from the bottom.
    test::Window bar = Bar(20, 100);
    const test::Dib dib = Draw(bar.get(), {0, 100, 100, true, false});
    for (const int y : {88, 89, 48, 49, 8, 9})
        EXPECT_EQ(dib.pixel(10, y), kWhite) << "gap row " << y;
    for (const int y : {87, 80, 50, 10, 7})
        EXPECT_EQ(dib.pixel(10, y), kGreen) << "chunk row " << y;
}

TEST_F(ProgressBar, DoubleFrameWithNotchedCorners) {
    test::Window bar = Bar(105, 20);
    for (const int value : {0, 100}) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        const test::Dib dib = Draw(bar.get(), {0, 100, value});
        const int r = 104, b = 19;
        const struct {
            int x, y;
            std::uint32_t colour;
        } frame[] = {
            {0, 10, kDark},        {r, 10, kDark},    {50, 0, kDark},    {50, b, kDark},
            {50, 1, 0xBEBEBE},     {1, 10, 0xEFEFEF}, {50, 2, 0xEFEFEF}, {r - 1, 10, 0xEFEFEF},
            {50, b - 1, 0xEFEFEF}, {1, 1, kDark},     {r - 1, 1, kDark}, {1, b - 1, kDark},
            {r - 1, b - 1, kDark},
        };
        for (const auto& p : frame)
            EXPECT_EQ(dib.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
    // The window lost three pixels at each corner.
    skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    ASSERT_NE(GetWindowRgn(bar.get(), region.get()), ERROR);
    const POINT outside[] = {{0, 0},  {1, 0},  {0, 1},  {104, 0},  {103, 0},  {104, 1},
                             {0, 19}, {1, 19}, {0, 18}, {104, 19}, {103, 19}, {104, 18}};
    for (const POINT& p : outside)
        EXPECT_FALSE(PtInRegion(region.get(), p.x, p.y)) << p.x << ", " << p.y;
    for (const POINT& p : {POINT{1, 1}, POINT{2, 0}, POINT{103, 18}, POINT{50, 10}})
        EXPECT_TRUE(PtInRegion(region.get(), p.x, p.y)) << p.x << ", " << p.y;
}

// Counts what a progress bar's window receives.
struct MessageCounter {
    static inline int paints = 0;
    static inline int positionChanges = 0;
    static inline WNDPROC original = nullptr;
    static inline Settings settings{};

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_WINDOWPOSCHANGED)
            ++positionChanges;
        const LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
        if (message == WM_PAINT) {
            // As the engine does: the control paints, then the skin draws over it.
            ++paints;
            auto dc = skin::GetDCGuard(hwnd);
            Paint(dc.get(), hwnd, settings);
        }
        return result;
    }
};

TEST_F(ProgressBar, RepaintingLeavesAnUnchangedRegionInPlace) {
    test::Window bar = Bar(105, 20);
    MessageCounter::original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        bar.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageCounter::Proc)));
    MessageCounter::paints = 0;
    MessageCounter::positionChanges = 0;
    InvalidateRect(bar.get(), nullptr, FALSE);
    // Installing the region again would invalidate the bar from inside its own paint, so a
    // bounded pump would find a paint every round.
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessageW(&msg);
    EXPECT_GE(MessageCounter::paints, 1);
    EXPECT_LE(MessageCounter::paints, 2);
    EXPECT_LE(MessageCounter::positionChanges, 1) << "the region is installed once";

    // A new size needs a new region.
    SetWindowPos(bar.get(), nullptr, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessageW(&msg);
    skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    ASSERT_NE(GetWindowRgn(bar.get(), region.get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.get(), 59, 0));
    EXPECT_TRUE(PtInRegion(region.get(), 58, 1));
    SetWindowLongPtrW(bar.get(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(MessageCounter::original));
}

// The skin draws over the classic control: the system's common controls must not be themed.
TEST_F(ProgressBar, OwnPaintingIsClassic) {
    test::Window bar = Bar(105, 20);
    SendMessageW(bar.get(), PBM_SETRANGE32, 0, 100);
    SendMessageW(bar.get(), PBM_SETPOS, 100, 0);
    test::Dib dib = test::ClientDib(bar.get());
    SendMessageW(bar.get(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.dc()), PRF_CLIENT);
    // Classic chunks are the highlight colour; a themed bar would be a green gradient.
    EXPECT_EQ(dib.pixel(6, 10), test::SysHex(COLOR_HIGHLIGHT));
}

TEST_F(ProgressBar, TenThousandDrawsLeaveNoGdiObjectBehind) {
    test::Window bar = Bar(105, 20);
    test::Dib dib = test::ClientDib(bar.get());
    Paint(dib.dc(), bar.get(), {});
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    for (int i = 0; i < 10000; ++i)
        Paint(dib.dc(), bar.get(), {0, 100, i % 101, i % 2 == 0, i % 3 == 0, 1 + i % 4});
    test::ReportLeakCount("progress bar", 10000, gdi, owners);
}

} // namespace
