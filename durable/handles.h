// The handle owners the durable layer holds its files, searches and processes through: the
// project's one owner template, so that tests count what is alive here as everywhere.
#pragma once

#include "base/handles.h"

namespace durable {

using base::UniqueFile;
using base::UniqueFind;
using base::UniqueKernelHandle;

} // namespace durable
