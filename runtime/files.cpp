// File functions of the run time over the Win32 file API.
#include "runtime/files.h"

#include "runtime/errors.h"
#include "runtime/handles.h"
#include "runtime/text.h"

#include <windows.h>

#include <algorithm>

namespace runtime {
namespace {

bool IsDotEntry(const WIN32_FIND_DATAW& entry) {
    const wchar_t* n = entry.cFileName;
    return n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'));
}

bool IsPlainFile(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool IsPlainFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool Matches(const WIN32_FIND_DATAW& entry, Search what) {
    if (IsDotEntry(entry))
        return false;
    switch (what) {
    case Search::Files:
        return IsPlainFile(entry);
    case Search::Folders:
        return IsPlainFolder(entry);
    default:
        return IsPlainFile(entry) || IsPlainFolder(entry);
    }
}

// The folder part of a path or pattern, with its trailing separator ("" for none).
std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

std::optional<std::uint64_t> FindFirst(const std::wstring& pattern, Search what) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return std::nullopt; // nothing found, or a folder of the path is missing
    do {
        if (Matches(entry, what))
            return (std::uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow;
    } while (FindNextFileW(find.get(), &entry));
    return std::nullopt;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder, const std::wstring& pattern,
                                        Search what) {
    std::vector<std::wstring> names;
    std::wstring search = folder;
    if (!search.empty() && search.back() != L'\\' && search.back() != L'/')
        search += L'\\';
    search += pattern;
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW(search.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return names;
    do {
        if (Matches(entry, what))
            names.emplace_back(entry.cFileName);
    } while (FindNextFileW(find.get(), &entry));
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return CompareNames(a, b) < 0; });
    return names;
}

void MakeFolder(const std::wstring& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr))
        ThrowLastError(path);
}

void RemoveFolder(const std::wstring& path) {
    if (!RemoveDirectoryW(path.c_str()))
        ThrowLastError(path);
}

void DeleteFiles(const std::wstring& pattern) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find)
        ThrowWin32(ERROR_FILE_NOT_FOUND, pattern);
    const std::wstring folder = FolderOf(pattern);
    bool deleted = false;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::wstring path = folder + entry.cFileName;
        if (!DeleteFileW(path.c_str()))
            ThrowLastError(path);
        deleted = true;
    } while (FindNextFileW(find.get(), &entry));
    if (!deleted)
        ThrowWin32(ERROR_FILE_NOT_FOUND, pattern);
}

void FileCopy(const std::wstring& from, const std::wstring& to) {
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        ThrowLastError(from + L" -> " + to);
}

void WriteWholeFile(const std::wstring& path, std::span<const std::byte> bytes, Commit commit) {
    // A fixed temporary name beside the target: a run that was stopped half-way leaves at most
    // this one file, which the next write simply replaces.
    const std::wstring temporary = path + L".tmp";
    // Windows refuses to rename over a read-only file but Wine does not; refusing here keeps
    // both the same and never overrides what the attribute asks for.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ThrowWin32(ERROR_ACCESS_DENIED, path);
    {
        UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file)
            ThrowLastError(path);
        DWORD error = ERROR_SUCCESS;
        for (size_t done = 0; done < bytes.size() && error == ERROR_SUCCESS;) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr))
                error = GetLastError();
            else if (written == 0)
                error = ERROR_DISK_FULL;
            done += written;
        }
        if (error == ERROR_SUCCESS && commit == Commit::Durable && !FlushFileBuffers(file.get()))
            error = GetLastError();
        if (error == ERROR_SUCCESS && !file.close())
            error = GetLastError();
        if (error != ERROR_SUCCESS) {
            file.reset();
            DeleteFileW(temporary.c_str());
            ThrowWin32(error, path);
        }
    }
    const DWORD move =
        MOVEFILE_REPLACE_EXISTING | (commit == Commit::Durable ? MOVEFILE_WRITE_THROUGH : DWORD{0});
    if (!MoveFileExW(temporary.c_str(), path.c_str(), move)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        ThrowWin32(error, path);
    }
}

} // namespace runtime
