/*
 * Gives each test a fresh working folder and a few small file helpers. The constructor picks a
 * parent folder from TARNVIK_TEST_TEMP or the system's temporary path, names the folder from the
 * stem, the process id and a per-process counter, clears any old tree of that name, creates the
 * folder and enters it. The destructor steps back into the parent before deleting the tree,
 * because Windows keeps the current directory open. Every helper ignores failures from the calls
 * it makes.
 */
#include "tests/support/temp_folder.h"

#include <windows.h>

namespace test {

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // The listing includes the folder itself and its parent as "." and ".."; following
            // them would climb out of the tree.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            // Read-only entries are refused by DeleteFileW and RemoveDirectoryW, so their
            // attributes are cleared before each removal.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // RemoveDirectoryW removes only empty folders, so this runs after the children are gone; on a
    // path that does not exist both calls simply fail.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path.c_str());
}

TempFolder::TempFolder(const std::wstring& stem) {
    // TARNVIK_TEST_TEMP (ending in a separator) puts the folders on another volume.
    wchar_t temp[MAX_PATH];
    if (!GetEnvironmentVariableW(L"TARNVIK_TEST_TEMP", temp, MAX_PATH))
        GetTempPathW(MAX_PATH, temp);
    parent_ = temp;
    // Unique per process and per folder, so that tests run side by side never share one.
    static unsigned counter = 0;
    // For example, with stem "tarnvik 游戏目录", process 4321 and the second folder made, the name is
    // "tarnvik 游戏目录 4321-2" under the parent.
    path_ = parent_ + stem + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    // Clears a folder that an earlier process with the same id and counter may have left behind,
    // so the test starts empty.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
    SetCurrentDirectoryW(path_.c_str());
}

TempFolder::~TempFolder() {
    // A folder that is the current directory cannot be removed, so the parent is entered first.
    SetCurrentDirectoryW(parent_.c_str());
    RemoveTree(path_);
}

void PutFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
}

std::string GetFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Trims the buffer to the bytes actually read, so a short read never leaves trailing zeros.
    bytes.resize(read);
    return bytes;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FromUnixPath(const char* unix) {
    std::wstring path = L"Z:";
    for (const char* c = unix; *c; ++c)
        path += (*c == '/') ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

} // namespace test
