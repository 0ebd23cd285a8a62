// The game folder's lock file.
#include "durable/folder_lock.h"

#include "durable/error.h"

#include <windows.h>

namespace durable {

std::optional<FolderLock> FolderLock::Take(const std::wstring& path) {
    // A lock file whose last holder has just ended is being deleted; opening it then fails for
    // a moment with an access error, which a folder that cannot be written gives for good.
    for (int attempt = 0;; ++attempt) {
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr));
        if (file) {
            OVERLAPPED first{};
            if (LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &first))
                return FolderLock(std::move(file));
            const DWORD error = GetLastError();
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return std::nullopt;
            ThrowWin32(error, path);
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return std::nullopt;
        if (error != ERROR_ACCESS_DENIED || attempt == 5)
            ThrowWin32(error, path);
        Sleep(20);
    }
}

} // namespace durable
