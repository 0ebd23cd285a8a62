// The main window 主窗口: a borderless window shaped by a colour key, with the three version
// choices, their labels, the confirm and exit buttons and the drag strip 移动 along its top.
#pragma once

#include "app/conversion.h"
#include "app/ui/prompt_window.h"
#include "app/startup.h"
#include "controls/check/check.h"
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/handles.h"
#include "runtime/label.h"
#include "runtime/slider.h"
#include "skin/engine/vantrel.h"

#include <memory>
#include <optional>

class 主窗口 : public runtime::Form {
public:
    主窗口();
    ~主窗口() override;

    // In creation order.
    skin::Vantrel Vantrel1;
    runtime::CommandButton Command1;
    runtime::CommandButton Command2;
    runtime::Label 说明;
    runtime::Label 移动;
    controls::check check1;
    controls::check check2;
    controls::check check3;
    runtime::Label L1;
    runtime::Label L2;
    runtime::Label L3;
    // Shown over the buttons' place while the archiver extracts: how far it is.
    runtime::ProgressBar ProgressBar1;
    runtime::Label 进度;

    // Shows how far the extraction is, in place of the two buttons.
    void ShowProgress(const app::Progress& progress);
    // Puts the buttons back, and the focus where it was.
    void EndProgress();

    // The pure green that the colour key makes transparent.
    static constexpr COLORREF kColourKey = RGB(0, 255, 0);

protected:
    void PaintSurface(HDC dc, const RECT& clip) const override;
    bool OnTimer(UINT_PTR id) override;

private:
    void Form_Load();
    void 移动_MouseDown(int button);
    void Check_Click(controls::check& clicked);
    void Command1_Click();
    void Command2_Click();

    std::unique_ptr<提示窗口> prompt_;
    // This copy's hold on the game folder, for as long as the program runs.
    std::optional<durable::FolderLock> lock_;
    // What start-up found of an interrupted conversion: told once the window is on screen.
    app::Recovery recovery_ = app::Recovery::None;
    HWND focusBeforeProgress_ = nullptr;
    // From the click on 确认 until its conversion is over and the input made meanwhile is gone.
    bool converting_ = false;
    // Drops the clicks and keys made during a conversion that reach the queue late.
    runtime::UniqueHook inputFilter_;
};
