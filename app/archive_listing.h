// Archives read in the program itself with the archiver's own core: what the extraction of a
// version archive will write (the same entries and exit codes as the archiver's `lb` command,
// without starting a second archiver process), and whether the texture package holds an image.
#pragma once

#include "base/handles.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Exit codes of the archiver that a listing can end with (the archiver's own table).
inline constexpr DWORD kArchiveDamaged = 2;
inline constexpr DWORD kArchiveUnsafeName = 4;

// The archive's entries exactly as `lb` prints them: paths relative to the destination, "\"
// separated, a folder's followed by "\", in the archive's order; deletion markers are left
// out. Empty whenever exitCode is not 0, as `lb` prints nothing then.
struct ArchiveEntries {
    DWORD exitCode = 0;
    std::vector<std::wstring> entries;
    std::uint64_t files = 0;     // entries that are not folders: the total -bsp1 reports
    std::uint64_t utf8Bytes = 0; // the length of `lb`'s output
};

// Reads the listing of the 7z archive at `path` (relative to the current folder). The archive
// is read at offsets through a small buffer; what its header may make the reading allocate is
// capped as in the archiver. The file stays open in `hold` (when given) for reading only and
// shared only for reading: from then on nobody can write, replace or delete it while `hold`
// lives, so that the archiver later extracts exactly the bytes listed here.
ArchiveEntries ListArchiveEntries(const std::wstring& path, base::UniqueFile* hold = nullptr);

// The listing a conversion runs on: what it will write, with its file count.
struct Listing {
    DWORD exitCode = 0;
    std::vector<std::wstring> entries;
    std::uint64_t files = 0;
    base::UniqueFile archive; // held until the conversion is over
};

// The listing of `archive` for a conversion. Refused (exitCode not 0) as the archiver refuses
// an archive: an entry that would write outside the game folder or into its support folder,
// an implausibly long listing (both as an unsafe name), and an archive that names no file at
// all (as a damaged one: a version archive always holds files).
Listing ListForConversion(const std::wstring& archive);

// Whether the ZIP archive `package` holds the file `file` under the entry name `entry` (a path
// relative to the game folder, as the archiver's add command names it): an entry of that name,
// ignoring letter case and separators, with the file's size and CRC-32. An archiver stopped
// before it replaced the package may still end with 0; this is what tells.
bool PackageHolds(const std::wstring& package, std::wstring_view entry, const std::wstring& file);

} // namespace app
