// The prompt window.
#include "app/ui/prompt_window.h"

#include "app/ui/ui_common.h"
#include "runtime/beep.h"

// Lays out a fixed-size, single-bordered box with the skin host in its top-left corner and the
// message ahead of the button in tab order, then attaches the load and click handlers.
提示窗口::提示窗口()
    : Form(L"提示窗口"), Vantrel1(*this, L"Vantrel1"), Command1(*this, L"Command1"),
      Label1(*this, L"Label1") {
    Caption = L"错误信息";
    BorderStyle = runtime::BorderStyle::FixedSingle;
    ClientWidth = 4680;
    ClientHeight = 1425;
    ShowInTaskbar = true;
    SetFont(ui::WindowFont());
    ui::SetProgramIcon(*this);

    ui::PlaceSkinHost(Vantrel1, 0, 0);
    Command1.SetCaption(L"确认");
    Command1.Move(1680, 840, 1455, 375);
    Command1.SetTabIndex(1);

    Label1.SetCaption(L"程序必须在流星蝴蝶的安装目录下才能运行");
    Label1.Move(240, 240, 4095, 495);
    Label1.SetBackStyle(runtime::BackStyle::Transparent);
    Label1.SetTabIndex(0);

    OnLoad = [this] { Form_Load(); };
    Command1.OnClick = [this] { Command1_Click(); };
}

// The skin host's subclassing starts only once the window is loaded, the same step the main
// window's load handler takes; the beep sounds on each load.
void 提示窗口::Form_Load() {
    Vantrel1.InitSubClassing();
    runtime::Beep();
}

// The main window is already gone, so this ends the program.
void 提示窗口::Command1_Click() {
    Unload();
}
