// The image check box on a real form, driven by real mouse and key messages; the box image
// shown is read back from the screen and compared with the prepared images.
#include "controls/check/box_images.h"
#include "controls/check/check.h"
#include "runtime/form.h"
#include "tests/support/capture.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using controls::check;
using runtime::Form;

namespace {

using test::Pump;
using test::PumpUntil;

// A form holding one check box, shown, with the pointer parked away from it.
struct Fixture {
    Form form{L"f"};
    check box;
    std::vector<std::wstring> log;

    // The default 195 by 195 makes the box exactly as tall as its square, so the control's whole
    // area is the box. Tests that need room for the caption pass 1500 by 300, as in the layout
    // test, where the caption starts 240 in.
    explicit Fixture(double width = 195, double height = 195) : box(form, L"check1") {
        // Parking the pointer at the screen's corner keeps it off the box, so the hover timer's
        // first tick sees it outside and raises MouseOut; the constructor waits for that event and
        // then clears the log, so every test starts with an empty log.
        SetCursorPos(0, 0);
        form.ClientWidth = 3000;
        form.ClientHeight = 1500;
        form.SetFont(runtime::MakeFont(L"宋体", 9, GB2312_CHARSET));
        box.Move(600, 300, width, height);
        // The handler records Value() as it is when Click is raised, so each entry in the log
        // shows the value before any toggle.
        box.Events.Click = [this] { log.push_back(L"Click " + std::to_wstring(box.Value())); };
        box.Events.MouseOut = [this] { log.push_back(L"MouseOut"); };
        form.Show();
        // The first tick finds the pointer outside.
        PumpUntil([this] { return !log.empty(); });
        log.clear();
    }
    ~Fixture() { form.Unload(); }

    // The box square is the child named "p", which has its own window; mouse messages for the box
    // are sent there. The caption is the child named "lbl".
    HWND P() const { return box.Find(L"p")->hWnd(); }
    runtime::Label& Lbl() const { return static_cast<runtime::Label&>(*box.Find(L"lbl")); }
    // SendMessageW returns only after the window procedure has run, so the control's state and the
    // log are already updated when ToP returns. The default point (6, 6) is inside the box square;
    // tests pass (500, 500) to act outside it.
    void ToP(UINT message, WPARAM keys, int x = 6, int y = 6) const {
        SendMessageW(P(), message, keys, MAKELPARAM(x, y));
    }
    // A press and a release at the same point inside the box, which is what the control treats as
    // a click.
    void Click() const {
        ToP(WM_LBUTTONDOWN, MK_LBUTTON);
        ToP(WM_LBUTTONUP, 0);
    }
    // Turns the box point (6, 6) into screen coordinates, for SetCursorPos and for the real input
    // that SendInput delivers at the cursor.
    POINT BoxCentreOnScreen() const {
        POINT pt{6, 6};
        ClientToScreen(P(), &pt);
        return pt;
    }

    // The index of the prepared image the box shows, or -1 for none of them.
    int ShownImage() const {
        // UpdateWindow paints any pending changes first, so the capture shows the state the last
        // message produced and not an older one.
        UpdateWindow(P());
        constexpr int n = controls::kBoxSize;
        const test::Dib screen = test::CaptureClient(P());
        // The pixels are gathered row by row, the same order BoxImagePixels uses (index y * 13 +
        // x), so the two can be compared element by element.
        std::vector<std::uint32_t> shown;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                shown.push_back(screen.pixel(x, y));
            }
        }
        // Image 9 is image 8 by design; the lower index stands for both.
        for (int k = 0; k < controls::kBoxImageCount; ++k) {
            const auto expected = controls::BoxImagePixels(k);
            // The first match wins. Image 9 is identical to image 8, so only 8 can ever be
            // returned for either.
            if (std::equal(expected.begin(), expected.end(), shown.begin())) {
                return k;
            }
        }
        return -1;
    }
};

// SendInput injects a real mouse event at the current cursor position through the system input
// queue. Its effects arrive only once messages are pumped, unlike ToP, which sends directly.
void SendMouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

} // namespace

