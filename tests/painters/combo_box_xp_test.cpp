// cComboBoxXP on real 121 x 21 combo boxes, drawn into DIB sections of the control's size.
#include "skin/painters/combo_box_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace painters_test;
using Functions::WashColor;

namespace {

constexpr int W = 121;
constexpr int H = 21;

class ComboBoxXP : public NoLeaks {
protected:
    // A combo box whose client area is W x height.
    HWND MakeCombo(DWORD style, int height = H) {
        HWND combo = host_.Add(L"ComboBox", style, 10, 10, W, 120);
        // The field is its item height plus a fixed edge: measure the edge with height 1.
        RECT client{};
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 1);
        GetClientRect(combo, &client);
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 1 + height - client.bottom);
        GetClientRect(combo, &client);
        EXPECT_EQ(client.right, W);
        EXPECT_EQ(client.bottom, height);
        return combo;
    }

    Dib Draw(HWND combo, std::int32_t scheme, std::int32_t state, int height = H) {
        Dib dib(W, height, kUntouched);
        skin::cComboBoxXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = combo;
        painter.State = static_cast<skin::VisualState>(state);
        painter.ColorScheme = static_cast<skin::ColorScheme>(scheme);
        painter.DrawComboBox();
        return dib;
    }

    Host host_;
};

// The chevron's pixels whose place does not depend on how the platform draws a steep line:
// the four diagonal strokes and the first pixels of the two steep ones, from (x, y) = (W - 1,
// H / 2 rounded half to even).
std::set<std::pair<int, int>> ChevronPixels() {
    const int x = W - 1, y = 10;
    std::set<std::pair<int, int>> pixels;
    for (int k = 0; k < 5; ++k) {
        pixels.insert({x - 13 + k, y - 1 + k});
        pixels.insert({x - 5 - k, y - 1 + k});
    }
    for (int k = 0; k < 4; ++k) {
        pixels.insert({x - 12 + k, y - 1 + k});
        pixels.insert({x - 12 + k, y - 2 + k});
    }
    pixels.insert({x - 6, y - 1});
    pixels.insert({x - 6, y - 2});
    return pixels;
}

struct Pixel {
    int x, y;
    std::uint32_t colour;
};

// Per scheme and state: border, button frame, chevron, and named pixels of the button face.
struct LookCase {
    const char* name;
    std::int32_t scheme, state;
    std::uint32_t border, buttonFrame, chevron;
    std::vector<Pixel> face;
};

