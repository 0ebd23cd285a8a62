// A temporary working folder for tests that touch files, and small file helpers. The folder's
// name holds spaces and Chinese characters, as a game folder's may.
#pragma once

#include <string>

namespace test {

// Makes a fresh folder under the system's temporary folder (or the one TARNVIK_TEST_TEMP names)
// and makes it the current directory; on destruction goes back to that folder and removes the
// fresh one with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& stem = L"tarnvik 游戏目录");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's full path, without a trailing separator.
    const std::wstring& path() const { return path_; }

private:
    std::wstring parent_;
    std::wstring path_;
};

// Removes a folder and everything in it, read-only files included.
void RemoveTree(const std::wstring& path);

// Writes `bytes` as the whole content of a file.
void PutFile(const std::wstring& path, const std::string& bytes);
// The whole content of a file; "<missing>" when it cannot be opened.
std::string GetFile(const std::wstring& path);

bool IsFolder(const std::wstring& path);
bool IsFile(const std::wstring& path);

// A Unix path of the build machine as Wine's drive Z: sees it.
std::wstring FromUnixPath(const char* unix);

} // namespace test
