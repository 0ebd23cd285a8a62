// The engine's routes for check boxes, option buttons, text boxes, combo boxes and frames, on
// the run time's own controls of a shown form: their pixels read back from the screen after
// real paints, and the painters' members taken from the window and the control; the live GDI
// object count over many repaints of every kind.
#include "routes_fixture.h"

#include "runtime/variant.h"
#include "skin/draw/functions.h"
#include "tests/painters/painter_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using namespace engine_test;
using painters_test::Hex;
using painters_test::SysHex;

namespace {

class PaintRoutes : public RoutesForm {};

TEST_F(PaintRoutes, CheckBoxFollowsValueEnableAndAlignment) {
    Skin(check_);
    Skin(leftText_);
    HWND box = check_.hWnd();
    // The value set by code: the system box redraws itself, and the skin must follow.
    check_.SetValue(1);
    PumpUntil([&] { return PixelOf(box, 3, 2 + 5) == 0x21A121u; });
    // 17 pixels high: the box at rows 2 to 14 of the left edge, the tick from (3, 5).
    EXPECT_EQ(PixelOf(box, 0, 2), 0x1C5180u);
    EXPECT_EQ(PixelOf(box, 12, 14), 0x1C5180u);
    EXPECT_EQ(PixelOf(box, 3, 2 + 5), 0x21A121u);

    check_.SetEnabled(false);
    PumpUntil([&] { return PixelOf(box, 3, 2 + 5) == 0xCAC8BBu; });
    EXPECT_EQ(PixelOf(box, 0, 2), 0xCAC8BBu);
    EXPECT_EQ(PixelOf(box, 3, 2 + 5), 0xCAC8BBu) << "a disabled checked box keeps a grey tick";

    // Alignment 1 puts the box at the right edge; 20 pixels high so at rows 4 to 16.
    HWND left = leftText_.hWnd();
    ASSERT_NE(GetWindowLongPtrW(left, GWL_STYLE) & BS_LEFTTEXT, 0);
    RECT client{};
    GetClientRect(left, &client);
    leftText_.SetValue(2);
    PumpUntil([&] { return PixelOf(left, client.right - 13 + 5, 4 + 5) == 0x73C172u; });
    EXPECT_EQ(PixelOf(left, client.right - 13, 4), 0x1C5180u);
    EXPECT_EQ(PixelOf(left, client.right - 13 + 5, 4 + 5), 0x73C172u);
}

// The system buttons draw themselves at once, outside WM_PAINT, when their check or their text
// is set; the skin must be back on them once the messages are handled.
TEST_F(PaintRoutes, ButtonsKeepTheirSkinWhenCodeChangesThem) {
    struct Case {
        const char* name;
        runtime::Control* control;
        std::function<void()> change;
        POINT probe;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"check box checked", &check_, [&] { check_.SetValue(1); }, {3, 2 + 5}, 0x21A121},
        {"check box unchecked", &check_, [&] { check_.SetValue(0); }, {0, 2}, 0x1C5180},
        {"check box caption", &check_, [&] { check_.SetCaption(L"新的"); }, {0, 2}, 0x1C5180},
        {"option selected", &option2_, [&] { option2_.SetValue(true); }, {5, 2 + 5}, 0x55D551},
        {"option cleared by its group",
         &option2_,
         [&] { option1_.SetValue(true); },
         {5, 2 + 3},
         0xF7E3B3},
        {"option caption", &option2_, [&] { option2_.SetCaption(L"第二"); }, {5, 2 + 3}, 0xF7E3B3},
        {"command button caption",
         &button_,
         [&] { button_.SetCaption(L"确定"); },
         {0, 10},
         0x003C73},
    };
    for (runtime::Control* control :
         std::initializer_list<runtime::Control*>{&check_, &option1_, &option2_, &button_}) {
        Skin(*control);
        Repaint(control->hWnd());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        PumpUntil([&] { return PixelOf(c.control->hWnd(), c.probe.x, c.probe.y) == c.colour; });
        EXPECT_EQ(PixelOf(c.control->hWnd(), c.probe.x, c.probe.y), c.colour);
    }
}

