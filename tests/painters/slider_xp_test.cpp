// cSliderXP on real trackbars, drawn into a DIB: channel, ticks, block and pointed thumbs and
// the palettes by state; the rounding of the point on a window that reports chosen rectangles.
#include "skin/painters/slider_xp.h"

#include "painter_support.h"

#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <vector>

using test::kBackground;

namespace {

// CountTicks counts every pixel of exactly this colour as a tick, so no other part of the slider
// may be drawn in it.
constexpr std::uint32_t kTick = 0xA1A192;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// K1..K13 by palette (normal, hot or focused, pressed, disabled), as #RRGGBB.
constexpr std::uint32_t K[4][14] = {
    {0, 0xB5C4CD, 0x91A6B2, 0x778892, 0xC3C3C0, 0xDCDCD9, 0x6E7E88, 0x63AC76, 0x21B61F, 0x1A9118,
     0x4B8259, 0x66CE64, 0x47C446, 0x25B923},
    {0, 0xB5C4CD, 0x91A6B2, 0x778892, 0xC3C3C0, 0xDCDCD9, 0x6E7E88, 0xBAAB7E, 0xF9B435, 0xC48E2A,
     0x8E8260, 0xFBCB74, 0xFAC055, 0xF9B539},
    {0, 0xB5C4CD, 0x91A6B2, 0x778892, 0xC3C3C0, 0xDCDCD9, 0x6E7E88, 0x639E70, 0x229512, 0x1B750E,
     0x4B7855, 0x66B65B, 0x48A73B, 0x229512},
    {0, 0xD6D4C6, 0xCCC9BA, 0xBFBCAD, 0xE3E2D9, 0xECEBE2, 0xBBB8A9, 0xCAC7BA, 0xFFFFFF, 0xE1E0D7,
     0xB9B6A9, 0xD2D0C6, 0xCECCC1, 0xFFFFFF},
};
// These indexes select a row of K. Element 0 of each row is unused, so K[p][n] is Kn.
enum { Normal, Hot, Pressed, Disabled };

struct Geometry {
    RECT thumb{}, channel{};
};

// The tests place their expected pixels by the rectangles the trackbar itself reports.
// ScriptedSlider answers these same two messages with chosen values.
Geometry Measure(HWND slider) {
    Geometry g;
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&g.thumb));
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&g.channel));
    return g;
}

// The painter is always given range 0..10 at value 5, which matches what Make sets on the control.
// The int state is cast straight to VisualState, so out-of-range values such as -1 and 77 reach
// the painter.
test::Dib Draw(HWND slider, bool vertical, int tickStyle, int state = 0) {
    test::Dib dib = test::ClientDib(slider);
    skin::cSliderXP painter;
    painter.hdc = dib.dc();
    painter.hwnd = slider;
    painter.Max = 10;
    painter.Min = 0;
    painter.Value = 5;
    painter.Orientation = vertical ? 1 : 0;
    painter.TickStyle = static_cast<std::uint8_t>(tickStyle);
    painter.State = static_cast<skin::VisualState>(state);
    painter.DrawSlider();
    return dib;
}

class Slider : public ::testing::Test {
protected:
    // The 400 x 300 host is large enough for the 200-long slider of either orientation at (10,
    // 10).
    void SetUp() override { host_ = test::MakeHost(400, 300); }

