// The file lists' directory search.
#include "runtime/files.h"

#include "runtime/handles.h"
#include "runtime/text.h"

#include <windows.h>

#include <algorithm>

namespace runtime {

std::vector<std::wstring> FolderEntries(const std::wstring& folder, const std::wstring& pattern,
                                        Search what) {
    std::vector<std::wstring> names;
    std::wstring search = folder;
    // A separator is added only when missing: "c:\" gives "c:\*.txt" and "c:\a" gives
    // "c:\a\*.txt".
    if (!search.empty() && search.back() != L'\\' && search.back() != L'/')
        search += L'\\';
    search += pattern;
    WIN32_FIND_DATAW entry;
    const UniqueFind find(FindFirstFileExW(search.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    // Any failure to start the search, not only a missing folder, gives an empty list.
    if (!find)
        return names;
    do {
        if (durable::Matches(entry, what))
            names.emplace_back(entry.cFileName);
    } while (FindNextFileW(find.get(), &entry));
    // The sort uses CompareNames instead of wstring's own order.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return CompareNames(a, b) < 0; });
    return names;
}

} // namespace runtime
