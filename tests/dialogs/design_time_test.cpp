// The host in the designer: the classes its design-time engines skin, whatever its switches.
#include "runtime/control.h"
#include "runtime/form.h"
#include "skin/engine/engine.h"
#include "skin/engine/vantrel.h"
#include "runtime/classes.h"
#include "skin/draw/functions.h"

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
    host.SetColorScheme(3);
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
            skin::cVantrelEngine::KindOfClass(windowClass) == skin::EngineKind::None)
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

} // namespace