    test::Window Make(DWORD style, bool vertical) {
        // These rectangles give the 200 x 45 horizontal and 50 x 200 vertical clients that the
        // geometry test below pins down.
        const RECT at = vertical ? RECT{10, 10, 60, 210} : RECT{10, 10, 210, 55};
        test::Window slider = test::MakeControl(host_.get(), TRACKBAR_CLASSW,
                                                style | (vertical ? TBS_VERT : TBS_HORZ), at);
        // TRUE redraws the control. Range and position must match Draw's Min, Max and Value, or
        // the control's thumb would not be where the painter draws it.
        SendMessageW(slider.get(), TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        SendMessageW(slider.get(), TBM_SETPOS, TRUE, 5);
        return slider;
    }

    test::Window host_;
};

// Horizontal slider 200 x 45 at position 5 of 0..10: thumb (94, 2)-(105, 23) with ticks below,
// (94, 10)-(105, 31) with ticks above or on both sides; channel from 8 to 192 at row 9 (18
// with ticks on both sides, 19 above). Vertical 50 x 200: the same, transposed.
TEST_F(Slider, ControlGeometryIsWhatTheCasesAssume) {
    // This pins down the metrics the later cases hard-code. If the system lays out trackbars
    // differently, this test fails first and names the cause.
    test::Window horizontal = Make(TBS_AUTOTICKS, false);
    const Geometry h = Measure(horizontal.get());
    EXPECT_EQ(h.thumb.left, 94);
    EXPECT_EQ(h.thumb.top, 2);
    EXPECT_EQ(h.thumb.right, 105);
    EXPECT_EQ(h.thumb.bottom, 23);
    EXPECT_EQ(h.channel.left, 8);
    EXPECT_EQ(h.channel.top, 9);
    EXPECT_EQ(h.channel.right, 192);
    // With TBS_AUTOTICKS over 0..10 there is one tick per value, and the count includes the two
    // end ticks: 11.
    EXPECT_EQ(SendMessageW(horizontal.get(), TBM_GETNUMTICS, 0, 0), 11);
    test::Window vertical = Make(TBS_AUTOTICKS, true);
    const Geometry v = Measure(vertical.get());
    EXPECT_EQ(v.thumb.left, 2);
    EXPECT_EQ(v.thumb.top, 94);
    EXPECT_EQ(v.thumb.right, 23);
    EXPECT_EQ(v.thumb.bottom, 105);
}

TEST_F(Slider, ChannelWithShadedEnds) {
    test::Window horizontal = Make(TBS_AUTOTICKS, false);
    // Tick style 0 with state 0 gives the Normal palette and ticks below, matching the
    // TBS_AUTOTICKS control.
    const test::Dib h = Draw(horizontal.get(), false, 0);
    // These four colours run from the channel's top row down, or from its left column across when
    // vertical.
    const std::uint32_t rows[4] = {0x9D9C99, 0xF2F1E9, 0xF0EDE0, 0xFFFFFF};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(h.pixel(50, 9 + k), rows[k]) << "row " << k;
        EXPECT_EQ(h.pixel(191, 9 + k), rows[k]) << "row " << k << ": no shading at the right";
        // channel.right is exclusive, so column 192 is already background.
        EXPECT_EQ(h.pixel(192, 9 + k), kBackground);
    }
    EXPECT_EQ(h.pixel(50, 13), kBackground) << "four rows thick";
    // Only the left end is shaded, over 2 columns by all 4 rows; the right end keeps the plain row
    // colours.
    const std::uint32_t leftEnd[4][2] = {
        {0xDDDCD5, 0xC0C0BC}, {0xB2B1AD, 0xCECDC7}, {0x9C9C99, 0xD6D6D5}, {0xD4D3CF, 0xC3C2BD}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(h.pixel(8 + column, 9 + row), leftEnd[row][column])
                << "at (" << 8 + column << ", " << 9 + row << ")";

    // Vertical: four columns from x 9, rows 8 to 191, a 2 x 2 block at each end.
    test::Window vertical = Make(TBS_AUTOTICKS, true);
    const test::Dib v = Draw(vertical.get(), true, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v.pixel(9 + k, 50), rows[k]) << "column " << k;
        EXPECT_EQ(v.pixel(9 + k, 192), kBackground);
    }
    const std::uint32_t end[2][2] = {{0xDDDCD5, 0xC0C0BC}, {0xB2B1AD, 0xCECDC7}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(v.pixel(9 + column, 8 + row), end[row][column]);
            // The bottom block is the top block mirrored: row 0 sits at 8 and at 191, row 1 at 9
            // and at 190.
            EXPECT_EQ(v.pixel(9 + column, 191 - row), end[row][column]);
        }
    EXPECT_EQ(v.pixel(11, 8), rows[2]) << "the end blocks cover the first two columns only";
}

