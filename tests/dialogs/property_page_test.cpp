// The host's "Options" page driven by real messages: what a selection shows, what Apply writes,
// which edits mark the page changed, and the question asked when the design-time engine is
// switched on with the mouse.
#include "runtime/form.h"
#include "runtime/units.h"
#include "skin/draw/functions.h"
#include "skin/engine/property_page.h"
#include "skin/engine/vantrel.h"
#include "tests/support/capture.h"
#include "tests/support/modal.h"
#include "tests/support/pump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

using skin::PropertyPage1;
using skin::Vantrel;

namespace {

// Sizes the buffer one past the reported length for the terminating null, then shrinks it to the
// count GetWindowTextW copied, so a window with no text yields an empty string and not one holding
// a null.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Only BST_CHECKED counts; an indeterminate box reads as unchecked.
bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Answers the next message box of the thread with `answer`, recording its caption and text.
class AnswerMessageBox {
public:
    // The callback reads the box's caption and the text of its child with ID 0xFFFF, then posts a
    // WM_COMMAND carrying the answer's ID, which ends the message box with that result as if the
    // button had been pressed; posting lets the callback return before the box closes.
    explicit AnswerMessageBox(int answer)
        : during_([this, answer](HWND box) {
              caption_ = TextOf(box);
              text_ = TextOf(GetDlgItem(box, 0xFFFF));
              PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
          }) {}