TEST_F(ComboBoxXP, BorderButtonAndChevronBySchemeAndState) {
    const std::uint32_t systemBorder = Hex(WashColor(GetSysColor(COLOR_HIGHLIGHT), 80));
    const std::uint32_t systemFrame = Hex(WashColor(GetSysColor(COLOR_HIGHLIGHT), 150));
    const std::vector<LookCase> cases = {
        {"blue normal", 2, 0, 0x7198D7, 0xAAC1E7, 0x4D6185, {}},
        {"blue focused draws as normal", 2, 2, 0x7198D7, 0xAAC1E7, 0x4D6185, {}},
        {"blue released draws as normal", 2, 5, 0x7198D7, 0xAAC1E7, 0x4D6185, {}},
        {"blue hot", 2, 1, 0x7198D7, 0x91B0E0, 0x4D6185, {}},
        {"blue pressed", 2, 3, 0x7198D7, 0xBACDEB, 0x4D6185, {}},
        {"blue disabled", 2, 4, 0xC6C3B9, 0xE5E4DF, 0xC9C9C2, {}},
        {"system colours", 1, 0, systemBorder, systemFrame, 0x4D6185, {}},
        {"olive normal",
         3,
         0,
         0xB4BD9C,
         0x8E997D,
         0xFFFFFF,
         {{105, 3, 0xCBD7BA},
          {117, 3, 0xCBD7BA},
          {105, 4, 0xCBD7BA},
          {105, 7, 0xCBD7BA},
          {105, 8, 0xB6C7A2},
          {117, 11, 0xB6C7A2},
          {105, 12, 0xABBB99},
          {117, 17, 0xABBB99},
          {106, 4, 0xB6C4A1},
          {116, 4, 0xB6C4A1},
          {106, 5, 0xA2B38D}}},
        {"olive hot",
         3,
         1,
         0xB4BD9C,
         0x8E997D,
         0xFFFFFF,
         {{105, 5, 0xDAE8B9}, {105, 14, 0xD1E0AE}}},
        {"olive pressed",
         3,
         3,
         0xB4BD9C,
         0x8E997D,
         0xFFFFFF,
         {{105, 5, 0x98AA80}, {106, 4, 0x98AA80}, {106, 5, 0x9BAD82}}},
        {"olive disabled: the grey button", 3, 4, 0xC6C3B9, 0xE5E4DF, 0xC9C9C2, {}},
        {"silver normal",
         4,
         0,
         0x7F9DB9,
         0x969696,
         0x000000,
         {{110, 3, 0xFFFFFF},
          {105, 4, 0xFFFFFF},
          {117, 16, 0xFFFFFF},
          {107, 11, 0xCBCCDA},
          {107, 16, 0xCBCCDA},
          {106, 17, 0xD9DAE4},
          {117, 17, 0xD9DAE4},
          {118, 17, 0x969696}}},
        {"silver hot",
         4,
         1,
         0x7F9DB9,
         0x787878,
         0x000000,
         {{106, 9, 0xFFFFFF}, {106, 17, 0xD9DAE4}}},
        {"silver pressed",
         4,
         3,
         0x7F9DB9,
         0xAAAAAA,
         0x000000,
         {{107, 15, 0xFFFFFF}, {107, 12, 0xFFFFFF}, {106, 17, 0xA0B5CD}}},
        {"silver disabled: grey button, silver border", 4, 4, 0x7F9DB9, 0xE5E4DF, 0xC9C9C2, {}},
    };
    HWND combo = MakeCombo(CBS_DROPDOWN);
    const auto chevron = ChevronPixels();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(combo, c.scheme, c.state);
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(dib.pixel(x, 0), c.border) << x;
            EXPECT_EQ(dib.pixel(x, H - 1), c.border) << x;
        }
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(dib.pixel(0, y), c.border) << y;
            EXPECT_EQ(dib.pixel(W - 1, y), c.border) << y;
        }
        // The inner white line along the top and left.
        for (int x = 1; x < W - 1; ++x)
            EXPECT_EQ(dib.pixel(x, 1), 0xFFFFFFu) << x;
        for (int y = 1; y < H - 1; ++y)
            EXPECT_EQ(dib.pixel(1, y), 0xFFFFFFu) << y;
        // The button's frame on columns 104 and 118 and rows 2 and 18, corners cut to white.
        for (int y = 3; y <= 17; ++y) {
            EXPECT_EQ(dib.pixel(104, y), c.buttonFrame) << y;
            EXPECT_EQ(dib.pixel(118, y), c.buttonFrame) << y;
        }
        for (int x = 105; x <= 117; ++x) {
            EXPECT_EQ(dib.pixel(x, 2), c.buttonFrame) << x;
            EXPECT_EQ(dib.pixel(x, 18), c.buttonFrame) << x;
        }
        for (const auto& [x, y] : {std::pair{104, 2}, {118, 2}, {104, 18}, {118, 18}})
            EXPECT_EQ(dib.pixel(x, y), 0xFFFFFFu) << "corner (" << x << ", " << y << ")";
        for (const auto& [x, y] : chevron)
            EXPECT_EQ(dib.pixel(x, y), c.chevron) << "chevron (" << x << ", " << y << ")";
        EXPECT_EQ(dib.pixel(111, 13), c.chevron) << "the chevron's point";
        for (const Pixel& p : c.face)
            EXPECT_EQ(dib.pixel(p.x, p.y), p.colour) << "face (" << p.x << ", " << p.y << ")";
        // The field is the control's own: the painter leaves it alone.
        for (int y = 2; y < H - 2; ++y)
            for (int x = 2; x < 104; ++x)
                ASSERT_EQ(dib.pixel(x, y), kUntouched) << "field (" << x << ", " << y << ")";
    }
}

// Olive at height 22: P = (22 - 12) / 2 = 5 and Q = 5 + 6 + 2.5 = 13.5, which the line
// rounds to the even 14. Columns W - 16 and W - 4: rows 4 to 8 in ButtonColor1, 9 to 13 in
// ButtonColor2, 14 to 18 in ButtonColor3.
TEST_F(ComboBoxXP, OliveButtonWithAFractionalSplitRoundsItToEven) {
    constexpr int kHeight = 22;
    HWND combo = MakeCombo(CBS_DROPDOWN, kHeight);
    const Dib dib = Draw(combo, 3, 0, kHeight);
    for (const int x : {W - 16, W - 4}) {
        SCOPED_TRACE(x);
        for (int y = 4; y <= 18; ++y) {
            const std::uint32_t expected = y <= 8 ? 0xCBD7BA : y <= 13 ? 0xB6C7A2 : 0xABBB99;
            EXPECT_EQ(dib.pixel(x, y), expected) << "row " << y;
        }
        EXPECT_EQ(dib.pixel(x, 19), 0x8E997Du) << "the button's frame below";
    }
}

