// The engine under the real pointer on the run time's own controls: SetCursorPos, then the
// system's mouse moves and the engine's hover timer. Hover and its end for each kind, tab hot
// tracking and its clean-up, header hot items, the slider's thumb, and the data control's
// button hit tests with the one-pixel gaps between its buttons.
#include "routes_fixture.h"

#include "skin/draw/functions.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine_test;
using skin::VisualState;

namespace {

class Pointer : public RoutesForm {};

POINT CentreOf(HWND window, const RECT& client) {
    return OnScreen(window,
                    POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

// Hover on the kinds with a hot look, and on the text box, which has none: one probe pixel
// per kind, its colour with the pointer away, over the control, and away again.
TEST_F(Pointer, HoverShowsAndEndsOnEachKind) {
    struct Case {
        const char* name;
        runtime::Control* control;
        std::function<HWND()> window; // the window the probe is read from
        std::function<POINT(HWND)> probe;
        std::uint32_t hot; // the probe over the control
        bool hasHotLook;
    };
    const auto comboProbe = [](HWND w) {
        RECT c{};
        GetClientRect(w, &c);
        // One column into the hot button's gradient from #E6EDF8 to #CEDBF1.
        return POINT{c.right - 16, 3};
    };
    const Case cases[] = {
        {"check box", &check_, [&] { return check_.hWnd(); },
         [](HWND) {
             return POINT{3, 2 + 3};
         },
         0xE7E7E3, true},
        {"option button", &option2_, [&] { return option2_.hWnd(); },
         [](HWND) {
             return POINT{6, 2 + 6};
         },
         0xFFFFFF, true},
        {"combo box", &combo_, [&] { return combo_.hWnd(); }, comboProbe, 0xE4EBF7, true},
        {"image combo", &images_, [&] { return images_.ComboWindow(); }, comboProbe, 0xE4EBF7,
         true},
        {"text box", &text_, [&] { return form_.hWnd(); },
         [&](HWND) {
             RECT r{};
             GetWindowRect(text_.hWnd(), &r);
             MapWindowPoints(nullptr, form_.hWnd(), reinterpret_cast<POINT*>(&r), 2);
             return POINT{r.left - 1, r.top + 5};
         },
         0x7DA1DA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skin::cVantrelEngine& engine = Skin(*c.control);
        const HWND served = engine.Window();
        ASSERT_NE(served, nullptr);
        Repaint(served);
        const HWND window = c.window();
        const POINT probe = c.probe(window);
        const std::uint32_t normal = PixelOf(window, probe.x, probe.y);
        RECT client{};
        GetClientRect(served, &client);
        // A combo box's edit field covers its middle and takes the mouse there: the pointer
        // goes over the drop-down button, which belongs to the combo box's own window.
        const bool combo = c.control == &combo_ || c.control == &images_;
        PointAt(combo ? OnScreen(served, POINT{client.right - 9, client.bottom / 2})
                      : CentreOf(served, client));
        if (c.hasHotLook) {
            ASSERT_NE(normal, c.hot);
            EXPECT_TRUE(PumpUntil([&] { return PixelOf(window, probe.x, probe.y) == c.hot; }))
                << "no hot look: " << std::hex << PixelOf(window, probe.x, probe.y);
            EXPECT_TRUE(engine.IsOver());
            EXPECT_EQ(engine.State(), VisualState::Hot);
        } else {
            EXPECT_EQ(normal, c.hot);
            Pump(100);
            EXPECT_EQ(PixelOf(window, probe.x, probe.y), c.hot);
            EXPECT_EQ(engine.State(), VisualState::Normal);
        }
        PointAt(AwayPoint());
        EXPECT_TRUE(PumpUntil([&] { return PixelOf(window, probe.x, probe.y) == normal; }))
            << "the hot look stays: " << std::hex << PixelOf(window, probe.x, probe.y);
        EXPECT_TRUE(PumpUntil([&] { return !engine.IsOver(); }));
        EXPECT_EQ(engine.State(), VisualState::Normal);
    }
}

RECT TabRect(HWND tabs, int index) {
    RECT rect{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// Over an unselected tab its top edge turns orange; moving on to another tab gives the first
// its plain edge back; leaving the strip cleans the last hot tab, and the selected tab keeps
// its look throughout.
TEST_F(Pointer, TabHotTrackingAndItsCleanUp) {
    HWND tabs = tabs_.hWnd();
    Skin(tabs_);
    Repaint(tabs);
    constexpr std::uint32_t kHot = 0xE68B28, kPlain = 0x91A7B4;
    auto topEdge = [&](int index) {
        const RECT r = TabRect(tabs, index);
        return PixelOf(tabs, (r.left + r.right) / 2, r.top);
    };
    auto selectedRim = [&] {
        const RECT r = TabRect(tabs, 0);
        return PixelOf(tabs, (r.left + r.right) / 2, r.top - 2);
    };
    struct Step {
        const char* name;
        int over; // tab under the pointer; -1 away
        std::uint32_t second, third;
    };
    const Step steps[] = {
        {"over the second", 1, kHot, kPlain},      {"on to the third", 2, kPlain, kHot},
        {"back to the second", 1, kHot, kPlain},   {"over the selected first", 0, kPlain, kPlain},
        {"over the third again", 2, kPlain, kHot}, {"away", -1, kPlain, kPlain},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.over >= 0)
            PointAt(CentreOf(tabs, TabRect(tabs, step.over)));
        else
            PointAt(AwayPoint());
        EXPECT_TRUE(PumpUntil([&] {
            return topEdge(1) == step.second && topEdge(2) == step.third;
        })) << std::hex
            << topEdge(1) << " " << topEdge(2);
        EXPECT_EQ(selectedRim(), kHot) << "the selected tab lost its look";
    }
    // Once the pointer has gone, the strip is quiet and its hot tab not drawn again.
    Pump(100);
    EXPECT_EQ(topEdge(2), kPlain);
}

// The header item under the pointer is filled white and underlined in orange; the others are
// in button face; leaving the header takes the highlight away.
TEST_F(Pointer, HeaderHotItemFollowsThePointer) {
    HWND header = list_.HeaderWindow();
    Skin(list_);
    Repaint(list_.hWnd());
    auto itemRect = [&](int i) {
        RECT r{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    // The underline's top row across the middle of an item, and the item's fill above it.
    auto underlined = [&](int i) {
        const RECT r = itemRect(i);
        return PixelOf(header, (r.left + r.right) / 2 + 20, r.bottom - 3) == 0xF8A900u &&
               PixelOf(header, r.left + 6, 2) == 0xFFFFFFu;
    };
    auto plain = [&](int i) {
        const RECT r = itemRect(i);
        return PixelOf(header, r.left + 6, 2) == painters_test::SysHex(COLOR_BTNFACE);
    };
    struct Step {
        const char* name;
        int over; // -1 away
    };
    for (const Step& step :
         {Step{"first", 0}, Step{"third", 2}, Step{"second", 1}, Step{"away", -1}}) {
        SCOPED_TRACE(step.name);
        PointAt(step.over >= 0 ? CentreOf(header, itemRect(step.over)) : AwayPoint());
        EXPECT_TRUE(PumpUntil([&] {
            for (int i = 0; i < 3; ++i)
                if (i == step.over ? !underlined(i) : !plain(i))
                    return false;
            return true;
        }));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == step.over, underlined(i)) << "item " << i;
    }
}

// The thumb takes the hot palette while the pointer is over it, in the slider or off it; the
// slider elsewhere under the pointer keeps the normal one.
TEST_F(Pointer, SliderThumbHover) {
    HWND slider = slider_.hWnd();
    skin::cVantrelEngine& engine = Skin(slider_);
    Repaint(slider);
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    constexpr std::uint32_t kNormalAccent = 0x21B61F, kHotAccent = 0xF9B435;
    auto accent = [&](std::uint32_t colour) { return CountColour(slider, thumb, colour) > 0; };
    ASSERT_TRUE(accent(kNormalAccent));
    RECT client{};
    GetClientRect(slider, &client);
    struct Step {
        const char* name;
        POINT at; // screen
        bool hot;
    };
    const Step steps[] = {
        {"on the thumb", CentreOf(slider, thumb), true},
        {"on the channel, off the thumb", OnScreen(slider, POINT{client.right - 10, thumb.top + 3}),
         false},
        {"back on the thumb", CentreOf(slider, thumb), true},
        {"away from the slider", AwayPoint(), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        PointAt(step.at);
        const std::uint32_t wanted = step.hot ? kHotAccent : kNormalAccent;
        const std::uint32_t other = step.hot ? kNormalAccent : kHotAccent;
        EXPECT_TRUE(PumpUntil([&] { return accent(wanted) && !accent(other); }));
        EXPECT_EQ(engine.State(), step.hot ? VisualState::Hot : VisualState::Normal);
    }
}

// The four buttons' areas, tested in the engine's order, left edges inclusive and right edges
// exclusive; the columns between them belong to no area and keep the button that was hot.
TEST_F(Pointer, DataControlButtonHitTests) {
    HWND data = data_.hWnd();
    Skin(data_);
    Repaint(data);
    RECT window{};
    GetWindowRect(data, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    // Row 2 of each button's band: its frame when hot, button face otherwise.
    const int bandLeft[4] = {2, 21, w - 41, w - 21};
    constexpr std::uint32_t kHotFrame = 0x7DA1DA;
    auto hotButton = [&] {
        int hot = -1, count = 0;
        for (int b = 0; b < 4; ++b)
            if (PixelOf(data, bandLeft[b] + 5, 2) == kHotFrame) {
                hot = b;
                ++count;
            }
        return count > 1 ? -2 : hot;
    };
    struct Step {
        const char* name;
        int x; // from the window's left edge
        int hot;
    };
    const Step steps[] = {
        {"first button", 5, 0},
        {"first button's last column", 19, 0},
        {"gap after the first", 20, 0},
        {"previous button's first column", 21, 1},
        {"gap after the previous", 40, 1},
        {"caption", 41, -1},
        {"caption's last column", w - 43, -1},
        {"gap before the next", w - 42, -1},
        {"next button", w - 41, 2},
        {"gap after the next", w - 22, 2},
        {"last button", w - 21, 3},
        {"last button's last column", w - 1, 3},
        {"back across the gap to the next", w - 22, 3},
        {"previous again", 30, 1},
        {"gap to the first keeps the previous", 20, 1},
        {"first again", 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        PointAt(POINT{window.left + step.x, window.top + h / 2});
        EXPECT_TRUE(PumpUntil([&] { return hotButton() == step.hot; }, 1000))
            << "hot " << hotButton() << " at x " << step.x;
    }
    PointAt(AwayPoint());
    EXPECT_TRUE(PumpUntil([&] { return hotButton() == -1; })) << "still hot after leaving";
}

// The left button held on a data control's button washes it darker and whitens its arrow;
// released, the button is hot again once the hover timer has drawn it.
TEST_F(Pointer, DataControlButtonPressedAndReleased) {
    HWND data = data_.hWnd();
    Skin(data_);
    Repaint(data);
    RECT window{};
    GetWindowRect(data, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    const int nextBand = w - 41;
    const int arrowRow = static_cast<int>(std::lrint(h / 2.0 - 1));
    PointAt(POINT{window.left + nextBand + 9, window.top + h / 2});
    ASSERT_TRUE(PumpUntil([&] { return PixelOf(data, nextBand + 5, 2) == 0x7DA1DAu; }));
    struct Step {
        const char* name;
        DWORD flags;
        std::uint32_t frame, fill, arrow;
    };
    const Step steps[] = {
        {"held", MOUSEEVENTF_LEFTDOWN, 0x4D7ECC, 0x81A4DB, 0xFFFFFF},
        {"released", MOUSEEVENTF_LEFTUP, 0x7DA1DA, 0xD2DEF2, 0x000000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = step.flags;
        SendInput(1, &input, sizeof input);
        EXPECT_TRUE(PumpUntil([&] {
            return PixelOf(data, nextBand + 5, 2) == step.frame &&
                   PixelOf(data, nextBand + 5, 4) == step.fill &&
                   PixelOf(data, w - 34 + 5, arrowRow) == step.arrow;
        })) << std::hex
            << PixelOf(data, nextBand + 5, 2) << " " << PixelOf(data, nextBand + 5, 4) << " "
            << PixelOf(data, w - 34 + 5, arrowRow);
    }
}

} // namespace
