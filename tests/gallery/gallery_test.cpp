// The skin gallery built in-process: an engine on every control the host knows and every kind
// of engine present; a live scheme switch that makes the engines again in the new scheme and
// paints as a gallery started in that scheme does; design mode skinning the designer's classes
// only; the page applying to the host; no GDI object left by many switches.
#include "tools/gallery/gallery_form.h"

#include "skin/draw/functions.h"
#include "skin/engine/engine.h"
#include "tests/support/capture.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using gallery::GalleryForm;
using runtime::ControlKind;
using skin::Vantrel;

namespace {

using test::PumpUntil;

// A gallery shown and painted, the pointer kept away from it so that nothing is hot.
class Shown {
public:
    explicit Shown(gallery::Options options) : form_(std::make_unique<GalleryForm>(options)) {
        SetCursorPos(1270, 1010);
        form_->Present();
        EXPECT_TRUE(PumpUntil([&] { return form_->Ready(); }));
        test::Pump(100);
    }
    ~Shown() {
        form_->Unload();
        test::QuitPosted(); // the unloaded form ended its "program"
    }
    GalleryForm& operator*() const { return *form_; }
    GalleryForm* operator->() const { return form_.get(); }

private:
    std::unique_ptr<GalleryForm> form_;
};

// Whether an engine serves the control's window or a window inside it.
bool Serves(const skin::cVantrelEngine& engine, HWND control) {
    const HWND served = engine.Window();
    return served != nullptr && (served == control || IsChild(control, served));
}

std::vector<const skin::cVantrelEngine*> RunTimeEngines(const Vantrel& host) {
    std::vector<const skin::cVantrelEngine*> engines;
    for (std::size_t i = 0; i < host.EngineCount(); ++i)
        engines.push_back(&host.Engine(i));
    return engines;
}

// The screen pixels of a control's window, row by row, as #RRGGBB.
std::vector<std::uint32_t> Pixels(HWND window) {
    const test::Dib shot = test::CaptureClient(window);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            pixels.push_back(shot.pixel(x, y));
    return pixels;
}

TEST(Gallery, EveryControlTheHostKnowsHasAnEngineAndEveryKindIsShown) {
    Shown gallery({});
    const Vantrel& host = gallery->Host();
    const auto engines = RunTimeEngines(host);
    int known = 0;
    for (runtime::Control* control : gallery->Controls()) {
        const HWND window = control->hWnd();
        if (window == nullptr)
            continue;
        const bool knownClass =
            Vantrel::SettingForClass(Functions::GetWindowClass(window)) != Vantrel::SettingCount ||
            control->TypeName() == L"Adodc";
        if (!knownClass)
            continue;
        ++known;
        EXPECT_TRUE(std::any_of(engines.begin(), engines.end(),
                                [&](const auto* engine) { return Serves(*engine, window); }))
            << "no engine on " << std::string(control->Name().begin(), control->Name().end());
    }
    EXPECT_GT(known, 40);

    std::set<ControlKind> kinds;
    for (const auto* engine : engines)
        kinds.insert(engine->Kind());
    EXPECT_THAT(kinds, testing::IsSupersetOf({
                           ControlKind::CommandButton,
                           ControlKind::CheckBox,
                           ControlKind::OptionButton,
                           ControlKind::TextBox,
                           ControlKind::ComboBox,
                           ControlKind::ListBox,
                           ControlKind::FileListBox,
                           ControlKind::Frame,
                           ControlKind::PictureBox,
                           ControlKind::ImageCombo,
                           ControlKind::ListView,
                           ControlKind::ProgressBar,
                           ControlKind::Slider,
                           ControlKind::StatusBar,
                           ControlKind::TabStrip,
                           ControlKind::Adodc,
                           ControlKind::MessageBoxOwner,
                           ControlKind::CommonDialogOwner,
                       }));
}

TEST(Gallery, SwitchingTheSchemeMakesTheEnginesAgainAndPaintsAsAGalleryStartedInIt) {
    // Controls whose look depends on the scheme: a button's frame (one without the focus: a new
    // engine learns of the focus only when it moves), a combo box's button, a progress bar's
    // blocks.
    auto look = [](GalleryForm& form) {
        std::vector<std::vector<std::uint32_t>> pixels;
        for (HWND window : {form.CmdOptions.hWnd(), form.CboText.hWnd(), form.PrgBlocks.hWnd()})
            pixels.push_back(Pixels(window));
        return pixels;
    };
    std::vector<std::vector<std::uint32_t>> switched, before;
    std::size_t enginesBefore = 0;
    {
        Shown gallery({2, false});
        before = look(*gallery);
        enginesBefore = gallery->Host().EngineCount();
        gallery->SwitchScheme(3);
        test::Pump(100);
        EXPECT_EQ(gallery->Host().ColorScheme(), 3);
        EXPECT_EQ(gallery->Host().EngineCount(), enginesBefore) << "the old engines were released";
        for (const auto* engine : RunTimeEngines(gallery->Host()))
            EXPECT_EQ(engine->SchemeColor(), 3);
        EXPECT_TRUE(runtime::SameValue(gallery->HostBag().ReadProperty(L"ColorScheme", {}),
                                       runtime::Variant(std::int32_t{3})));
        switched = look(*gallery);
    }
    Shown started({3, false});
    const auto expected = look(*started);
    ASSERT_EQ(switched.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(before[i] != expected[i])
            << "control " << i << " looks alike in schemes 2 and 3";
        EXPECT_TRUE(switched[i] == expected[i]) << "control " << i;
    }
}

TEST(Gallery, DesignModeSkinsTheDesignersClassesOnly) {
    Shown gallery({2, true});
    Vantrel& host = gallery->Host();
    EXPECT_TRUE(IsWindowVisible(host.hWnd())) << "the designer shows the host";
    EXPECT_EQ(host.EngineCount(), 0u);
    ASSERT_TRUE(host.IdeEnginesStarted());
    const std::set<std::wstring> designerClasses{L"ThunderListBox",
                                                 L"ThunderCommandButton",
                                                 L"Button",
                                                 L"ThunderFrame",
                                                 L"ThunderOptionButton",
                                                 L"Slider20WndClass",
                                                 L"ThunderTextBox",
                                                 L"Edit",
                                                 L"ThunderCheckBox",
                                                 L"ThunderComboBox",
                                                 L"ComboBox",
                                                 L"ImageCombo20WndClass",
                                                 L"ProgressBar20WndClass",
                                                 L"ThunderDirListBox",
                                                 L"ThunderDriveListBox",
                                                 L"ThunderFileListBox",
                                                 L"ThunderPictureBox",
                                                 L"ThunderPictureBoxDC"};
    std::vector<HWND> served;
    for (std::size_t i = 0; i < host.IdeEngineCount(); ++i)
        served.push_back(host.IdeEngine(i).Window());
    std::size_t listed = 0;
    for (runtime::Control* control : gallery->Controls()) {
        const HWND window = control->hWnd();
        if (window == nullptr)
            continue;
        const std::wstring windowClass = Functions::GetWindowClass(window);
        const bool taken = designerClasses.count(windowClass) != 0;
        const bool hasEngine = std::any_of(served.begin(), served.end(), [&](HWND w) {
            return w == window || (w != nullptr && IsChild(window, w));
        });
        listed += taken ? 1 : 0;
        // Engines that decline their control serve nothing; every other listed control is
        // served, and nothing else is.
        if (!taken) {
            EXPECT_FALSE(hasEngine) << std::string(windowClass.begin(), windowClass.end());
        }
    }
    EXPECT_EQ(host.IdeEngineCount(), listed);
    EXPECT_TRUE(std::find(served.begin(), served.end(), gallery->CmdConfirm.hWnd()) !=
                served.end());
    EXPECT_EQ(Functions::GetWindowClass(gallery->CmdConfirm.hWnd()), L"ThunderCommandButton");
}

TEST(Gallery, AppliedPageStoresTheHostsSettingsAndTheNewEnginesTakeThem) {
    Shown gallery({2, false});
    gallery::PageWindow& page = gallery->OpenPropertyPage();
    ASSERT_NE(page.Window(), nullptr);
    EXPECT_EQ(SendMessageW(page.Page().ComboColors(), CB_GETCURSEL, 0, 0), 1);
    SendMessageW(page.Page().ComboColors(), CB_SETCURSEL, 3, 0);
    // CheckType(9) edits ButtonControl.
    SendMessageW(page.Page().CheckType(9), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(page.Window(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(page.ApplyButton()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(page.ApplyButton()));
    EXPECT_TRUE(PumpUntil([&] { return gallery->Host().ColorScheme() == 4; }));
    test::Pump(100);
    EXPECT_FALSE(gallery->Host().Get(Vantrel::ButtonControl));
    EXPECT_TRUE(runtime::SameValue(gallery->HostBag().ReadProperty(L"ColorScheme", {}),
                                   runtime::Variant(std::int32_t{4})));
    EXPECT_TRUE(runtime::SameValue(gallery->HostBag().ReadProperty(L"ButtonControl", {}),
                                   runtime::Variant(false)));
    const auto engines = RunTimeEngines(gallery->Host());
    EXPECT_FALSE(engines.empty());
    for (const auto* engine : engines) {
        EXPECT_EQ(engine->SchemeColor(), 4);
        EXPECT_NE(engine->Kind(), ControlKind::CommandButton);
    }
    gallery->ClosePropertyPage();
}

TEST(Gallery, AGalleryLeftAloneAfterTwoQuickSwitchesGetsNoFurtherMessages) {
    // A scheme switch sets the scheme's option button, which raises its Click. Two switches in
    // a row (two quick clicks) would leave two switches pending that set each other's button
    // and so ask for each other again, remaking the engines for ever.
    Shown gallery({2, false});
    gallery->SwitchScheme(3);
    gallery->SwitchScheme(1);
    test::Pump(300);
    int messages = 0;
    const ULONGLONG end = GetTickCount64() + 1000;
    while (GetTickCount64() < end) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_TIMER || msg.message == WM_PAINT)
            ++messages;
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(messages, 0) << "timer or paint messages in a second left alone";
    EXPECT_EQ(gallery->Host().ColorScheme(), 1);
}

TEST(Gallery, SwitchingSchemesManyTimesLeavesNoGdiObjects) {
    const int times =
        std::getenv("GALLERY_SWITCHES") ? std::atoi(std::getenv("GALLERY_SWITCHES")) : 100;
    Shown gallery({2, false});
    auto switchTo = [&](std::int32_t scheme) {
        gallery->SwitchScheme(scheme);
        test::Pump(20);
    };
    switchTo(1); // the first round loads what the process keeps
    switchTo(2);
    const long before = test::GdiObjects();
    for (int n = 0; n < times; ++n)
        switchTo(n % 4 + 1);
    switchTo(2);
    const long after = test::GdiObjects();
    std::printf("GDI objects before %ld, after %d scheme switches %ld\n", before, times, after);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
}

} // namespace
