// The skin host on real forms: its property bag, the controls it takes and the engines it makes,
// the form's "ColorScheme" window property, and the skinning of the message boxes and input
// boxes a skinned form owns.
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/input_box.h"
#include "runtime/label.h"
#include "runtime/msgbox.h"
#include "runtime/list_view.h"
#include "runtime/picture_box.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "skin/draw/functions.h"
#include "skin/engine/engine.h"
#include "skin/engine/vantrel.h"
#include "tests/support/capture.h"
#include "tests/support/modal.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using runtime::Variant;
using skin::Vantrel;

namespace {

// Unloads a test form and takes back the end of the program its unload announces, so that the
// next message box of the test run is not closed by it at once.
void UnloadForm(runtime::Form& form) {
    form.Unload();
    test::QuitPosted();
}

// The subclassing service's count of attachments (client and message pairs) on a window: how
// many subscriptions the engines on it hold.
int Attachments(HWND window) {
    const std::wstring name =
        L"C" + std::to_wstring(static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(window)));
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, name.c_str())));
}

std::optional<INT_PTR> SchemeProperty(HWND window) {
    if (HANDLE value = GetPropA(window, skin::cVantrelEngine::kSchemeProperty)) {
        return reinterpret_cast<INT_PTR>(value);
    }
    return std::nullopt;
}

// A windowless control that calls itself "Adodc": the host takes a data control by its type
// name alone, whatever its window.
class DataControl : public runtime::Control {
public:
    DataControl(runtime::Container& parent, std::wstring name) : Control(parent, std::move(name)) {}
    std::wstring_view TypeName() const override { return L"Adodc"; }
};

// Every setting of the host as the bag gives it: the scheme, then each switch by name.
std::vector<std::pair<std::wstring, Variant>> AllProperties(const Vantrel& host) {
    std::vector<std::pair<std::wstring, Variant>> all{
        {L"ColorScheme", Variant(host.ColorScheme())}};
    for (int s = 0; s < Vantrel::SettingCount; ++s) {
        const auto setting = static_cast<Vantrel::Setting>(s);
        all.emplace_back(Vantrel::NameOf(setting), Variant(host.Get(setting)));
    }
    return all;
}

std::vector<std::wstring> Keys(const runtime::PropertyBag& bag) {
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : bag.Entries()) {
        keys.push_back(key);
    }
    return keys;
}

runtime::PropertyBag Bag(std::initializer_list<std::pair<const wchar_t*, Variant>> entries) {
    runtime::PropertyBag bag;
    for (const auto& [key, value] : entries) {
        bag.WriteProperty(key, value);
    }
    return bag;
}

} // namespace

// --- The property bag --------------------------------------------------------------------------

TEST(VantrelBag, NewHostStartsWithCommonDialogOffAndStoresOnlyWhatDiffersFromTheWriteDefaults) {
    runtime::Form form(L"f");
    Vantrel host(form, L"Vantrel1");
    form.Load();
    EXPECT_EQ(host.ColorScheme(), 2);
    for (int s = 0; s < Vantrel::SettingCount; ++s) {
        const auto setting = static_cast<Vantrel::Setting>(s);
        const bool off = setting == Vantrel::IDE || setting == Vantrel::EngineStarted ||
                         setting == Vantrel::Common_Dialog;
        EXPECT_EQ(host.Get(setting), !off) << std::wstring(Vantrel::NameOf(setting));
    }
    const runtime::PropertyBag bag = host.SaveProperties();
    EXPECT_THAT(Keys(bag), testing::ElementsAre(L"ColorScheme", L"Common_Dialog"));
    EXPECT_EQ(runtime::AsInt32(bag.ReadProperty(L"ColorScheme")), 2);
    EXPECT_EQ(bag.ReadProperty(L"Common_Dialog"), Variant(false));
    UnloadForm(form);
}

