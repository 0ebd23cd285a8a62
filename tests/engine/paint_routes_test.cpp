// The engine's routes for check boxes, option buttons, text boxes, combo boxes and frames, on
// real controls of a shown form: their pixels read back from the screen after real paints,
// the real pointer for hover, and the painters' members taken from the window and the control.
#include "engine_fixture.h"

#include "runtime/variant.h"
#include "skin/draw/functions.h"
#include "tests/painters/painter_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

using namespace engine_test;
using painters_test::Hex;
using painters_test::SysHex;

namespace {

// The pixel of a window's client area as 0xRRGGBB.
std::uint32_t PixelOf(HWND window, int x, int y) {
    const skin::UniqueWindowDC dc = skin::GetWindowDCGuard(window);
    return Hex(GetPixel(dc.get(), x, y));
}

void Repaint(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump(20);
}

// A text box with the sunken client edge of a 3-D text box, which the engine takes away.
// (An Edit created with WS_BORDER draws that border itself under Wine, whatever its style
// says afterwards.)
class TestTextBox : public TestControl {
public:
    TestTextBox(runtime::Container& parent, std::wstring name)
        : TestControl(parent, std::move(name), L"TextBox", L"ThunderRT6TextBox", ES_AUTOHSCROLL,
                      WS_EX_CLIENTEDGE) {}
};

// A frame control answering the properties the frame route reads.
class TestFrame : public TestControl {
public:
    TestFrame(runtime::Container& parent, std::wstring name)
        : TestControl(parent, std::move(name), L"Frame", L"ThunderRT6Frame", 0) {}

    std::optional<runtime::Variant> Property(std::wstring_view name) const override {
        auto is = [name](std::wstring_view n) {
            return CompareStringOrdinal(name.data(), static_cast<int>(name.size()), n.data(),
                                        static_cast<int>(n.size()), TRUE) == CSTR_EQUAL;
        };
        if (is(L"BorderStyle"))
            return runtime::Variant(std::int32_t{1});
        if (is(L"Caption"))
            return runtime::Variant(caption);
        if (is(L"FontName"))
            return runtime::Variant(std::wstring(L"宋体"));
        if (is(L"FontSize"))
            return runtime::Variant(fontSize);
        if (is(L"FontItalic") || is(L"FontUnderline"))
            return runtime::Variant(false);
        if (is(L"BackColor"))
            return runtime::Variant(backColor);
        if (is(L"ForeColor"))
            return runtime::Variant(std::int32_t{static_cast<std::int32_t>(0x80000012)});
        return TestControl::Property(name);
    }

    std::wstring caption = L"版本";
    double fontSize = 9;
    std::int32_t backColor = static_cast<std::int32_t>(0x8000000F);
};

class PaintRoutes : public FormFixture {
protected:
    static void SetUpTestSuite() {
        RegisterClassCopy(L"ThunderRT6CheckBox", L"Button");
        RegisterClassCopy(L"ThunderRT6OptionButton", L"Button");
        RegisterClassCopy(L"ThunderRT6TextBox", L"Edit");
        RegisterClassCopy(L"ThunderRT6ComboBox", L"ComboBox");
        // A window that fills its background, as a frame does; the painter draws the rest.
        RegisterClassCopy(L"ThunderRT6Frame", L"Static");
    }

    void SetUp() override {
        check_.Move(2400, 300, 1500, 17 * 15);
        leftText_.Move(2400, 600, 1500, 20 * 15);
        option1_.Move(2400, 1000, 1500, 17 * 15);
        option2_.Move(2400, 1300, 1500, 17 * 15);
        text_.Move(600, 2250, 1500, 20 * 15);
        text2_.Move(4000, 2250, 700, 20 * 15);
        combo_.Move(2400, 2700, 121 * 15, 300 * 15);
        frame_.Move(300, 3000, 130 * 15, 40 * 15);
        FormFixture::SetUp();
    }
    void TearDown() override {
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        engines_.clear();
        FormFixture::TearDown();
    }

