// cOptionButtonXP on real option buttons, drawn into DIB sections of the control's client size.
#include "skin/painters/option_button_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace painters_test;

namespace {

// One button state, expressed as the painter's Enabled, Over and Down fields, where -1 means set
// and 0 means clear.
struct Look {
    std::int16_t enabled, over, down;
};
// Enabled alone is the normal state; adding Over makes it hot, adding Down makes it pressed, and
// all three clear is disabled.
constexpr Look kNormal{-1, 0, 0};
constexpr Look kHot{-1, -1, 0};
constexpr Look kPressed{-1, 0, -1};
constexpr Look kDisabled{0, 0, 0};

// The outline, box coordinates to shade letter, rows 0 to 6 as listed and rows 7 to 12
// mirroring rows 5 to 0.
std::map<std::pair<int, int>, char> Outline() {
    // Each inner list gives the x and the shade letter of every outline pixel in one row, from
    // left to right.
    const std::vector<std::vector<std::pair<int, char>>> rows = {
        {{3, 'D'}, {4, 'A'}, {5, 'B'}, {6, 'C'}, {7, 'B'}, {8, 'A'}, {9, 'D'}},
        {{2, 'A'}, {3, 'C'}, {4, 'B'}, {5, 'A'}, {6, 'D'}, {7, 'A'}, {8, 'C'}, {9, 'B'}, {10, 'A'}},
        {{1, 'A'}, {2, 'B'}, {3, 'A'}, {9, 'A'}, {10, 'B'}, {11, 'A'}},
        {{0, 'D'}, {1, 'C'}, {2, 'A'}, {10, 'A'}, {11, 'C'}, {12, 'D'}},
        {{0, 'A'}, {1, 'B'}, {11, 'B'}, {12, 'A'}},
        {{0, 'B'}, {1, 'A'}, {11, 'A'}, {12, 'B'}},
        {{0, 'C'}, {12, 'C'}},
    };
    std::map<std::pair<int, int>, char> outline;
    // Each pixel is written at y and at 12 - y; for y 6 both writes land on row 6, the middle of
    // the 13-row box. For example, (4, 0) 'A' also sets (4, 12).
    for (int y = 0; y < 7; ++y)
        for (const auto& [x, letter] : rows[y]) {
            outline[{x, y}] = letter;
            outline[{x, 12 - y}] = letter;
        }
    return outline;
}

// Maps each shade letter to its expected colour, enabled here and disabled below.
const std::map<char, std::uint32_t> kEnabledShades = {
    {'A', 0x9EB0B6}, {'B', 0x577C98}, {'C', 0x235682}, {'D', 0xD5D9CE}};
const std::map<char, std::uint32_t> kDisabledShades = {
    {'A', 0xDFDCCC}, {'B', 0xD3D0C2}, {'C', 0xCBC9BB}, {'D', 0xE7E5D4}};

// The selection dot from box (4, 4); 0 marks the corners, which are not drawn.
constexpr std::uint32_t kDot[5][5] = {
    {0, 0xACDEA0, 0x4DBF48, 0xA0D194, 0},
    {0xACDEA0, 0x55D551, 0x43C33F, 0x29A826, 0x98C882},
    {0x4DBF48, 0x42C33F, 0x38B935, 0x21A121, 0x259520},
    {0xA0D194, 0x2AA827, 0x22A220, 0x139210, 0x93C288},
    {0, 0x98C98C, 0x239521, 0x93C388, 0},
};

// Eight ring pixels around the 5 x 5 centre, two on each side, plus the four side middles in the
// next set; CentreCase gives each group its own colour.
const std::set<std::pair<int, int>> kRingDots = {{5, 3}, {7, 3}, {3, 5}, {3, 7},
                                                 {5, 9}, {7, 9}, {9, 5}, {9, 7}};
const std::set<std::pair<int, int>> kRingMiddles = {{6, 3}, {3, 6}, {6, 9}, {9, 6}};

// Fixture built on NoLeaks, so any handle owner a draw leaves alive fails the test in TearDown.
class OptionButtonXP : public NoLeaks {
protected:
    // Creates a real w x h radio button in the host, paints it into a DIB prefilled with
    // kUntouched, destroys the button and returns the DIB. As the corner test shows, alignment 0
    // puts the box at the left and 1 at the right.
    Dib Draw(int w, int h, Look look, std::int16_t value, std::uint8_t alignment = 0) {
        HWND button = host_.Add(L"Button", BS_AUTORADIOBUTTON, 0, 0, w, h, L"Option");
        Dib dib(w, h, kUntouched);
        skin::cOptionButtonXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = button;
        painter.Enabled = look.enabled;
        painter.Over = look.over;
        painter.Down = look.down;
        painter.Value = value;
        painter.Alignment = alignment;
        painter.DrawOptionButton();
        // The button is destroyed before returning; only the DIB carries the result.
        DestroyWindow(button);
        return dib;
    }

