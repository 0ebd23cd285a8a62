// The host in the designer: the classes its design-time engines skin, whatever its switches; its
// box and caption; the first paint that starts the engines with IDE on; and the hide, show and
// refresh of the form being designed when the host's settings are saved.
#include "runtime/classes.h"
#include "runtime/command_button.h"
#include "runtime/control.h"
#include "runtime/form.h"
#include "skin/draw/functions.h"
#include "skin/engine/engine.h"
#include "skin/engine/vantrel.h"

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using skin::Vantrel;

namespace {

// A control of the given kind; on a design-time form its window has the designer's class.
class KindControl : public runtime::Control {
public:
    KindControl(runtime::Container& parent, std::wstring name, runtime::ControlKind kind)
        : Control(parent, std::move(name)), kind_(kind) {
        Move(240, 240, 1200, 375);
    }
    std::wstring_view TypeName() const override { return L"KindControl"; }

protected:
    void CreateWindowIn(HWND parent) override { CreateChildWindow(kind_, parent, L"", 0, 0); }

private:
    runtime::ControlKind kind_;
};

TEST(VantrelDesigner, DesignTimeEnginesSkinTheListedClassesOnlyWhateverTheSwitches) {
    using runtime::ControlKind;
    struct Row {
        ControlKind kind;
        bool skinned;
    };
    const Row rows[] = {
        {ControlKind::CommandButton, true}, {ControlKind::CheckBox, true},
        {ControlKind::OptionButton, true},  {ControlKind::TextBox, true},
        {ControlKind::ComboBox, true},      {ControlKind::ListBox, true},
        {ControlKind::Frame, true},         {ControlKind::PictureBox, true},
        {ControlKind::DriveListBox, true},  {ControlKind::DirListBox, true},
        {ControlKind::FileListBox, true},   {ControlKind::Slider, true},
        {ControlKind::ProgressBar, true},   {ControlKind::ImageCombo, true},
        {ControlKind::TabStrip, false},     {ControlKind::StatusBar, false},
        {ControlKind::ListView, false},
    };
    runtime::Form form(L"Designed");
    form.DesignTime = true;
    Vantrel host(form, L"Vantrel1");
    for (int s = 0; s < Vantrel::SettingCount; ++s)
        host.Set(static_cast<Vantrel::Setting>(s), false); // the switches count for nothing here
    std::vector<std::unique_ptr<KindControl>> controls;
    for (const Row& row : rows)
        controls.push_back(
            std::make_unique<KindControl>(form, L"C" + std::to_wstring(controls.size()), row.kind));
    form.Load();
    host.SetColorScheme(skin::OliveGreenTheme);
    ASSERT_FALSE(host.IdeEnginesStarted());

    host.InitIDESubClassing();
    EXPECT_TRUE(host.IdeEnginesStarted());
    EXPECT_EQ(host.EngineCount(), 0u) << "no run-time engine";
    std::vector<HWND> served;
    for (std::size_t i = 0; i < host.IdeEngineCount(); ++i) {
        EXPECT_EQ(host.IdeEngine(i).SchemeColor(), 3);
        served.push_back(host.IdeEngine(i).Window());
    }
    // One engine per listed class; each engine of a kind the engine serves is on its control
    // (a combo box's engine may serve its inner window, so combo boxes are counted only).
    EXPECT_EQ(host.IdeEngineCount(),
              static_cast<std::size_t>(std::count_if(std::begin(rows), std::end(rows),
                                                     [](const Row& row) { return row.skinned; })));
    int checked = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::wstring windowClass = Functions::GetWindowClass(controls[i]->hWnd());
        if (!rows[i].skinned || rows[i].kind == runtime::ControlKind::ComboBox ||
            rows[i].kind == runtime::ControlKind::ImageCombo ||
            skin::cVantrelEngine::KindOfClass(windowClass) == runtime::ControlKind::None)
            continue;
        ++checked;
        EXPECT_NE(std::find(served.begin(), served.end(), controls[i]->hWnd()), served.end())
            << windowClass;
    }
    EXPECT_GT(checked, 0);
    form.Unload();
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// Takes back the end of the program that unloading the last form announces.
void UnloadForm(runtime::Form& form) {
    form.Unload();
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A host stored with IDE as given, on a design-time form holding one command button.
struct DesignedForm {
    explicit DesignedForm(bool ide, bool designTime = true) {
        form.DesignTime = designTime;
        form.ClientWidth = 6000;
        form.ClientHeight = 3000;
        button.SetCaption(L"确认");
        button.Move(240, 240, 1200, 375);
        host.Move(240, 1200, Vantrel::kWidth, Vantrel::kHeight);
        runtime::PropertyBag bag;
        bag.WriteProperty(L"ColorScheme", runtime::Variant(std::int32_t{4}));
        bag.WriteProperty(L"IDE", runtime::Variant(ide));
        host.SetStoredProperties(std::move(bag));
    }
    ~DesignedForm() { UnloadForm(form); }
    runtime::Form form{L"Designed"};
    runtime::CommandButton button{form, L"Command1"};
    Vantrel host{form, L"Vantrel1"};
};

TEST(VantrelDesigner, DesignerShowsTheHostAsAFramedBoxWithItsCaptionAtItsFixedSize) {
    DesignedForm designed(false);
    designed.host.Move(240, 1200, 100, 5000); // the designer cannot resize it
    designed.form.Show();
    PumpMessages();
    const HWND box = designed.host.hWnd();
    ASSERT_TRUE(IsWindowVisible(box));
    RECT r{};
    GetClientRect(box, &r);
    EXPECT_EQ(r.right, 249);
    EXPECT_EQ(r.bottom, 41);
    UpdateWindow(box);

    HDC dc = GetDC(box);
    const COLORREF border = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const POINT p : {POINT{0, 0}, POINT{248, 0}, POINT{0, 40}, POINT{248, 40}, POINT{124, 0},
                          POINT{124, 40}, POINT{0, 20}, POINT{248, 20}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), border) << p.x << "," << p.y;
    // The caption is inked from 960, 240 twips (64, 16 pixels) on; nothing left of it.
    int inkInCaption = 0, inkBeforeIt = 0;
    for (int y = 2; y < 39; ++y) {
        for (int x = 2; x < 247; ++x) {
            if (GetPixel(dc, x, y) == face)
                continue;
            (x >= 64 && y >= 16 ? inkInCaption : inkBeforeIt) += 1;
        }
    }
    ReleaseDC(box, dc);
    EXPECT_GT(inkInCaption, 40) << "the caption \"Vantrel Engine 1.0\" is drawn";
    EXPECT_EQ(inkBeforeIt, 0);
}

TEST(VantrelDesigner, FirstPaintStartsTheDesignTimeEnginesOnlyWithIdeOn) {
    for (const bool ide : {false, true}) {
        DesignedForm designed(ide);
        designed.form.Show();
        PumpMessages();
        EXPECT_EQ(designed.host.IdeEnginesStarted(), ide) << "IDE " << ide;
        EXPECT_EQ(designed.host.EngineCount(), 0u) << "no run-time engine without InitSubClassing";
        if (!ide)
            continue;
        ASSERT_EQ(designed.host.IdeEngineCount(), 1u);
        EXPECT_EQ(designed.host.IdeEngine(0).Window(), designed.button.hWnd());
        EXPECT_EQ(Functions::GetWindowClass(designed.button.hWnd()), L"ThunderCommandButton");
        EXPECT_EQ(designed.host.IdeEngine(0).SchemeColor(), 4);
        // Later paints start nothing more.
        RedrawWindow(designed.host.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages();
        EXPECT_EQ(designed.host.IdeEngineCount(), 1u);
    }
}

// The messages the form's window receives that show it being hidden, shown and repainted.
class FormRecorder {
public:
    explicit FormRecorder(HWND form) : form_(form) {
        SetWindowSubclass(form_, &FormRecorder::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~FormRecorder() { RemoveWindowSubclass(form_, &FormRecorder::Proc, 1); }
    std::vector<std::wstring> events;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
        auto* self = reinterpret_cast<FormRecorder*>(data);
        if (message == WM_SHOWWINDOW)
            self->events.push_back(wParam ? L"shown" : L"hidden");
        else if (message == WM_PAINT)
            self->events.push_back(L"painted");
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    HWND form_;
};

TEST(VantrelDesigner, SavingWithIdeOnHidesShowsAndRefreshesTheForm) {
    for (const bool ide : {false, true}) {
        DesignedForm designed(ide);
        designed.form.Show();
        PumpMessages();
        FormRecorder recorder(designed.form.hWnd());
        const runtime::PropertyBag saved = designed.host.SaveProperties();
        EXPECT_TRUE(runtime::SameValue(saved.ReadProperty(L"IDE", runtime::Variant(false)),
                                       runtime::Variant(ide)));
        EXPECT_TRUE(IsWindowVisible(designed.form.hWnd()));
        if (ide) {
            // Show paints what is invalid and Refresh paints again: one paint or more.
            ASSERT_GE(recorder.events.size(), 3u);
            EXPECT_THAT(
                std::vector<std::wstring>(recorder.events.begin(), recorder.events.begin() + 2),
                testing::ElementsAre(L"hidden", L"shown"));
            EXPECT_THAT(
                std::vector<std::wstring>(recorder.events.begin() + 2, recorder.events.end()),
                testing::Each(std::wstring(L"painted")));
        } else
            EXPECT_THAT(recorder.events, testing::IsEmpty());
    }
}

TEST(VantrelDesigner, SavingWithIdeOnAtRunTimeLeavesTheHostHidden) {
    DesignedForm running(true, false);
    running.form.Show();
    PumpMessages();
    running.host.SaveProperties();
    EXPECT_TRUE(IsWindowVisible(running.form.hWnd()));
    EXPECT_FALSE(IsWindowVisible(running.host.hWnd()));
    EXPECT_FALSE(running.host.IdeEnginesStarted()) << "a hidden host never paints";
}

} // namespace
