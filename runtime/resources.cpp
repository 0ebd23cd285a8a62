// Custom resources found by type and name in language 2052.
#include "runtime/resources.h"

#include "runtime/errors.h"

namespace runtime {
namespace {

HRSRC Find(const std::wstring& type, const std::wstring& name, HMODULE module) {
    // FindResourceExW upper-cases string types and names before comparing them, so a lookup
    // in any letter case finds the upper-case names the resource script stores.
    HRSRC info = FindResourceExW(module, type.c_str(), name.c_str(), kResourceLanguage);
    if (!info)
        throw RuntimeError(kResourceNotFound, type + L"/" + name);
    return info;
}

} // namespace

std::span<const std::byte> LoadResourceBytes(const std::wstring& type, const std::wstring& name,
                                             HMODULE module) {
    HRSRC info = Find(type, name, module);
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw RuntimeError(kResourceNotFound, type + L"/" + name);
    return {static_cast<const std::byte*>(data), SizeofResource(module, info)};
}

std::uint32_t ResourceSize(const std::wstring& type, const std::wstring& name, HMODULE module) {
    return SizeofResource(module, Find(type, name, module));
}

} // namespace runtime
