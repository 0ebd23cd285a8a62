// Numbers, sources and descriptions of the services' errors.
#include "services/service_error.h"

#include <windows.h>

#include <string_view>

namespace {

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

// The executable's file name without folder and extension.
std::wstring ExecutableName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path, length);
    if (auto slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    if (auto dot = name.find_last_of(L'.'); dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    return std::wstring(name);
}

std::wstring_view Description(std::int32_t number) {
    switch (number) {
    case 5:
        return L"Invalid procedure call or argument";
    case 13081:
        return L"Can't subclass window";
    case 13082:
        return L"Message already handled by another class";
    case 13083:
        return L"Invalid window";
    case 13084:
        return L"Can't modify external window";
    // The limit is 100; the text has always said 10.
    case 13651:
        return L"No more than 10 timers allowed per class";
    case 13652:
        return L"Can't create system timer";
    default:
        return L"Application-defined or object-defined error";
    }
}

} // namespace

ServiceError::ServiceError(std::int32_t number, std::wstring source, std::wstring description)
    : std::runtime_error(Narrow(description)), number_(number), source_(std::move(source)),
      description_(std::move(description)) {}

void RaiseServiceError(std::int32_t number) {
    const std::int32_t full =
        number > 1000 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(number) | 0x80040000u)
                      : number;
    throw ServiceError(full, ExecutableName() + L".WindowProc", std::wstring(Description(number)));
}