    // Lives for the whole test; each Draw adds one button to it and destroys that button again.
    Host host_;
};

TEST_F(OptionButtonXP, OutlineShadesEnabledAndDisabled) {
    struct Case {
        const char* name;
        Look look;
        const std::map<char, std::uint32_t>* shades;
    };
    const Case cases[] = {{"normal", kNormal, &kEnabledShades},
                          {"hot", kHot, &kEnabledShades},
                          {"pressed", kPressed, &kEnabledShades},
                          {"disabled", kDisabled, &kDisabledShades},
                          {"Enabled 1 counts as enabled", {1, 0, 0}, &kEnabledShades}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A height of 17 puts the box's top at y 2, so box row r is DIB row 2 + r; value -1
        // selects the button.
        const Dib dib = Draw(80, 17, c.look, -1);
        for (const auto& [at, letter] : Outline())
            EXPECT_EQ(dib.pixel(at.first, 2 + at.second), c.shades->at(letter))
                << "box (" << at.first << ", " << at.second << ") " << letter;
    }
}

// What the centre rows 3 to 9 show by state: the ring dots, the 5 x 5 centre, the dot.
struct CentreCase {
    const char* name;
    Look look;
    std::int16_t value;
    std::uint32_t ringDot;    // kUntouched: no ring dots, the gradient shows
    std::uint32_t ringMiddle; // likewise
    std::uint32_t centre;     // kUntouched: the gradient; else this colour where no dot is
    bool dot;                 // the selection dot is drawn
    bool greyDot;             // ... all in #C1C0B6
};

TEST_F(OptionButtonXP, CentreRingDotsAndSelectionDotByState) {
    const CentreCase cases[] = {
        {"normal", kNormal, 0, 0xF7E3B3, 0xFFFFFF, kUntouched, false, false},
        {"normal selected", kNormal, -1, 0xF7E3B3, 0xFFFFFF, kUntouched, true, false},
        {"any non-zero value selects", kNormal, 1, 0xF7E3B3, 0xFFFFFF, kUntouched, true, false},
        {"hot", kHot, 0, 0xF7E3B3, 0xFFFFFF, 0xFFFFFF, false, false},
        {"hot selected", kHot, -1, 0xF7E3B3, 0xFFFFFF, 0xFFFFFF, true, false},
        {"pressed", kPressed, 0, kUntouched, kUntouched, kUntouched, false, false},
        {"pressed and hot", {-1, -1, -1}, -1, kUntouched, kUntouched, kUntouched, true, false},
        {"disabled", kDisabled, 0, 0xFFFFFF, 0xFFFFFF, kUntouched, false, false},
        {"disabled selected", kDisabled, -1, 0xFFFFFF, 0xFFFFFF, kUntouched, true, true},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(80, 17, c.look, c.value);
        // The same state without ring dots, centre or dot is the box's bare gradient.
        const std::uint32_t first = c.look.down ? 0xB0B0A7 : c.look.over ? 0xFDD684 : 0xDCDCD7;
        const std::uint32_t second = c.look.down ? 0xF1EFDF : c.look.over ? 0xF8B330 : 0xFFFFFF;
        auto expectGradient = [&](int x, int y) {
            // Pixel x of the 13-wide box is compared against the linear blend at step x of 13,
            // allowing 2 per channel for rounding; at x 0 it must be within 2 of first.
            EXPECT_TRUE(Near(dib.pixel(x, 2 + y), Lerp(first, second, x, 13), 2))
                << std::hex << dib.pixel(x, 2 + y) << std::dec << " at box (" << x << ", " << y
                << ")";
        };
        for (int y = 3; y <= 9; ++y)
            for (int x = 3; x <= 9; ++x) {
                const std::pair<int, int> at{x, y};
                // The centre spans box 4 to 8 in both directions, so kDot[y - 4][x - 4] indexes it
                // directly.
                const bool inCentre = x >= 4 && x <= 8 && y >= 4 && y <= 8;
                std::uint32_t expected = kUntouched;
                // Ring dots are tried first, then ring middles, then the centre; each pixel takes
                // the first group it belongs to.
                if (kRingDots.count(at))
                    expected = c.ringDot;
                else if (kRingMiddles.count(at))
                    expected = c.ringMiddle;
                else if (inCentre) {
                    const std::uint32_t dot = kDot[y - 4][x - 4];
                    // With a dot, its non-zero entries take the dot colour or the grey; the dot's
                    // zero corners, and every centre pixel when there is no dot, take c.centre.
                    expected = c.dot && dot != 0 ? (c.greyDot ? 0xC1C0B6 : dot) : c.centre;
                } else
                    continue; // the four corners of the 7 x 7 belong to nothing
                // kUntouched in a case means the pixel has no colour of its own and must show the
                // gradient.
                if (expected == kUntouched)
                    expectGradient(x, y);
                else
                    EXPECT_EQ(dib.pixel(x, 2 + y), expected) << "box (" << x << ", " << y << ")";
            }
    }
}

TEST_F(OptionButtonXP, CornersAreButtonFaceAroundTheCircle) {
    // The system button-face colour in 0xRRGGBB form.
    const std::uint32_t face = SysHex(COLOR_BTNFACE);
    struct Case {
        const char* name;
        int w;
        std::uint8_t alignment;
        int left;
    };
    // At the left edge the pixels left of the box fall outside the DIB and are clipped.
    const Case cases[] = {{"left", 80, 0, 0}, {"right", 80, 1, 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(c.w, 20, kNormal, 0, c.alignment);
        // A height of 20 puts the box's top at y 4, matching the placement test.
        const int top = 4;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 3; ++i) {
                // For row r (0 to 2), counted from both the top and the bottom, three pixels start
                // r left of box x 0 and three more start at 10 + r. Row 0 covers x 0 to 2 and 10
                // to 12; row 2 covers x -2 to 0 and 12 to 14.
                for (int x : {-row + i, 10 + row + i})
                    for (int y : {row, 12 - row}) {
                        // Skips columns that fall off the DIB; for the left-hand box these are x
                        // -2 and -1.
                        if (c.left + x < 0 || c.left + x >= c.w)
                            continue;
                        EXPECT_EQ(dib.pixel(c.left + x, top + y), face)
                            << "box (" << x << ", " << y << ")";
                    }
            }
        // The 'D' outline pixels next to the filled corners keep their outline colour.
        EXPECT_EQ(dib.pixel(c.left + 3, top), 0xD5D9CEu) << "D at box (3, 0)";
        EXPECT_EQ(dib.pixel(c.left + 9, top + 12), 0xD5D9CEu) << "D at box (9, 12)";
        // Nothing else outside the box is touched.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int bx = x - c.left, by = y - top;
                // nearBox spans box x -2 to 14, the reach of the corner fill, and rows 0 to 12;
                // every other pixel must keep the fill colour.
                const bool nearBox = bx >= -2 && bx <= 14 && by >= 0 && by <= 12;
                if (!nearBox) {
                    // ASSERT stops at the first stray pixel instead of reporting one failure per
                    // pixel.
                    ASSERT_EQ(dib.pixel(x, y), kUntouched) << "(" << x << ", " << y << ")";
                }
            }
    }
    // The face reaches outside the box on both sides: x 66 and 65 left of the right-hand box, and
    // x 13 and 14 right of the left-hand one, while x 15 on row 2 stays untouched.
    const Dib right = Draw(80, 20, kNormal, 0, 1);
    EXPECT_EQ(right.pixel(67 - 1, 4 + 1), face) << "just left of a right-hand box";
    EXPECT_EQ(right.pixel(67 - 2, 4 + 10), face);
    const Dib left = Draw(80, 20, kNormal, 0, 0);
    EXPECT_EQ(left.pixel(13, 4 + 1), face) << "just right of a left-hand box";
    EXPECT_EQ(left.pixel(14, 4 + 10), face);
    EXPECT_EQ(left.pixel(15, 4 + 2), kUntouched);
}

TEST_F(OptionButtonXP, BoxPlacementFollowsTheCheckBox) {
    struct Case {
        int h;
        std::uint8_t alignment;
        int left, top;
    };
    // Heights 17 and 18 put the top at 2, and 20 and 21 put it at 4; alignment 7 in a 60-wide DIB
    // places the box at x 47, so its columns end at x 59.
    const Case cases[] = {{17, 0, 0, 2}, {20, 0, 0, 4}, {18, 0, 0, 2}, {21, 7, 47, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.h);
        const Dib dib = Draw(60, c.h, kNormal, 0, c.alignment);
        // These are the 'C' pixels at the middles of the outline's top, left, right and bottom
        // sides; finding all four pins down the box's origin.
        EXPECT_EQ(dib.pixel(c.left + 6, c.top), 0x235682u);
        EXPECT_EQ(dib.pixel(c.left, c.top + 6), 0x235682u);
        EXPECT_EQ(dib.pixel(c.left + 12, c.top + 6), 0x235682u);
        EXPECT_EQ(dib.pixel(c.left + 6, c.top + 12), 0x235682u);
    }
}

} // namespace