TEST(VantrelBag, ReadsEachKeyWithItsReadDefaultAndWritesBackInWritingOrder) {
    // A stored host with no key but the scheme has every switch on, IDE and EngineStarted off;
    // `flipped` lists the settings a case reads otherwise.
    struct Case {
        const char* what;
        runtime::PropertyBag stored;
        std::int32_t scheme;
        std::vector<Vantrel::Setting> flipped;
        std::vector<std::wstring> written; // keys of the saved bag, in order
    };
    const Case cases[] = {
        // The two windows of the program store only the scheme: every switch comes out on,
        // Common_Dialog too, though a new host has it off; the scheme is written back although
        // it equals its read default.
        {"scheme only, in another letter case",
         Bag({{L"colorscheme", Variant(std::int32_t{2})}}),
         2,
         {},
         {L"ColorScheme"}},
        {"empty bag", Bag({}), 2, {}, {L"ColorScheme"}},
        // A scheme equal to the write default is not stored, so it would read back as 2.
        {"scheme 0", Bag({{L"ColorScheme", Variant(std::int32_t{0})}}), 0, {}, {}},
        // Out of range is passed on untouched; Booleans may be stored as numbers.
        {"scheme 7, switches off, IDE and started on",
         Bag({{L"ColorScheme", Variant(std::int32_t{7})},
              {L"DirListBoxControl", Variant(false)},
              {L"IDE", Variant(true)},
              {L"ButtonControl", Variant(std::int32_t{0})},
              {L"EngineStarted", Variant(std::int32_t{-1})},
              {L"common_dialog", Variant(false)},
              {L"MsgBox_InputBox", Variant(false)}}),
         7,
         {Vantrel::IDE, Vantrel::EngineStarted, Vantrel::ButtonControl, Vantrel::DirListBoxControl,
          Vantrel::Common_Dialog, Vantrel::MsgBox_InputBox},
         {L"ColorScheme", L"IDE", L"EngineStarted", L"MsgBox_InputBox", L"Common_Dialog",
          L"ButtonControl", L"DirListBoxControl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Form form(L"f");
        Vantrel host(form, L"Vantrel1");
        host.SetStoredProperties(c.stored);
        form.Load();
        EXPECT_EQ(host.ColorScheme(), c.scheme);
        for (int s = 0; s < Vantrel::SettingCount; ++s) {
            const auto setting = static_cast<Vantrel::Setting>(s);
            const bool baseline = setting != Vantrel::IDE && setting != Vantrel::EngineStarted;
            const bool flipped =
                std::find(c.flipped.begin(), c.flipped.end(), setting) != c.flipped.end();
            EXPECT_EQ(host.Get(setting), baseline != flipped)
                << std::wstring(Vantrel::NameOf(setting));
        }
        EXPECT_EQ(Keys(host.SaveProperties()), c.written);
        UnloadForm(form);
    }
}

TEST(VantrelBag, ReadingMarksEveryPropertyChangedInReadingOrder) {
    runtime::Form form(L"f");
    Vantrel host(form, L"Vantrel1");
    host.SetStoredProperties(Bag({{L"ColorScheme", Variant(std::int32_t{3})}}));
    form.Load();
    EXPECT_THAT(host.ChangedProperties(),
                testing::ElementsAre(L"ColorScheme", L"IDE", L"MsgBox_InputBox", L"Common_Dialog",
                                     L"TextControl", L"PictureControl", L"FrameControl",
                                     L"ButtonControl", L"CheckControl", L"OptionControl",
                                     L"ComboBoxControl", L"DriveListBoxControl", L"TabStripControl",
                                     L"StatusBarControl", L"ProgressBarControl", L"SliderControl",
                                     L"ImageComboControl", L"ListBoxControl", L"DirListBoxControl",
                                     L"FileListBoxControl", L"ListViewControl", L"EngineStarted"));
    UnloadForm(form);
}

TEST(VantrelBag, PropertiesByNameIgnoreCaseAndEveryWriteIsMarkedChanged) {
    runtime::Form form(L"f");
    Vantrel host(form, L"Vantrel1");
    form.Load();
    ASSERT_TRUE(host.ChangedProperties().empty()); // a new host sets itself up unmarked
    EXPECT_TRUE(host.SetProperty(L"colorscheme", Variant(std::int32_t{4})));
    EXPECT_TRUE(host.SetProperty(L"SLIDERCONTROL", Variant(false)));
    EXPECT_TRUE(host.SetProperty(L"Common_Dialog", Variant(std::int32_t{-1})));
    EXPECT_FALSE(host.SetProperty(L"NoSuchSetting", Variant(true)));
    EXPECT_EQ(host.ColorScheme(), 4);
    EXPECT_FALSE(host.Get(Vantrel::SliderControl));
    EXPECT_TRUE(host.Get(Vantrel::Common_Dialog));
    EXPECT_THAT(host.ChangedProperties(),
                testing::ElementsAre(L"ColorScheme", L"SliderControl", L"Common_Dialog"));
    for (const auto& [name, value] : AllProperties(host)) {
        ASSERT_TRUE(host.Property(name).has_value()) << name;
        EXPECT_TRUE(runtime::SameValue(*host.Property(name), value)) << name;
    }
    UnloadForm(form);
}

TEST(Vantrel, KeepsItsOwnSizeAndIsNeverSeenOrFocusedAtRunTime) {
    runtime::Form form(L"f");
    runtime::CommandButton button(form, L"Command1");
    Vantrel host(form, L"Vantrel1");
    host.Move(240, 2160, 100, 100);
    form.Show();
    EXPECT_EQ(host.Width(), Vantrel::kWidth);
    EXPECT_EQ(host.Height(), Vantrel::kHeight);
    EXPECT_EQ(host.Left(), 240);
    EXPECT_FALSE(IsWindowVisible(host.hWnd()));
    EXPECT_EQ(GetFocus(), button.hWnd());
    host.Move(480, 0, 50, 5000); // resized on a live window: snaps back
    RECT r{};
    GetWindowRect(host.hWnd(), &r);
    EXPECT_EQ(r.right - r.left, 249);
    EXPECT_EQ(r.bottom - r.top, 41);
    EXPECT_EQ(host.Left(), 480);
    UnloadForm(form);
}

// --- InitSubClassing and EndVantrelSubClassing ---------------------------------------------------

namespace {

// A stored host with every switch as given and the dialog engines off unless asked for.
runtime::PropertyBag Switches(std::initializer_list<Vantrel::Setting> off, bool dialogs = false) {
    runtime::PropertyBag bag;
    bag.WriteProperty(L"ColorScheme", Variant(std::int32_t{3}));
    bag.WriteProperty(L"MsgBox_InputBox", Variant(dialogs));
    bag.WriteProperty(L"Common_Dialog", Variant(dialogs));
    for (Vantrel::Setting s : off) {
        bag.WriteProperty(Vantrel::NameOf(s), Variant(false));
    }
    return bag;
}

} // namespace

TEST(VantrelInit, FormWithOnlyALabelGetsNoControlEngineButTheSchemeProperty) {
    for (const bool dialogs : {false, true}) {
        SCOPED_TRACE(dialogs ? "with the dialog engines" : "without the dialog engines");
        runtime::Form form(L"f");
        runtime::Label label(form, L"Label1");
        Vantrel host(form, L"Vantrel1");
        host.SetStoredProperties(Switches({}, dialogs));
        form.Load();
        ASSERT_FALSE(SchemeProperty(form.hWnd()).has_value());
        host.InitSubClassing();
        // The message-box and common-dialog engines are the only ones, both bound to the form.
        EXPECT_EQ(host.EngineCount(), dialogs ? 2u : 0u);
        EXPECT_EQ(host.Get(Vantrel::EngineStarted), dialogs);
        EXPECT_EQ(Attachments(form.hWnd()) > 0, dialogs);
        EXPECT_EQ(SchemeProperty(form.hWnd()), std::optional<INT_PTR>(3));
        UnloadForm(form);
    }
}

TEST(VantrelClasses, EachKnownClassIsSwitchedByItsSettingAndLetterCaseCounts) {
    struct Row {
        const wchar_t* windowClass;
        Vantrel::Setting setting;
    };
    const Row rows[] = {
        {L"ThunderListBox", Vantrel::ListBoxControl},
        {L"ThunderRT6ListBox", Vantrel::ListBoxControl},
        {L"ThunderCommandButton", Vantrel::ButtonControl},
        {L"ThunderRT6CommandButton", Vantrel::ButtonControl},
        {L"Button", Vantrel::ButtonControl},
        {L"ThunderFrame", Vantrel::FrameControl},
        {L"ThunderRT6Frame", Vantrel::FrameControl},
        {L"ThunderOptionButton", Vantrel::OptionControl},
        {L"ThunderRT6OptionButton", Vantrel::OptionControl},
        {L"Slider20WndClass", Vantrel::SliderControl},
        {L"ThunderTextBox", Vantrel::TextControl},
        {L"ThunderRT6TextBox", Vantrel::TextControl},
        {L"Edit", Vantrel::TextControl},
        {L"ThunderCheckBox", Vantrel::CheckControl},
        {L"ThunderRT6CheckBox", Vantrel::CheckControl},
        {L"TabStrip20WndClass", Vantrel::TabStripControl},
        {L"TabStripWndClass", Vantrel::TabStripControl},
        {L"ThunderComboBox", Vantrel::ComboBoxControl},
        {L"ThunderRT6ComboBox", Vantrel::ComboBoxControl},
        {L"ComboBox", Vantrel::ComboBoxControl},
        {L"ImageCombo20WndClass", Vantrel::ImageComboControl},
        {L"ProgressBar20WndClass", Vantrel::ProgressBarControl},
        {L"ListView20WndClass", Vantrel::ListViewControl},
        {L"StatusBar20WndClass", Vantrel::StatusBarControl},
        {L"ThunderDirListBox", Vantrel::DirListBoxControl},
        {L"ThunderRT6DirListBox", Vantrel::DirListBoxControl},
        {L"ThunderDriveListBox", Vantrel::DriveListBoxControl},
        {L"ThunderRT6DriveListBox", Vantrel::DriveListBoxControl},
        {L"ThunderFileListBox", Vantrel::FileListBoxControl},
        {L"ThunderRT6FileListBox", Vantrel::FileListBoxControl},
        {L"ThunderPictureBox", Vantrel::PictureControl},
        {L"ThunderPictureBoxDC", Vantrel::PictureControl},
        {L"ThunderRT6PictureBoxDC", Vantrel::PictureControl},
        // Not known: other letter case, the data control's class (taken by type name only),
        // the host's own class and the classes of dialogs and of the system's list view.
        {L"slider20wndclass", Vantrel::SettingCount},
        {L"BUTTON", Vantrel::SettingCount},
        {L"AdodcWndClass", Vantrel::SettingCount},
        {L"ThunderRT6UserControlDC", Vantrel::SettingCount},
        {L"#32770", Vantrel::SettingCount},
        {L"SysListView32", Vantrel::SettingCount},
        {L"", Vantrel::SettingCount},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Vantrel::SettingForClass(row.windowClass), row.setting)
            << std::wstring(row.windowClass);
    }
}

TEST(VantrelInit, TakesControlsWhoseSwitchIsOnAndTheDataControlWhateverTheSwitches) {
    constexpr Vantrel::Setting kAllKinds[] = {
        Vantrel::TextControl,        Vantrel::ListBoxControl,    Vantrel::PictureControl,
        Vantrel::FrameControl,       Vantrel::ButtonControl,     Vantrel::CheckControl,
        Vantrel::OptionControl,      Vantrel::ComboBoxControl,   Vantrel::DriveListBoxControl,
        Vantrel::TabStripControl,    Vantrel::StatusBarControl,  Vantrel::ProgressBarControl,
        Vantrel::SliderControl,      Vantrel::ImageComboControl, Vantrel::ListViewControl,
        Vantrel::FileListBoxControl, Vantrel::DirListBoxControl,
    };
    struct Case {
        const char* what;
        std::vector<Vantrel::Setting> off;
        bool buttonTaken, pictureTaken;
    };
    const std::vector<Vantrel::Setting> all(std::begin(kAllKinds), std::end(kAllKinds));
    std::vector<Vantrel::Setting> allButPicture = all;
    allButPicture.erase(
        std::find(allButPicture.begin(), allButPicture.end(), Vantrel::PictureControl));
    const Case cases[] = {
        {"every switch on", {}, true, true},
        {"buttons off", {Vantrel::ButtonControl}, false, true},
        {"every switch off but pictures", allButPicture, false, true},
        {"every switch off", all, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Form form(L"f");
        runtime::CommandButton button(form, L"Command1");
        runtime::PictureBox picture(form, L"Picture1");
        runtime::Label windowless(form, L"Label1");
        DataControl data(form, L"Adodc1");
        Vantrel host(form, L"Vantrel1");
        runtime::PropertyBag bag = Switches({});
        for (Vantrel::Setting s : c.off) {
            bag.WriteProperty(Vantrel::NameOf(s), Variant(false));
        }
        host.SetStoredProperties(std::move(bag));
        picture.Move(240, 1200, 1200, 600);
        form.Load();
        host.InitSubClassing();
        // The data control always, inert here as it has no window; the label never.
        EXPECT_EQ(host.EngineCount(), 1u + c.buttonTaken + c.pictureTaken);
        EXPECT_TRUE(host.Get(Vantrel::EngineStarted));
        EXPECT_EQ(Attachments(button.hWnd()) > 0, c.buttonTaken);
        EXPECT_EQ(Attachments(picture.hWnd()) > 0, c.pictureTaken);
        UnloadForm(form);
    }
}

TEST(VantrelInit, SecondCallDoublesTheEnginesAndEndReleasesThemOnlyOnceStarted) {
    runtime::Form form(L"f");
    runtime::CommandButton button1(form, L"Command1");
    runtime::CommandButton button2(form, L"Command2");
    runtime::Label label(form, L"Label1");
    Vantrel host(form, L"Vantrel1");
    host.SetStoredProperties(Switches({}, true));
    form.Load();

    host.EndVantrelSubClassing(); // nothing started: nothing to do
    EXPECT_EQ(host.EngineCount(), 0u);
    EXPECT_EQ(host.ChangedProperties().size(), 22u) << "only the bag's reads are marked";

    host.InitSubClassing();
    ASSERT_EQ(host.EngineCount(), 4u); // two buttons, the message-box and common-dialog owners
    const int perButton = Attachments(button1.hWnd());
    const int onForm = Attachments(form.hWnd());
    EXPECT_GT(perButton, 0);
    EXPECT_EQ(Attachments(button2.hWnd()), perButton);
    EXPECT_GT(onForm, 0);

    host.InitSubClassing();
    EXPECT_EQ(host.EngineCount(), 8u);
    EXPECT_EQ(Attachments(button1.hWnd()), 2 * perButton);
    EXPECT_EQ(Attachments(button2.hWnd()), 2 * perButton);
    EXPECT_EQ(Attachments(form.hWnd()), 2 * onForm);

    // With EngineStarted cleared, End leaves the engines where they are.
    host.Set(Vantrel::EngineStarted, false);
    host.EndVantrelSubClassing();
    EXPECT_EQ(host.EngineCount(), 8u);
    EXPECT_EQ(Attachments(button1.hWnd()), 2 * perButton);

    host.Set(Vantrel::EngineStarted, true);
    const std::size_t changes = host.ChangedProperties().size();
    host.EndVantrelSubClassing();
    EXPECT_EQ(host.EngineCount(), 0u);
    EXPECT_EQ(Attachments(button1.hWnd()), 0);
    EXPECT_EQ(Attachments(button2.hWnd()), 0);
    EXPECT_EQ(Attachments(form.hWnd()), 0);
    EXPECT_FALSE(host.Get(Vantrel::EngineStarted));
    EXPECT_THAT(std::vector<std::wstring>(host.ChangedProperties().begin() + changes,
                                          host.ChangedProperties().end()),
                testing::ElementsAre(L"EngineStarted"));
    EXPECT_TRUE(SchemeProperty(form.hWnd()).has_value()) << "the form keeps its scheme";
    UnloadForm(form);
}

// --- Message boxes and input boxes owned by a skinned form
// ----------------------------------------

namespace {

std::vector<HWND> ChildrenOfClass(HWND parent, std::wstring_view className) {
    std::vector<HWND> found;
    for (HWND child = FindWindowExW(parent, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(parent, child, nullptr, nullptr)) {
        if (Functions::GetWindowClass(child) == className) {
            found.push_back(child);
        }
    }
    return found;
}

// The colour of a skinned button's outer border, midway along its top edge.
std::uint32_t TopBorder(HWND button) {
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r{};
    GetClientRect(button, &r);
    return test::PixelOf(button, r.right / 2, 0);
}

constexpr std::uint32_t kBlueBorder = 0x003C73;
constexpr std::uint32_t kOliveBorder = 0x376206;

bool HasBorder(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) != 0 ||
           (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// A shown form with a host in `scheme` and nothing else to skin.
struct SkinnedForm {
    explicit SkinnedForm(std::int32_t scheme) {
        runtime::PropertyBag bag;
        bag.WriteProperty(L"ColorScheme", Variant(scheme));
        host.SetStoredProperties(std::move(bag));
        form.OnLoad = [this] { host.InitSubClassing(); };
        form.Show();
    }
    ~SkinnedForm() { UnloadForm(form); }
    runtime::Form form{L"f"};
    Vantrel host{form, L"Vantrel1"};
};

} // namespace

TEST(DialogSkinning, YesNoBoxButtonsGetEnginesInTheOwnerFormsScheme) {
    struct Case {
        const char* what;
        std::int32_t scheme;
        bool dropProperty; // the form loses its "ColorScheme" property before the box shows
        std::uint32_t border;
    };
    const Case cases[] = {
        {"olive green form", 3, false, kOliveBorder},
        {"blue form", 2, false, kBlueBorder},
        {"form without the property: scheme 2", 3, true, kBlueBorder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinnedForm skinned(c.scheme);
        if (c.dropProperty) {
            RemovePropA(skinned.form.hWnd(), skin::cVantrelEngine::kSchemeProperty);
        }
        int buttonsSeen = 0;
        test::WhileModal during([&](HWND box) {
            EXPECT_EQ(GetWindow(box, GW_OWNER), skinned.form.hWnd());
            const std::vector<HWND> buttons = ChildrenOfClass(box, L"Button");
            buttonsSeen = static_cast<int>(buttons.size());
            for (HWND button : buttons) {
                EXPECT_GT(Attachments(button), 0);
                EXPECT_EQ(TopBorder(button), c.border);
            }
            // The icon and the text are left alone.
            for (HWND other : ChildrenOfClass(box, L"Static")) {
                EXPECT_EQ(Attachments(other), 0);
            }
            SendMessageW(buttons.back(), BM_CLICK, 0, 0);
        });
        const int answer = runtime::MsgBox(skinned.form.hWnd(), L"您确认将当前版本转换为1.08",
                                           MB_YESNO, L"系统信息");
        EXPECT_EQ(answer, IDNO);
        EXPECT_EQ(buttonsSeen, 2);
    }
}

TEST(DialogSkinning, InputBoxEditLosesItsBorderAndItsButtonsAreSkinned) {
    SkinnedForm skinned(2);
    bool seen = false;
    test::WhileModal during([&](HWND box) {
        seen = true;
        HWND edit = GetDlgItem(box, runtime::kInputBoxEditId);
        EXPECT_FALSE(HasBorder(edit));
        RECT client{}, frame{};
        GetClientRect(edit, &client);
        GetWindowRect(edit, &frame);
        EXPECT_EQ(client.right, frame.right - frame.left) << "the frame is recomputed";
        EXPECT_GT(Attachments(edit), 0);
        for (HWND button : {GetDlgItem(box, IDOK), GetDlgItem(box, IDCANCEL)}) {
            EXPECT_GT(Attachments(button), 0);
            EXPECT_EQ(TopBorder(button), kBlueBorder);
        }
        SetWindowTextW(edit, L"1.08");
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(runtime::InputBox(skinned.form.hWnd(), L"版本", L"系统信息", L"1.07"),
              std::optional<std::wstring>(L"1.08"));
    EXPECT_TRUE(seen);
}

TEST(DialogSkinning, InputBoxGivesNothingWhenCancelledAndUnskinnedItKeepsItsBorder) {
    runtime::Form form(L"f"); // no host
    form.Show();
    test::WhileModal during([&](HWND box) {
        HWND edit = GetDlgItem(box, runtime::kInputBoxEditId);
        EXPECT_TRUE(HasBorder(edit));
        EXPECT_EQ(Attachments(edit), 0);
        wchar_t text[16]{};
        GetWindowTextW(edit, text, 16);
        EXPECT_STREQ(text, L"1.07");
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0); // Esc
    });
    EXPECT_EQ(runtime::InputBox(form.hWnd(), L"版本", L"", L"1.07"), std::nullopt);
    UnloadForm(form);
}

TEST(DialogSkinning, EachDialogChildIsServedByItsClassAndTheNextWalkReleasesTheLast) {
    SkinnedForm skinned(3);
    HWND owner = skinned.form.hWnd();
    // A dialog of the system's dialog class with one child of every kind the walk meets.
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Dialog",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, 400, 300, owner,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int y) {
        return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, 22,
                               dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    };
    HWND push = child(L"Button", L"&Help", BS_PUSHBUTTON, 0, 10);
    HWND readOnly = child(L"Button", L"Open as &read-only", BS_AUTOCHECKBOX, 0, 40);
    HWND otherCheck = child(L"Button", L"Open as &read-only later", BS_AUTOCHECKBOX, 0, 70);
    HWND edit = child(L"Edit", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 100);
    HWND combo = child(L"ComboBox", L"", CBS_DROPDOWN, 0, 130);
    HWND list = child(L"SysListView32", L"", 0, WS_EX_CLIENTEDGE, 160);
    HWND label = child(L"Static", L"Label", 0, 0, 190);
    ASSERT_TRUE(push && readOnly && otherCheck && edit && combo && label);
    HWND comboEdit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(comboEdit, nullptr);
    // Bordered, so that keeping the border shows.
    SetWindowLongW(comboEdit, GWL_STYLE, GetWindowLongW(comboEdit, GWL_STYLE) | WS_BORDER);

    ShowWindow(dialog, SW_SHOW); // takes the activation from the form
    ASSERT_EQ(GetActiveWindow(), dialog);

    // Per class, the subscriptions its kind makes on the window itself: a push button 11,
    // a check box 10, a text box and a combo box's edit field only WM_PAINT, a combo box
    // WM_PAINT and four mouse messages; a list view's engine stays inert.
    struct Row {
        const char* what;
        HWND window;
        int attachments;
    };
    const Row rows[] = {
        {"push button", push, 11},
        {"read-only check box", readOnly, 10},
        {"other check box", otherCheck, 11},
        {"edit", edit, 1},
        {"combo box", combo, 5},
        {"combo box's edit", comboEdit, 1},
        {"list view", list, 0},
        {"static", label, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Attachments(row.window), row.attachments) << row.what;
    }
    EXPECT_FALSE(HasBorder(edit));
    EXPECT_TRUE(HasBorder(comboEdit)) << "a combo box's edit field keeps its look";
    EXPECT_TRUE(HasBorder(list));
    EXPECT_EQ(TopBorder(push), kOliveBorder);

    // Every walk starts the list again. The form taking the activation back walks the dialog
    // anew: its children keep one engine each. The next dialog's walk releases them.
    SetActiveWindow(owner);
    ASSERT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(Attachments(push), 11);
    EXPECT_EQ(Attachments(edit), 1);
    HWND second =
        CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Second", WS_POPUP | WS_CAPTION, 150, 150,
                        200, 100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND secondButton = CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24,
                                        second, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(second, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(Attachments(secondButton), 11);
    EXPECT_EQ(TopBorder(secondButton), kOliveBorder);
    for (const Row& row : rows) {
        EXPECT_EQ(Attachments(row.window), 0) << row.what << " released";
    }
    DestroyWindow(dialog);
    DestroyWindow(second);
}

// The host hands every engine the form's scale mode and its own IDE switch, read back from what
// each changes. A tab strip's page fill on WM_PRINTCLIENT starts below the tab row only where
// the engine knows the form's scale (twips, points, pixels): with none, or one it does not
// know, the whole window turns white. Under a host whose IDE switch is on, the list view's
// header is left alone and the status bar's panels keep their bevels.
TEST(VantrelInit, EnginesGetTheFormsScaleModeAndTheIdeSwitch) {
    struct Case {
        const char* what;
        runtime::ScaleMode scale;
        bool ide;
        bool rowFilled; // WM_PRINTCLIENT whitens the tab row too
    };
    const Case cases[] = {
        {"twips", runtime::ScaleMode::Twips, false, false},
        {"points", runtime::ScaleMode::Points, false, false},
        {"pixels", runtime::ScaleMode::Pixels, false, false},
        {"inches", runtime::ScaleMode::Inches, false, true},
        {"IDE on", runtime::ScaleMode::Twips, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Form form(L"f");
        form.ClientWidth = 480 * 15;
        form.ClientHeight = 360 * 15;
        form.SetScaleMode(c.scale);
        constexpr double u = 15; // Move takes twips whatever the scale
        runtime::TabStrip tabs(form, L"TabStrip1");
        tabs.Move(10 * u, 10 * u, 300 * u, 110 * u);
        tabs.AddTab(L"一");
        tabs.AddTab(L"Two");
        runtime::ListView list(form, L"ListView1");
        list.Move(10 * u, 130 * u, 300 * u, 100 * u);
        list.AddColumn(L"名称");
        runtime::StatusBar status(form, L"StatusBar1");
        status.Move(0, 330 * u, 480 * u, 24 * u);
        status.AddPanel(L"二", 2000).SetBevel(1);
        Vantrel host(form, L"Vantrel1");
        runtime::PropertyBag bag = Switches({});
        bag.WriteProperty(L"IDE", Variant(c.ide));
        host.SetStoredProperties(std::move(bag));
        form.Show();
        host.InitSubClassing();
        ASSERT_EQ(host.Get(Vantrel::IDE), c.ide);

        EXPECT_EQ(Attachments(list.HeaderWindow()) > 0, !c.ide) << "the header's engine";
        RedrawWindow(status.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test::Pump(50);
        EXPECT_EQ(status.PanelAt(2)->Bevel(), c.ide ? 1 : 0);

        const HWND strip = tabs.hWnd();
        RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump(20);
        RECT client{}, last{};
        GetClientRect(strip, &client);
        SendMessageW(strip, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
        const int x = (last.right + client.right) / 2; // right of the tabs, in the tab row
        const int y = last.top + 2;
        ASSERT_NE(test::PixelOf(strip, x, y), 0xFFFFFFu);
        const HDC memory = CreateCompatibleDC(nullptr);
        SendMessageW(strip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        DeleteDC(memory);
        EXPECT_EQ(test::PixelOf(strip, x, y) == 0xFFFFFFu, c.rowFilled);
        UnloadForm(form);
    }
}
