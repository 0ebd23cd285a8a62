// Edges of the engine's behaviour that the route and pointer tests pass by: a frame without a
// border, detaching, WM_DRAWITEM of other senders, an option button released outside itself,
// a combo box's list closing, and the first and last columns of every tab and header item
// under the real pointer.
#include "routes_fixture.h"

#include "skin/draw/functions.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace engine_test;
using skin::VisualState;

namespace {

class Edges : public RoutesForm {};

std::vector<std::uint32_t> Pixels(const test::Dib& dib) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            pixels.push_back(dib.pixel(x, y));
    return pixels;
}

// The control's window and the pixel ring round it, as the screen shows them.
std::vector<std::uint32_t> OnScreenAround(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    InflateRect(&rect, 1, 1);
    return Pixels(test::CaptureScreen(rect));
}

TEST_F(Edges, FrameWithoutBorderStaysInert) {
    frame_.SetBorderStyle(0);
    Repaint(frame_.hWnd());
    const std::vector<std::uint32_t> plain = OnScreenAround(frame_.hWnd());
    skin::cVantrelEngine& engine = Skin(frame_);
    EXPECT_FALSE(engine.IsAttached());
    EXPECT_EQ(engine.Kind(), skin::ControlKind::None);
    EXPECT_TRUE(SubscribedMessages(frame_.hWnd(), &engine).empty());
    Repaint(frame_.hWnd());
    const skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    EXPECT_EQ(GetWindowRgn(frame_.hWnd(), region.get()), ERROR) << "no notched region";
    EXPECT_EQ(OnScreenAround(frame_.hWnd()), plain) << "the frame is drawn over";
}

