// The common controls on real windows: their classes, what the skin reads from them by name
// (ranges and styles, panels, tabs and the client area, column headers), the list view's
// header child, the image combo's inner combo box and the record navigator's buttons.
#include "runtime/adodc.h"
#include "runtime/combo_box.h"
#include "runtime/form.h"
#include "runtime/image_combo.h"
#include "runtime/list_view.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace runtime;

namespace {

using test::QuitPosted;

// Names longer than 63 characters are cut to fit the buffer.
std::wstring ClassOfWindow(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Dereferences the property without checking, so the named property must exist on the object.
double Number(const Object& o, const wchar_t* name) {
    return AsDouble(*o.Property(name));
}

// SendMessageW runs the control's handlers before returning, so a press and release here completes
// a click synchronously.
void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

} // namespace

TEST(CommonControls, EachKindLivesUnderItsClassWithTheStylesItWasGiven) {
    Form form(L"f");
    Slider across(form, L"across"), down(form, L"down");
    down.Orientation = 1;
    down.TickStyle = 3;
    across.TickStyle = 2;
    ProgressBar blocks(form, L"blocks"), smooth(form, L"smooth");
    smooth.Orientation = 1;
    smooth.Scrolling = 1;
    StatusBar status(form, L"status");
    TabStrip tabs(form, L"tabs");
    ListView view(form, L"view");
    ImageCombo images(form, L"images");
    Adodc data(form, L"data");
    form.Load();
    // Each control must live under its own window class and map back from its handle to the same
    // object.
    const std::pair<Control*, const wchar_t*> rows[] = {
        {&across, L"Slider20WndClass"},    {&blocks, L"ProgressBar20WndClass"},
        {&status, L"StatusBar20WndClass"}, {&tabs, L"TabStrip20WndClass"},
        {&view, L"ListView20WndClass"},    {&images, L"ImageCombo20WndClass"},
        {&data, L"AdodcWndClass"}};
    for (const auto& [control, name] : rows) {
        EXPECT_EQ(ClassOfWindow(control->hWnd()), name);
        EXPECT_EQ(Control::FromHandle(control->hWnd()), control);
    }
    struct Style {
        HWND window;
        LONG bits;
        bool set;
    };
    // For each row, the listed style bits must be all set or not all set; the default slider has
    // no TBS_VERT, TickStyle 2 gives TBS_BOTH, TickStyle 3 gives TBS_NOTICKS, and Scrolling 1 with
    // Orientation 1 gives smooth vertical bars.
    for (const Style s :
         {Style{across.hWnd(), TBS_VERT, false}, Style{across.hWnd(), TBS_BOTH, true},
          Style{down.hWnd(), TBS_VERT, true}, Style{down.hWnd(), TBS_NOTICKS, true},
          Style{blocks.hWnd(), PBS_SMOOTH, false},
          Style{smooth.hWnd(), PBS_SMOOTH | PBS_VERTICAL, true}}) {
        EXPECT_EQ((GetWindowLongW(s.window, GWL_STYLE) & s.bits) == s.bits, s.set);
    }
    EXPECT_EQ(GetDlgCtrlID(tabs.hWnd()), 0) << "the tab strip's ID is 0";
    // The image combo's visible part is an inner "ComboBox".
    EXPECT_EQ(ClassOfWindow(images.ComboWindow()), L"ComboBox");
    EXPECT_EQ(FindWindowExW(images.hWnd(), nullptr, L"ComboBox", nullptr), images.ComboWindow());
    // The list view's first child is its header, of the class the skin looks for, untitled.
    EXPECT_EQ(FindWindowExW(view.hWnd(), nullptr, L"msvb_lib_header", L""), view.HeaderWindow());
    EXPECT_EQ(GetWindow(view.hWnd(), GW_CHILD), view.HeaderWindow());
    // Unloading the form is expected to post a quit message to the thread.
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommonControls, SliderAndProgressBarKeepTheirRanges) {
    Form form(L"f");
    Slider slider(form, L"slider");
    slider.Move(0, 0, 3000, 600);
    ProgressBar bar(form, L"bar");
    bar.Move(0, 900, 3000, 300);
    int changes = 0;
    slider.OnChange = [&] { ++changes; };
    slider.SetRange(0, 20);
    slider.SetValue(5);
    form.Show();
    EXPECT_EQ(SendMessageW(slider.hWnd(), TBM_GETPOS, 0, 0), 5);
    EXPECT_EQ(SendMessageW(slider.hWnd(), TBM_GETRANGEMAX, 0, 0), 20);
    // Writing 50 is accepted but clamped to the Max of 20.
    ASSERT_TRUE(slider.SetProperty(L"Value", std::int32_t{50}));
    EXPECT_EQ(AsInt32(*slider.Property(L"Value")), 20) << "kept within Min and Max";
    // The user moves the thumb with the keyboard: the track bar tells its parent.
    SetFocus(slider.hWnd());
    SendMessageW(slider.hWnd(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(slider.Value(), 0);
    // Three changes match the three moves of the value: to 5, to the clamped 20, and back to 0 by
    // the Home key.
    EXPECT_EQ(changes, 3);
    for (const wchar_t* name : {L"Min", L"Max", L"Value", L"Orientation", L"TickStyle"}) {
        EXPECT_TRUE(slider.Property(name).has_value()) << name;
    }

    // With Max 200 and Value 50, a Value of 201 and a Min of 300 are both refused and leave Value
    // at 50.
    ASSERT_TRUE(bar.SetProperty(L"Max", 200.0));
    ASSERT_TRUE(bar.SetProperty(L"Value", 50.0));
    EXPECT_FALSE(bar.SetProperty(L"Value", 201.0));
    EXPECT_FALSE(bar.SetProperty(L"Min", 300.0)) << "Min must stay below Max";
    EXPECT_EQ(Number(bar, L"Value"), 50);
    // The native bar holds 2500 for 50 of 0..200, so its own range is scaled so that the same
    // quarter reads as 2500.
    EXPECT_EQ(SendMessageW(bar.hWnd(), PBM_GETPOS, 0, 0), 2500) << "a quarter of the range";
    EXPECT_EQ(AsInt32(*bar.Property(L"Scrolling")), 0);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommonControls, StatusBarPanelsReportTwipsAndTakeBevels) {
    Form form(L"f");
    StatusBar status(form, L"status");
    status.Move(0, 2400, 6000, 345);
    // Panels are numbered from 1: the first panel is widened to 1500 twips before two more are
    // added.
    status.PanelAt(1)->SetWidth(1500);
    status.AddPanel(L"中", 2250);
    status.AddPanel(L"end", 900);
    form.Show();
    Object* panels = AsObject(*status.Property(L"Panels"));
    ASSERT_NE(panels, nullptr);
    ASSERT_EQ(panels->Count(), 3);
    // Indexes outside 1..Count, here 0 and 4, yield null.
    EXPECT_EQ(panels->Item(0), nullptr);
    EXPECT_EQ(panels->Item(4), nullptr);
    struct Case {
        double left, width;
    };
    // Lefts follow from the widths: 0, then 1500, then 1500 + 2250 = 3750; the native right edges
    // are those sums, 1500, 3750 and 4650 twips, in pixels.
    const Case cases[] = {{0, 1500}, {1500, 2250}, {3750, 900}};
    int rights[3] = {};
    SendMessageW(status.hWnd(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    for (int i = 0; i < 3; ++i) {
        Object* panel = panels->Item(i + 1);
        EXPECT_EQ(Number(*panel, L"Left"), cases[i].left);
        EXPECT_EQ(Number(*panel, L"Width"), cases[i].width);
        EXPECT_EQ(rights[i], TwipsToPixelsX(cases[i].left + cases[i].width));
    }
    // A bevel written again with its value leaves the bar alone: nothing to repaint.
    Object* second = panels->Item(2);
    // Clears the update region, so any region found afterwards comes from the property writes.
    ValidateRect(status.hWnd(), nullptr);
    ASSERT_TRUE(second->SetProperty(L"Bevel", std::int32_t{1}));
    EXPECT_FALSE(GetUpdateRect(status.hWnd(), nullptr, FALSE));
    ASSERT_TRUE(second->SetProperty(L"Bevel", std::int32_t{0}));
    EXPECT_EQ(Number(*second, L"Bevel"), 0);
    // The second panel is native part 1; a Bevel of 0 shows as SBT_NOBORDERS in the high word of
    // its text length.
    EXPECT_EQ(HIWORD(SendMessageW(status.hWnd(), SB_GETTEXTLENGTHW, 1, 0)) & SBT_NOBORDERS,
              SBT_NOBORDERS);
    EXPECT_TRUE(GetUpdateRect(status.hWnd(), nullptr, FALSE)) << "a real change repaints";
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommonControls, TabStripReportsItsTabsAndTheClientAreaInTheFormScale) {
    // Runs once per scale mode; the code divides by the twips of one pixel for mode 1 and by 1
    // otherwise, so mode 1 values are read as twips and mode 3 as pixels.
    for (const std::int32_t mode : {1, 3}) {
        Form form(L"f");
        form.SetScaleMode(static_cast<ScaleMode>(mode));
        TabStrip tabs(form, L"tabs");
        tabs.Move(300, 450, 4500, 3000);
        tabs.AddTab(L"常规");
        tabs.AddTab(L"Advanced");
        std::vector<std::int32_t> clicks;
        tabs.OnClick = [&] { clicks.push_back(tabs.SelectedIndex()); };
        form.Show();
        Object* list = AsObject(*tabs.Property(L"Tabs"));
        ASSERT_EQ(list->Count(), 2);
        EXPECT_EQ(AsString(*list->Item(2)->Property(L"Caption")), L"Advanced");
        EXPECT_EQ(SendMessageW(tabs.hWnd(), TCM_GETITEMCOUNT, 0, 0), 2);
        // The tab row's height, from the control's Top and ClientTop in the form's scale.
        RECT row{};
        SendMessageW(tabs.hWnd(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        const double top = AsDouble(*tabs.Property(L"Top"));
        const double clientTop = AsDouble(*tabs.Property(L"ClientTop"));
        // The gap between ClientTop and Top, turned into pixels, must lie within 8 pixels at or
        // below the bottom of the tab row.
        const double pixels = (clientTop - top) / (mode == 1 ? PixelsToTwipsY(1) : 1);
        EXPECT_GE(pixels, row.bottom) << "the client area starts below the tabs";
        EXPECT_LT(pixels, row.bottom + 8);
        // The user picks the second tab.
        SendMessageW(tabs.hWnd(), TCM_SETCURSEL, 1, 0);
        NMHDR change{tabs.hWnd(), 0, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(form.hWnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
        // SelectedIndex is 1-based while the native selection is 0-based: native tab 1 reads as 2.
        EXPECT_EQ(tabs.SelectedIndex(), 2);
        EXPECT_TRUE(AsBool(*list->Item(2)->Property(L"Selected")));
        ASSERT_TRUE(list->Item(1)->SetProperty(L"Selected", true));
        EXPECT_EQ(SendMessageW(tabs.hWnd(), TCM_GETCURSEL, 0, 0), 0);
        // Both the notification and the write of Selected on tab 1 raise OnClick, giving 2 then 1.
        EXPECT_THAT(clicks, testing::ElementsAre(2, 1));
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
}

TEST(CommonControls, ListViewHeaderAnswersTheHeaderMessagesForItsColumns) {
    Form form(L"f");
    form.SetFont(MakeFont(L"宋体", 9, GB2312_CHARSET));
    ListView view(form, L"view");
    view.Move(0, 0, 6000, 3000);
    view.AddColumn(L"名称", 1500);
    view.AddColumn(L"Size", 900);
    view.AddItem(L"a.txt", {L"1"});
    form.Show();
    HWND header = view.HeaderWindow();
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
    RECT second{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    // Column widths of 1500 and 900 twips put the second header item from 1500 to 2400 twips, in
    // pixels.
    EXPECT_EQ(second.left, TwipsToPixelsX(1500));
    EXPECT_EQ(second.right, TwipsToPixelsX(2400));
    RECT headerRect{}, listRect{};
    GetWindowRect(header, &headerRect);
    GetWindowRect(view.ListWindow(), &listRect);
    EXPECT_GT(headerRect.bottom - headerRect.top, 0);
    EXPECT_EQ(listRect.top, headerRect.bottom) << "the rows start below the header";
    Object* columns = AsObject(*view.Property(L"ColumnHeaders"));
    ASSERT_EQ(columns->Count(), 2);
    EXPECT_EQ(AsString(*columns->Item(1)->Property(L"Text")), L"名称");
    EXPECT_EQ(columns->Item(3), nullptr);
    EXPECT_EQ(AsString(*view.Property(L"FontName")), L"宋体");
    EXPECT_EQ(SendMessageW(view.ListWindow(), LVM_GETITEMCOUNT, 0, 0), 1);
    // A column made wider in the header: the rows follow.
    HDITEMW wider{};
    wider.mask = HDI_WIDTH;
    wider.cxy = 150;
    // Widening native column 0 in the header must reach the list's column 0 and the first column's
    // Width, which is reported in twips.
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&wider));
    EXPECT_EQ(SendMessageW(view.ListWindow(), LVM_GETCOLUMNWIDTH, 0, 0), 150);
    EXPECT_EQ(Number(*columns->Item(1), L"Width"), PixelsToTwipsX(150));
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommonControls, ImageComboChoosesThroughItsInnerComboBox) {
    Form form(L"f");
    ImageCombo images(form, L"images");
    images.Move(0, 0, 2400, 330);
    // One item is added before the window exists and one after; the inner combo box must hold
    // both.
    images.AddItem(L"one");
    form.Show();
    images.AddItem(L"two");
    int clicks = 0;
    images.OnClick = [&] { ++clicks; };
    EXPECT_EQ(SendMessageW(images.ComboWindow(), CB_GETCOUNT, 0, 0), 2);
    // ListIndex is 0-based here: index 1 selects "two", the outer window answers CB_GETCURSEL with
    // the same index, and one click is raised.
    ASSERT_TRUE(images.SetProperty(L"ListIndex", std::int32_t{1}));
    EXPECT_EQ(AsString(*images.Property(L"Text")), L"two");
    EXPECT_EQ(SendMessageW(images.hWnd(), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(clicks, 1);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

// A drop-down's window reaches below its bounds by the height of its list, which the system
// takes as the list's room; moving the control after its window exists keeps that room.
TEST(CommonControls, DropDownsMovedAfterTheirWindowExistsKeepTheirList) {
    Form form(L"f");
    ComboBox combo(form, L"combo");
    ImageCombo images(form, L"images");
    form.Show();
    struct Case {
        const char* name;
        Control* control;
        HWND combo;
    };
    const Case cases[] = {{"combo box", &combo, combo.hWnd()},
                          {"image combo", &images, images.ComboWindow()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The move happens after Show, so it acts on an existing window, the case this test
        // covers.
        c.control->Move(150, 150, 2400, 330);
        RECT field{}, dropped{};
        GetWindowRect(c.combo, &field);
        SendMessageW(c.combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // Room for several items below the field (it had none for the image combo).
        EXPECT_GE(dropped.bottom - field.bottom, 100) << "the list's room";
    }
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(CommonControls, DataControlButtonsMoveOverTheRecords) {
    Form form(L"f");
    Adodc data(form, L"Adodc1");
    // At 15 twips per pixel, 3600 x 375 twips is 240 x 25 pixels.
    data.Move(0, 0, 3600, 375); // 240 x 25 px at 96 dpi
    data.Records().SetFields({L"Name", L"Version"});
    for (const wchar_t* version : {L"1.07", L"1.08", L"9.07"}) {
        data.Records().AddRecord({L"meteor", version});
    }
    int moves = 0;
    data.OnMoveComplete = [&] { ++moves; };
    form.Show();
    RECT client{};
    GetClientRect(data.hWnd(), &client);
    const int w = client.right;
    // The bands of the buttons, one-pixel gaps between the two of each end.
    struct Hit {
        int x, button;
    };
    // Button 0 covers x 0..19 and button 1 x 21..39, with x 20 and x 40 hitting nothing; buttons 2
    // and 3 sit at the right end, reaching w - 1, and the middle hits nothing.
    for (const Hit h :
         {Hit{0, 0}, Hit{19, 0}, Hit{20, -1}, Hit{21, 1}, Hit{39, 1}, Hit{40, -1}, Hit{w / 2, -1},
          Hit{w - 41, 2}, Hit{w - 22, 2}, Hit{w - 21, 3}, Hit{w - 1, 3}}) {
        EXPECT_EQ(data.ButtonAt(POINT{h.x, 10}), h.button) << h.x;
    }
    Object* records = AsObject(*data.Property(L"Recordset"));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(Number(*records, L"RecordCount"), 3);
    const auto at = [&] { return AsInt32(*records->Property(L"AbsolutePosition")); };
    struct Step {
        int x, position;
    };
    // Traced with three records: the last button goes to 3, button 1 steps back to 2 and 1 and
    // then stays at 1, button 2 goes to 2, button 0 to 1, and the middle hits no button.
    for (const Step s : {Step{w - 5, 3}, Step{30, 2}, Step{30, 1}, Step{30, 1}, Step{w - 30, 2},
                         Step{5, 1}, Step{w / 2, 1}}) {
        ClickAt(data.hWnd(), s.x, 10);
        EXPECT_EQ(at(), s.position) << s.x;
    }
    EXPECT_EQ(AsString(*records->Property(L"Version")), L"1.07");
    // Of the seven clicks, the repeated step back at record 1 and the click in the middle leave
    // the position unchanged, so five moves are counted.
    EXPECT_EQ(moves, 5) << "moves that stay put raise nothing";
    EXPECT_TRUE(AsBool(*data.Property(L"Enabled")));
    data.SetEnabled(false);
    // Clicking the last button while disabled must leave the position at 1.
    ClickAt(data.hWnd(), w - 5, 10);
    EXPECT_EQ(at(), 1) << "a disabled navigator takes no clicks";
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}
