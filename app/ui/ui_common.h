// What the two windows share: their font, their icon and the settings of their skin host.
#pragma once

#include "runtime/font.h"
#include "runtime/form.h"
#include "skin/engine/vantrel.h"

namespace ui {

// 宋体 9 pt, GB2312 character set.
runtime::FontRef WindowFont();
// Gives a form the program's icon, large and small.
void SetProgramIcon(runtime::Form& form);
// Places a window's skin host, stored with colour scheme 2 and every other setting at its
// default.
void PlaceSkinHost(skin::Vantrel& host, double left, double top);

} // namespace ui
