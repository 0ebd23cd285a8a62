// Unexpected failures of the run-time services (files, resources, processes) and the standard
// report that ends the program after one.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace runtime {

// Run-time error numbers, as the forms run time numbers them.
enum ErrorNumber : long {
    kBadFileName = 52,
    kFileNotFound = 53,
    kDiskFull = 61,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
    kResourceNotFound = 326,
};

// An unexpected failure of a run-time service: a number, its standard description and the
// path or name that the failing operation was given.
class RuntimeError : public std::exception {
public:
    RuntimeError(long number, std::wstring subject);

    long Number() const noexcept { return number_; }
    // The standard description of Number(), e.g. "Path/File access error".
    const std::wstring& Description() const noexcept { return description_; }
    // What the failing operation worked on (a path, a resource name); may be empty.
    const std::wstring& Subject() const noexcept { return subject_; }
    // Number, description and subject in one line, UTF-8.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    std::wstring description_;
    std::wstring subject_;
    std::string what_;
};

// The standard description of a run-time error number ("Application-defined or object-defined
// error" for numbers without one).
std::wstring StandardDescription(long number);

// The run-time error for a Win32 error code raised while working on `subject`.
[[noreturn]] void ThrowWin32(DWORD code, std::wstring_view subject);
// The same for GetLastError().
[[noreturn]] void ThrowLastError(std::wstring_view subject);

// Shows the standard error report (number and description) in a message box owned by `owner`
// (may be null) and ends the process with the error number as its exit code.
[[noreturn]] void ReportAndEnd(HWND owner, const RuntimeError& error);

} // namespace runtime
