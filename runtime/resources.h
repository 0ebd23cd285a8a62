// Custom resources of a module, found by type and name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace runtime {

// Chinese (PRC), the language the program's custom resources are stored under.
inline constexpr LANGID kResourceLanguage = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// The bytes of the custom resource `type`/`name` (letter case ignored) in language 2052 of
// `module` (null: the executable). The bytes live as long as the module stays loaded. Throws
// runtime::RuntimeError (kResourceNotFound) when there is none.
std::span<const std::byte> LoadResourceBytes(const std::wstring& type, const std::wstring& name,
                                             HMODULE module = nullptr);

// The size in bytes of the same resource, found without loading it. Throws
// runtime::RuntimeError (kResourceNotFound) when there is none.
std::uint32_t ResourceSize(const std::wstring& type, const std::wstring& name,
                           HMODULE module = nullptr);

} // namespace runtime
