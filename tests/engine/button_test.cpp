// A skinned command button as the player sees it: its pixels in each state, read back from the
// window after real paints and the real pointer, on the XP Luna button face #ECE9D8, and
// ten thousand hover and repaint cycles that leave no GDI object behind.
#include "engine_fixture.h"

#include "skin/draw/functions.h"
#include "tests/painters/painter_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine_test;
using skin::VisualState;

namespace {

constexpr int W = 75;
constexpr int H = 23;

struct Pixel {
    int x, y;
    std::uint32_t colour;
};

// The face colour F = #FFFFFF darkened by the shading step of row y (normal face).
std::uint32_t FaceRow(int y) {
    return painters_test::Hex(Functions::OffsetColor(0xFFFFFF, Functions::ShadeOffset(H, y)));
}

enum class Look { Normal, Focused, Hot, Pressed, Disabled };

class SkinnedButton : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        ASSERT_EQ(painters_test::SysHex(COLOR_BTNFACE), 0xECE9D8u)
            << "the prefix lacks the XP colours";
        engine_ = skin::cVantrelEngine::Create();
        engine_->Attach(button_);
        SetFocus(other_.hWnd());
        RedrawWindow(Button(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    void TearDown() override {
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        engine_.reset();
        FormFixture::TearDown();
    }

    // Brings the button into a state with real input and waits until it is painted.
    void Enter(Look look) {
        switch (look) {
        case Look::Normal:
            break;
        case Look::Focused:
            SetFocus(Button());
            break;
        case Look::Hot:
            MovePointer(Button(), ScreenCentre(Button()));
            ASSERT_TRUE(PumpUntil([&] { return engine_->State() == VisualState::Hot; }));
            break;
        case Look::Pressed:
            MovePointer(Button(), ScreenCentre(Button()));
            SendMessageW(Button(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(W / 2, H / 2));
            break;
        case Look::Disabled:
            EnableWindow(Button(), FALSE);
            break;
        }
        UpdateWindow(Button());
        Pump(20);
        UpdateWindow(Button());
    }

    // True when some pixel of the caption's middle band is black: the button's own caption
    // lies on top of the face.
    bool CaptionIsBlack() const {
        for (int y = 6; y < H - 6; ++y)
            for (int x = 20; x < W - 20; ++x)
                if (PixelOf(Button(), x, y) == 0x000000)
                    return true;
        return false;
    }

    std::shared_ptr<skin::cVantrelEngine> engine_;
};

TEST_F(SkinnedButton, PixelsOfEachState) {
    struct Case {
        const char* name;
        Look look;
        std::vector<Pixel> pixels;
        bool blackCaption;
    };
    const Case cases[] = {
        {"normal",
         Look::Normal,
         {{10, 1, 0xFFFFFF},     // row 1: F brightened, clamped
          {10, H - 2, 0xCFCFC0}, // row H-2: F - 48
          {W - 2, 10, 0xDBDBD0}, // column W-2: F - 36
          {0, 10, 0x003C73},     // outer ring
          {1, 1, 0x003C73},      // its diagonal corner pixel
          {5, 5, FaceRow(5)},    // the shaded face shows where the button drew its face
          {5, H - 5, FaceRow(H - 5)}},
         true},
        {"focused",
         Look::Focused,
         {{10, 1, 0xCEE7FF},
          {10, 2, 0xBDD7F7},
          {10, H - 2, 0x6B82EF},
          {2, 10, 0xB5D1F0},
          {1, 10, 0x8CAEE7},
          {0, 10, 0x003C73}},
         true},
        {"hot",
         Look::Hot,
         {{10, 1, 0xFFF3CE},
          {10, 2, 0xFFDB8C},
          {10, H - 2, 0xE79600},
          {2, 10, 0xFFCB6B},
          {1, 10, 0xFFB231},
          {W - 3, 10, 0xFFCB6B},
          {0, 10, 0x003C73},
          {5, 5, FaceRow(5)}},
         true},
        {"pressed",
         Look::Pressed,
         {{10, 1, 0xBFBFB2}, // P - 32, P = #DFDFD5
          {0, 10, 0x003C73},
          {5, 5, 0xCBCBBF}}, // the pressed face, darkest at the top: step 18 of P
         true},
        {"disabled",
         Look::Disabled,
         {{0, 10, 0xABAB90}, {1, 1, 0xB7B7A0}, {5, 5, 0xECE9D8}}, // no face: the button's own
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.look);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelOf(Button(), p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
        EXPECT_EQ(CaptionIsBlack(), c.blackCaption);
        painters_test::ExpectNotchedRegion(Button(), W, H);
        test::SaveScreenshot(form_.hWnd(), std::string("button-") + c.name);

        // Back to normal for the next case.
        SendMessageW(Button(), WM_LBUTTONUP, 0, MAKELPARAM(W / 2, H / 2));
        EnableWindow(Button(), TRUE);
        SetFocus(other_.hWnd());
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        ASSERT_TRUE(PumpUntil([&] { return !engine_->IsOver(); }));
        RedrawWindow(Button(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// The real pointer enters "确认" and leaves it; nothing but the engine repaints it, so what the
// screen shows after the leave is the engine's own doing: the hot border gone, the normal one
// back, the caption still on top.
TEST_F(SkinnedButton, LeaveLookIsReadFromTheScreenWithoutARepaint) {
    button_.SetCaption(L"确认");
    RedrawWindow(Button(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<Pixel> hot = {{10, 1, 0xFFF3CE}, {10, 2, 0xFFDB8C}, {10, H - 2, 0xE79600},
                                    {1, 10, 0xFFB231}, {2, 10, 0xFFCB6B}, {W - 3, 10, 0xFFCB6B}};
    const std::vector<Pixel> normal = {
        {10, 1, 0xFFFFFF}, {10, 2, 0xFFFFFF},     {10, H - 2, 0xCFCFC0}, {1, 10, 0xFAFAF9},
        {2, 10, 0xF5F5F2}, {W - 3, 10, 0xE7E7E0}, {W - 2, 10, 0xDBDBD0}, {0, 10, 0x003C73}};
    auto shows = [&](const std::vector<Pixel>& pixels) {
        for (const Pixel& p : pixels)
            if (PixelOf(Button(), p.x, p.y) != p.colour)
                return false;
        return true;
    };
    auto describe = [&](const std::vector<Pixel>& pixels) {
        std::string text;
        char buffer[40];
        for (const Pixel& p : pixels) {
            std::snprintf(buffer, sizeof buffer, " (%d, %d) #%06X", p.x, p.y,
                          PixelOf(Button(), p.x, p.y));
            text += buffer;
        }
        return text;
    };
    ASSERT_TRUE(shows(normal)) << describe(normal);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SetCursorPos(ScreenCentre(Button()).x, ScreenCentre(Button()).y);
        EXPECT_TRUE(PumpUntil([&] { return shows(hot); })) << describe(hot);
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        EXPECT_TRUE(PumpUntil([&] { return shows(normal); })) << describe(normal);
        EXPECT_FALSE(engine_->IsOver());
        EXPECT_TRUE(CaptionIsBlack());
    }
}

TEST_F(SkinnedButton, TenThousandHoverAndRepaintCyclesLeaveNoGdiObject) {
    constexpr int kCycles = 10000;
    const long gdiBefore = test::GdiObjects();
    const long ownersBefore = skin::LiveObjects::Total();
    const POINT over = ScreenCentre(Button());
    for (int i = 0; i < kCycles; ++i) {
        MovePointer(Button(), over); // enter: repaint and hover timer
        UpdateWindow(Button());
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        SendMessageW(Button(), WM_TIMER, engine_->HoverTimerId(), 0); // the tick that sees it leave
        RedrawWindow(Button(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(engine_->IsOver()) << "cycle " << i;
    }
    Pump(20);
    EXPECT_EQ(skin::LiveObjects::Total(), ownersBefore);
    const long gdiAfter = test::GdiObjects();
    std::printf("GDI objects before %lu, after %lu cycles %lu\n",
                static_cast<unsigned long>(gdiBefore), static_cast<unsigned long>(kCycles),
                static_cast<unsigned long>(gdiAfter));
    EXPECT_EQ(gdiAfter, gdiBefore);

    for (const Pixel& p : std::vector<Pixel>{{10, 1, 0xFFFFFF},
                                             {10, H - 2, 0xCFCFC0},
                                             {W - 2, 10, 0xDBDBD0},
                                             {0, 10, 0x003C73},
                                             {5, 5, FaceRow(5)}})
        EXPECT_EQ(PixelOf(Button(), p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
    EXPECT_TRUE(CaptionIsBlack());
}

} // namespace
