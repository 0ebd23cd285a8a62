// The engine's hover timer beside the timers of the controls it serves, under the real pointer:
// a slider's page clicks, which run the trackbar's own timer, and two engines on one window
// (a host started twice), one of them detached.
#include "routes_fixture.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace engine_test;
using skin::VisualState;

namespace {

class HoverTimer : public RoutesForm {};

void Mouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

RECT ThumbRect(HWND slider) {
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    return thumb;
}

int Position(HWND slider) {
    return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

// A page click held on the channel pages the thumb towards the pointer, one page at a time on
// the trackbar's timer, while the engine's hover timer, started when the pointer came over the
// thumb, runs on; released with the thumb under the pointer, the thumb is hot; once the
// pointer has gone it is drawn normal again.
TEST_F(HoverTimer, SliderPageClickHeldReleasedAndLeft) {
    const HWND slider = slider_.hWnd();
    slider_.SetRange(0, 100);
    skin::cVantrelEngine& engine = Skin(slider_);
    constexpr std::uint32_t kNormalAccent = 0x21B61F, kHotAccent = 0xF9B435;
    auto accent = [&](std::uint32_t colour) {
        return CountColour(slider, ThumbRect(slider), colour) > 0;
    };
    // Where the thumb's middle is at position 80.
    SendMessageW(slider, TBM_SETPOS, TRUE, 80);
    const RECT at80 = ThumbRect(slider);
    const POINT target{(at80.left + at80.right) / 2, (at80.top + at80.bottom) / 2};
    {
        SendMessageW(slider, TBM_SETPOS, TRUE, 0);
        Repaint(slider);
        const RECT thumb = ThumbRect(slider);
        PointAt(OnScreen(slider, POINT{(thumb.left + thumb.right) / 2, target.y}));
        ASSERT_TRUE(PumpUntil([&] { return accent(kHotAccent); }));
        PointAt(OnScreen(slider, target));
        ASSERT_TRUE(PumpUntil([&] { return accent(kNormalAccent); }));

        Mouse(MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(PumpUntil([&] { return Position(slider) == 80; }))
            << "paged to " << Position(slider);
        Pump(50);
        Mouse(MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(PumpUntil([&] { return !engine.IsPressed(); }));
        EXPECT_TRUE(PumpUntil([&] { return accent(kHotAccent) && !accent(kNormalAccent); }))
            << "released under the pointer, the thumb is not hot";
        EXPECT_EQ(engine.State(), VisualState::Hot);

        SetCursorPos(AwayPoint().x, AwayPoint().y); // no move reaches the slider
        EXPECT_TRUE(PumpUntil([&] { return accent(kNormalAccent) && !accent(kHotAccent); }))
            << "the thumb stays hot after the pointer has gone";
        EXPECT_EQ(engine.State(), VisualState::Normal);
        EXPECT_FALSE(engine.IsOver());
    }
}

// A host started twice gives a button two engines. Detaching one leaves the other tracking the
// pointer: the button turns hot under it and back to normal once it has left.
TEST_F(HoverTimer, DetachingOneOfTwoEnginesLeavesTheOtherTracking) {
    const HWND button = button_.hWnd();
    skin::cVantrelEngine& first = Skin(button_);
    skin::cVantrelEngine& second = Skin(button_);
    Repaint(button);
    constexpr std::uint32_t kHotTop = 0xFFF3CE, kNormalTop = 0xFFFFFF;
    auto top = [&] { return PixelOf(button, 10, 1); };
    ASSERT_EQ(top(), kNormalTop);

    PointAt(ScreenCentre(button));
    ASSERT_TRUE(PumpUntil([&] { return first.IsOver() && second.IsOver(); }));
    first.UnloadEngine();
    EXPECT_TRUE(PumpUntil([&] { return top() == kHotTop; })) << std::hex << top();
    SetCursorPos(AwayPoint().x, AwayPoint().y);
    EXPECT_TRUE(PumpUntil([&] { return !second.IsOver(); })) << "the leave went unseen";
    EXPECT_TRUE(PumpUntil([&] { return top() == kNormalTop; })) << std::hex << top();

    // And it goes on tracking.
    PointAt(ScreenCentre(button));
    EXPECT_TRUE(PumpUntil([&] { return top() == kHotTop; })) << std::hex << top();
    SetCursorPos(AwayPoint().x, AwayPoint().y);
    EXPECT_TRUE(PumpUntil([&] { return top() == kNormalTop; })) << std::hex << top();
}

} // namespace