// Tick pixels above the thumb's top and below its bottom (left and right when vertical).
std::pair<int, int> CountTicks(const test::Dib& dib, const RECT& thumb, bool vertical) {
    // Every pixel is scanned. Tick pixels level with the thumb, between its top and bottom, count
    // on neither side.
    int before = 0, after = 0;
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x) {
            if (dib.pixel(x, y) != kTick)
                continue;
            // at is the coordinate across the channel: y for a horizontal slider, x for a vertical
            // one.
            const int at = vertical ? x : y;
            if (at < (vertical ? thumb.left : thumb.top))
                ++before;
            else if (at >= (vertical ? thumb.right : thumb.bottom))
                ++after;
        }
    return {before, after};
}

TEST_F(Slider, TicksByCountAndStyle) {
    struct Case {
        DWORD style;
        int tickStyle;
        // With both sides ticked, 2 ends x 4 pixels plus 9 interior x 3 pixels gives 8 + 27 = 35.
        int before, after; // tick pixels: ends 4 long, the nine between them 3 long
    };
    // The painter's tick style chooses the side: 0 below, 1 above, 2 both, 3 none. The control's
    // style decides the count, so plain style 0 has only the two end ticks.
    const Case cases[] = {
        {TBS_NOTICKS, 0, 0, 0},                   // no ticks, not even the ends
        {0, 0, 0, 8},                             // two: the ends only
        {TBS_AUTOTICKS, 0, 0, 8 + 27},            // below
        {TBS_AUTOTICKS | TBS_BOTH, 1, 8 + 27, 0}, // above
        {TBS_AUTOTICKS | TBS_BOTH, 0, 0, 8 + 27}, // below
        {TBS_AUTOTICKS | TBS_TOP, 1, 8 + 27, 0},
        {TBS_AUTOTICKS, 3, 0, 0},                      // none
        {TBS_AUTOTICKS | TBS_BOTH, 2, 8 + 27, 8 + 27}, // both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style << std::dec
                                        << ", tick style " << c.tickStyle);
        test::Window slider = Make(c.style, false);
        const Geometry g = Measure(slider.get());
        const test::Dib dib = Draw(slider.get(), false, c.tickStyle);
        const auto [before, after] = CountTicks(dib, g.thumb, false);
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
        // Thumb rows differ with the control's tick style, so T and B come from a fresh Measure
        // for each case.
        const int T = g.thumb.top, B = g.thumb.bottom;
        if (c.after > 8) {
            // Interior ticks at the control's positions, rows B + 1 to B + 3.
            for (int i = 0; i < 9; ++i) {
                // TBM_GETTICPOS gives the x of interior tick i in client coordinates; the end
                // ticks are not among these nine.
                const auto p = static_cast<int>(SendMessageW(slider.get(), TBM_GETTICPOS, i, 0));
                EXPECT_EQ(dib.pixel(p, B + 1), kTick) << "tick " << i;
                EXPECT_EQ(dib.pixel(p, B + 3), kTick) << "tick " << i;
                // Row B + 4 must be clear, since interior ticks are 3 long against the ends' 4.
                EXPECT_NE(dib.pixel(p, B + 4), kTick) << "tick " << i;
            }
        }
        if (c.after > 0) {
            // The end ticks at CL + 5 and CR - 6, rows B + 1 to B + 4.
            for (const int x : {13, 186}) {
                EXPECT_EQ(dib.pixel(x, B + 1), kTick);
                EXPECT_EQ(dib.pixel(x, B + 4), kTick);
                EXPECT_NE(dib.pixel(x, B + 5), kTick);
            }
        }
        if (c.before > 0) {
            for (const int x : {13, 186}) {
                // Ticks above run from T - 5 to T - 2, leaving row T - 1 against the thumb clear.
                EXPECT_EQ(dib.pixel(x, T - 2), kTick);
                EXPECT_EQ(dib.pixel(x, T - 5), kTick);
                EXPECT_NE(dib.pixel(x, T - 1), kTick);
                EXPECT_NE(dib.pixel(x, T - 6), kTick);
            }
        }
    }
    // Vertical: the end ticks run right of the thumb at CL + 5 and CR - 6.
    test::Window vertical = Make(0, true);
    const Geometry g = Measure(vertical.get());
    const test::Dib dib = Draw(vertical.get(), true, 0);
    const auto [left, right] = CountTicks(dib, g.thumb, true);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 8);
    for (const int y : {13, 186}) {
        // Vertical end ticks are 4 long, from thumb.right + 1 to thumb.right + 4, at rows 13 and
        // 186.
        EXPECT_EQ(dib.pixel(g.thumb.right + 1, y), kTick);
        EXPECT_EQ(dib.pixel(g.thumb.right + 4, y), kTick);
    }
}