    // True once the callback has run, that is, once a modal box actually appeared while this
    // object lived.
    bool Asked() const { return during_.Ran(); }
    const std::wstring& Caption() const { return caption_; }
    const std::wstring& Text() const { return text_; }

private:
    std::wstring caption_;
    std::wstring text_;
    // Declared after the two strings so it is built after them and destroyed before them: the
    // callback writes caption_ and text_ and must never outlive them.
    test::WhileModal during_;
};

// A click with the real pointer: the pointer is put over the window's centre, then the button
// is pressed and released there.
void ClickWithMouse(HWND window) {
    // Messages take client coordinates while the cursor moves in screen coordinates; setting the
    // cursor first lets code that asks where the pointer is see it over the window, which a sent
    // click alone would not do.
    RECT client{};
    GetClientRect(window, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    POINT screen = centre;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    // Sent, not posted, so the window handles press and release before the pump; the pump then
    // runs whatever they started, such as a message box.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    test::Pump();
}

// Opens the drop-down list with the real pointer and clicks entry `index`.
void PickWithMouse(HWND combo, int index) {
    // Unlike ClickWithMouse this goes through SendInput, so the clicks are real input; they land
    // on the foreground window, which SetUp makes the page.
    auto click = [] {
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    };
    auto dropped = [combo] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    RECT box{};
    GetWindowRect(combo, &box);
    // Eight pixels in from the right edge, on the vertical middle, is where the drop-down arrow
    // sits.
    SetCursorPos(box.right - 8, (box.top + box.bottom) / 2);
    test::Pump();
    click();
    // The list may open only after a few messages, so the pump waits for CB_GETDROPPEDSTATE
    // instead of checking once.
    ASSERT_TRUE(test::PumpUntil(dropped));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT item{};
    // LB_GETITEMRECT gives the entry in the list's client coordinates; its centre is mapped to the
    // screen before the pointer moves there.
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(info.hwndList, &at);
    SetCursorPos(at.x, at.y);
    test::Pump();
    click();
    // Waiting until the list has closed makes sure the pick has reached the combo, and the last
    // pump lets the page handle the change.
    ASSERT_TRUE(test::PumpUntil([&] { return !dropped(); }));
    test::Pump();
}

void PressSpace(HWND window) {
    SetFocus(window);
    // The key-up lParam has repeat count 1 and the previous-state and transition bits set, as a
    // real release would; the button toggles on that release.
    SendMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(window, WM_CHAR, L' ', 0);
    SendMessageW(window, WM_KEYUP, VK_SPACE, 0xC0000001);
    test::Pump();
}

class OptionsPage : public testing::Test {
protected:
    void SetUp() override {
        // The page must be visible and in the foreground so that SendInput clicks and SetFocus
        // reach its controls.
        ShowWindow(page_.Window(), SW_SHOW);
        SetForegroundWindow(page_.Window());
        test::Pump();
    }
    // Hands the page a selection of one host, which makes it read the host's properties into its
    // controls; tests call it again to reload them.
    void Show() { page_.SelectionChanged({&host_}); }

    runtime::Form form_{L"Designed"};
    // Declared after form_ because the host is built on it.
    Vantrel host_{form_, L"Vantrel1"};
    PropertyPage1 page_{nullptr};
};

TEST_F(OptionsPage, SchemeShownByNameAndTheFirstEntryAppliedAsOne) {
    host_.SetColorScheme(skin::OliveGreenTheme);
    Show();
    EXPECT_EQ(TextOf(page_.ComboColors()), L"WinXP OliveGreen Theme Colors");
    EXPECT_FALSE(page_.Changed());

    SetFocus(page_.ComboColors());
    // Home moves the selection to the first entry; the page treats this like a pick and marks
    // itself changed.
    SendMessageW(page_.ComboColors(), WM_KEYDOWN, VK_HOME, 0);
    test::Pump();
    EXPECT_EQ(TextOf(page_.ComboColors()), L"WindowsSystemColors");
    EXPECT_TRUE(page_.Changed()) << "a new scheme marks the page changed";
    page_.ApplyChanges();
    // The first entry, index 0, is written as scheme 1; the next test shows entry 3 written as 4.
    EXPECT_EQ(host_.ColorScheme(), 1);
    EXPECT_FALSE(page_.Changed());
}

// A scheme the list does not hold (a bag edited by hand, an older host) shows no entry, not the
// entry of the host shown before; applying the page, for another edit or none, keeps it, and
// only picking an entry replaces it.
TEST_F(OptionsPage, SchemeOutsideTheListIsKeptUnlessAnotherIsPicked) {
    // None of these values is the scheme of a list entry, so no entry may be selected; TextControl
    // is cleared each round so the click below always turns it on.
    for (std::int32_t scheme : {0, 5, -1, 77}) {
        SCOPED_TRACE(scheme);
        host_.SetColorScheme(static_cast<skin::ColorScheme>(scheme));
        host_.Set(Vantrel::TextControl, false);
        Show();
        EXPECT_EQ(SendMessageW(page_.ComboColors(), CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(TextOf(page_.ComboColors()), L"");

        page_.ApplyChanges();
        EXPECT_EQ(host_.ColorScheme(), scheme) << "applied untouched";
        // A second edit makes Apply write the page's state, and the scheme must survive even so.
        ClickWithMouse(page_.CheckType(0));
        page_.ApplyChanges();
        EXPECT_TRUE(host_.Get(Vantrel::TextControl));
        EXPECT_EQ(host_.ColorScheme(), scheme) << "applied with another edit";

        // Picking entry 3 gives scheme 4, index plus one, as in the first test.
        PickWithMouse(page_.ComboColors(), 3);
        EXPECT_EQ(TextOf(page_.ComboColors()), L"WinXP SilverTheme Colors ");
        EXPECT_TRUE(page_.Changed());
        page_.ApplyChanges();
        EXPECT_EQ(host_.ColorScheme(), 4) << "the entry picked";
    }
}

TEST_F(OptionsPage, EachCheckTypeWritesItsOwnProperty) {
    struct Row {
        int index;
        Vantrel::Setting setting;
        const wchar_t* caption;
    };
    // Entry 14's caption holds a doubled ampersand, which is how button text keeps a literal
    // ampersand; GetWindowTextW returns it doubled.
    const Row rows[] = {
        {0, Vantrel::TextControl, L"TextBox"},
        {1, Vantrel::CheckControl, L"CheckBox"},
        {2, Vantrel::OptionControl, L"OptionButton"},
        {3, Vantrel::ComboBoxControl, L"ComboBox"},
        {4, Vantrel::TabStripControl, L"TabStrip"},
        {5, Vantrel::StatusBarControl, L"StatusBar"},
        {6, Vantrel::ProgressBarControl, L"ProgressBar"},
        {7, Vantrel::SliderControl, L"Slider"},
        {8, Vantrel::ImageComboControl, L"ImageCombo"},
        {9, Vantrel::ButtonControl, L"CommandButton"},
        {10, Vantrel::FrameControl, L"Frame"},
        {11, Vantrel::ListViewControl, L"ListView"},
        {12, Vantrel::DriveListBoxControl, L"DriveListBox"},
        {13, Vantrel::PictureControl, L"PictureBox"},
        {14, Vantrel::MsgBox_InputBox, L"Subclass MessageBoxes && InputBoxes"},
        {15, Vantrel::ListBoxControl, L"ListBox"},
        {16, Vantrel::FileListBoxControl, L"FileListBox"},
        {17, Vantrel::DirListBoxControl, L"DirListBox"},
        {18, Vantrel::Common_Dialog, L"Subclass CommonDialog"},
    };
    // Every property and the engine box are cleared before each row, so after the click exactly
    // one property may be on and every other row's must stay off.
    for (const Row& row : rows) {
        for (const Row& other : rows)
            host_.Set(other.setting, false);
        host_.Set(Vantrel::IDE, false);
        Show();
        // The same handle is checked again after the second Show, so the page must keep its
        // controls and only refill them.
        const HWND box = page_.CheckType(row.index);
        EXPECT_EQ(TextOf(box), row.caption);
        EXPECT_FALSE(Checked(box));
        ClickWithMouse(box);
        EXPECT_TRUE(Checked(box)) << row.index;
        EXPECT_TRUE(page_.Changed()) << row.index;
        page_.ApplyChanges();
        for (const Row& other : rows)
            EXPECT_EQ(host_.Get(other.setting), other.index == row.index)
                << "box " << row.index << ", property of box " << other.index;

        // Shown again, the page reads the property back into the same box.
        Show();
        EXPECT_TRUE(Checked(box)) << row.index;
    }
}

// Space on the focused engine box toggles it without the question, which only a mouse release
// asks, and the page does not count this as a change.
TEST_F(OptionsPage, CheckIdeByKeyboardAsksNothingAndLeavesThePageUnchanged) {
    host_.Set(Vantrel::IDE, false);
    Show();
    AnswerMessageBox answer(IDNO);
    PressSpace(page_.CheckIDE());
    EXPECT_TRUE(Checked(page_.CheckIDE()));
    EXPECT_FALSE(answer.Asked());
    EXPECT_FALSE(page_.Changed());
}

// The scheme set here must come back unchanged after the three applies below, whatever happens to
// the engine box.
TEST_F(OptionsPage, MouseReleaseAnsweredNoUnchecksButMarksThePageChanged) {
    host_.Set(Vantrel::IDE, true);
    host_.SetColorScheme(skin::BlueTheme);
    Show();
    ASSERT_TRUE(Checked(page_.CheckIDE()));
    {
        // Switching off asks nothing.
        AnswerMessageBox answer(IDNO);
        ClickWithMouse(page_.CheckIDE());
        EXPECT_FALSE(answer.Asked());
        EXPECT_FALSE(Checked(page_.CheckIDE()));
    }
    page_.ApplyChanges();
    EXPECT_FALSE(host_.Get(Vantrel::IDE));

    {
        AnswerMessageBox answer(IDNO);
        // Turning the box on with the mouse asks; answered No, the box stays off, yet the page is
        // marked changed.
        ClickWithMouse(page_.CheckIDE());
        ASSERT_TRUE(answer.Asked());
        EXPECT_EQ(answer.Caption(), L"Warning!!");
        EXPECT_EQ(answer.Text(),
                  L"IDE Subclassing is not fully Operational and may be dangerous to your "
                  L"system!!\r\n\r\n               On your Own risk do you still whant to "
                  L"Proceed?...");
        EXPECT_FALSE(Checked(page_.CheckIDE()));
        EXPECT_TRUE(page_.Changed());
    }
    host_.Set(Vantrel::IDE, true); // Apply must write the box, not keep what the host had
    page_.ApplyChanges();
    EXPECT_FALSE(host_.Get(Vantrel::IDE));

    {
        // Answered Yes, the box stays checked and Apply turns the engine on.
        AnswerMessageBox answer(IDYES);
        ClickWithMouse(page_.CheckIDE());
        EXPECT_TRUE(answer.Asked());
        EXPECT_TRUE(Checked(page_.CheckIDE()));
    }
    page_.ApplyChanges();
    EXPECT_TRUE(host_.Get(Vantrel::IDE));
    // BlueTheme, set before Show, has come through every Apply untouched.
    EXPECT_EQ(host_.ColorScheme(), 2);
}

TEST_F(OptionsPage, ControlsAtTheirPlaces) {
    Show();
    struct Place {
        HWND window;
        int left, top;
    };
    // Expected places are in twips and go through runtime::TwipsToPixelsX and TwipsToPixelsY
    // before being compared with pixels.
    const Place places[] = {
        {page_.CheckType(0), 4200, 2160},  {page_.CheckType(14), 6030, 720},
        {page_.CheckType(18), 6030, 1080}, {page_.ComboColors(), 6030, 2040},
        {page_.CheckIDE(), 240, 3240},
    };
    for (const Place& place : places) {
        RECT at{};
        GetWindowRect(place.window, &at);
        // MapWindowPoints treats the RECT as two POINTs and turns the screen rectangle into the
        // page's client coordinates.
        MapWindowPoints(nullptr, page_.Window(), reinterpret_cast<POINT*>(&at), 2);
        EXPECT_EQ(at.left, runtime::TwipsToPixelsX(place.left));
        EXPECT_EQ(at.top, runtime::TwipsToPixelsY(place.top));
    }
    EXPECT_EQ(SendMessageW(page_.ComboColors(), CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(TextOf(page_.CheckIDE()), L"Enable Engine (IDE)");
    EXPECT_EQ(TextOf(page_.Window()), L"Options");
    // RDW_UPDATENOW paints the page and every child before the capture, so the screenshot never
    // shows a half-drawn page.
    RedrawWindow(page_.Window(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::SaveScreenshot(test::CaptureWindow(page_.Window()), "property_page");
}

} // namespace
