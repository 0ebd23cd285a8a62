// Renames and second names: the moves a conversion makes undoable. Paths are used as given;
// failures throw durable::Error naming the paths.
#pragma once

#include <string>

namespace durable {

// Renames a file or folder on its volume. With `replace`, a file in the way is replaced, even a
// read-only one; the caller replaces only what is its own.
void MovePath(const std::wstring& from, const std::wstring& to, bool replace);

// Gives the file `from` the second name `to` (a hard link: no data is copied, and a later
// replacement of `from` leaves `to` as it was); where the file system has no links, copies it.
void LinkOrCopy(const std::wstring& from, const std::wstring& to);

} // namespace durable
