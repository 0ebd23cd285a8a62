/*
 * Builds durable::Error from a Win32 code and a subject, and throws it for a given code or for
 * GetLastError().
 */
#include "durable/error.h"

namespace durable {

Error::Error(DWORD code, std::wstring subject)
    : code_(code), subject_(std::move(subject)), what_("Win32 error " + std::to_string(code)) {}

void ThrowWin32(DWORD code, std::wstring_view subject) {
    throw Error(code, std::wstring(subject));
}

void ThrowLastError(std::wstring_view subject) {
    ThrowWin32(GetLastError(), subject);
}

} // namespace durable