    skin::cVantrelEngine& Skin(runtime::Control& control, std::int32_t scheme = 2) {
        engines_.push_back(skin::cVantrelEngine::Create());
        engines_.back()->SchemeColor(scheme);
        engines_.back()->Attach(control);
        return *engines_.back();
    }

    TestControl check_{form_, L"Check1", L"CheckBox", L"ThunderRT6CheckBox", BS_AUTOCHECKBOX};
    TestControl leftText_{form_, L"Check2", L"CheckBox", L"ThunderRT6CheckBox",
                          BS_AUTO3STATE | BS_LEFTTEXT};
    TestControl option1_{form_, L"Option1", L"OptionButton", L"ThunderRT6OptionButton",
                         BS_AUTORADIOBUTTON | WS_GROUP};
    TestControl option2_{form_, L"Option2", L"OptionButton", L"ThunderRT6OptionButton",
                         BS_AUTORADIOBUTTON};
    TestTextBox text_{form_, L"Text1"};
    TestTextBox text2_{form_, L"Text2"};
    TestControl combo_{form_, L"Combo1", L"ComboBox", L"ThunderRT6ComboBox", CBS_DROPDOWN};
    TestFrame frame_{form_, L"Frame1"};
    std::vector<std::shared_ptr<skin::cVantrelEngine>> engines_;
};

TEST_F(PaintRoutes, CheckBoxFollowsValueHoverEnableAndAlignment) {
    Skin(check_);
    Skin(leftText_);
    HWND box = check_.hWnd();
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    Repaint(box);
    // 17 pixels high: the box at rows 2 to 14 of the left edge, the tick from (3, 5).
    EXPECT_EQ(PixelOf(box, 0, 2), 0x1C5180u);
    EXPECT_EQ(PixelOf(box, 12, 14), 0x1C5180u);
    EXPECT_EQ(PixelOf(box, 3, 2 + 5), 0x21A121u);

    MovePointer(box, ScreenCentre(box));
    ASSERT_TRUE(PumpUntil([&] { return PixelOf(box, 3, 2 + 3) == 0xE7E7E3u; })) << "no hot square";
    EXPECT_EQ(PixelOf(box, 3, 2 + 5), 0x21A121u);
    SetCursorPos(AwayPoint().x, AwayPoint().y);
    ASSERT_TRUE(PumpUntil([&] { return PixelOf(box, 3, 2 + 3) != 0xE7E7E3u; }))
        << "still hot after the pointer left";

    EnableWindow(box, FALSE);
    Pump(20);
    EXPECT_EQ(PixelOf(box, 0, 2), 0xCAC8BBu);
    EXPECT_EQ(PixelOf(box, 3, 2 + 5), 0xCAC8BBu) << "a disabled checked box keeps a grey tick";

    // Text on the left: the box at the right edge, 20 pixels high so at rows 4 to 16.
    HWND left = leftText_.hWnd();
    SendMessageW(left, BM_SETCHECK, BST_INDETERMINATE, 0);
    Repaint(left);
    RECT client{};
    GetClientRect(left, &client);
    EXPECT_EQ(PixelOf(left, client.right - 13, 4), 0x1C5180u);
    EXPECT_EQ(PixelOf(left, client.right - 13 + 5, 4 + 5), 0x73C172u);
}

TEST_F(PaintRoutes, OptionButtonsRepaintTheirGroupAfterAClick) {
    Skin(option1_);
    Skin(option2_);
    HWND first = option1_.hWnd();
    HWND second = option2_.hWnd();
    SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
    Repaint(first);
    Repaint(second);
    EXPECT_EQ(PixelOf(first, 5, 2 + 5), 0x55D551u) << "selection dot";
    EXPECT_EQ(PixelOf(second, 5, 2 + 3), 0xF7E3B3u) << "ring dot of the unselected one";

    // A real click on the second: it takes the selection and the first loses its dot.
    MovePointer(second, ScreenCentre(second));
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 8));
    SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(6, 8));
    Pump(50);
    ASSERT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(PixelOf(second, 5, 2 + 5), 0x55D551u);
    EXPECT_NE(PixelOf(first, 5, 2 + 5), 0x55D551u);
    EXPECT_EQ(PixelOf(first, 5, 2 + 3), 0xF7E3B3u);
}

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
    EnableWindow(edit, FALSE);
    Repaint(edit);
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

