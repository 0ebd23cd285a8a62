// Run-time errors: Win32 codes mapped to the run time's numbers and their descriptions. The
// report that shows one lives with the message boxes, so that raising errors needs no USER.
#include "runtime/errors.h"

#include "runtime/text.h"

namespace runtime {
namespace {

long NumberForWin32(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return kPathNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return kBadFileName;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return kPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return kDiskFull;
    case ERROR_RESOURCE_DATA_NOT_FOUND:
    case ERROR_RESOURCE_TYPE_NOT_FOUND:
    case ERROR_RESOURCE_NAME_NOT_FOUND:
    case ERROR_RESOURCE_LANG_NOT_FOUND:
        return kResourceNotFound;
    default:
        // Access denied, an existing file or folder in the way, a write-protected medium:
        // the run time reports all of them as an access error on the path.
        return kPathFileAccessError;
    }
}

} // namespace

std::wstring StandardDescription(long number) {
    switch (number) {
    case kBadFileName:
        return L"Bad file name or number";
    case kFileNotFound:
        return L"File not found";
    case kDiskFull:
        return L"Disk full";
    case kPermissionDenied:
        return L"Permission denied";
    case kPathFileAccessError:
        return L"Path/File access error";
    case kPathNotFound:
        return L"Path not found";
    case kResourceNotFound:
        return L"Resource not found";
    default:
        return L"Application-defined or object-defined error";
    }
}

RuntimeError::RuntimeError(long number, std::wstring subject)
    : number_(number), description_(StandardDescription(number)), subject_(std::move(subject)) {
    what_ = "Run-time error " + std::to_string(number_) + ": " + ToUtf8(description_);
    if (!subject_.empty())
        what_ += " (" + ToUtf8(subject_) + ")";
}

void ThrowWin32(DWORD code, std::wstring_view subject) {
    throw RuntimeError(NumberForWin32(code), std::wstring(subject));
}

void ThrowLastError(std::wstring_view subject) {
    ThrowWin32(GetLastError(), subject);
}

} // namespace runtime