// Scheme 1 takes its base from the system highlight: Luna's #316AC5 washed by 80 is the
// border #7198D7 and washed by 150 the button frame #AAC1E7, as in the blue scheme.
TEST_F(ComboBoxXP, SystemSchemeOnTheXPHighlightInLiteralColours) {
    ASSERT_EQ(SysHex(COLOR_HIGHLIGHT), 0x316AC5u) << "the prefix lacks the XP colours";
    HWND combo = MakeCombo(CBS_DROPDOWN);
    const Dib dib = Draw(combo, 1, 0);
    EXPECT_EQ(dib.pixel(50, 0), 0x7198D7u);
    EXPECT_EQ(dib.pixel(104, 10), 0xAAC1E7u);
}

TEST_F(ComboBoxXP, HorizontalButtonGradients) {
    struct Case {
        const char* name;
        std::int32_t scheme, state;
        std::uint32_t left, right;
    };
    const Case cases[] = {
        {"blue normal", 2, 0, 0xCEDBF1, 0xB6CAEA},
        {"blue hot", 2, 1, 0xE6EDF8, 0xCEDBF1},
        {"olive disabled", 3, 4, 0xF1F1EC, 0xE7E7DE},
        {"silver disabled", 4, 4, 0xF1F1EC, 0xE7E7DE},
        {"unknown scheme disabled", 0, 4, 0xF1F1EC, 0xE7E7DE},
    };
    HWND combo = MakeCombo(CBS_DROPDOWN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(combo, c.scheme, c.state);
        // Rows 3 to 6 lie above the chevron; the gradient runs over x = 104 to 118.
        for (int y = 3; y <= 6; ++y)
            for (int x = 105; x <= 117; ++x)
                EXPECT_TRUE(Near(dib.pixel(x, y), Lerp(c.left, c.right, x - 104, 15), 2))
                    << std::hex << dib.pixel(x, y) << std::dec << " at (" << x << ", " << y << ")";
    }
}

TEST_F(ComboBoxXP, UnknownSchemeHasNoButtonFace) {
    HWND combo = MakeCombo(CBS_DROPDOWN);
    const Dib dib = Draw(combo, 0, 0);
    // Washes of black: border #505050, button frame #969696; the face is not painted.
    EXPECT_EQ(dib.pixel(50, 0), 0x505050u);
    EXPECT_EQ(dib.pixel(104, 10), 0x969696u);
    EXPECT_EQ(dib.pixel(106, 5), kUntouched);
    EXPECT_EQ(dib.pixel(111, 13), 0x4D6185u);
}

TEST_F(ComboBoxXP, EditChildMovesInsideTheBorder) {
    HWND combo = MakeCombo(CBS_DROPDOWN);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    for (std::int32_t scheme : {2, 3, 4}) {
        SCOPED_TRACE(scheme);
        MoveWindow(edit, 5, 5, 30, 10, FALSE);
        const Dib dib = Draw(combo, scheme, 0);
        RECT placed{};
        GetWindowRect(edit, &placed);
        MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, 2);
        EXPECT_EQ(placed.top, 2);
        EXPECT_EQ(placed.right - placed.left, W - 19);
        EXPECT_EQ(placed.bottom - placed.top, H - 4);
        // With an edit field the two columns before the button stay the control's.
        EXPECT_EQ(dib.pixel(W - 19, 10), kUntouched);
        EXPECT_EQ(dib.pixel(W - 18, 10), kUntouched);
    }
}

TEST_F(ComboBoxXP, DropDownListGetsTwoWhiteLinesInstead) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    ASSERT_EQ(FindWindowExW(combo, nullptr, L"Edit", nullptr), nullptr);
    const Dib dib = Draw(combo, 2, 0);
    for (int y = 1; y <= H - 3; ++y) {
        EXPECT_EQ(dib.pixel(W - 19, y), 0xFFFFFFu) << y;
        EXPECT_EQ(dib.pixel(W - 18, y), 0xFFFFFFu) << y;
    }
    EXPECT_EQ(dib.pixel(W - 20, 10), kUntouched);
    EXPECT_EQ(dib.pixel(W - 19, H - 1), 0x7198D7u);
}

} // namespace
