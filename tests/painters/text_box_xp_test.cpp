// cTextBoxXP: the one-pixel frame just outside a real borderless edit control, drawn into a DIB
// section standing for its parent's client area.
#include "skin/painters/text_box_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

using namespace painters_test;
using Functions::WashColor;

namespace {

class TextBoxXP : public NoLeaks {
protected:
    void SetUp() override {
        NoLeaks::SetUp();
        edit_ = host_.Add(L"Edit", ES_AUTOHSCROLL, 20, 30, 100, 20, L"text");
        ASSERT_NE(edit_, nullptr);
    }

    // The control at (20, 30), 100 x 20, is outlined by (19, 29)-(121, 51).
    Dib Draw(std::int32_t scheme, std::int32_t state) {
        Dib dib(160, 80, kUntouched);
        skin::cTextBoxXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = edit_;
        painter.IBottom = 51;
        painter.ILeft = 19;
        painter.IRight = 121;
        painter.ITop = 29;
        painter.State = static_cast<skin::VisualState>(state);
        painter.ColorScheme = static_cast<skin::ColorScheme>(scheme);
        painter.DrawTextBoxXP();
        return dib;
    }

    Host host_;
    HWND edit_{};
};

// Every pixel of the outline ring has `colour`; nothing else is touched.
void ExpectRing(const Dib& dib, std::uint32_t colour) {
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x) {
            const bool inside = x >= 19 && x <= 120 && y >= 29 && y <= 50;
            const bool ring = inside && (x == 19 || x == 120 || y == 29 || y == 50);
            ASSERT_EQ(dib.pixel(x, y), ring ? colour : kUntouched)
                << "at (" << x << ", " << y << ")";
        }
}

TEST_F(TextBoxXP, FrameColourBySchemeAndState) {
    const std::uint32_t systemBorder = Hex(WashColor(GetSysColor(COLOR_HIGHLIGHT), 95));
    const std::uint32_t systemDisabled = Hex(WashColor(GetSysColor(COLOR_GRAYTEXT), 80));
    struct Case {
        std::int32_t scheme, state;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {2, 0, 0x7DA1DA},       {2, 1, 0x7DA1DA}, {2, 2, 0x7DA1DA}, {2, 3, 0x7DA1DA},
        {2, 5, 0x7DA1DA},       {2, 4, 0xC6C3B9}, {3, 0, 0xBBC3A5}, {3, 4, 0xC6C3B9},
        {4, 0, 0xAEC1D3},       {4, 3, 0xAEC1D3}, {4, 4, 0xC6C3B9}, {1, 0, systemBorder},
        {1, 4, systemDisabled}, {0, 0, 0x5F5F5F}, {0, 4, 0x505050}, {9, 1, 0x5F5F5F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << ", state " << c.state);
        ExpectRing(Draw(c.scheme, c.state), c.colour);
    }
}

TEST_F(TextBoxXP, UnknownStatesDrawNothing) {
    for (std::int32_t state : {6, -1, 100}) {
        SCOPED_TRACE(state);
        const Dib dib = Draw(2, state);
        for (int y = 0; y < dib.height(); ++y)
            for (int x = 0; x < dib.width(); ++x)
                ASSERT_EQ(dib.pixel(x, y), kUntouched);
    }
}

TEST_F(TextBoxXP, SystemSchemeFollowsTheSystemHighlight) {
    // The prefix's highlight is the XP blue, so scheme 1 matches scheme 2 here.
    ASSERT_EQ(SysHex(COLOR_HIGHLIGHT), 0x316AC5u);
    ExpectRing(Draw(1, 0), 0x7DA1DA);
    // Disabled, the grey text colour #ACA899 washed by 80.
    ASSERT_EQ(SysHex(COLOR_GRAYTEXT), 0xACA899u);
    ExpectRing(Draw(1, 4), 0xC6C3B9);
}

} // namespace
