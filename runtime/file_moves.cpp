// Undoable file operations over the Win32 file API.
#include "runtime/file_moves.h"

#include "runtime/errors.h"
#include "runtime/handles.h"

#include <windows.h>

#include <vector>

namespace runtime {
namespace {

bool IsDotEntry(const WIN32_FIND_DATAW& entry) {
    const wchar_t* n = entry.cFileName;
    // Only the exact names "." and ".." match; a name such as "..a" is kept.
    return n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'));
}

// Lets a read-only file be replaced or deleted; a file that is not read-only is left alone.
void ClearReadOnly(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The result of SetFileAttributesW is not checked; the delete or move that follows reports its
    // own error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Entries of `folder` (without "." and ".."): files and folders apart.
void ListFolder(const std::wstring& folder, std::vector<std::wstring>& files,
                std::vector<std::wstring>& folders) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find) {
        const DWORD error = GetLastError();
        // A missing folder, or a search that finds nothing, leaves both lists as they were.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return;
        ThrowWin32(error, folder);
    }
    do {
        if (IsDotEntry(entry))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A link to a folder elsewhere is an entry here, never a way into that folder.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                files.emplace_back(entry.cFileName);
            else
                folders.emplace_back(entry.cFileName);
        } else {
            files.emplace_back(entry.cFileName);
        }
    } while (FindNextFileW(find.get(), &entry));
}

void VisitBelow(const std::wstring& root, const std::wstring& relative,
                const std::function<void(const std::wstring&)>& visit) {
    std::vector<std::wstring> files, folders;
    ListFolder(relative.empty() ? root : root + L"\\" + relative, files, folders);
    // At the top level `relative` is empty, so names get no leading separator; one level down they
    // become "sub\name".
    const std::wstring prefix = relative.empty() ? std::wstring() : relative + L"\\";
    // A folder's own files are visited before any of its subfolders, which is the order
    // ForEachFileBelow promises.
    for (const std::wstring& name : files)
        visit(prefix + name);
    for (const std::wstring& name : folders)
        VisitBelow(root, prefix + name, visit);
}

} // namespace

PathKind KindOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

std::wstring StoredName(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
    return find ? std::wstring(entry.cFileName) : std::wstring();
}

void MovePath(const std::wstring& from, const std::wstring& to, bool replace) {
    if (replace)
        ClearReadOnly(to);
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails rather than copying.
    if (!MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        ThrowLastError(from + L" -> " + to);
}

void DeleteAnyFile(const std::wstring& path) {
    // DeleteFileW refuses read-only files.
    ClearReadOnly(path);
    if (!DeleteFileW(path.c_str()))
        ThrowLastError(path);
}

void MakeFolders(const std::wstring& folder) {
    if (folder.empty() || KindOf(folder) == PathKind::Folder)
        return;
    // For "c:\x\y", where only "c:\" exists, the recursion stops at "c:" (a folder), then creates
    // "c:\x" and then "c:\x\y"; `slash > 0` keeps a leading separator from recursing on an empty
    // path.
    const auto slash = folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    // A folder that appears between the check and the create is accepted.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        ThrowLastError(folder);
}

void LinkOrCopy(const std::wstring& from, const std::wstring& to) {
    // Any link failure falls back to a copy; the TRUE argument makes the copy fail if `to` already
    // exists, and the error thrown is the copy's.
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return;
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
        ThrowLastError(from + L" -> " + to);
}

std::optional<std::string> ReadWholeFile(const std::wstring& path, std::uint64_t maxBytes) {
    // FILE_SHARE_READ lets others read but not write while the file is open.
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        ThrowWin32(error, path);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        ThrowLastError(path);
    if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
        ThrowWin32(ERROR_FILE_TOO_LARGE, path);
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and yields an empty string; a single ReadFile must return every
    // byte, or the read is treated as failed.
    if (!content.empty() && (!ReadFile(file.get(), content.data(),
                                       static_cast<DWORD>(content.size()), &read, nullptr) ||
                             read != content.size()))
        ThrowLastError(path);
    return content;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> files, folders;
    ListFolder(folder, files, folders);
    // Subfolders are dropped, but links to folders are kept, because ListFolder lists them among
    // the files.
    return files;
}

void ForEachFileBelow(const std::wstring& folder,
                      const std::function<void(const std::wstring& relative)>& visit) {
    VisitBelow(folder, L"", visit);
}

void RemoveTree(const std::wstring& folder) {
    if (KindOf(folder) != PathKind::Folder)
        return;
    std::vector<std::wstring> files, folders;
    ListFolder(folder, files, folders);
    for (const std::wstring& name : files) {
        const std::wstring path = folder + L"\\" + name;
        // A link to a folder is removed as the folder entry it is, never followed.
        if (KindOf(path) == PathKind::Folder) {
            if (!RemoveDirectoryW(path.c_str()))
                ThrowLastError(path);
        } else {
            DeleteAnyFile(path);
        }
    }
    for (const std::wstring& name : folders)
        RemoveTree(folder + L"\\" + name);
    // Runs last, once the loops above have emptied the folder.
    if (!RemoveDirectoryW(folder.c_str()))
        ThrowLastError(folder);
}

} // namespace runtime
