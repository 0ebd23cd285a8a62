// The forms run time on real windows: twips, label painting and hit-testing, command buttons,
// timers, tab order, the end of the program with the last form, property bags.
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/handles.h"
#include "runtime/label.h"
#include "runtime/picture_box.h"
#include "runtime/property_bag.h"
#include "runtime/timer.h"
#include "tests/support/capture.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace runtime;

using test::Pump;
using test::QuitPosted;

TEST(Twips, ConvertAtTheScreenDpiRoundingHalvesToEven) {
    // Every expected value assumes 15 twips per pixel, which is 1440 twips per inch at 96 dpi, so
    // any other screen density skips instead of failing.
    if (ScreenDpiX() != 96 || ScreenDpiY() != 96) {
        GTEST_SKIP() << "the expected values are for 96 dpi";
    }
    struct Case {
        double twips;
        int pixels;
    };
    // Halves round to even: 22.5 twips is 1.5 px and gives 2, 37.5 is 2.5 px and also gives 2, and
    // 52.5 is 3.5 px and gives 4, while 7 and 8 twips (0.47 and 0.53 px) fall on either side of
    // the half.
    for (const Case c : {Case{7725, 515}, Case{4380, 292}, Case{195, 13}, Case{22.5, 2},
                         Case{37.5, 2}, Case{52.5, 4}, Case{7, 0}, Case{8, 1}}) {
        EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.twips;
    }
    // The reverse direction is exact: 13 px times 15 is 195 twips, with no rounding.
    EXPECT_DOUBLE_EQ(PixelsToTwipsX(13), 195);
}

// Both border styles must give the same client area, so the frame is sized around the requested
// client size.
TEST(Form, TakesItsClientSizeInTwipsAndStartsCentredOnTheScreen) {
    for (const auto border : {BorderStyle::None, BorderStyle::FixedSingle}) {
        Form form(L"f");
        form.BorderStyle = border;
        form.ClientWidth = 7725;
        form.ClientHeight = 4380;
        form.Load();
        RECT client{}, frame{};
        GetClientRect(form.hWnd(), &client);
        GetWindowRect(form.hWnd(), &frame);
        // At 96 dpi, 7725 by 4380 twips is 515 by 292 pixels.
        EXPECT_EQ(client.right, TwipsToPixelsX(7725));
        EXPECT_EQ(client.bottom, TwipsToPixelsY(4380));
        // Centring uses the whole frame and integer division: for example, a 531 px wide frame on
        // a 1920 px screen starts at (1920 - 531) / 2 = 694.
        EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
        const LONG style = GetWindowLongW(form.hWnd(), GWL_STYLE);
        // Only FixedSingle has a title bar, and neither style may be resizable or have minimise or
        // maximise boxes.
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, border == BorderStyle::FixedSingle);
        EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
        // Unloading the only loaded form ends the program, so each pass of the loop expects the
        // quit again.
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
}

// Both forms count into one unload counter, and the first form unloads itself inside its own
// OnLoad after showing the second.
TEST(Form, ProgramEndsWhenItsLastFormUnloads) {
    Form first(L"first"), second(L"second");
    int unloads = 0;
    first.OnUnload = second.OnUnload = [&] { ++unloads; };
    // A form that unloads itself while loading is never shown, the other keeps the program.
    first.OnLoad = [&] {
        second.Show();
        first.Unload();
    };
    first.Show();
    // Show returns after the first form's handler has already unloaded it, so only the second form
    // counts as loaded and no quit is posted yet.
    EXPECT_FALSE(first.Loaded());
    EXPECT_TRUE(second.Loaded());
    EXPECT_TRUE(IsWindowVisible(second.hWnd()));
    EXPECT_EQ(Form::LoadedForms(), 1);
    EXPECT_FALSE(QuitPosted());
    SendMessageW(second.hWnd(), WM_CLOSE, 0, 0); // the close button or Alt+F4
    EXPECT_FALSE(second.Loaded());
    // Both forms went through OnUnload: the first while it was loading, the second on the close.
    EXPECT_EQ(unloads, 2);
    EXPECT_EQ(Form::LoadedForms(), 0);
    EXPECT_TRUE(QuitPosted());
}