TEST(CheckImages, FollowTheTableOfLooks) {
    using controls::BoxImagePixels;
    constexpr std::uint32_t frame = 0x1A4C7D, disabledFrame = 0xCDCDBC;
    const auto at = [](int k, int x, int y) { return BoxImagePixels(k)[y * 13 + x]; };
    // The twelve images are laid out as value * 4 + look, where the look is 0 normal, 1 hot, 2
    // pressed and 3 disabled. Images 3, 7 and 11 are therefore the disabled ones and get the grey
    // frame.
    for (int k = 0; k < 12; ++k) {
        const std::uint32_t edge = k % 4 == 3 ? disabledFrame : frame;
        // All four one-pixel edges of the 13 by 13 image must be the frame colour.
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(at(k, i, 0), edge) << k;
            EXPECT_EQ(at(k, 0, i), edge) << k;
            EXPECT_EQ(at(k, i, 12), edge) << k;
            EXPECT_EQ(at(k, 12, i), edge) << k;
        }
    }
    EXPECT_TRUE(std::ranges::equal(BoxImagePixels(8), BoxImagePixels(9)));
    // Apart from the pair 8 and 9, every pair of the twelve images must differ. Without this,
    // ShownImage could not tell two states apart.
    for (int k = 0; k < 12; ++k) {
        for (int j = k + 1; j < 12; ++j) {
            if (k != 8 || j != 9) {
                EXPECT_FALSE(std::ranges::equal(BoxImagePixels(k), BoxImagePixels(j))) << k << j;
            }
        }
    }
    // The check mark's elbow and the square's centre are green in the checked and third states.
    for (int k : {4, 5, 6, 8, 10}) {
        const std::uint32_t c = at(k, 5, 8);
        // (c >> 8) & 0xFF is the middle byte, the green channel. It must exceed both of the other
        // channels for the pixel to count as green.
        EXPECT_GT((c >> 8) & 0xFF, (c >> 16) & 0xFF) << k;
        EXPECT_GT((c >> 8) & 0xFF, c & 0xFF) << k;
    }
    EXPECT_EQ(at(3, 6, 6), 0xFFFFFFu); // disabled: white inside
    EXPECT_EQ(at(7, 5, 8), disabledFrame);
    EXPECT_EQ(at(11, 6, 6), disabledFrame);
    EXPECT_EQ(at(0, 1, 1), 0xFFFFFFu);     // normal: white ring
    // The hot look shades its ring, so the top-left and bottom-right inner corners differ, while
    // the normal ring is plain white.
    EXPECT_NE(at(1, 1, 1), at(1, 11, 11)); // hot: a shaded ring
}

