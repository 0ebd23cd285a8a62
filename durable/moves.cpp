// Renames over the Win32 file API.
#include "durable/moves.h"

#include "durable/error.h"
#include "durable/handles.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace durable {
namespace {

// Renames the file or folder `file` is open on (with DELETE access) to the path `to`, never over
// an entry already there.
bool RenameOpen(HANDLE file, const std::wstring& to) {
    const DWORD length = GetFullPathNameW(to.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return false;
    // The information ends in the name; the terminator the full path gets is room to spare.
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + length * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    const DWORD written = GetFullPathNameW(to.c_str(), length, rename->FileName, nullptr);
    if (written == 0 || written >= length)
        return false;
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = written * sizeof(wchar_t);
    return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

} // namespace

void MovePath(const std::wstring& from, const std::wstring& to) {
    // Through a handle, since MoveFileExW also looks at the source and the target on the way,
    // which a conversion would pay once per file. A link is renamed, never what it points to.
    {
        const UniqueFile source(CreateFileW(
            from.c_str(), DELETE | SYNCHRONIZE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (source && RenameOpen(source.get(), to))
            return;
    }
    // Whatever stopped it, the system's own move says so, or finds another way.
    if (!MoveFileExW(from.c_str(), to.c_str(), 0))
        ThrowLastError(from + L" -> " + to);
}

} // namespace durable