TEST(Form, KeepsItsControlsInCreationOrderAndFindsThemFromTheirWindows) {
    Form form(L"f");
    CommandButton b1(form, L"Command1");
    Label l(form, L"Label1");
    PictureBox pic(form, L"Picture1");
    CommandButton b2(form, L"Command2");
    form.Load();
    // Controls keeps creation order, and the windowless label is included.
    ASSERT_THAT(form.Controls(), testing::ElementsAre(&b1, &l, &pic, &b2));
    // Find matches names without regard to case.
    EXPECT_EQ(form.Find(L"command2"), &b2);
    EXPECT_EQ(Control::FromHandle(b1.hWnd()), &b1);
    EXPECT_EQ(Control::FromHandle(pic.hWnd()), &pic);
    // A label has no window of its own; its form paints it and hit-tests it.
    EXPECT_EQ(l.hWnd(), nullptr);
    EXPECT_EQ(GetParent(b2.hWnd()), form.hWnd());
    // The child ID is the control's 1-based place in creation order, counting the windowless
    // label, so Command2 is the fourth control.
    EXPECT_EQ(GetDlgCtrlID(b2.hWnd()), 4);
    wchar_t cls[64];
    GetClassNameW(b1.hWnd(), cls, 64);
    EXPECT_STREQ(cls, L"ThunderRT6CommandButton");
    GetClassNameW(pic.hWnd(), cls, 64);
    EXPECT_STREQ(cls, L"ThunderRT6PictureBoxDC");
    EXPECT_EQ(b1.TypeName(), L"CommandButton");
    EXPECT_EQ(l.Parent(), &form);
    form.Unload();
    // Unload destroys the child windows and clears the handles the controls hold.
    EXPECT_EQ(b1.hWnd(), nullptr);
    EXPECT_TRUE(QuitPosted());
}