TEST(Check, ShowsTheImageOfItsValueAndState) {
    enum class Act { None, Hover, DragLeft, LeftDown, RightDown, Disable, DisableThenHover };
    struct Case {
        std::int32_t value;
        Act act;
        int image;
    };
    const Case cases[] = {
        {0, Act::None, 0},
        {1, Act::None, 4},
        {2, Act::None, 8},
        {0, Act::Hover, 1},
        {1, Act::Hover, 5},
        {2, Act::Hover, 8}, // image 9 = 8
        {0, Act::DragLeft, 2},
        {1, Act::DragLeft, 6},
        {2, Act::DragLeft, 10},
        {0, Act::LeftDown, 2},
        {1, Act::LeftDown, 6},
        {2, Act::LeftDown, 10},
        {0, Act::RightDown, 2},
        {1, Act::RightDown, 6},
        {2, Act::RightDown, 10},
        {0, Act::Disable, 3},
        {1, Act::Disable, 7},
        {2, Act::Disable, 11},
        {1, Act::DisableThenHover, 7},
    };
    // One form serves every case. Each iteration first re-enables the box and resets its value, so
    // no case inherits the previous one's state.
    Fixture f;
    // The pointer rests on the box so that no tick of the hover timer restores the image.
    const POINT centre = f.BoxCentreOnScreen();
    SetCursorPos(centre.x, centre.y);
    for (const Case& c : cases) {
        f.box.SetEnabled(true);
        f.box.SetValue(c.value);
        switch (c.act) {
        case Act::None:
            break;
        case Act::Hover:
            f.ToP(WM_MOUSEMOVE, 0);
            break;
        case Act::DragLeft:
            // A move with MK_LBUTTON set, but with no press before it, is enough to show the
            // pressed image.
            f.ToP(WM_MOUSEMOVE, MK_LBUTTON);
            break;
        case Act::LeftDown:
            f.ToP(WM_LBUTTONDOWN, MK_LBUTTON);
            break;
        case Act::RightDown:
            f.ToP(WM_RBUTTONDOWN, MK_RBUTTON);
            break;
        case Act::Disable:
            f.box.SetEnabled(false);
            break;
        // Once disabled, the box ignores both plain and dragging moves and keeps the disabled
        // image 7.
        case Act::DisableThenHover:
            f.box.SetEnabled(false);
            f.ToP(WM_MOUSEMOVE, 0);
            f.ToP(WM_MOUSEMOVE, MK_LBUTTON);
            break;
        }
        EXPECT_EQ(f.ShownImage(), c.image) << "value " << c.value << " action " << int(c.act);
        // Let a pressed button go outside the box: no click.
        f.ToP(c.act == Act::RightDown ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 500, 500);
        // The value is unchanged after every case, and the log checked after the loop stays empty.
        // No case raises Click, and the resting pointer raises no MouseOut.
        EXPECT_EQ(f.box.Value(), c.value);
    }
    EXPECT_THAT(f.log, testing::IsEmpty());
}

TEST(Check, RaisesClickBeforeToggling) {
    Fixture f;
    struct Step {
        std::int32_t before;
        std::int32_t after;
        int image;
    };
    f.box.SetValue(0);
    // Each step presses the box, checks the pressed look for the current value (2 for value 0, 6
    // for value 1), then releases it. Click must be logged with the old value, and the toggled
    // value and its image must follow.
    for (const Step s : {Step{0, 1, 4}, Step{1, 0, 0}, Step{0, 1, 4}}) {
        f.log.clear();
        f.ToP(WM_LBUTTONDOWN, MK_LBUTTON);
        EXPECT_EQ(f.ShownImage(), s.before == 0 ? 2 : 6) << "pressed while down";
        f.ToP(WM_LBUTTONUP, 0);
        EXPECT_THAT(f.log, testing::ElementsAre(L"Click " + std::to_wstring(s.before)));
        EXPECT_EQ(f.box.Value(), s.after);
        EXPECT_EQ(f.ShownImage(), s.image);
    }
    // Clicking value 2 (the third state) sets the box to 0, not to 1.
    f.box.SetValue(2);
    f.Click();
    EXPECT_EQ(f.box.Value(), 0);
    EXPECT_EQ(f.ShownImage(), 0);

    // A value outside 0..2 is kept, leaves the image as it was, and survives a click.
    f.box.SetValue(1);
    // Setting 5 right after 1 leaves image 4 on screen. The click reports 5 and keeps 5, so a
    // value outside 0..2 is left alone by the toggle.
    f.box.SetValue(5);
    EXPECT_EQ(f.ShownImage(), 4);
    f.log.clear();
    f.Click();
    EXPECT_THAT(f.log, testing::ElementsAre(L"Click 5"));
    EXPECT_EQ(f.box.Value(), 5);
    EXPECT_EQ(f.ShownImage(), 4);

    // A right click presses the box but gives no click.
    f.box.SetValue(0);
    f.log.clear();
    f.ToP(WM_RBUTTONDOWN, MK_RBUTTON);
    f.ToP(WM_RBUTTONUP, 0);
    EXPECT_THAT(f.log, testing::IsEmpty());
    EXPECT_EQ(f.box.Value(), 0);
}