// Option buttons group by the window hosting them. A click on one hands every option button
// below its parent to RedrawOptionButtons, so the one that lost its selection is redrawn
// without its dot; a group in a frame is left as it is by a click in the form's group, and the
// designer's option class is redrawn like the compiled program's.
class OptionGroups : public RoutesForm, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        designTime_ = GetParam();
        RoutesForm::SetUp();
    }

    // Puts the real pointer on the middle of the button's box and lets any hover that ends
    // there draw; then paints every option button over in a colour the skin never draws, so
    // that what the click repaints shows; then clicks, and returns once the button has taken
    // the selection and the paints it brought are done.
    void Click(runtime::OptionButton& option) {
        RECT client{};
        GetClientRect(option.hWnd(), &client);
        PointAt(OnScreen(option.hWnd(), POINT{6, client.bottom / 2}));
        Pump(100);
        for (runtime::OptionButton* each : options_) {
            const skin::UniqueWindowDC dc = skin::GetDCGuard(each->hWnd());
            RECT all{};
            GetClientRect(each->hWnd(), &all);
            Functions::FillRectColor(all, kStale, dc.get()); // magenta reads alike both ways
        }
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
        PumpUntil([&] { return option.Value(); });
        Pump(50);
    }

    static constexpr std::uint32_t kStale = 0xFF00FF;
    runtime::OptionButton* const options_[4] = {&option1_, &option2_, &frameOption1_,
                                                &frameOption2_};
};