TEST(Control, ReadsAndWritesPropertiesByName) {
    Form form(L"f");
    CommandButton b(form, L"Command1");
    // Move takes twips: 4560, 3600, 1335 and 375 are 304, 240, 89 and 25 pixels at 96 dpi.
    b.Move(4560, 3600, 1335, 375);
    b.SetCaption(L"确认");
    form.Load();
    // Property names match without regard to case, and an unknown name gives an empty optional
    // instead of failing.
    EXPECT_EQ(AsString(*b.Property(L"caption")), L"确认");
    // Width reads back in twips, the unit it was set in, and not as the window's pixel width.
    EXPECT_EQ(AsInt32(*b.Property(L"Width")), 1335);
    EXPECT_FALSE(b.Property(L"NoSuchProperty").has_value());
    // Setting a property by name reaches the live window at once.
    EXPECT_TRUE(b.SetProperty(L"Enabled", false));
    EXPECT_FALSE(IsWindowEnabled(b.hWnd()));
    EXPECT_TRUE(b.SetProperty(L"Caption", std::wstring(L"退出")));
    wchar_t text[16];
    GetWindowTextW(b.hWnd(), text, 16);
    EXPECT_STREQ(text, L"退出");
    // SetProperty reports an unknown name by returning false.
    EXPECT_FALSE(b.SetProperty(L"NoSuchProperty", 1));
    const RECT r = b.PixelBounds();
    RECT w{};
    GetWindowRect(b.hWnd(), &w);
    // MapWindowPoints treats the RECT as two points and turns the button's screen rectangle into
    // form client coordinates, the frame that PixelBounds uses.
    MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT*>(&w), 2);
    EXPECT_EQ(w.left, r.left);
    EXPECT_EQ(w.bottom, r.bottom);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommandButton, ClicksByMouseAndByEnterWhenFocusedAndNotWhenDisabled) {
    Form form(L"f");
    CommandButton b(form, L"Command1");
    b.Move(240, 240, 1335, 375);
    int clicks = 0;
    b.OnClick = [&] { ++clicks; };
    form.Show();
    // At 96 dpi the button is 89 by 25 pixels, so (5,5) is inside it.
    SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);
    SetFocus(b.hWnd());
    // Enter on the focused button clicks it without any mouse message.
    SendMessageW(b.hWnd(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(clicks, 2);
    // A release outside the button is no click.
    SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
    EXPECT_EQ(clicks, 2);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Form, StacksWindowsInTabOrderAndFocusesTheFirstEnabledOne) {
    Form form(L"f");
    CommandButton ok(form, L"Command1"), quit(form, L"Command2"), other(form, L"Command3");
    ok.SetTabIndex(0);
    quit.SetTabIndex(1);
    other.SetTabIndex(2);
    // The first control in tab order is disabled, so the initial focus must pass over it to
    // Command2.
    ok.SetEnabled(false);
    // These positions put Command3 above Command2 on screen, so the expected order can only come
    // from TabIndex and not from the layout.
    other.Move(0, 600, 900, 375);
    quit.Move(0, 1200, 900, 375);
    form.Show();
    EXPECT_EQ(GetFocus(), quit.hWnd());
    // The stacking of the windows follows TabIndex with disabled windows included, so Command1 is
    // still the first child.
    EXPECT_EQ(GetWindow(form.hWnd(), GW_CHILD), ok.hWnd());
    EXPECT_EQ(GetNextDlgTabItem(form.hWnd(), quit.hWnd(), FALSE), other.hWnd());
    // Tab from Command3 wraps past the disabled Command1 back to Command2.
    EXPECT_EQ(GetNextDlgTabItem(form.hWnd(), other.hWnd(), FALSE), quit.hWnd());
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Label, IsHitTestedByItsFormWithCoordinatesInTheFormScale) {
    Form form(L"f");
    Label under(form, L"under"), over(form, L"over");
    under.Move(0, 0, 1500, 1500); // 100 x 100 px
    // over covers 50..150 px on both axes, so the two labels overlap in the square from 50 to 100.
    over.Move(750, 750, 1500, 1500);
    std::vector<std::wstring> log;
    // Each handler logs who, what, the button (1 for left, 2 for right) and the point truncated to
    // whole twips.
    const auto record = [&](const wchar_t* who, const wchar_t* what) {
        return [&log, who, what](int button, int, float x, float y) {
            log.push_back(std::wstring(who) + L" " + what + L" " + std::to_wstring(button) + L" " +
                          std::to_wstring(static_cast<int>(x)) + L"," +
                          std::to_wstring(static_cast<int>(y)));
        };
    };
    under.OnMouseDown = record(L"under", L"down");
    over.OnMouseDown = record(L"over", L"down");
    over.OnMouseUp = record(L"over", L"up");
    form.OnMouseDown = record(L"form", L"down");
    form.OnMouseUp = record(L"form", L"up");
    over.OnClick = [&] { log.push_back(L"over click"); };
    under.OnClick = [&] { log.push_back(L"under click"); };
    form.Show();
    const auto click = [&](int x, int y, UINT down, UINT up, WPARAM keys) {
        SendMessageW(form.hWnd(), down, keys, MAKELPARAM(x, y));
        SendMessageW(form.hWnd(), up, 0, MAKELPARAM(x, y));
    };
    click(60, 60, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);  // both: the later label is on top
    click(10, 20, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);  // the lower label alone
    click(160, 10, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); // neither: the form itself
    click(60, 60, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);  // no click with the right button
    over.SetVisible(false);
    click(60, 60, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); // hidden labels take nothing
    // Points are in twips relative to the label that was hit: (60,60) is 10 px into over, which is
    // 150 twips, and 60 px into under, which is 900 twips, while the form gets (160,10) as
    // 2400,150. A label hit reaches no form handler, under has no MouseUp handler so none is
    // logged, and the right button gives down and up but no click.
    EXPECT_THAT(log, testing::ElementsAre(L"over down 1 150,150", L"over up 1 150,150",
                                          L"over click", L"under down 1 150,300", L"under click",
                                          L"form down 1 2400,150", L"form up 1 2400,150",
                                          L"over down 2 150,150", L"over up 2 150,150",
                                          L"under down 1 900,900", L"under click"));
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Label, PaintsItsTextOnThePictureWithATransparentBackground) {
    const std::uint32_t pattern[4] = {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};
    Form form(L"f");
    // At 96 dpi the client is 200 by 100 pixels, and the 150 by 60 picture covers only its
    // top-left part.
    form.ClientWidth = 3000;
    form.ClientHeight = 1500;
    form.SetBackColor(0x0000FF00); // pure green
    std::vector<std::uint32_t> art(150 * 60);
    for (size_t i = 0; i < art.size(); ++i) {
        // (row + column) % 4 picks from the pattern and gives diagonal stripes, so each pixel of
        // the label can be compared with the picture underneath.
        art[i] = pattern[(i / 150 + i % 150) % 4];
    }
    form.SetPicture(Picture::FromPixels(150, 60, art));
    form.SetFont(MakeFont(L"宋体", 9, GB2312_CHARSET));
    Label clear(form, L"clear"), solid(form, L"solid");
    clear.SetBackStyle(BackStyle::Transparent);
    clear.Move(150, 150, 1500, 375); // 10,10 .. 110,35
    clear.SetCaption(L"转换为1.07");
    solid.SetBackStyle(BackStyle::Opaque);
    solid.SetBackColor(0x00FFFFFF);
    solid.Move(150, 1050, 1500, 300); // 10,70 .. 110,90: below the picture
    solid.SetCaption(L"x");
    form.Load();
    // The whole client area is captured into a bitmap that is then read one pixel at a time.
    const test::Dib s = test::PrintClient(form.hWnd());
    int text = 0, picture = 0;
    // Inside the transparent label each pixel must be either the picture underneath or the
    // button-text colour of the caption; any other colour would mean a painted background.
    for (int y = 10; y < 35; ++y) {
        for (int x = 10; x < 110; ++x) {
            const std::uint32_t expected = art[static_cast<size_t>(y) * 150 + x];
            if (s.pixel(x, y) == expected) {
                ++picture;
            } else {
                EXPECT_EQ(s.pixel(x, y), test::SysHex(COLOR_BTNTEXT)) << x << "," << y;
                ++text;
            }
        }
    }
    // Of the 100 x 25 = 2500 pixels, more than 40 must belong to the caption and more than 2000 to
    // the picture.
    EXPECT_GT(text, 40) << "the caption was not drawn";
    EXPECT_GT(picture, 2000) << "the label hid the picture";
    // x = 160 lies right of the 150-pixel-wide picture, so only the form's back colour shows
    // there.
    EXPECT_EQ(s.pixel(160, 10), 0x00FF00u) << "right of the picture: the back colour";
    // (105,85) is inside the opaque label and below the 60-pixel-high picture, and (5,85) is just
    // left of that label.
    EXPECT_EQ(s.pixel(105, 85), 0xFFFFFFu) << "an opaque label fills its back colour";
    EXPECT_EQ(s.pixel(5, 85), 0x00FF00u);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Form, ReleasesEveryGdiObjectItPaintedWithWhenItIsGone) {
    const long before = LiveObjects::Total();
    {
        // Every owner of GDI objects lives in this block, so all of them are destroyed before the
        // last check.
        Form form(L"f");
        form.ClientWidth = 3000;
        form.ClientHeight = 1500;
        const std::vector<std::uint32_t> art{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        form.SetPicture(Picture::FromPixels(2, 2, art));
        form.SetFont(MakeFont(L"宋体", 9, GB2312_CHARSET));
        Label label(form, L"label");
        label.SetAutoSize(true);
        label.SetCaption(L"转换为1.08");
        Label opaque(form, L"opaque");
        opaque.SetBackStyle(BackStyle::Opaque);
        opaque.SetCaption(L"x");
        PictureBox box(form, L"box");
        box.Move(1500, 750, 600, 300);
        form.Show();
        // RDW_UPDATENOW paints the form and all its children before RedrawWindow returns, so the
        // objects exist when they are counted.
        RedrawWindow(form.hWnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test::PrintClient(form.hWnd());
        EXPECT_GT(LiveObjects::Total(), before) << "painting went through the owners";
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
    // Once the form, labels, box, picture and font are gone, the count must return exactly to the
    // baseline.
    EXPECT_EQ(LiveObjects::Total(), before);
}

TEST(Label, AutoSizeFitsTheTextAndReportsTextChanges) {
    Form form(L"f");
    Label l(form, L"l");
    int changes = 0;
    l.OnChange = [&] { ++changes; };
    l.SetAutoSize(true);
    l.SetCaption(L"check1");
    // Setting the same caption again is no change, so the three SetCaption calls give two OnChange
    // calls.
    l.SetCaption(L"check1");
    const double oneWord = l.Width();
    // With AutoSize on, the width follows the text, so two words and a space must be wider than
    // 1.8 one-word widths; the form is never loaded, so this sizing needs no window.
    l.SetCaption(L"check1 check1");
    EXPECT_EQ(changes, 2);
    EXPECT_GT(oneWord, 0);
    EXPECT_GT(l.Width(), 1.8 * oneWord);
    EXPECT_GT(l.Height(), 0);
}

TEST(Timer, TicksWhileEnabledOnly) {
    Form form(L"f");
    Timer t(form, L"Timer1");
    // The interval is in milliseconds, which matches the existing note that Pump(60) spans six
    // periods.
    t.SetInterval(10);
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    form.Load();
    EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 3; }));
    t.SetEnabled(false);
    const int stopped = ticks;
    Pump(60); // six periods, in which a timer still enabled would tick
    EXPECT_EQ(ticks, stopped);
    // A running timer alone does not end the program; only unloading the form posts the quit.
    EXPECT_FALSE(QuitPosted()) << "unexpected end of program";
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(PropertyBag, KeysIgnoreCaseDefaultsAreNotStoredAndOrderIsKept) {
    PropertyBag bag;
    // WriteProperty takes a name, a value and a default, and a value equal to its default is not
    // stored.
    bag.WriteProperty(L"Value", std::int32_t{1}, std::int32_t{0});
    bag.WriteProperty(L"Caption", std::wstring(L"check1"), std::wstring(L"check1"));
    bag.WriteProperty(L"Enabled", false, true);
    // Two fonts made from the same arguments count as equal, so this font is not stored either.
    bag.WriteProperty(L"Font", MakeFont(L"宋体", 9, GB2312_CHARSET),
                      MakeFont(L"宋体", 9, GB2312_CHARSET));
    bag.WriteProperty(L"ForeColor", std::int32_t{255}, std::int32_t{0});
    // Only Value, Enabled and ForeColor differ from their defaults, and they stay in the order
    // they were written.
    ASSERT_EQ(bag.Entries().size(), 3u);
    EXPECT_EQ(bag.Entries()[0].first, L"Value");
    EXPECT_EQ(bag.Entries()[1].first, L"Enabled");
    EXPECT_EQ(bag.Entries()[2].first, L"ForeColor");

    // Reading matches the key without regard to case and returns the stored value, or the given
    // default when the key is absent.
    EXPECT_EQ(AsInt32(bag.ReadProperty(L"VALUE", std::int32_t{7})), 1);
    EXPECT_FALSE(AsBool(bag.ReadProperty(L"enabled", true), true));
    EXPECT_EQ(AsString(bag.ReadProperty(L"Caption", std::wstring(L"dflt"))), L"dflt");
    EXPECT_FALSE(bag.Contains(L"caption"));

    // Writing a key again in other letters replaces it; writing its default removes it.
    bag.WriteProperty(L"value", std::int32_t{2}, std::int32_t{0});
    EXPECT_EQ(AsInt32(bag.ReadProperty(L"Value")), 2);
    // The rewrite replaced the entry in place, so there are still three entries.
    EXPECT_EQ(bag.Entries().size(), 3u);
    bag.WriteProperty(L"VALUE", std::int32_t{0}, std::int32_t{0});
    EXPECT_FALSE(bag.Contains(L"Value"));
    EXPECT_EQ(bag.Entries().size(), 2u);
}

TEST(MessageLoop, TabMovesTheFocusInTabOrderAndTheLoopEndsWithTheLastForm) {
    Form form(L"f");
    CommandButton first(form, L"first"), skipped(form, L"skipped"), last(form, L"last");
    Timer stop(form, L"stop");
    first.SetTabIndex(0);
    skipped.SetTabIndex(1);
    last.SetTabIndex(2);
    // The middle button is disabled, so Tab must skip it in both directions.
    skipped.SetEnabled(false);
    skipped.Move(0, 600, 900, 375);
    last.Move(0, 1200, 900, 375);
    std::vector<HWND> focus;
    stop.SetInterval(50);
    // The timer runs inside RunMessageLoop: the first tick records the focus and posts another
    // Tab, and the second records the focus again and unloads the form, which ends the loop.
    stop.OnTimer = [&] {
        focus.push_back(GetFocus());
        if (focus.size() == 1) {
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0); // and round to the first again
        } else {
            form.Unload();
        }
    };
    form.Show();
    // The handles are saved now because unloading clears them before the final check.
    const HWND firstWindow = first.hWnd(), lastWindow = last.hWnd();
    ASSERT_EQ(GetFocus(), firstWindow);
    // The posted Tab is handled only once the loop runs, and it moves the focus from first, past
    // the disabled button, to last.
    PostMessageW(firstWindow, WM_KEYDOWN, VK_TAB, 0);
    // The loop returns 0 once the last form is gone.
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_THAT(focus, testing::ElementsAre(lastWindow, firstWindow));
}