// Inside a's handler, a.Value() is still the old 0, so the handler clears b. The test checks that
// b.SetValue raises no Click on b (clicks stays 1) and that a still toggles to 1 afterwards.
TEST(Check, ClickHandlerSeesOldValueAndItsOwnWritesRaiseNoClick) {
    // The container's rule: a handler that clears another box while this one toggles.
    Form form(L"f");
    check a(form, L"check1"), b(form, L"check2");
    a.Move(300, 300, 195, 195);
    b.Move(300, 600, 195, 195);
    int clicks = 0;
    a.Events.Click = [&] {
        ++clicks;
        if (a.Value() == 0) {
            b.SetValue(0);
        }
    };
    b.Events.Click = [&] { ++clicks; };
    form.Show();
    b.SetValue(1);
    // (3, 3) lies inside a's box square. These messages are sent without the Fixture's pointer
    // parking, so nothing waits on the hover timer here.
    SendMessageW(a.Find(L"p")->hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(a.Find(L"p")->hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(clicks, 1);
    form.Unload();
}

TEST(Check, CaptionClicksToggleAndKeysNeverDo) {
    Fixture f(1500, 300);
    std::vector<std::wstring> keys;
    f.box.Events.KeyDown = [&](std::int16_t k, std::int16_t) {
        keys.push_back(L"down " + std::to_wstring(k));
    };
    f.box.Events.KeyPress = [&](std::int16_t k) { keys.push_back(L"press " + std::to_wstring(k)); };
    f.box.Events.KeyUp = [&](std::int16_t k, std::int16_t) {
        keys.push_back(L"up " + std::to_wstring(k));
    };
    // The caption, drawn by the control itself, beside the box.
    const RECT lbl = f.Lbl().PixelBounds();
    // The caption starts 16 pixels from the control's left edge, clear of the box square.
    EXPECT_EQ(lbl.left, 16);
    EXPECT_EQ(f.Lbl().Caption(), L"check1");
    // These messages go to the control's own window at a point on the caption, since the caption
    // has no window of its own.
    SendMessageW(f.box.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lbl.left + 2, lbl.top + 2));
    SendMessageW(f.box.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(lbl.left + 2, lbl.top + 2));
    EXPECT_THAT(f.log, testing::ElementsAre(L"Click 0"));
    EXPECT_EQ(f.box.Value(), 1);

    SetFocus(f.box.hWnd());
    // Space and Return each produce KeyDown, KeyPress and KeyUp with key codes 32 and 13, but the
    // value stays 1.
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
        SendMessageW(f.box.hWnd(), WM_KEYDOWN, key, 0);
        SendMessageW(f.box.hWnd(), WM_CHAR, key, 0);
        SendMessageW(f.box.hWnd(), WM_KEYUP, key, 0);
    }
    EXPECT_THAT(keys, testing::ElementsAre(L"down 32", L"press 32", L"up 32", L"down 13",
                                           L"press 13", L"up 13"));
    EXPECT_EQ(f.box.Value(), 1);
}

TEST(Check, LaysOutTheBoxAndCaptionCentredVertically) {
    Fixture f(1500, 300);
    runtime::Control* p = f.box.Find(L"p");
    EXPECT_EQ(p->Left(), 0);
    EXPECT_EQ(p->Top(), 52); // (300 - 195) \ 2
    EXPECT_EQ(p->Width(), 195);
    // The caption's left edge is 240, which is the box width of 195 plus a gap of 45.
    EXPECT_EQ(f.Lbl().Left(), 240);
    EXPECT_EQ(f.Lbl().Top(), static_cast<long long>(300 - f.Lbl().Height()) / 2);
    f.box.SetCaption(L"转换为1.08");
    EXPECT_EQ(f.Lbl().Caption(), L"转换为1.08");
    // A seven-character caption must grow the label beyond 450 wide, which shows that the label
    // follows its text.
    EXPECT_GT(f.Lbl().Width(), 5 * 90.0) << "the caption sizes itself to its text";
}