TEST_P(OptionGroups, AClickRedrawsItsGroupAndLeavesTheOtherGroup) {
    const wchar_t* expectedClass = GetParam() ? L"ThunderOptionButton" : L"ThunderRT6OptionButton";
    for (runtime::OptionButton* option : options_) {
        ASSERT_EQ(Functions::GetWindowClass(option->hWnd()), expectedClass);
        Skin(*option);
    }
    option1_.SetValue(true);
    frameOption1_.SetValue(true);
    for (runtime::OptionButton* option : options_)
        Repaint(option->hWnd());

    // A click on the form's buttons hands every option button below the form to
    // RedrawOptionButtons, the frame's included; a click in the frame only the frame's. (The
    // button clicked before loses the focus, and the system repaints it for that.)
    struct Step {
        const char* name;
        runtime::OptionButton* clicked;
        bool selected[4]; // option1_, option2_, frameOption1_, frameOption2_
        bool repainted[4];
    };
    const Step steps[] = {
        {"second of the frame",
         &frameOption2_,
         {true, false, false, true},
         {false, false, true, true}},
        {"second of the form", &option2_, {false, true, false, true}, {true, true, true, true}},
        {"first of the frame",
         &frameOption1_,
         {false, true, true, false},
         {false, true, true, true}},
        {"first of the form", &option1_, {true, false, true, false}, {true, true, true, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Click(*step.clicked);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            HWND window = options_[i]->hWnd();
            ASSERT_EQ(options_[i]->Value(), step.selected[i]);
            // Rows 2 to 14 hold the 13-pixel ring; the dot at its centre, the ring dots at 3.
            const int top = 2;
            if (!step.repainted[i]) {
                EXPECT_EQ(PixelOf(window, 5, top + 3), kStale) << "repainted";
                continue;
            }
            if (step.selected[i])
                EXPECT_EQ(PixelOf(window, 5, top + 5), 0x55D551u) << "selection dot";
            else
                EXPECT_NE(PixelOf(window, 5, top + 5), 0x55D551u) << "dot left behind";
            EXPECT_EQ(PixelOf(window, 5, top + 3), 0xF7E3B3u) << "ring dot";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClassNames, OptionGroups, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DesignTime" : "RunTime";
                         });

TEST_F(PaintRoutes, TextBoxIsOutlinedOnItsParent) {
    Skin(text_);
    HWND edit = text_.hWnd();
    EXPECT_EQ(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << "edge not removed";
    Repaint(edit);
    RECT rect{};
    GetWindowRect(edit, &rect);
    MapWindowPoints(nullptr, form_.hWnd(), reinterpret_cast<POINT*>(&rect), 2);
    const HWND form = form_.hWnd();
    EXPECT_EQ(PixelOf(form, rect.left - 1, rect.top + 5), 0x7DA1DAu);
    EXPECT_EQ(PixelOf(form, rect.right, rect.top + 5), 0x7DA1DAu);
    EXPECT_EQ(PixelOf(form, rect.left + 5, rect.top - 1), 0x7DA1DAu);
    EXPECT_EQ(PixelOf(form, rect.left + 5, rect.bottom), 0x7DA1DAu);

    // Disabled text boxes get no WM_ENABLE: the state is read at every paint.
    text_.SetEnabled(false);
    PumpUntil([&] { return PixelOf(form, rect.left - 1, rect.top + 5) == 0xC6C3B9u; });
    EXPECT_EQ(PixelOf(form, rect.left - 1, rect.top + 5), 0xC6C3B9u);
}

// The outline lies on the form, outside the text box, so the form's own painting covers it. A
// repaint of the form alone (no RDW_ALLCHILDREN; children clipped, as a form's are, or not)
// must leave every outline drawn, whoever comes first among the clients of the form's
// WM_PAINT: an outlined engine, or another client that has the form paint after the engines.
TEST_F(PaintRoutes, OutlinesSurviveARepaintOfTheFormAlone) {
    struct Case {
        const char* name;
        bool clipChildren;
        bool otherClientFirst;
    };
    const Case cases[] = {
        {"children clipped", true, false},
        {"children not clipped", false, false},
        {"the form painting after the engines", true, true},
    };
    const HWND form = form_.hWnd();
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWindow(form); // the outlines the previous case's engines took away
        SetWindowLongPtrW(form, GWL_STYLE,
                          c.clipChildren ? style | WS_CLIPCHILDREN : style & ~WS_CLIPCHILDREN);
        const auto other = std::make_shared<Spy>(services::PreProcess);
        if (c.otherClientFirst)
            services::MSubclass::AttachMessage(other.get(), form, WM_PAINT);
        skin::cVantrelEngine& first = Skin(text_);
        skin::cVantrelEngine& second = Skin(text2_);
        for (HWND edit : {text_.hWnd(), text2_.hWnd()})
            Repaint(edit);

        auto expectOutlined = [&](const char* when) {
            for (HWND edit : {text_.hWnd(), text2_.hWnd()}) {
                RECT rect{};
                GetWindowRect(edit, &rect);
                MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
                const POINT ring[] = {{rect.left - 1, rect.top + 5},
                                      {rect.right, rect.top + 5},
                                      {rect.left + 5, rect.top - 1},
                                      {rect.left + 5, rect.bottom}};
                for (const POINT& p : ring)
                    EXPECT_EQ(PixelOf(form, p.x, p.y), 0x7DA1DAu)
                        << when << ", at (" << p.x << ", " << p.y << ")";
            }
        };
        expectOutlined("after the text boxes' own paint");
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump(20);
        expectOutlined("after a repaint of the form alone");
        if (c.otherClientFirst) {
            EXPECT_EQ(other->Count(WM_PAINT), 1);
        }

        for (skin::cVantrelEngine* engine : {&first, &second}) {
            engine->UnloadEngine();
            EXPECT_TRUE(SubscribedMessages(form, engine).empty()) << "form still watched";
        }
        services::MSubclass::DetachMessage(other.get(), form, WM_PAINT);
        engines_.clear();
    }
    SetWindowLongPtrW(form, GWL_STYLE, style);
}

// The edit field's rectangle in the combo box's client coordinates.
RECT EditPlacement(HWND combo) {
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    RECT placed{};
    if (edit == nullptr)
        return placed;
    GetWindowRect(edit, &placed);
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&placed), 2);
    return placed;
}

