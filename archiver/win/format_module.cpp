// 7z.fmt: the 7z format module. Recognises a 7z archive and hands it to 7zxa.dll, which it
// loads from its own folder (never from the search path, so no other DLL of that name is used).
#include "module_abi.h"
#include "module_loading.h"
#include "sevenzip.h"

#include <windows.h>

#include <string>

using namespace tarnvik::arc;

namespace {

// This DLL's own folder.
std::wstring own_folder() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&own_folder), &self))
        return {};
    return module_folder(self);
}

} // namespace

extern "C" __declspec(dllexport) int __cdecl TvFormatExtract(const TvExtractCallbacks* callbacks) {
    if (!callbacks || callbacks->abi_version != TV_MODULE_ABI_VERSION || !callbacks->message ||
        !callbacks->read)
        return exit_module;
    std::uint8_t head[6] = {};
    if (callbacks->archive_size < sizeof head ||
        !callbacks->read(callbacks->context, 0, head, sizeof head) ||
        !is_7z_signature({head, sizeof head})) {
        callbacks->message(callbacks->context, nullptr, "not a 7z archive");
        return exit_not_archive;
    }
    const std::wstring path = own_folder() + L"7zxa.dll";
    const UniqueModule lib = load_module(path);
    if (!lib) {
        const std::string text =
            "cannot load Formats\\7zxa.dll (error " + std::to_string(GetLastError()) + ")";
        callbacks->message(callbacks->context, nullptr, text.c_str());
        return exit_module;
    }
    const auto extract = reinterpret_cast<TvExtract7zFn>(
        reinterpret_cast<void*>(GetProcAddress(lib.get(), "TvExtract7z")));
    if (!extract) {
        callbacks->message(callbacks->context, nullptr,
                           "Formats\\7zxa.dll is not a 7z extraction module");
        return exit_module;
    }
    return extract(callbacks);
}
