// Renames and links over the Win32 file API.
#include "durable/moves.h"

#include "durable/error.h"

#include <windows.h>

namespace durable {

void MovePath(const std::wstring& from, const std::wstring& to, bool replace) {
    if (replace) {
        const DWORD attributes = GetFileAttributesW(to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (!MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        ThrowLastError(from + L" -> " + to);
}

void LinkOrCopy(const std::wstring& from, const std::wstring& to) {
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return;
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
        ThrowLastError(from + L" -> " + to);
}

} // namespace durable