TEST_F(PaintRoutes, ComboBoxGetsItsButtonAndKeepsItsEditInside) {
    HWND combo = combo_.hWnd();
    ASSERT_NE(FindWindowExW(combo, nullptr, L"Edit", nullptr), nullptr);
    for (std::int32_t scheme : {2, 3, 4}) {
        SCOPED_TRACE(scheme);
        engines_.clear();
        Skin(combo_, scheme);
        Repaint(combo);
        RECT client{};
        GetClientRect(combo, &client);
        const int w = client.right, h = client.bottom;
        const std::uint32_t border = scheme == 2 ? 0x7198D7 : scheme == 3 ? 0xB4BD9C : 0x7F9DB9;
        EXPECT_EQ(PixelOf(combo, w / 2, 0), border);
        EXPECT_EQ(PixelOf(combo, w - 17, 2), 0xFFFFFFu) << "cut button corner";
        const std::uint32_t chevron = scheme == 2 ? 0x4D6185 : scheme == 3 ? 0xFFFFFF : 0x000000;
        const int y = static_cast<int>(std::lrint(h / 2.0));
        EXPECT_EQ(PixelOf(combo, w - 10, y + 3), chevron);
        const RECT placed = EditPlacement(combo);
        EXPECT_EQ(placed.left, 2);
        EXPECT_EQ(placed.top, 2);
        EXPECT_EQ(placed.right, w - 17);
        EXPECT_EQ(placed.bottom, h - 2);
    }
}