TEST(Check, RaisesMouseOutOncePerVisitAndRestoresTheNormalImage) {
    Fixture f;
    f.box.SetValue(1);
    const POINT centre = f.BoxCentreOnScreen();
    // The test runs two visits so it can check that MouseOut is counted once per visit. The count
    // is visit - 1 while the pointer is on the box, and it reaches visit only after the pointer
    // leaves. Further pumping must not add a second MouseOut.
    for (int visit = 1; visit <= 2; ++visit) {
        SetCursorPos(centre.x, centre.y);
        f.ToP(WM_MOUSEMOVE, 0);
        Pump(60);
        EXPECT_EQ(f.ShownImage(), 5) << "hot while the pointer stays";
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), L"MouseOut"), visit - 1);
        // Moving 40 pixels right and down from the box's centre takes the pointer off the box
        // square, so the next hover tick raises MouseOut and restores image 4.
        SetCursorPos(centre.x + 40, centre.y + 40);
        EXPECT_TRUE(PumpUntil([&] { return f.log.size() == static_cast<size_t>(visit); }));
        EXPECT_EQ(f.ShownImage(), 4);
        Pump(60);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), L"MouseOut"), visit);
    }
    // A press released outside keeps the pressed look until the next tick finds the pointer out.
    f.ToP(WM_LBUTTONDOWN, MK_LBUTTON);
    f.ToP(WM_LBUTTONUP, 0, 500, 500);
    f.ToP(WM_MOUSEMOVE, 0, 500, 500); // outside the box: no event, no image, but polling
    EXPECT_EQ(f.ShownImage(), 6);
    // The third MouseOut comes from the timer tick, not from the move message. The pressed image 6
    // is replaced by the normal image 4 only after that tick.
    EXPECT_TRUE(PumpUntil([&] { return f.log.size() == 3; }));
    EXPECT_EQ(f.ShownImage(), 4);
    EXPECT_EQ(f.box.Value(), 1);
}

TEST(Check, NewInstanceTakesItsNameAndAmbientFontAndStoresNothing) {
    Fixture f;
    EXPECT_EQ(f.box.Caption(), L"check1");
    EXPECT_TRUE(f.box.Font()->SameAs(*f.form.Font()));
    EXPECT_EQ(f.box.BackColor(), 0x8000000Fu);
    EXPECT_EQ(f.box.ForeColor(), 0u);
    // These names are listed right after creation, yet nothing is saved, because every property
    // still holds its default.
    EXPECT_THAT(f.box.ChangedProperties(),
                testing::ElementsAre(L"Caption", L"Value", L"Font", L"BackColor", L"ForeColor"));
    EXPECT_THAT(f.box.SaveProperties().Entries(), testing::IsEmpty());

    f.box.SetForeColor(0xFF);
    f.box.SetEnabled(false);
    f.box.SetBackColor(0x00FFFFFF);
    f.box.SetCaption(L"x");
    f.box.SetValue(2);
    f.box.SetFont(runtime::MakeFont(L"Arial", 12, ANSI_CHARSET));
    std::vector<std::wstring> keys;
    const runtime::PropertyBag saved = f.box.SaveProperties();
    for (const auto& e : saved.Entries()) {
        keys.push_back(e.first);
    }
    // After six properties are changed, the saved order (Font, Value, Caption, Enabled, BackColor,
    // ForeColor) differs from the order ChangedProperties reports.
    EXPECT_THAT(keys, testing::ElementsAre(L"Font", L"Value", L"Caption", L"Enabled", L"BackColor",
                                           L"ForeColor"));
    // Looking up the lowercase "value" finds Value, so property names are matched without regard
    // to case.
    EXPECT_EQ(runtime::AsInt32(*f.box.Property(L"value")), 2);
    EXPECT_TRUE(f.box.SetProperty(L"Value", std::int32_t{1}));
    EXPECT_EQ(f.box.Value(), 1);
}

