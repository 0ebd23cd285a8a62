// The prompt window 提示窗口: shown instead of the main window outside a game folder; it beeps
// once and its button ends the program.
#pragma once

#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "skin/engine/vantrel.h"

class 提示窗口 : public runtime::Form {
public:
    提示窗口();

    // In creation order.
    skin::Vantrel Vantrel1;
    runtime::CommandButton Command1;
    runtime::Label Label1;

private:
    void Form_Load();
    void Command1_Click();
};