// The system lays the edit field out again whenever the combo box is resized or its list
// drops; the painter moves it back inside the skinned border at the paint that follows.
TEST_F(PaintRoutes, ComboBoxEditMovedBackAfterTheSystemLaysItOut) {
    HWND combo = combo_.hWnd();
    Skin(combo_);
    Repaint(combo);
    struct Step {
        const char* name;
        void (*act)(runtime::ComboBox&);
    };
    const Step steps[] = {
        {"resized wider",
         [](runtime::ComboBox& c) { c.Move(20 * 15, 160 * 15, 161 * 15, 21 * 15); }},
        {"list dropped and closed",
         [](runtime::ComboBox& c) {
             SendMessageW(c.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
             Pump(30);
             SendMessageW(c.hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
         }},
        {"resized back",
         [](runtime::ComboBox& c) { c.Move(20 * 15, 160 * 15, 121 * 15, 21 * 15); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(combo_);
        Pump(50);
        RECT client{};
        GetClientRect(combo, &client);
        const RECT placed = EditPlacement(combo);
        EXPECT_EQ(placed.left, 2);
        EXPECT_EQ(placed.top, 2);
        EXPECT_EQ(placed.right, client.right - 17);
        EXPECT_EQ(placed.bottom, client.bottom - 2);
        EXPECT_EQ(PixelOf(combo, client.right / 2, 0), 0x7198D7u) << "border";
    }
}

TEST_F(PaintRoutes, FrameReadsItsPropertiesAtEveryPaint) {
    Skin(frame_);
    HWND frame = frame_.hWnd();
    Repaint(frame);
    const std::uint32_t face = SysHex(COLOR_BTNFACE);
    const std::uint32_t border = SysHex(COLOR_ACTIVEBORDER);
    RECT client{};
    GetClientRect(frame, &client);
    // 9 points: the caption band 12 rows high, the ring's top row at 6.
    EXPECT_EQ(PixelOf(frame, 3, 3), face);
    EXPECT_EQ(PixelOf(frame, 4, 6), border);
    EXPECT_EQ(PixelOf(frame, 0, 20), border);
    EXPECT_EQ(PixelOf(frame, 1, 20), face);
    EXPECT_EQ(PixelOf(frame, client.right - 1, 20), border);
    skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    ASSERT_NE(GetWindowRgn(frame, region.get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.get(), 0, 0));
    EXPECT_TRUE(PtInRegion(region.get(), 1, 1));

    // A larger font and a white back colour, read at the next paint.
    ASSERT_TRUE(frame_.SetProperty(L"FontSize", runtime::Variant(12.0)));
    ASSERT_TRUE(frame_.SetProperty(L"BackColor", runtime::Variant(std::int32_t{0xFFFFFF})));
    Repaint(frame);
    EXPECT_EQ(PixelOf(frame, 3, 3), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(frame, 4, 8), border) << "the ring's top row at 16 / 2";
    EXPECT_EQ(PixelOf(frame, 1, 20), 0xFFFFFFu);
}

// Every kind skinned on one form, for a look at it (TARNVIK_SCREENSHOTS).
TEST_F(PaintRoutes, SkinnedFormAsTheUserSeesIt) {
    for (runtime::Control* control : std::initializer_list<runtime::Control*>{
             &button_, &check_, &leftText_, &option1_, &option2_, &text_, &text2_, &combo_, &frame_,
             &frameOption1_, &frameOption2_, &images_, &tabs_, &progress_, &slider_, &list_, &data_,
             &status_})
        Skin(*control);
    check_.SetValue(1);
    leftText_.SetValue(2);
    option1_.SetValue(true);
    frameOption2_.SetValue(true);
    combo_.SetListIndex(0);
    images_.SetListIndex(0);
    RedrawWindow(form_.hWnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT tab{};
    SendMessageW(tabs_.hWnd(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    PointAt(OnScreen(tabs_.hWnd(), POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2}));
    PumpUntil(
        [&] { return PixelOf(tabs_.hWnd(), (tab.left + tab.right) / 2, tab.top) == 0xE68B28u; });
    EXPECT_EQ(PixelOf(check_.hWnd(), 0, 2), 0x1C5180u);
    EXPECT_EQ(PixelOf(tabs_.hWnd(), (tab.left + tab.right) / 2, tab.top), 0xE68B28u)
        << "hot tab's rim";
    test::SaveScreenshot(form_.hWnd(), "skinned-form");
}

// A paint must not ask for the next one: each kind, repainted once and then left alone, gets no
// further WM_PAINT (a window region installed at every paint, a property written back that
// repaints, a message the engine answers with an invalidation would each keep it painting).
TEST_F(PaintRoutes, EachKindLeftAloneIsQuiet) {
    struct Kind {
        const char* name;
        runtime::Control* control;
    };
    const Kind kinds[] = {
        {"check box", &check_}, {"option button", &option1_}, {"text box", &text_},
        {"combo box", &combo_}, {"frame", &frame_},           {"image combo", &images_},
        {"tab strip", &tabs_},  {"status bar", &status_},     {"progress bar", &progress_},
        {"slider", &slider_},   {"list view header", &list_}, {"data control", &data_}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const HWND window = Skin(*kind.control).Window();
        ASSERT_NE(window, nullptr);
        // Attached after the engine, which stays the first-attached client of the window.
        const auto spy = std::make_shared<Spy>();
        services::MSubclass::AttachMessage(spy.get(), window, WM_PAINT);
        Repaint(window);
        Pump(200);
        const int settled = spy->Count(WM_PAINT);
        EXPECT_GE(settled, 1);
        Pump(300);
        EXPECT_EQ(spy->Count(WM_PAINT), settled) << "still painting";
        services::MSubclass::DetachMessage(spy.get(), window, WM_PAINT);
    }
}

// A thousand full repaints per kind by default (each is a real WM_PAINT through the control's
// own procedure, some milliseconds under Wine); TARNVIK_REPAINTS sets another count.
TEST_F(PaintRoutes, RepaintsOfEachKindLeaveNoGdiObject) {
    const char* wanted = std::getenv("TARNVIK_REPAINTS");
    const int repaints = wanted != nullptr ? std::atoi(wanted) : 1000;
    struct Kind {
        const char* name;
        runtime::Control* control;
    };
    const Kind kinds[] = {
        {"check box", &check_}, {"option button", &option1_}, {"text box", &text_},
        {"combo box", &combo_}, {"frame", &frame_},           {"image combo", &images_},
        {"tab strip", &tabs_},  {"status bar", &status_},     {"progress bar", &progress_},
        {"slider", &slider_},   {"list view header", &list_}, {"data control", &data_}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        skin::cVantrelEngine& engine = Skin(*kind.control);
        HWND window = engine.Window();
        ASSERT_NE(window, nullptr);
        Repaint(window);
        const long gdi = test::GdiObjects();
        const long owners = skin::LiveObjects::Total();
        for (int i = 0; i < repaints; ++i)
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump(20);
        EXPECT_EQ(test::GdiObjects(), gdi);
        EXPECT_EQ(skin::LiveObjects::Total(), owners);
        std::printf("%s: %d repaints, GDI objects %lu -> %lu, live owners %ld -> %ld\n", kind.name,
                    repaints, static_cast<unsigned long>(gdi),
                    static_cast<unsigned long>(test::GdiObjects()), owners,
                    skin::LiveObjects::Total());
    }
}

} // namespace
