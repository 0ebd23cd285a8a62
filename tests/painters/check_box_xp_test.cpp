// cCheckBoxXP on real check boxes, drawn into DIB sections of the control's client size.
#include "skin/painters/check_box_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace painters_test;

namespace {

// Frame colours of the box: kFrame when enabled and kGrey when disabled; kGrey also colours the
// disabled tick and square.
constexpr std::uint32_t kFrame = 0x1C5180;
constexpr std::uint32_t kGrey = 0xCAC8BB;

// The tick's pixels in box coordinates: seven columns of three from box pixel (3, 3).
std::set<std::pair<int, int>> TickPixels() {
    // firstRow[x] is the top box row of tick column x, offset by 3. Column 0 covers box rows 5-7,
    // column 2 dips lowest at 7-9 and column 6 rises to 3-5, making 21 pixels in all.
    const int firstRow[7] = {2, 3, 4, 3, 2, 1, 0};
    std::set<std::pair<int, int>> pixels;
    for (int x = 0; x < 7; ++x)
        for (int y = firstRow[x]; y < firstRow[x] + 3; ++y)
            pixels.insert({3 + x, 3 + y});
    return pixels;
}

// The painter's state flags, each -1 for on and 0 for off.
struct Look {
    std::int16_t enabled, over, down;
};

class CheckBoxXP : public NoLeaks {
protected:
    // Draws on a fresh check box of the given client size.
    Dib Draw(int w, int h, Look look, std::uint8_t value, std::uint8_t alignment = 0) {
        // A new check box is created for each draw and destroyed after it. The client-size checks
        // make sure the sampled coordinates match the DIB.
        HWND box = host_.Add(L"Button", BS_AUTOCHECKBOX, 0, 0, w, h, L"Check");
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, w);
        EXPECT_EQ(client.bottom, h);
        Dib dib(w, h, kUntouched);
        skin::cCheckBoxXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = box;
        painter.Enabled = look.enabled;
        painter.Over = look.over;
        painter.Down = look.down;
        painter.Value = value;
        painter.Alignment = alignment;
        painter.DrawCheckBox();
        DestroyWindow(box);
        return dib;
    }

    Host host_;
};

constexpr Look kNormal{-1, 0, 0};
constexpr Look kHot{-1, -1, 0};
constexpr Look kPressed{-1, 0, -1};
constexpr Look kDisabled{0, 0, 0};

// The 13 x 13 box sits at x 0 for alignment 0 and at w - 13 for 1 or 255. Its top is (h - 13) / 2
// rounded half to even: 17 gives 2, 20 gives 3.5 -> 4, 18 gives 2.5 -> 2, 13 gives 0. Inside the
// frame the colour must be Near, within 2, a Lerp across the box column.
TEST_F(CheckBoxXP, BoxIsCentredVerticallyAtEitherEdge) {
    struct Case {
        int w, h;
        std::uint8_t alignment;
        int left, top;
    };
    const Case cases[] = {
        {100, 17, 0, 0, 2},   {100, 20, 0, 0, 4},     {100, 18, 0, 0, 2}, {100, 13, 0, 0, 0},
        {120, 20, 1, 107, 4}, {120, 17, 255, 107, 2}, {60, 21, 1, 47, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " alignment " << +c.alignment);
        const Dib dib = Draw(c.w, c.h, kNormal, 0, c.alignment);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int bx = x - c.left, by = y - c.top;
                const bool inBox = bx >= 0 && bx < 13 && by >= 0 && by < 13;
                const bool onFrame = inBox && (bx == 0 || bx == 12 || by == 0 || by == 12);
                if (onFrame) {
                    ASSERT_EQ(dib.pixel(x, y), kFrame) << "frame at (" << x << ", " << y << ")";
                } else if (!inBox) {
                    ASSERT_EQ(dib.pixel(x, y), kUntouched)
                        << "outside at (" << x << ", " << y << ")";
                } else {
                    ASSERT_TRUE(Near(dib.pixel(x, y), Lerp(0xDCDCD7, 0xFFFFFF, bx, 13), 2))
                        << std::hex << dib.pixel(x, y) << " at (" << x << ", " << y << ")";
                }
            }
    }
}

// For each enabled look with value 1, the right-aligned box at x 77 = 90 - 13 must match the
// left-aligned box at x 0 over all 20 rows.
TEST_F(CheckBoxXP, RightAlignedBoxIsTheLeftBoxMoved) {
    for (Look look : {kNormal, kHot, kPressed}) {
        const Dib left = Draw(90, 20, look, 1, 0);
        const Dib right = Draw(90, 20, look, 1, 1);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(right.pixel(77 + x, y), left.pixel(x, y)) << "(" << x << ", " << y << ")";
    }
}

