// The drawing layer's handle owners: the run time's owners under the names painters use.
#pragma once

#include "runtime/handles.h"

namespace skin {

using runtime::BeginPaintGuard;
using runtime::GetDCGuard;
using runtime::GetWindowDCGuard;
using runtime::HandleKind;
using runtime::LiveObjects;
using runtime::SelectGuard;
using runtime::SelectObjectGuard;
using runtime::UniqueBitmap;
using runtime::UniqueBrush;
using runtime::UniqueFont;
using runtime::UniqueHandle;
using runtime::UniqueMemoryDC;
using runtime::UniquePaintDC;
using runtime::UniquePen;
using runtime::UniqueRegion;
using runtime::UniqueWindowDC;

} // namespace skin
