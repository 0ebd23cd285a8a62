// File operations for changes that must be undoable: renames within a volume, links, a write
// that reaches the disk before it takes a name, and the removal of whole trees. Paths are used
// as given (relative ones resolve against the current directory); failures throw
// runtime::RuntimeError naming the path.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// What a path names, whatever its attributes (hidden, system and read-only entries included).
enum class PathKind { None, File, Folder };
PathKind KindOf(const std::wstring& path);

// The name the file system stores for the last part of `path`, in its own letter case; empty
// when nothing is there.
std::wstring StoredName(const std::wstring& path);

// Renames a file or folder on its volume. With `replace`, a file in the way is replaced, even a
// read-only one; the caller replaces only what is its own.
void MovePath(const std::wstring& from, const std::wstring& to, bool replace);

// Deletes a file, read-only or not.
void DeleteAnyFile(const std::wstring& path);

// Makes `folder` and the folders above it that are missing.
void MakeFolders(const std::wstring& folder);

// Gives the file `from` the second name `to` (a hard link: no data is copied, and a later
// replacement of `from` leaves `to` as it was); where the file system has no links, copies it.
void LinkOrCopy(const std::wstring& from, const std::wstring& to);

// The whole content of a file, or nothing when there is no such file. Throws when the file
// holds more than `maxBytes` or cannot be read.
std::optional<std::string> ReadWholeFile(const std::wstring& path, std::uint64_t maxBytes);

// The names of the files (of any attributes) directly in `folder`; empty when it is missing.
std::vector<std::wstring> FilesIn(const std::wstring& folder);

// Calls `visit` with the path, relative to `folder` and "\"-separated, of every file below it,
// each folder's files before its subfolders'.
void ForEachFileBelow(const std::wstring& folder,
                      const std::function<void(const std::wstring& relative)>& visit);

// Removes `folder` with everything in it, read-only files included. Nothing to do when it is
// missing.
void RemoveTree(const std::wstring& folder);

} // namespace runtime