// Tick style 2 (both sides) gives a block thumb with no point, here in the Normal palette.
TEST_F(Slider, BlockThumbWithTicksOnBothSides) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    const auto* k = K[Normal];
    // Horizontal thumb (94, 10)-(105, 31): middle column 99, middle row 20.
    test::Window horizontal = Make(TBS_AUTOTICKS | TBS_BOTH, false);
    const test::Dib h = Draw(horizontal.get(), false, 2);
    // The four corner pixels stay button face, so the thumb's corners look rounded.
    const struct {
        int x, y;
        std::uint32_t colour;
    } hp[] = {
        {94, 20, k[1]},   {104, 20, k[3]}, {103, 20, k[4]}, {102, 20, k[5]}, {99, 30, k[6]},
        {99, 10, k[1]},   {99, 29, k[12]}, {99, 28, k[11]}, {99, 11, k[11]}, {99, 12, k[12]},
        {99, 20, kWhite}, {94, 10, face},  {104, 10, face}, {94, 30, face},  {104, 30, face},
    };
    for (const auto& p : hp)
        EXPECT_EQ(h.pixel(p.x, p.y), p.colour) << "horizontal (" << p.x << ", " << p.y << ")";

    // Vertical thumb (10, 94)-(31, 105): middle column 20, middle row 99.
    test::Window vertical = Make(TBS_AUTOTICKS | TBS_BOTH, true);
    const test::Dib v = Draw(vertical.get(), true, 2);
    const struct {
        int x, y;
        std::uint32_t colour;
    } vp[] = {
        {20, 94, k[1]},   {20, 104, k[3]}, {20, 103, k[4]}, {20, 102, k[5]}, {30, 99, k[6]},
        {10, 99, k[1]},   {29, 99, k[12]}, {28, 99, k[11]}, {11, 99, k[11]}, {12, 99, k[12]},
        {20, 99, kWhite}, {10, 94, face},  {30, 94, face},  {10, 104, face}, {30, 104, face},
    };
    for (const auto& p : vp)
        EXPECT_EQ(v.pixel(p.x, p.y), p.colour) << "vertical (" << p.x << ", " << p.y << ")";
}

TEST_F(Slider, PalettesByState) {
    struct Case {
        int state;
        int palette;
    };
    // States 1 and 2 share the Hot palette. Anything outside 0..4, including -1, 5 and 77, falls
    // back to Normal.
    const Case cases[] = {{0, Normal},   {1, Hot},    {2, Hot},     {3, Pressed},
                          {4, Disabled}, {5, Normal}, {-1, Normal}, {77, Normal}};
    test::Window slider = Make(TBS_AUTOTICKS | TBS_BOTH, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        // The same control is reused; each Draw starts from a fresh DIB, so no case sees the
        // previous one's pixels.
        const test::Dib dib = Draw(slider.get(), false, 2, c.state);
        const auto* k = K[c.palette];
        EXPECT_EQ(dib.pixel(94, 20), k[1]);
        EXPECT_EQ(dib.pixel(104, 20), k[3]);
        EXPECT_EQ(dib.pixel(99, 30), k[6]);
        EXPECT_EQ(dib.pixel(99, 11), k[11]);
        EXPECT_EQ(dib.pixel(99, 12), k[12]);
    }
}

