// File functions of the run time. Paths are used exactly as given (relative paths resolve
// against the current directory); failures throw runtime::RuntimeError.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace runtime {

// What a directory search reports: plain files only (no directory, hidden or system entry),
// plain files and directories, or directories only (neither hidden nor system). The "." and
// ".." entries are never reported.
enum class Search { Files, FilesAndFolders, Folders };

// Searches `pattern` (wildcards allowed, letter case ignored) the way FindFirstFileW does and
// returns the size of the first matching entry, or nothing when none matches.
std::optional<std::uint64_t> FindFirst(const std::wstring& pattern, Search what);
inline bool Exists(const std::wstring& pattern, Search what) {
    return FindFirst(pattern, what).has_value();
}

// The names of the entries of `folder` that match `pattern` and `what`, sorted without regard
// to letter case; empty when the folder is missing.
std::vector<std::wstring> FolderEntries(const std::wstring& folder, const std::wstring& pattern,
                                        Search what);

void MakeFolder(const std::wstring& path);
// Removes an empty folder.
void RemoveFolder(const std::wstring& path);
// Deletes every plain file matching `pattern`; throws kFileNotFound when none matches.
void DeleteFiles(const std::wstring& pattern);
// Copies a file, replacing the target. (Not CopyFile: <windows.h> makes that a macro.)
void FileCopy(const std::wstring& from, const std::wstring& to);
// How a whole-file write ends: Durable flushes the data to the disk before the rename and
// writes the rename through, so that after a crash the name holds the old content or the new,
// complete one.
enum class Commit { OnClose, Durable };

// Writes `bytes` as the whole content of `path`. The bytes go to a temporary file in the same
// folder, which is then renamed over `path`: the target name only ever holds a complete file.
void WriteWholeFile(const std::wstring& path, std::span<const std::byte> bytes,
                    Commit commit = Commit::OnClose);

} // namespace runtime
