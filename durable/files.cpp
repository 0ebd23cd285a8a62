// Files and folders over the Win32 file API.
#include "durable/files.h"

#include "durable/error.h"
#include "durable/handles.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace durable {
namespace {

bool IsDotEntry(const WIN32_FIND_DATAW& entry) {
    // True only for "." and ".."; a name such as ".git" is a real entry.
    const wchar_t* n = entry.cFileName;
    return n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'));
}

bool IsPlainFile(const WIN32_FIND_DATAW& entry) {
    // Hidden or system entries never count; read-only, archive and other files do.
    return (entry.dwFileAttributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool IsPlainFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

// The folder part of a path or pattern, with its trailing separator ("" for none).
std::wstring FolderOf(const std::wstring& path) {
    // C:\a\*.txt gives C:\a\, and *.txt gives an empty string.
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Lets a read-only file be replaced or deleted; a file that is not read-only is left alone.
void ClearReadOnly(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Entries of `folder` (without "." and ".."): files and folders apart.
void ListFolder(const std::wstring& folder, std::vector<std::wstring>& files,
                std::vector<std::wstring>& folders) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    // A missing folder lists as empty, so FilesIn, ForEachFileBelow and RemoveTree treat it like
    // an empty one; any other failure throws.
    if (!find) {
        const DWORD error = GetLastError();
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
    // Depth first: a folder's files are visited before any of its subfolders, each in the order
    // the search returns them.
    std::vector<std::wstring> files, folders;
    ListFolder(relative.empty() ? root : root + L"\\" + relative, files, folders);
    // For root C:\r, a file a.txt in subfolder x reaches visit as x\a.txt.
    const std::wstring prefix = relative.empty() ? std::wstring() : relative + L"\\";
    for (const std::wstring& name : files)
        visit(prefix + name);
    for (const std::wstring& name : folders)
        VisitBelow(root, prefix + name, visit);
}

} // namespace

bool Matches(const WIN32_FIND_DATAW& entry, Search what) {
    if (IsDotEntry(entry))
        return false;
    switch (what) {
    case Search::Files:
        return IsPlainFile(entry);
    case Search::Folders:
        return IsPlainFolder(entry);
    // Any Search value other than Files and Folders accepts both plain files and plain folders.
    default:
        return IsPlainFile(entry) || IsPlainFolder(entry);
    }
}

std::optional<std::uint64_t> FindFirst(const std::wstring& pattern, Search what) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return std::nullopt; // nothing found, or a folder of the path is missing
    do {
        // The size of the first matching entry, joined from its two halves: high 1 and low 5 give
        // 4294967301.
        if (Matches(entry, what))
            return (std::uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow;
    } while (FindNextFileW(find.get(), &entry));
    return std::nullopt;
}

PathKind KindOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Any failure to read the attributes, not only a missing path, reads as None.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

std::wstring StoredName(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    const UniqueFind find(
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
    // FindFirstFileExW reports the last component as the file system stores it, so this gives its
    // stored letter case, or an empty name when nothing matches.
    return find ? std::wstring(entry.cFileName) : std::wstring();
}

void MakeFolder(const std::wstring& path) {
    // An existing folder is an error here, unlike in MakeFolders.
    if (!CreateDirectoryW(path.c_str(), nullptr))
        ThrowLastError(path);
}

void MakeFolders(const std::wstring& folder) {
    // An empty path or an existing folder ends the recursion.
    if (folder.empty() || KindOf(folder) == PathKind::Folder)
        return;
    const auto slash = folder.find_last_of(L"\\/");
    // Parents are made first: for a\b\c with a present, the call for a returns at once, then a\b
    // and a\b\c are created; slash > 0 keeps a leading separator from being taken as a parent.
    if (slash != std::wstring::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    // ERROR_ALREADY_EXISTS is accepted, so a folder made elsewhere between the check and this call
    // is not an error.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        ThrowLastError(folder);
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
    // Found names carry no folder, so the pattern's folder part is put in front of each to delete
    // it.
    const std::wstring folder = FolderOf(pattern);
    bool deleted = false;
    do {
        // Folders are skipped; read-only files are not cleared first, so one of them stops the run
        // with the files before it already deleted.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::wstring path = folder + entry.cFileName;
        if (!DeleteFileW(path.c_str()))
            ThrowLastError(path);
        deleted = true;
    } while (FindNextFileW(find.get(), &entry));
    // A pattern that matched only folders is reported like one that matched nothing.
    if (!deleted)
        ThrowWin32(ERROR_FILE_NOT_FOUND, pattern);
}

void DeleteAnyFile(const std::wstring& path) {
    // Clearing read-only first lets DeleteFileW remove a file it would otherwise refuse.
    ClearReadOnly(path);
    if (!DeleteFileW(path.c_str()))
        ThrowLastError(path);
}

void FileCopy(const std::wstring& from, const std::wstring& to) {
    // FALSE lets the copy overwrite an existing target.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        ThrowLastError(from + L" -> " + to);
}

void CopyDurably(const std::wstring& from, const std::wstring& to,
                 const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    // The data goes to to.tmp first and is flushed, and only then renamed to the target with
    // write-through, so the target name is given only to a fully written copy.
    const std::wstring temporary = to + L".tmp";
    const UniqueFile source(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source)
        ThrowLastError(from);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(source.get(), &size))
        ThrowLastError(from);
    const std::uint64_t total = static_cast<std::uint64_t>(size.QuadPart);
    // The first failure is kept rather than thrown, so the temporary's handle is closed at the end
    // of the block before the temporary is deleted.
    DWORD error = ERROR_SUCCESS;
    {
        // Share mode 0 keeps other openers out of the temporary while it is written.
        UniqueFile target(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!target)
            ThrowLastError(temporary);
        // Pieces large enough that a package of hundreds of megabytes costs few calls, small
        // enough that the progress moves.
        std::vector<char> buffer(std::size_t{1} << 20);
        std::uint64_t done = 0;
        // Progress first reports 0 of the total before anything is read.
        if (progress)
            progress(done, total);
        while (error == ERROR_SUCCESS) {
            DWORD read = 0, written = 0;
            if (!ReadFile(source.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read,
                          nullptr)) {
                error = GetLastError();
                break;
            }
            // A read of 0 bytes is the end of the file.
            if (read == 0)
                break;
            if (!WriteFile(target.get(), buffer.data(), read, &written, nullptr))
                error = GetLastError();
            else if (written != read)
                error = ERROR_DISK_FULL;
            done += written;
            // Progress is reported only after a successful write.
            if (error == ERROR_SUCCESS && progress)
                progress(done, total);
        }
        if (error == ERROR_SUCCESS && !FlushFileBuffers(target.get()))
            error = GetLastError();
        // A failed close also counts as a failed copy.
        if (error == ERROR_SUCCESS && !target.close())
            error = GetLastError();
    }
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when the target already exists; that
    // error, like any before it, deletes the temporary and is thrown.
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temporary.c_str());
        ThrowWin32(error, from + L" -> " + to);
    }
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Flushes the data of one file to the disk; ERROR_SUCCESS or the error.
DWORD FlushFile(const std::wstring& path) {
    // All share modes, so a file that other handles hold open can still be opened for the flush.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // A flush needs write access, which a read-only file refuses until its attribute goes.
    const DWORD attributes = file ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    // When the attribute cannot be cleared, file stays empty and the error taken below is that of
    // SetFileAttributesW.
    if (readOnly && SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        file.reset(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD error = file ? ERROR_SUCCESS : GetLastError();
    if (file && !FlushFileBuffers(file.get()))
        error = GetLastError();
    // The handle is closed before the original attributes, read-only included, are put back,
    // whether or not the flush worked.
    file.reset();
    if (readOnly)
        SetFileAttributesW(path.c_str(), attributes);
    return error;
}

} // namespace

void FlushFiles(const std::vector<std::wstring>& paths) {
    // Each flush waits for the disk, and the file system writes the flushes that wait together
    // in one journal commit: a few threads at once end sooner than one after another.
    constexpr std::size_t kThreads = 4;
    // One slot per path, written only by the thread that took that index, so no lock is needed.
    std::vector<DWORD> errors(paths.size(), ERROR_SUCCESS);
    std::atomic<std::size_t> next{0};
    const auto flushSome = [&] {
        // next++ hands each index to exactly one thread.
        for (std::size_t i; (i = next++) < paths.size();)
            errors[i] = FlushFile(paths[i]);
    };
    {
        std::vector<std::jthread> helpers;
        try {
            // min(4, paths) - 1 helpers join the calling thread: 10 paths give 3 helpers, while 1
            // path or 0 paths give none.
            while (helpers.size() + 1 < std::min(kThreads, paths.size()))
                helpers.emplace_back(flushSome);
        } catch (const std::system_error&) {
            // Fewer threads only take longer.
        }
        // The calling thread flushes too; the jthreads join when the block ends, so every slot is
        // final before it is read.
        flushSome();
    }
    // Only after all flushes, the first failing path in list order is thrown; later failures are
    // not reported.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (errors[i] != ERROR_SUCCESS)
            ThrowWin32(errors[i], paths[i]);

    std::vector<std::wstring> folders;
    for (const std::wstring& path : paths) {
        const std::wstring folder = FolderOf(path);
        // Distinct folders in first-seen order; a path with no folder part gives an empty string,
        // opened as the current folder.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // A folder's entries are its data: Wine flushes a folder opened for writing, and Windows
    // journals them on NTFS; where neither is possible the flush is left to the file system.
    for (const std::wstring& folder : folders) {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
        const UniqueFile handle(CreateFileW(folder.empty() ? L"." : folder.c_str(), GENERIC_WRITE,
                                            kShareAll, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        // A folder that cannot be opened or flushed is passed over silently.
        if (handle)
            FlushFileBuffers(handle.get());
    }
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
        // The error names the target path, not the temporary.
        if (!file)
            ThrowLastError(path);
        DWORD error = ERROR_SUCCESS;
        for (size_t done = 0; done < bytes.size() && error == ERROR_SUCCESS;) {
            // At most 1 GiB per call, as WriteFile takes a DWORD count: 3 GiB takes three calls.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr))
                error = GetLastError();
            else if (written == 0)
                error = ERROR_DISK_FULL;
            done += written;
        }
        // Commit::Durable flushes the data before the rename; other commits leave it to the
        // system.
        if (error == ERROR_SUCCESS && commit == Commit::Durable && !FlushFileBuffers(file.get()))
            error = GetLastError();
        if (error == ERROR_SUCCESS && !file.close())
            error = GetLastError();
        if (error != ERROR_SUCCESS) {
            // The handle is closed first, since with share mode 0 the open temporary could not be
            // deleted.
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

std::optional<std::string> ReadWholeFile(const std::wstring& path, std::uint64_t maxBytes) {
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        // Only a missing file or folder gives nullopt; every other failure throws.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        ThrowWin32(error, path);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        ThrowLastError(path);
    // A file larger than maxBytes throws ERROR_FILE_TOO_LARGE before any memory is allocated.
    if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
        ThrowWin32(ERROR_FILE_TOO_LARGE, path);
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile and comes back as an empty string, not nullopt.
    if (!content.empty() && (!ReadFile(file.get(), content.data(),
                                       static_cast<DWORD>(content.size()), &read, nullptr) ||
                             read != content.size()))
        ThrowLastError(path);
    return content;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    // Names only, without the folder; hidden and system entries and links to folders are included.
    std::vector<std::wstring> files, folders;
    ListFolder(folder, files, folders);
    return files;
}

void ForEachFileBelow(const std::wstring& folder,
                      const std::function<void(const std::wstring& relative)>& visit) {
    VisitBelow(folder, L"", visit);
}

void RemoveTree(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // A missing path or a file is left alone without error.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    // A root that is a link is removed as a link; what it points to is never listed.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (!RemoveDirectoryW(folder.c_str()))
            ThrowLastError(folder);
        return;
    }
    std::vector<std::wstring> files, folders;
    ListFolder(folder, files, folders);
    for (const std::wstring& name : files) {
        const std::wstring path = folder + L"\\" + name;
        // A link to a folder is removed as the folder entry it is, never followed.
        if (KindOf(path) == PathKind::Folder) {
            if (!RemoveDirectoryW(path.c_str()))
                ThrowLastError(path);
        } else {
            // DeleteAnyFile clears read-only first, so such files do not stop the removal.
            DeleteAnyFile(path);
        }
    }
    // Subfolders go after the files, and the folder itself last, once it is empty.
    for (const std::wstring& name : folders)
        RemoveTree(folder + L"\\" + name);
    if (!RemoveDirectoryW(folder.c_str()))
        ThrowLastError(folder);
}

} // namespace durable
