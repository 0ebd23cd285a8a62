// Files and folders: searches, kinds, folders, deletion, copies and whole-file reads and
// writes. Paths are used exactly as given (relative paths resolve against the current
// directory); failures throw durable::Error naming the path.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace durable {

// What a directory search reports: plain files only (no directory, hidden or system entry),
// plain files and directories, or directories only (neither hidden nor system). The "." and
// ".." entries are never reported.
enum class Search { Files, FilesAndFolders, Folders };

// Whether a directory search's entry is one that `what` reports.
bool Matches(const WIN32_FIND_DATAW& entry, Search what);

// Searches `pattern` (wildcards allowed, letter case ignored) the way FindFirstFileW does and
// returns the size of the first matching entry, or nothing when none matches.
std::optional<std::uint64_t> FindFirst(const std::wstring& pattern, Search what);
inline bool Exists(const std::wstring& pattern, Search what) {
    return FindFirst(pattern, what).has_value();
}

// What a path names, whatever its attributes (hidden, system and read-only entries included).
enum class PathKind { None, File, Folder };
PathKind KindOf(const std::wstring& path);

// The name the file system stores for the last part of `path`, in its own letter case; empty
// when nothing is there.
std::wstring StoredName(const std::wstring& path);

void MakeFolder(const std::wstring& path);
// Makes `folder` and the folders above it that are missing.
void MakeFolders(const std::wstring& folder);
// Removes an empty folder.
void RemoveFolder(const std::wstring& path);

// Deletes every plain file matching `pattern`; throws ERROR_FILE_NOT_FOUND when none matches.
void DeleteFiles(const std::wstring& pattern);
// Deletes a file, read-only or not.
void DeleteAnyFile(const std::wstring& path);

// Copies a file, replacing the target. (Not CopyFile: <windows.h> makes that a macro.)
void FileCopy(const std::wstring& from, const std::wstring& to);

// Copies `from` to the new file `to` through the temporary `to` + ".tmp": the copy is flushed
// to the disk before it takes its name, so that the name only ever holds a complete copy, also
// after a power cut. `progress` hears the bytes copied so far and the total after each piece.
// The temporary of a copy cut short is replaced by the next one.
void CopyDurably(const std::wstring& from, const std::wstring& to,
                 const std::function<void(std::uint64_t done, std::uint64_t total)>& progress = {});

// Makes the data of every file of `paths` durable (a read-only file too), then, where the
// platform allows, the folders that hold them, so that their names survive a power cut as well.
// One pass over what a step wrote, on a few threads: each file costs an open and a flush of what
// is not on the disk yet. Throws for the first file of `paths` that cannot be flushed, once every
// file has had its turn.
void FlushFiles(const std::vector<std::wstring>& paths);

// How a whole-file write ends: Durable flushes the data to the disk before the rename and
// writes the rename through, so that after a crash the name holds the old content or the new,
// complete one.
enum class Commit { OnClose, Durable };

// Writes `bytes` as the whole content of `path`. The bytes go to a temporary file in the same
// folder, which is then renamed over `path`: the target name only ever holds a complete file.
void WriteWholeFile(const std::wstring& path, std::span<const std::byte> bytes,
                    Commit commit = Commit::OnClose);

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
// missing. A link (a reparse point) is removed as the entry it is, never followed: `folder`
// itself when it is one.
void RemoveTree(const std::wstring& folder);

} // namespace durable
