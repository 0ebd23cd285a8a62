// Renames: the moves a conversion makes undoable. Paths are used as given;
// failures throw durable::Error naming the paths.
#pragma once

#include <string>

namespace durable {

// Renames a file or folder on its volume; an entry already at `to` is an error.
void MovePath(const std::wstring& from, const std::wstring& to);

} // namespace durable