TEST_F(Slider, PointedThumbsPointAtTheTicks) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    const auto* k = K[Hot];
    struct Pixel {
        int x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char* name;
        DWORD style;
        bool vertical;
        int tickStyle;
        std::vector<Pixel> pixels;
    };
    // Horizontal thumbs: (94, 2)-(105, 23) pointing down, y0 = 22 - 5.5 -> 16, xm = 100;
    // (94, 10)-(105, 31) pointing up. Vertical: (2, 94)-(23, 105) pointing right,
    // x0 = 22 - 5.5 -> 16, ym = 99; (10, 94)-(31, 105) pointing left.
    // clang-format off
    const Case cases[] = {
        {.name = "down", .style = TBS_AUTOTICKS, .vertical = false, .tickStyle = 0,
         .pixels = {{94, 3, k[1]}, {104, 3, k[3]}, {103, 8, k[4]}, {102, 8, k[5]}, {104, 8, k[3]}, {94, 8, k[1]},
                    {99, 2, k[1]}, {99, 3, k[11]}, {99, 4, k[12]}, {99, 5, k[13]}, {94, 15, k[2]}, {99, 10, kWhite},
                    {94, 2, face}, {104, 2, face}, {94, 22, face}, {104, 22, face}, {95, 17, face}}},
        {.name = "down, no ticks", .style = TBS_NOTICKS, .vertical = false, .tickStyle = 3,
         .pixels = {{94, 3, k[1]}, {99, 3, k[11]}, {99, 5, k[13]}, {94, 22, face}}},
        {.name = "up", .style = TBS_AUTOTICKS | TBS_TOP, .vertical = false, .tickStyle = 1,
         .pixels = {{99, 30, k[11]}, {99, 29, k[12]}, {99, 28, k[13]}, {94, 20, k[1]}, {104, 20, k[3]}, {99, 22, kWhite},
                    {94, 10, face}, {104, 10, face}, {94, 30, face}, {104, 30, face}}},
        {.name = "right", .style = TBS_AUTOTICKS, .vertical = true, .tickStyle = 0,
         .pixels = {{2, 99, k[2]}, {3, 99, k[11]}, {4, 99, k[12]}, {5, 99, k[13]}, {10, 94, k[1]}, {10, 104, k[3]},
                    {10, 103, k[4]}, {10, 102, k[5]}, {10, 99, kWhite}, {2, 94, face}, {2, 104, face}, {22, 94, face},
                    {22, 104, face}}},
        {.name = "left", .style = TBS_AUTOTICKS | TBS_LEFT, .vertical = true, .tickStyle = 1,
         .pixels = {{31, 99, k[2]}, {28, 99, k[11]}, {29, 99, k[12]}, {30, 99, k[13]}, {20, 94, k[1]}, {20, 104, k[3]},
                    {22, 99, kWhite}, {30, 94, face}, {30, 104, face}, {10, 94, face}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Window slider = Make(c.style, c.vertical);
        // State 1 draws every pointed thumb in the Hot palette that k holds.
        const test::Dib dib = Draw(slider.get(), c.vertical, c.tickStyle, 1);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(dib.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(Slider, UnknownTickStyleLeavesAWhiteThumb) {
    test::Window slider = Make(TBS_AUTOTICKS, false);
    for (const int tickStyle : {4, 200}) {
        // With tick style 4 or 200 the thumb's whole rectangle stays white and no tick is drawn on
        // either side.
        const test::Dib dib = Draw(slider.get(), false, tickStyle);
        for (int y = 2; y < 23; ++y)
            for (int x = 94; x < 105; ++x)
                ASSERT_EQ(dib.pixel(x, y), kWhite) << "at (" << x << ", " << y << ")";
        const auto [before, after] = CountTicks(dib, Measure(slider.get()).thumb, false);
        EXPECT_EQ(before + after, 0);
    }
}

// A window that answers the trackbar's questions with chosen rectangles, for thumbs of sizes
// the control does not make.
struct ScriptedSlider {
    // These are static so Proc can read them. Each test sets thumb before drawing, and channel is
    // reset at the end of the channel test, because the values outlive a test.
    static inline RECT thumb{};
    static inline RECT channel{0, 0, 0, 0};
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        // Only the painter's three queries are answered; TBM_GETNUMTICS reports no ticks at all.
        case TBM_GETTHUMBRECT:
            *reinterpret_cast<RECT*>(lParam) = thumb;
            return 0;
        case TBM_GETCHANNELRECT:
            *reinterpret_cast<RECT*>(lParam) = channel;
            return 0;
        case TBM_GETNUMTICS:
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }
    static test::Window Make(HWND parent) {
        // The static initializer registers the class once per process, so later calls to Make
        // reuse it instead of registering it again.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"ScriptedSlider";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        return test::MakeControl(parent, L"ScriptedSlider", 0, {0, 0, 60, 40});
    }
};

TEST_F(Slider, PointRoundsHalvesToEven) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    test::Window window = ScriptedSlider::Make(host_.get());
    struct Pixel {
        int x, y;
        // A true face means the pixel must be button face, knocked out of the thumb; false means
        // it must be anything else.
        bool face;
    };
    struct Case {
        RECT thumb;
        bool vertical;
        int tickStyle;
        std::vector<Pixel> pixels;
    };
    // With halves rounded to even, 17.5 and 18.5 both round to 18. The first two thumbs therefore
    // share a point that starts at column 18, although their right edges differ by one.
    const Case cases[] = {
        // Height 11 pointing right, R 24: x0 = 23 - 5.5 -> 18; n = 6 reaches row 10.
        {{0, 0, 24, 11}, true, 0, {{17, 0, false}, {18, 0, true}, {23, 10, true}, {17, 10, false}}},
        // R 25: x0 = 24 - 5.5 = 18.5 -> 18 as well.
        {{0, 0, 25, 11}, true, 0, {{17, 0, false}, {18, 0, true}, {24, 10, true}}},
        // Height 9 pointing left, width 22: h = 5 knocks out L..L+4 on the top row; n = 4
        // stops at row 7, so (4, 8) keeps the thumb.
        {{0, 0, 22, 9}, true, 1, {{4, 0, true}, {5, 0, false}, {3, 7, true}, {4, 8, false}}},
        // The same halves across, pointing down: width 11, y0 = B - 1 - 5.5.
        {{0, 0, 11, 24}, false, 0, {{0, 18, true}, {0, 17, false}, {10, 23, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thumb " << c.thumb.right << " x " << c.thumb.bottom);
        // Proc reads thumb at draw time, so each case's rectangle must be in place before Draw.
        ScriptedSlider::thumb = c.thumb;
        const test::Dib dib = Draw(window.get(), c.vertical, c.tickStyle);
        for (const Pixel& p : c.pixels) {
            if (p.face) {
                EXPECT_EQ(dib.pixel(p.x, p.y), face) << "at (" << p.x << ", " << p.y << ")";
            } else {
                EXPECT_NE(dib.pixel(p.x, p.y), face) << "at (" << p.x << ", " << p.y << ")";
            }
        }
    }
}

// The accents on the thumb's point (K7 to K10) in every state, read at the first pixel of
// the stripe that carries each, which no later line and no knock-out covers. Pointing down,
// thumb (94, 2)-(105, 23): y0 = 16, xm = 100. Pointing right, thumb (2, 94)-(23, 105):
// x0 = 16, ym = 99.
TEST_F(Slider, PointedThumbTipAccentsInEveryState) {
    struct Tip {
        const char* name;
        bool vertical;
        POINT k7, k8, k9, k10;
    };
    const Tip tips[] = {
        {"down", false, {95, 15}, {95, 14}, {100, 18}, {100, 19}},
        {"right", true, {15, 95}, {14, 95}, {14, 103}, {15, 103}},
    };
    // Indexed by state 0 to 4, this is the same state-to-palette mapping that PalettesByState
    // checks.
    const int palettes[] = {Normal, Hot, Hot, Pressed, Disabled};
    for (const Tip& tip : tips) {
        test::Window slider = Make(TBS_AUTOTICKS, tip.vertical);
        for (int state = 0; state <= 4; ++state) {
            SCOPED_TRACE(testing::Message() << tip.name << ", state " << state);
            const test::Dib dib = Draw(slider.get(), tip.vertical, 0, state);
            const auto* k = K[palettes[state]];
            EXPECT_EQ(dib.pixel(tip.k7.x, tip.k7.y), k[7]) << "K7";
            EXPECT_EQ(dib.pixel(tip.k8.x, tip.k8.y), k[8]) << "K8";
            EXPECT_EQ(dib.pixel(tip.k9.x, tip.k9.y), k[9]) << "K9";
            EXPECT_EQ(dib.pixel(tip.k10.x, tip.k10.y), k[10]) << "K10";
        }
    }
}

// A vertical slider's channel reported lying down (as Windows reports it) or standing (as Wine
// does) is drawn the same: four columns from x 9, rows 4 to 35, shaded blocks at both ends.
TEST_F(Slider, VerticalChannelReportedEitherWayIsDrawnTheSame) {
    test::Window window = ScriptedSlider::Make(host_.get());
    ScriptedSlider::thumb = RECT{40, 0, 58, 11};
    // The same 32 x 4 channel, reported once lying down (4..36 across) and once standing (4..36
    // down).
    const RECT reports[] = {{4, 9, 36, 13}, {9, 4, 13, 36}};
    const std::uint32_t columns[4] = {0x9D9C99, 0xF2F1E9, 0xF0EDE0, 0xFFFFFF};
    const std::uint32_t end[2][2] = {{0xDDDCD5, 0xC0C0BC}, {0xB2B1AD, 0xCECDC7}};
    // This holds every pixel of the first report's drawing; the second report must match it
    // exactly.
    std::vector<std::uint32_t> first;
    for (const RECT& report : reports) {
        SCOPED_TRACE(testing::Message() << "reported " << report.right - report.left << " x "
                                        << report.bottom - report.top);
        ScriptedSlider::channel = report;
        const test::Dib dib = Draw(window.get(), true, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(dib.pixel(9 + k, 20), columns[k]) << "column " << k;
            EXPECT_EQ(dib.pixel(9 + k, 3), kBackground);
            EXPECT_EQ(dib.pixel(9 + k, 36), kBackground);
        }
        EXPECT_EQ(dib.pixel(8, 20), kBackground);
        EXPECT_EQ(dib.pixel(13, 20), kBackground);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                EXPECT_EQ(dib.pixel(9 + column, 4 + row), end[row][column]);
                EXPECT_EQ(dib.pixel(9 + column, 35 - row), end[row][column]);
            }
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < dib.height(); ++y)
            for (int x = 0; x < dib.width(); ++x)
                pixels.push_back(dib.pixel(x, y));
        if (first.empty())
            first = pixels;
        else
            EXPECT_EQ(pixels, first) << "the two reports draw differently";
    }
    // The channel goes back to empty so a later test using ScriptedSlider does not inherit this
    // report.
    ScriptedSlider::channel = RECT{};
}

TEST_F(Slider, TenThousandDrawsLeaveNoGdiObjectBehind) {
    test::Window slider = Make(TBS_AUTOTICKS | TBS_BOTH, false);
    test::Dib dib = test::ClientDib(slider.get());
    auto draw = [&](int i) {
        skin::cSliderXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = slider.get();
        painter.TickStyle = static_cast<std::uint8_t>(i % 4);
        painter.State = static_cast<skin::VisualState>(i % 5);
        painter.DrawSlider();
    };
    // One draw runs before the counts are taken, so anything created on first use is in the
    // baseline and not counted as a leak.
    draw(0);
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    // i % 4 cycles tick styles 0 to 3 and i % 5 states 0 to 4, so every pairing recurs many times
    // across the 10000 draws.
    for (int i = 0; i < 10000; ++i)
        draw(i);
    test::ReportLeakCount("slider", 10000, gdi, owners);
}

} // namespace
