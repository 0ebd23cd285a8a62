// The intrinsic controls on real windows: their class names, what the skin reads from them by
// name, check boxes, option-button groups per hosting window, text boxes, list and combo boxes,
// frames hosting controls, and the drive, directory and file lists.
#include "runtime/check_box.h"
#include "runtime/combo_box.h"
#include "runtime/file_lists.h"
#include "runtime/form.h"
#include "runtime/frame.h"
#include "runtime/list_box.h"
#include "runtime/option_button.h"
#include "runtime/text_box.h"
#include "tests/support/capture.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace runtime;

namespace {

using test::QuitPosted;

// Copies the window's class name into a 64-character buffer; every name the tests compare against
// is far shorter, so none is cut off.
std::wstring ClassOfWindow(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Sends what the system sends its parent when the user acts on a child control.
void Notify(const Control& c, WORD code) {
    // Packs the control's Id and the notification code into wParam and puts the child's handle in
    // lParam, the way the system reports a child's action to its parent, so the parent's handling
    // runs without a real user action.
    SendMessageW(GetParent(c.hWnd()), WM_COMMAND, MAKEWPARAM(c.Id(), code),
                 reinterpret_cast<LPARAM>(c.hWnd()));
}

// Sends the press and the release straight to the window at client pixel coordinates, skipping
// input queues and hit testing, so the click is handled before the call returns.
void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

} // namespace

TEST(Intrinsic, EachKindLivesUnderTheClassNamesTheSkinKnows) {
    // Each kind is built twice, once at run time and once at design time, because the class name's
    // prefix depends on form.DesignTime.
    for (const bool design : {false, true}) {
        Form form(L"f");
        form.DesignTime = design;
        CheckBox check(form, L"check");
        OptionButton option(form, L"option");
        TextBox text(form, L"text");
        ComboBox combo(form, L"combo");
        ListBox list(form, L"list");
        Frame frame(form, L"frame");
        DriveListBox drives(form, L"drives");
        DirListBox dirs(form, L"dirs");
        FileListBox files(form, L"files");
        form.Load();
        const std::pair<Control*, const wchar_t*> rows[] = {
            {&check, L"CheckBox"},      {&option, L"OptionButton"}, {&text, L"TextBox"},
            {&combo, L"ComboBox"},      {&list, L"ListBox"},        {&frame, L"Frame"},
            {&drives, L"DriveListBox"}, {&dirs, L"DirListBox"},     {&files, L"FileListBox"}};
        for (const auto& [control, kind] : rows) {
            // For example, the check box at design time is expected as L"Thunder" + L"CheckBox",
            // and at run time as L"ThunderRT6CheckBox".
            const std::wstring expected = std::wstring(design ? L"Thunder" : L"ThunderRT6") + kind;
            EXPECT_EQ(ClassOfWindow(control->hWnd()), expected);
            EXPECT_EQ(control->TypeName(), kind);
            // FromHandle must lead from the window back to the very object that created it.
            EXPECT_EQ(Control::FromHandle(control->hWnd()), control);
        }
        // A drop-down combo box has its edit field; a drop-down list has none.
        EXPECT_NE(FindWindowExW(combo.hWnd(), nullptr, L"Edit", nullptr), nullptr);
        // The drive list is given a drop-down list style, so FindWindowExW is expected to find no
        // Edit child inside it.
        EXPECT_EQ(FindWindowExW(drives.hWnd(), nullptr, L"Edit", nullptr), nullptr);
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
}

TEST(Intrinsic, AFrameAnswersWhatItsPainterReadsAndHostsItsControls) {
    Form form(L"f");
    // Every control on the form reads FontName as 宋体 unless it is given its own font, and the
    // frame is not.
    form.SetFont(MakeFont(L"宋体", 9, GB2312_CHARSET));
    Frame frame(form, L"Frame1");
    frame.Move(300, 300, 3000, 2000);
    frame.SetCaption(L"版本");
    CheckBox inside(frame, L"inside");
    inside.Move(150, 300, 1200, 300);
    // What the frame painter reads, by name.
    struct Case {
        const wchar_t* name;
        Variant value;
    };
    // These three are set first, so that the cases below check values that were written as well as
    // the defaults (BackColor, FontUnderline, BorderStyle).
    ASSERT_TRUE(frame.SetProperty(L"FontItalic", true));
    ASSERT_TRUE(frame.SetProperty(L"FontSize", 12.0));
    ASSERT_TRUE(frame.SetProperty(L"ForeColor", std::int32_t{0x0000FF}));
    const Case cases[] = {
        {L"Caption", std::wstring(L"版本")},
        {L"FontName", std::wstring(L"宋体")},
        {L"FontSize", 12.0},
        {L"FontItalic", true},
        {L"FontUnderline", false},
        {L"BackColor", static_cast<std::int32_t>(kSystemColorFlag | COLOR_BTNFACE)},
        {L"ForeColor", std::int32_t{0x0000FF}},
        {L"BorderStyle", std::int32_t{1}}};
    for (const Case& c : cases) {
        const auto read = frame.Property(c.name);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_TRUE(SameValue(*read, c.value)) << c.name;
    }
    form.Show();
    EXPECT_EQ(GetParent(inside.hWnd()), frame.hWnd());
    // Controls is flat and in creation order: the check box hosted by the frame follows the frame,
    // and its OwnerForm is still the form.
    EXPECT_THAT(form.Controls(), testing::ElementsAre(&frame, &inside));
    EXPECT_EQ(inside.OwnerForm(), &form);

    // The whole frame takes the mouse (a system group box lets it through).
    RECT r{};
    GetWindowRect(frame.hWnd(), &r);
    // WM_NCHITTEST takes screen coordinates, and GetWindowRect gives them, so this probes the
    // centre of the frame, away from any child.
    const LRESULT hit = SendMessageW(frame.hWnd(), WM_NCHITTEST, 0,
                                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(hit, HTCLIENT);

    // The etched edge runs through the middle of the caption's line; the caption in its colour
    // interrupts it; without a border neither is drawn.
    HDC dc = GetDC(frame.hWnd());
    // The frame's own Font object is selected so that tm.tmHeight is the caption's line height.
    SelectObject(dc, AsFont(*frame.Property(L"Font"))->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(frame.hWnd(), dc);
    // For example, a 16-pixel caption line puts the edge on row 8.
    const int edgeY = tm.tmHeight / 2;
    // Ten pixels in from the right, past the end of the caption, where only the edge line can lie.
    const int right = r.right - r.left - 10;
    const test::Dib bordered = test::PrintClient(frame.hWnd());
    EXPECT_EQ(bordered.pixel(right, edgeY), test::SysHex(COLOR_BTNSHADOW));
    EXPECT_EQ(bordered.pixel(3, edgeY), test::SysHex(COLOR_BTNSHADOW));
    // Counts pixels in the caption area, columns 8 to 39 and the full line height, that match the
    // ForeColor. A ForeColor set as 0x0000FF is expected in the captured image as 0xFF0000.
    int red = 0;
    for (int x = 8; x < 40; ++x) {
        for (int y = 0; y < tm.tmHeight; ++y) {
            red += bordered.pixel(x, y) == 0xFF0000u;
        }
    }
    EXPECT_GT(red, 10) << "the caption is drawn in the fore colour";
    // With no border, the same point along the edge's row is expected to show only the button-face
    // background.
    frame.SetBorderStyle(0);
    EXPECT_EQ(test::PrintClient(frame.hWnd()).pixel(right, edgeY), test::SysHex(COLOR_BTNFACE));
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Intrinsic, CheckBoxTogglesOnClickShowsGrayedAndPlacesItsBox) {
    Form form(L"f");
    CheckBox left(form, L"left"), right(form, L"right");
    left.Move(0, 0, 1500, 300);
    right.Move(0, 600, 1500, 300);
    // Alignment 1 puts the text before the box, which is expected to show as the BS_LEFTTEXT style
    // once the window exists.
    right.SetAlignment(1);
    int clicks = 0;
    left.OnClick = [&] { ++clicks; };
    form.Show();
    EXPECT_EQ(GetWindowLongW(left.hWnd(), GWL_STYLE) & BS_LEFTTEXT, 0);
    EXPECT_EQ(GetWindowLongW(right.hWnd(), GWL_STYLE) & BS_LEFTTEXT, BS_LEFTTEXT);
    struct Step {
        std::int32_t valueAfter;
        LRESULT shown;
    };
    // Three clicks in a row alternate Value through 1, 0, 1, and the button's own check state
    // follows each time.
    for (const Step s : {Step{1, BST_CHECKED}, Step{0, BST_UNCHECKED}, Step{1, BST_CHECKED}}) {
        ClickAt(left.hWnd(), 5, 5);
        EXPECT_EQ(left.Value(), s.valueAfter);
        EXPECT_EQ(SendMessageW(left.hWnd(), BM_GETCHECK, 0, 0), s.shown);
    }
    EXPECT_EQ(clicks, 3);
    // Value 2 shows as the indeterminate (grayed) state. Setting it by code also raises OnClick,
    // so clicks goes from 3 to 4.
    ASSERT_TRUE(left.SetProperty(L"Value", std::int32_t{2}));
    EXPECT_EQ(SendMessageW(left.hWnd(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(clicks, 4) << "a change by code clicks too";
    ClickAt(left.hWnd(), 5, 5);
    EXPECT_EQ(left.Value(), 1) << "a grayed box is checked by a click";
    // After the refused value, Value keeps the 1 set by the preceding click.
    left.SetValue(7);
    EXPECT_EQ(left.Value(), 1) << "values outside 0 to 2 are refused";
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

// Option buttons are grouped by the window that hosts them. Here a and b sit on the form and c and
// d sit in the frame, so there are two groups.
TEST(Intrinsic, OptionButtonsGroupByTheWindowHostingThem) {
    Form form(L"f");
    OptionButton a(form, L"a"), b(form, L"b");
    Frame frame(form, L"frame");
    frame.Move(0, 1200, 3000, 1500);
    OptionButton c(frame, L"c"), d(frame, L"d");
    a.Move(0, 0, 1500, 300);
    b.Move(0, 400, 1500, 300);
    c.Move(100, 300, 1500, 300);
    d.Move(100, 700, 1500, 300);
    std::vector<std::wstring> clicks;
    for (OptionButton* o : {&a, &b, &c, &d}) {
        // Each handler captures its own button pointer, so the log holds the name of whichever
        // button raised the click.
        o->OnClick = [&clicks, o] { clicks.push_back(o->Name()); };
    }
    form.Show();
    const auto values = [&] {
        return std::vector<bool>{a.Value(), b.Value(), c.Value(), d.Value()};
    };
    const auto tabStops = [&] {
        std::vector<bool> stops;
        for (OptionButton* o : {&a, &b, &c, &d}) {
            stops.push_back((GetWindowLongW(o->hWnd(), GWL_STYLE) & WS_TABSTOP) != 0);
        }
        return stops;
    };
    EXPECT_THAT(tabStops(), testing::ElementsAre(true, false, true, false))
        << "while none is chosen, the first of each group";
    // Choosing c in the frame leaves b chosen on the form, because the groups are independent.
    ClickAt(b.hWnd(), 5, 5);
    ClickAt(c.hWnd(), 5, 5);
    EXPECT_THAT(values(), testing::ElementsAre(false, true, true, false));
    ClickAt(a.hWnd(), 5, 5);
    EXPECT_THAT(values(), testing::ElementsAre(true, false, true, false));
    // Choosing d by code clears only c, its neighbour in the frame, and it also raises d's click.
    ASSERT_TRUE(d.SetProperty(L"Value", true));
    EXPECT_THAT(values(), testing::ElementsAre(true, false, false, true));
    EXPECT_EQ(SendMessageW(c.hWnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(d.hWnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Once a group has a choice, the tab stop moves to the chosen button: a on the form and d in
    // the frame.
    EXPECT_THAT(tabStops(), testing::ElementsAre(true, false, false, true));
    ClickAt(d.hWnd(), 5, 5); // already chosen: no change, no click
    // Only real changes raise a click: the second press on the already-chosen d adds nothing after
    // "d".
    EXPECT_THAT(clicks, testing::ElementsAre(L"b", L"c", L"a", L"d"));
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Intrinsic, TextBoxFollowsTypingAndCode) {
    Form form(L"f");
    TextBox plain(form, L"plain"), flat(form, L"flat");
    plain.Move(0, 0, 2000, 300);
    flat.Move(0, 600, 2000, 300);
    // BorderStyle and Locked are set before Show, so the window created at Show starts without the
    // client edge and read-only.
    flat.BorderStyle = 0;
    flat.Locked = true;
    // The text is set before the OnChange handler is attached, so this change is not counted.
    plain.SetText(L"ab");
    int changes = 0;
    plain.OnChange = [&] { ++changes; };
    form.Show();
    EXPECT_TRUE(GetWindowLongW(plain.hWnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongW(flat.hWnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongW(flat.hWnd(), GWL_STYLE) & ES_READONLY);
    SetFocus(plain.hWnd());
    SendMessageW(plain.hWnd(), EM_SETSEL, 2, 2);
    // The caret was put at 2, after "ab", so the typed character becomes the third: "abc".
    SendMessageW(plain.hWnd(), WM_CHAR, L'c', 1);
    EXPECT_EQ(plain.Text(), L"abc");
    EXPECT_EQ(AsString(*plain.Property(L"Text")), L"abc");
    EXPECT_FALSE(plain.Property(L"Caption").has_value()) << "a text box has Text, no Caption";
    ASSERT_TRUE(plain.SetProperty(L"Text", std::wstring(L"转换")));
    wchar_t shown[16];
    GetWindowTextW(plain.hWnd(), shown, 16);
    EXPECT_STREQ(shown, L"转换");
    // Two changes are counted: the typed 'c' and the Text written by name.
    EXPECT_EQ(changes, 2);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Intrinsic, ListAndComboBoxesKeepTheirItemsAndTheChoice) {
    Form form(L"f");
    ListBox list(form, L"list");
    ComboBox combo(form, L"combo");
    list.Move(0, 0, 2000, 1500);
    combo.Move(0, 1800, 2000, 315);
    combo.Style = 2;
    for (const wchar_t* item : {L"1.07", L"1.08", L"9.07"}) {
        list.AddItem(item);
        combo.AddItem(item);
    }
    // Inserting at index 0 gives "first", "1.07", "1.08", "9.07", so ListIndex 1 is "1.07".
    list.AddItem(L"first", 0);
    list.SetListIndex(1);
    std::vector<std::wstring> log;
    list.OnClick = [&] { log.push_back(L"list " + list.List(list.ListIndex())); };
    combo.OnClick = [&] { log.push_back(L"combo " + combo.Text()); };
    form.Show();
    EXPECT_EQ(SendMessageW(list.hWnd(), LB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(list.hWnd(), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo.hWnd(), CB_GETCOUNT, 0, 0), 3);

    // A real click on the list's third item.
    const auto itemHeight = static_cast<int>(SendMessageW(list.hWnd(), LB_GETITEMHEIGHT, 0, 0));
    // Clicks at y = 2.5 item heights, the middle of the third row. For example, with 16-pixel
    // items that is y = 40, which is index 2, "1.08".
    ClickAt(list.hWnd(), 5, itemHeight * 2 + itemHeight / 2);
    EXPECT_EQ(list.ListIndex(), 2);
    // The user picks in the combo box.
    SendMessageW(combo.hWnd(), CB_SETCURSEL, 2, 0);
    Notify(combo, CBN_SELCHANGE);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(AsString(*combo.Property(L"Text")), L"9.07");
    // By code, and an unchanged choice clicks nothing.
    ASSERT_TRUE(combo.SetProperty(L"ListIndex", std::int32_t{0}));
    combo.SetListIndex(0);
    EXPECT_EQ(SendMessageW(combo.hWnd(), CB_GETCURSEL, 0, 0), 0);
    // Removing the item above the choice moves the choice from index 2 to 1, and that shift raises
    // no click.
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1) << "the chosen item keeps its place";
    EXPECT_EQ(AsInt32(*list.Property(L"ListCount")), 3);
    EXPECT_THAT(log, testing::ElementsAre(L"list 1.08", L"combo 9.07", L"combo 1.07"));
    list.Clear();
    // Clear leaves no choice, which is index -1.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(SendMessageW(list.hWnd(), LB_GETCOUNT, 0, 0), 0);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Intrinsic, DriveDirectoryAndFileListsShowTheFolders) {
    namespace fs = std::filesystem;
    const test::TempFolder folder(L"tarnvik-lists");
    // A folder below the current one, so that showing it is a change.
    const fs::path base = fs::path(folder.path()) / L"lists";
    // Only the three visible subfolders, A, b and c, are expected to be listed by the directory
    // list.
    for (const wchar_t* folder : {L"b", L"A", L"c", L"hidden"}) {
        fs::create_directories(base / folder);
    }
    SetFileAttributesW((base / L"hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    for (const wchar_t* file : {L"x.txt", L"Y.TXT", L"z.dat", L"secret.txt"}) {
        // Each file gets one byte. Only the two .txt files that are not hidden should match *.txt.
        std::ofstream(base / file) << "1";
    }
    SetFileAttributesW((base / L"secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    Form form(L"f");
    DriveListBox drives(form, L"drives");
    DirListBox dirs(form, L"dirs");
    FileListBox files(form, L"files");
    dirs.Move(0, 0, 3000, 3000);
    int changes = 0;
    dirs.OnChange = [&] { ++changes; };
    // The first path is accepted and counted as a change. A path that does not exist is refused
    // and is not counted.
    ASSERT_TRUE(dirs.SetPath(base.wstring()));
    EXPECT_FALSE(dirs.SetPath((base / L"missing").wstring()));
    ASSERT_TRUE(files.SetPath(base.wstring()));
    files.SetPattern(L"*.txt");
    form.Show();

    // The drive of the current folder is chosen, listed as "x:" with its label, if any.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // Drive() is expected to start with the lower-case drive letter and a colon.
    EXPECT_EQ(drives.Drive().substr(0, 2),
              std::wstring{static_cast<wchar_t>(towlower(current[0]))} + L":");

    // Ancestors down to the folder, then its subfolders (no hidden one), sorted.
    const std::int32_t count = dirs.ListCount();
    ASSERT_GE(count, 4);
    std::vector<std::wstring> subfolders;
    // The last three entries are the subfolders, after the ancestors and the folder itself.
    for (std::int32_t i = count - 3; i < count; ++i) {
        subfolders.push_back(fs::path(dirs.EntryPath(i)).filename().wstring());
    }
    EXPECT_THAT(subfolders, testing::ElementsAre(L"A", L"b", L"c"));
    EXPECT_EQ(fs::path(dirs.EntryPath(dirs.ListIndex())), base) << "the folder shown is chosen";
    // A root such as "C:\" is three characters long.
    EXPECT_EQ(dirs.EntryPath(0).size(), 3u) << "the root comes first";
    EXPECT_EQ(SendMessageW(dirs.hWnd(), LB_GETCOUNT, 0, 0), count);

    // Opening a subfolder shows it.
    SendMessageW(dirs.hWnd(), LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
    // A double-click on the chosen entry opens it. This is the second change, after the first
    // SetPath.
    Notify(dirs, LBN_DBLCLK);
    EXPECT_EQ(fs::path(dirs.Path()), base / L"c");
    EXPECT_EQ(AsString(*dirs.Property(L"Path")), dirs.Path());
    EXPECT_EQ(changes, 2);

    // Plain files matching the pattern, without regard to case; hidden ones are left out.
    std::vector<std::wstring> listed;
    // The file list still lists base, not c, because nothing here ties it to the directory list.
    for (std::int32_t i = 0; i < files.ListCount(); ++i) {
        listed.push_back(files.List(i));
    }
    EXPECT_THAT(listed, testing::ElementsAre(L"x.txt", L"Y.TXT"));
    files.SetListIndex(1);
    EXPECT_EQ(AsString(*files.Property(L"FileName")), L"Y.TXT");
    // Changing the pattern filters the files again: only z.dat matches, both in ListCount and in
    // the system list box.
    files.SetPattern(L"*.dat");
    EXPECT_EQ(files.ListCount(), 1);
    EXPECT_EQ(SendMessageW(files.hWnd(), LB_GETCOUNT, 0, 0), 1);
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}
