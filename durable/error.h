// How the durable layer reports a failure: the Win32 error code and what the failing operation
// worked on. Callers that must report in another form (the run time's numbered errors) map it
// where they catch it.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace durable {

class Error : public std::exception {
public:
    Error(DWORD code, std::wstring subject);

    // The Win32 error code (ERROR_*).
    DWORD Code() const noexcept { return code_; }
    // The path or name the failing operation was given; may be empty.
    const std::wstring& Subject() const noexcept { return subject_; }
    // "Win32 error <code>", for logs.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    DWORD code_;
    std::wstring subject_;
    std::string what_;
};

[[noreturn]] void ThrowWin32(DWORD code, std::wstring_view subject);
// The same for GetLastError().
[[noreturn]] void ThrowLastError(std::wstring_view subject);

} // namespace durable