// What the 7 x 7 inner square (box coordinates 3 to 9) shows, and the frame around it.
struct MarkCase {
    const char* name;
    Look look;
    std::uint8_t value;
    std::uint32_t frame;
    std::uint32_t tick;   // colour of the tick's pixels
    std::uint32_t square; // colour of the other inner pixels; kUntouched: the box's gradient
};

// The box sits at top 2 for height 17. Each case is also drawn with value 0, and that unmarked
// drawing supplies the expected pixel wherever a case says kUntouched.
TEST_F(CheckBoxXP, MarksAndSquaresByStateAndValue) {
    const MarkCase cases[] = {
        {"normal checked", kNormal, 1, kFrame, 0x21A121, kUntouched},
        {"pressed checked", kPressed, 1, kFrame, 0x1C8A1A, kUntouched},
        {"pressed wins over hot", {-1, -1, -1}, 1, kFrame, 0x1C8A1A, kUntouched},
        {"hot checked", kHot, 1, kFrame, 0x21A121, 0xE7E7E3},
        {"hot unchecked", kHot, 0, kFrame, 0xE7E7E3, 0xE7E7E3},
        {"normal indeterminate", kNormal, 2, kFrame, 0x73C172, 0x73C172},
        {"pressed indeterminate", kPressed, 2, kFrame, 0x1C8A1A, 0x1C8A1A},
        {"hot indeterminate", kHot, 2, kFrame, 0x21A121, 0x21A121},
        {"disabled unchecked", kDisabled, 0, kGrey, 0xFFFFFF, 0xFFFFFF},
        {"disabled checked keeps a grey tick", kDisabled, 1, kGrey, kGrey, 0xFFFFFF},
        {"disabled indeterminate", kDisabled, 2, kGrey, kGrey, kGrey},
        {"Enabled 1 is not enabled", {1, 0, 0}, 1, kGrey, kGrey, 0xFFFFFF},
        {"disabled ignores the mouse", {0, -1, -1}, 2, kGrey, kGrey, kGrey},
        {"value 3 draws no mark", kNormal, 3, kFrame, kUntouched, kUntouched},
    };
    const auto tick = TickPixels();
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(100, 17, c.look, c.value);
        const Dib plain = Draw(100, 17, c.look, 0);
        const int top = 2;
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(dib.pixel(i, top), c.frame);
            EXPECT_EQ(dib.pixel(i, top + 12), c.frame);
            EXPECT_EQ(dib.pixel(0, top + i), c.frame);
            EXPECT_EQ(dib.pixel(12, top + i), c.frame);
        }
        for (int y = 3; y <= 9; ++y)
            for (int x = 3; x <= 9; ++x) {
                // A pixel takes the tick colour when it lies on TickPixels and the square colour
                // otherwise.
                const std::uint32_t wanted = tick.count({x, y}) ? c.tick : c.square;
                // kUntouched stands for the unmarked box's own gradient there.
                const std::uint32_t expected =
                    wanted == kUntouched ? plain.pixel(x, top + y) : wanted;
                ASSERT_EQ(dib.pixel(x, top + y), expected) << "box (" << x << ", " << y << ")";
            }
    }
}

TEST_F(CheckBoxXP, HotBoxShowsTheOrangeGradientAsATwoPixelRing) {
    // At height 20 the box top is 4. Box rows and columns 1-2 and 10-11 form the ring, and the 7 x
    // 7 square inside keeps its own colours.
    const Dib dib = Draw(100, 20, kHot, 1);
    const int top = 4;
    for (int y = 1; y <= 11; ++y)
        for (int x = 1; x <= 11; ++x) {
            const bool ring = x <= 2 || x >= 10 || y <= 2 || y >= 10;
            if (!ring)
                continue;
            ASSERT_TRUE(Near(dib.pixel(x, top + y), Lerp(0xFDD684, 0xF8B330, x, 13), 2))
                << std::hex << dib.pixel(x, top + y) << " at box (" << std::dec << x << ", " << y
                << ")";
        }
    // (3, 3) lies off the tick; (3, 5) is the top of tick column 0 and (9, 3) the top of column 6.
    EXPECT_EQ(dib.pixel(3, top + 3), 0xE7E7E3u);
    EXPECT_EQ(dib.pixel(3, top + 5), 0x21A121u);
    EXPECT_EQ(dib.pixel(9, top + 3), 0x21A121u);
}

TEST_F(CheckBoxXP, PressedAndDisabledGradients) {
    // Row 8 is box row 6 for a box at top 2. The pressed box is a gradient across columns 1-11,
    // and the disabled box is flat white there.
    const Dib pressed = Draw(100, 17, kPressed, 0);
    const Dib disabled = Draw(100, 17, kDisabled, 0);
    for (int x = 1; x <= 11; ++x) {
        EXPECT_TRUE(Near(pressed.pixel(x, 8), Lerp(0xB0B0A7, 0xF1EFDF, x, 13), 2)) << x;
        EXPECT_EQ(disabled.pixel(x, 8), 0xFFFFFFu) << x;
    }
}

} // namespace