TEST_F(PaintRoutes, ComboBoxGetsItsButtonAndKeepsItsEditInside) {
    for (std::int32_t scheme : {2, 3, 4}) {
        SCOPED_TRACE(scheme);
        engines_.clear();
        Skin(combo_, scheme);
        HWND combo = combo_.hWnd();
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
        HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
        ASSERT_NE(edit, nullptr);
        RECT placed{};
        GetWindowRect(edit, &placed);
        MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, 2);
        EXPECT_EQ(placed.top, 2);
        EXPECT_EQ(placed.right, w - 17);
        EXPECT_EQ(placed.bottom, h - 2);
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
    frame_.fontSize = 12;
    frame_.backColor = 0xFFFFFF;
    Repaint(frame);
    EXPECT_EQ(PixelOf(frame, 3, 3), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(frame, 4, 8), border) << "the ring's top row at 16 / 2";
    EXPECT_EQ(PixelOf(frame, 1, 20), 0xFFFFFFu);
}

// Every kind of these routes skinned on one form, for a look at it (TARNVIK_SCREENSHOTS).
TEST_F(PaintRoutes, SkinnedFormAsTheUserSeesIt) {
    for (runtime::Control* control :
         std::initializer_list<runtime::Control*>{&button_, &other_, &check_, &leftText_, &option1_,
                                                  &option2_, &text_, &combo_, &frame_})
        Skin(*control);
    SetWindowTextW(check_.hWnd(), L"转换为1.08");
    SetWindowTextW(leftText_.hWnd(), L"Left text");
    SetWindowTextW(option1_.hWnd(), L"选项一");
    SetWindowTextW(option2_.hWnd(), L"Option 2");
    SetWindowTextW(text_.hWnd(), L"文本");
    SendMessageW(check_.hWnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(leftText_.hWnd(), BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(option1_.hWnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(combo_.hWnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1.08"));
    SendMessageW(combo_.hWnd(), CB_SETCURSEL, 0, 0);
    RedrawWindow(form_.hWnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MovePointer(option2_.hWnd(), ScreenCentre(option2_.hWnd()));
    Pump(100);
    EXPECT_EQ(PixelOf(check_.hWnd(), 0, 2), 0x1C5180u);
    EXPECT_EQ(PixelOf(option2_.hWnd(), 6, 2 + 6), 0xFFFFFFu) << "hot option centre";
    painters_test::SaveScreenshot(form_.hWnd(), "skinned-form");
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
    const Kind kinds[] = {{"check box", &check_},
                          {"option button", &option1_},
                          {"text box", &text_},
                          {"combo box", &combo_},
                          {"frame", &frame_}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        skin::cVantrelEngine& engine = Skin(*kind.control);
        HWND window = engine.Window();
        ASSERT_NE(window, nullptr);
        Repaint(window);
        const DWORD gdi = painters_test::GdiObjectCount();
        const long owners = skin::LiveObjects::Total();
        for (int i = 0; i < repaints; ++i)
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump(20);
        EXPECT_EQ(painters_test::GdiObjectCount(), gdi);
        EXPECT_EQ(skin::LiveObjects::Total(), owners);
        std::printf("%s: %d repaints, GDI objects %lu -> %lu, live owners %ld -> %ld\n", kind.name,
                    repaints, static_cast<unsigned long>(gdi),
                    static_cast<unsigned long>(painters_test::GdiObjectCount()), owners,
                    skin::LiveObjects::Total());
    }
}

} // namespace
