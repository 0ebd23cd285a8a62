// The directory search of the file-list controls; every other file function is the durable
// layer's (durable/files.h).
#pragma once

#include "durable/files.h"

#include <string>
#include <vector>

namespace runtime {

using durable::Search;

// The names of the entries of `folder` that match `pattern` and `what`, sorted without regard
// to letter case; empty when the folder is missing.
std::vector<std::wstring> FolderEntries(const std::wstring& folder, const std::wstring& pattern,
                                        Search what);

} // namespace runtime
