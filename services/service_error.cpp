// Numbers, sources and descriptions of the services' errors.
#include "services/service_error.h"

#include "runtime/text.h"

#include <windows.h>

#include <string_view>

namespace services {

namespace {

// The executable's file name without folder and extension.
std::wstring ExecutableName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // GetModuleFileNameW returns the number of characters it copied, so the view ends there and
    // needs no terminator; a return of 0 gives an empty name.
    std::wstring_view name(path, length);
    // Both slash kinds count as separators, so "C:\App\Tool.exe" becomes "Tool.exe".
    if (auto slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    // Only the last dot is cut, so "a.b.exe" becomes "a.b".
    if (auto dot = name.find_last_of(L'.'); dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    return std::wstring(name);
}

std::wstring_view Description(ServiceErrorCode code) {
    switch (code) {
    case ServiceErrorCode::InvalidCall:
        return L"Invalid procedure call or argument";
    case ServiceErrorCode::CantSubclass:
        return L"Can't subclass window";
    case ServiceErrorCode::AlreadyAttached:
        return L"Message already handled by another class";
    case ServiceErrorCode::InvalidWindow:
        return L"Invalid window";
    case ServiceErrorCode::ExternalWindow:
        return L"Can't modify external window";
    // The real limit is 100 (MTimer::SlotCount); callers and their logs know the message by
    // this wording, so it is kept word for word.
    case ServiceErrorCode::TooManyTimers:
        return L"No more than 10 timers allowed per class";
    case ServiceErrorCode::CantCreateTimer:
        return L"Can't create system timer";
    }
    // Values outside the named codes get this generic text.
    return L"Application-defined or object-defined error";
}

constexpr std::uint32_t kAutomationBase = 0x80040000u;

} // namespace

// std::runtime_error holds narrow text, so what() gets the description as UTF-8 while the wide
// copy is kept too.
ServiceError::ServiceError(std::int32_t number, std::wstring source, std::wstring description)
    : std::runtime_error(runtime::ToUtf8(description)), number_(number), source_(std::move(source)),
      description_(std::move(description)) {}

ServiceErrorCode ServiceError::Code() const noexcept {
    const auto bits = static_cast<std::uint32_t>(number_);
    // This reverses RaiseServiceError: 0x80043319 masks to 0x3319, which is 13081, CantSubclass.
    if ((bits & 0xFFFF0000u) == kAutomationBase)
        return static_cast<ServiceErrorCode>(bits & 0xFFFFu);
    // Numbers raised without the base, such as 5, come back unchanged.
    return static_cast<ServiceErrorCode>(number_);
}

void RaiseServiceError(ServiceErrorCode code) {
    const auto number = static_cast<std::int32_t>(code);
    // For example, 5 stays 5, and 13652 (0x3554) becomes 0x80043554, which is negative as an
    // int32.
    const std::int32_t full =
        number > 1000
            ? static_cast<std::int32_t>(static_cast<std::uint32_t>(number) | kAutomationBase)
            : number;
    throw ServiceError(full, ExecutableName() + L".WindowProc", std::wstring(Description(code)));
}

} // namespace services