TEST(Check, PlacedFromABagReadsItInOrderWithDefaults) {
    Form form(L"f");
    form.SetFont(runtime::MakeFont(L"宋体", 9, GB2312_CHARSET));
    check box(form, L"check2");
    box.Move(300, 300, 1500, 300);
    runtime::PropertyBag bag;
    // The bag's keys "value" and "ENABLED" differ in case from the property names and are still
    // read. Caption and Font are absent from the bag, so they take their defaults, the control's
    // name and the form's font.
    bag.WriteProperty(L"value", std::int32_t{2});
    bag.WriteProperty(L"ENABLED", false);
    bag.WriteProperty(L"ForeColor", std::int32_t{0xFF});
    box.SetStoredProperties(bag);
    form.Show();
    EXPECT_EQ(box.Value(), 2);
    EXPECT_EQ(box.Caption(), L"check2");
    EXPECT_FALSE(box.Enabled());
    // Disabling through the bag disables the control's window as well as its Enabled property.
    EXPECT_FALSE(IsWindowEnabled(box.hWnd()));
    EXPECT_TRUE(box.Font()->SameAs(*form.Font()));
    EXPECT_EQ(box.ForeColor(), 0xFFu);
    auto& lbl = static_cast<runtime::Label&>(*box.Find(L"lbl"));
    EXPECT_EQ(lbl.ForeColor(), check::kDisabledTextColor) << "grey caption while disabled";
    EXPECT_THAT(box.ChangedProperties(),
                testing::ElementsAre(L"Value", L"Caption", L"Font", L"BackColor", L"ForeColor"));
    box.SetEnabled(true);
    // The stored ForeColor 0xFF is kept while the box is disabled and reaches the caption once the
    // box is enabled again.
    EXPECT_EQ(lbl.ForeColor(), 0xFFu);
    form.Unload();
}

TEST(Check, RealMouseInputTogglesOnlyWhileEnabled) {
    Fixture f;
    const POINT centre = f.BoxCentreOnScreen();
    SetCursorPos(centre.x, centre.y);
    Pump(30);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    // Real input arrives asynchronously, so the test pumps until the value changes instead of
    // checking right away.
    EXPECT_TRUE(PumpUntil([&] { return f.box.Value() == 1; }));
    EXPECT_THAT(f.log, testing::Contains(L"Click 0"));

    f.box.SetEnabled(false);
    f.log.clear();
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Pump(20);
    // While disabled, a real press leaves the disabled image 7 showing, not a pressed look.
    EXPECT_EQ(f.ShownImage(), 7);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(50);
    EXPECT_EQ(f.box.Value(), 1);
    EXPECT_EQ(f.ShownImage(), 7);
    EXPECT_THAT(f.log, testing::Not(testing::Contains(L"Click 1")));
    // The pointer is put back at the corner, so later tests do not start with it resting on a box.
    SetCursorPos(0, 0);
}

TEST(Check, ADoubleClickTogglesOnceOnTheBoxAndOnTheCaption) {
    // The second press of a double-click raises DblClick, which the box leaves alone: a player
    // who double-clicks ends with the box ticked, not ticked and unticked again.
    Fixture f(1500, 300);
    f.box.SetCaption(L"转换为1.07");
    const auto onScreen = [&](HWND window, POINT pt) {
        ClientToScreen(window, &pt);
        return pt;
    };
    const RECT caption = f.Lbl().PixelBounds();
    // The first target is the box square's centre. The second is the caption's centre, converted
    // from the control's client coordinates, because the caption belongs to the control's own
    // window.
    const POINT targets[] = {
        f.BoxCentreOnScreen(),
        onScreen(f.box.hWnd(),
                 {(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2}),
    };
    std::int32_t expected = 0;
    for (const POINT target : targets) {
        SetCursorPos(target.x, target.y);
        Pump(30);
        f.log.clear();
        for (int press = 0; press < 2; ++press) {
            // Two quick press-and-release pairs at one point make a double-click. Only the first
            // press toggles the box.
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            SendMouse(MOUSEEVENTF_LEFTUP);
        }
        expected = 1 - expected;
        EXPECT_TRUE(PumpUntil([&] { return f.box.Value() == expected; }));
        // After waiting half the double-click time, the test checks that no late second toggle has
        // happened.
        Pump(GetDoubleClickTime() / 2);
        EXPECT_EQ(f.box.Value(), expected) << target.x;
        // The log holds exactly one Click, carrying the value from before the single toggle.
        EXPECT_THAT(f.log, testing::ElementsAre(L"Click " + std::to_wstring(1 - expected)));
        // Let the double-click time pass so the next pair is a new double-click.
        Pump(GetDoubleClickTime() + 50);
    }
    SetCursorPos(0, 0);
}
