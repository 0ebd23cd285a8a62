// What the two windows share: their font and their icon.
#pragma once

#include "runtime/font.h"
#include "runtime/form.h"

namespace ui {

// 宋体 9 pt, GB2312 character set.
runtime::FontRef WindowFont();
// Gives a form the program's icon, large and small.
void SetProgramIcon(runtime::Form& form);

} // namespace ui
