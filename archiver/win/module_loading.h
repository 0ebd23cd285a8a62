// How the archiver's binaries find each other: each module is loaded by full path from the
// folder of the binary that needs it, never through the DLL search path, so no other file of
// the same name is ever used.
#pragma once

#include "handles.h"

#include <windows.h>

#include <string>

namespace tarnvik::arc {

// The folder (with a trailing separator) of the executable or DLL `module`; empty on failure.
inline std::wstring module_folder(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Loads a module by full path; the owner frees it.
inline UniqueModule load_module(const std::wstring& path) {
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace tarnvik::arc
