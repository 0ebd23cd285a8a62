// The archiver's binaries hold their files and loaded modules through the tree's one owner
// template (base/handles.h): it is header-only, so the binaries, carried as data, still link
// nothing of the program.
#pragma once

#include "base/handles.h"

namespace tarnvik::arc {

using base::UniqueFile;
using base::UniqueModule;

} // namespace tarnvik::arc