// Detached, a control is painted again as it paints itself, with no forced repaint: the
// engine's own invalidation brings the paint. The outline of a text box lies on the form and
// goes too. What attaching changed in the window stays: the text box has no border (it is
// taken away here beforehand), and the status bar's panels keep the bevels the skin took away
// (it is not among the cases).
TEST_F(Edges, DetachingRepaintsTheControlUnskinned) {
    struct Case {
        const char* name;
        runtime::Control* control;
    };
    const Case cases[] = {
        {"check box", &check_},
        {"option button", &option1_},
        {"slider", &slider_},
        {"text box", &text_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND window = c.control->hWnd();
        if (c.control == &text_)
            Functions::RemoveBorders(window);
        Repaint(GetParent(window));
        Repaint(window);
        const std::vector<std::uint32_t> unskinned = OnScreenAround(window);
        skin::cVantrelEngine& engine = Skin(*c.control);
        ASSERT_TRUE(engine.IsAttached());
        Repaint(window);
        ASSERT_NE(OnScreenAround(window), unskinned) << "the skin shows no difference";
        engine.UnloadEngine();
        EXPECT_TRUE(PumpUntil([&] { return OnScreenAround(window) == unskinned; }, 2000))
            << "the skin stays after detaching";
    }
}

// Only a WM_DRAWITEM with wParam 0 from this tab strip about a tab draws: one with an ID, one
// about another kind of item and one from another window are passed over. A tab drawn as the
// current one outside the selection shows its orange hot rim.
TEST_F(Edges, DrawItemOfOtherSendersIsPassedOver) {
    const HWND tabs = tabs_.hWnd();
    Skin(tabs_);
    struct Case {
        const char* name;
        WPARAM wParam;
        UINT ctlType;
        HWND item;
        bool draws;
    };
    const Case cases[] = {
        {"another kind of item", 0, ODT_BUTTON, tabs, false},
        {"another window", 0, ODT_TAB, button_.hWnd(), false},
        {"a control ID", 7, ODT_TAB, tabs, false},
        {"this tab strip", 0, ODT_TAB, tabs, true},
    };
    RECT third{};
    SendMessageW(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    const POINT rim{(third.left + third.right) / 2, third.top};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Repaint(tabs);
        ASSERT_EQ(PixelOf(tabs, rim.x, rim.y), 0x91A7B4u) << "the third tab starts plain";
        const skin::UniqueWindowDC dc = skin::GetDCGuard(tabs);
        DRAWITEMSTRUCT item{};
        item.CtlType = c.ctlType;
        item.itemID = 2;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = c.item;
        item.hDC = dc.get();
        SendMessageW(form_.hWnd(), WM_DRAWITEM, c.wParam, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(PixelOf(tabs, rim.x, rim.y), c.draws ? 0xE68B28u : 0x91A7B4u);
    }
    Repaint(tabs);
}

// Pressed on an option button and released elsewhere, no click happens: only that button is
// drawn again, the others of its group are left as they are, and the selection stays.
TEST_F(Edges, OptionButtonReleasedOutsideItself) {
    skin::cVantrelEngine& first = Skin(option1_);
    skin::cVantrelEngine& second = Skin(option2_);
    option1_.SetValue(true);
    Repaint(option1_.hWnd());
    Repaint(option2_.hWnd());
    RECT client{};
    GetClientRect(option2_.hWnd(), &client);
    PointAt(OnScreen(option2_.hWnd(), POINT{6, client.bottom / 2}));
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof input);
    ASSERT_TRUE(PumpUntil([&] { return second.IsPressed(); }));
    PointAt(AwayPoint());
    Pump(50);

    constexpr std::uint32_t kStale = 0xFF00FF; // a colour the skin never draws
    for (runtime::OptionButton* each : {&option1_, &option2_}) {
        const skin::UniqueWindowDC dc = skin::GetDCGuard(each->hWnd());
        RECT all{};
        GetClientRect(each->hWnd(), &all);
        Functions::FillRectColor(all, kStale, dc.get());
    }
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
    ASSERT_TRUE(PumpUntil([&] { return !second.IsPressed(); }));
    Pump(50);

    const int top = (client.bottom - 13) / 2; // the box is centred in the button
    EXPECT_EQ(PixelOf(option2_.hWnd(), 5, top + 3), 0xF7E3B3u) << "the released button's ring";
    EXPECT_EQ(PixelOf(option1_.hWnd(), 5, top + 3), kStale) << "the group was redrawn";
    EXPECT_TRUE(option1_.Value());
    EXPECT_FALSE(option2_.Value());
    EXPECT_FALSE(first.IsPressed());
}

void Click() {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// The real pointer opens a combo box's list with its button and goes over the list. A combo
// box holding the capture (its button pressed and dragged onto the list) is told of that
// move, and calls itself pressed, another window being under the pointer; Wine hands the
// capture to the list at once, so the test sends that move. Then the pointer clicks an item:
// the list closes, and the box shows its normal face, the pointer being elsewhere.
TEST_F(Edges, ComboBoxFaceIsNormalAfterAnItemIsPicked) {
    struct Case {
        const char* name;
        runtime::Control* control;
        std::function<std::int32_t()> listIndex;
    };
    combo_.AddItem(L"9.07");
    images_.AddItem(L"第二");
    const Case cases[] = {
        {"combo box", &combo_, [&] { return combo_.ListIndex(); }},
        {"image combo", &images_, [&] { return images_.ListIndex(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skin::cVantrelEngine& engine = Skin(*c.control);
        const HWND combo = engine.Window();
        ASSERT_NE(combo, nullptr);
        Repaint(combo);
        RECT client{};
        GetClientRect(combo, &client);
        const POINT probe{client.right - 16, 3}; // in the button's face
        const std::uint32_t normal = PixelOf(combo, probe.x, probe.y);
        auto dropped = [&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };

        PointAt(OnScreen(combo, POINT{client.right - 9, client.bottom / 2}));
        Click();
        ASSERT_TRUE(PumpUntil(dropped));
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        RECT item{}; // the second item, so that the pick changes the chosen one
        SendMessageW(info.hwndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        const POINT onItem = OnScreen(
            info.hwndList, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        PointAt(onItem);
        ASSERT_TRUE(PumpUntil([&] { return !engine.IsOver(); })) << "the hover did not end";
        MovePointer(combo, onItem);
        ASSERT_EQ(engine.State(), VisualState::Pressed);

        Click();
        ASSERT_TRUE(PumpUntil([&] { return !dropped(); }));
        EXPECT_TRUE(PumpUntil([&] { return engine.State() == VisualState::Normal; }, 1000));
        EXPECT_TRUE(PumpUntil([&] { return PixelOf(combo, probe.x, probe.y) == normal; }, 1000))
            << "the face stays pressed: " << std::hex << PixelOf(combo, probe.x, probe.y);
        EXPECT_EQ(c.listIndex(), 1) << "the picked item is not the chosen one";
        PointAt(AwayPoint());
    }
}

RECT ItemRect(HWND window, UINT message, int index) {
    RECT rect{};
    SendMessageW(window, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// The pointer on each tab's first and last column: that tab, and no other, takes the hot rim
// (the selected first tab keeps its own look and lights none).
TEST_F(Edges, EveryTabLightsFromItsFirstToItsLastColumn) {
    const HWND tabs = tabs_.hWnd();
    Skin(tabs_);
    Repaint(tabs);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, 3);
    auto hotTab = [&] {
        int hot = -1;
        for (int i = 1; i < count; ++i) {
            const RECT r = ItemRect(tabs, TCM_GETITEMRECT, i);
            // The rim runs from L + 1 to R - 2, its three end pixels on each side being the
            // rounded corner: L + 4 and R - 4 show whether the tab lit whole.
            const bool lit = PixelOf(tabs, r.left + 4, r.top) == 0xE68B28u &&
                             PixelOf(tabs, r.right - 4, r.top) == 0xE68B28u;
            if (lit)
                hot = hot == -1 ? i : -2;
        }
        return hot;
    };
    for (int i = 0; i < count; ++i) {
        const RECT r = ItemRect(tabs, TCM_GETITEMRECT, i);
        const int middle = (r.top + r.bottom) / 2;
        for (const int x : {static_cast<int>(r.left), static_cast<int>(r.right) - 1}) {
            SCOPED_TRACE(testing::Message() << "tab " << i << ", column " << x);
            PointAt(OnScreen(tabs, POINT{x, middle}));
            const int expected = i == 0 ? -1 : i;
            EXPECT_TRUE(PumpUntil([&] { return hotTab() == expected; }, 1000))
                << "hot " << hotTab();
        }
    }
    PointAt(AwayPoint());
    EXPECT_TRUE(PumpUntil([&] { return hotTab() == -1; }));
}

// The pointer on each header item's first and last column lights the item the header control
// itself names there (near a divider the control gives the strip to the item on its left),
// filled white one pixel beyond that item's rectangle on each side and no further.
TEST_F(Edges, HeaderLightsTheItemTheControlHitsAtEveryEdge) {
    const HWND header = list_.HeaderWindow();
    Skin(list_);
    Repaint(list_.hWnd());
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        const RECT r = ItemRect(header, HDM_GETITEMRECT, i);
        for (const int x : {static_cast<int>(r.left), static_cast<int>(r.right) - 1}) {
            SCOPED_TRACE(testing::Message() << "item " << i << ", column " << x);
            HDHITTESTINFO info{};
            info.pt = POINT{x, 2};
            SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
            ASSERT_GE(info.iItem, 0);
            const RECT lit = ItemRect(header, HDM_GETITEMRECT, info.iItem);
            PointAt(OnScreen(header, POINT{x, 2}));
            // White from one column left of the item to one right of it, on the row above the
            // underline; button face beyond.
            const int row = lit.bottom - 4;
            EXPECT_TRUE(PumpUntil(
                [&] {
                    return PixelOf(header, lit.left + 6, row) == 0xFFFFFFu &&
                           PixelOf(header, lit.right - 6, row) == 0xFFFFFFu;
                },
                1000))
                << "item " << info.iItem << " does not light";
            for (int j = 0; j < count; ++j) {
                if (j == info.iItem)
                    continue;
                const RECT other = ItemRect(header, HDM_GETITEMRECT, j);
                EXPECT_NE(PixelOf(header, (other.left + other.right) / 2, row), 0xFFFFFFu)
                    << "item " << j << " lit too";
            }
            if (lit.left > 0) {
                EXPECT_EQ(PixelOf(header, lit.left - 1, row), 0xFFFFFFu) << "left of the item";
                EXPECT_NE(PixelOf(header, lit.left - 2, row), 0xFFFFFFu) << "too far left";
            }
            EXPECT_EQ(PixelOf(header, lit.right, row), 0xFFFFFFu) << "right of the item";
            EXPECT_NE(PixelOf(header, lit.right + 1, row), 0xFFFFFFu) << "too far right";
            EXPECT_EQ(PixelOf(header, lit.left + 1, lit.bottom - 3), 0xFAD587u)
                << "the underline's left end is off the item's edge";
        }
    }
    PointAt(AwayPoint());
}

} // namespace
