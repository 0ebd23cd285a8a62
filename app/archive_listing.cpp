// The listing of a version archive, read in the program through the archiver's decoding core.
#include "app/archive_listing.h"

#include "app/journal.h"
#include "runtime/text.h"

#include "archiver/win/file_reader.h"
#include "entry_path.h"
#include "reader.h"
#include "crc32.h"
#include "sevenzip.h"
#include "zip.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace app {
namespace {

namespace arc = tarnvik::arc;

// The archive's listing of a full game is some ten kilobytes; this is far beyond any.
constexpr std::uint64_t kMaxListingBytes = 16 << 20;

// Collects the entries as the archiver's list mode prints them.
class ListingSink : public arc::SevenZipSink {
public:
    // out must outlive the sink.
    explicit ListingSink(ArchiveEntries& out) : out_(out) {}
    // Records each entry as its "\"-separated extraction path, but only when that path has a UTF-8
    // form; otherwise badName_ is set and false is returned.
    bool open_entry(const arc::SevenZipEntry& e) override {
        const std::u16string path = arc::extraction_path(e.name, u'\\');
        // The archiver prints UTF-8 and refuses a name that has no UTF-8 form.
        std::string utf8;
        if (!arc::utf16_to_utf8(path, utf8)) {
            badName_ = true;
            return false;
        }
        std::wstring entry(path.begin(), path.end());
        if (e.is_dir)
            entry += L'\\';
        else
            ++out_.files;
        // A folder counts two bytes beyond its UTF-8 name and a file one, so file "a\b.txt" adds 8
        // and folder "a" adds 3.
        out_.utf8Bytes += utf8.size() + (e.is_dir ? 2 : 1);
        out_.entries.push_back(std::move(entry));
        return true;
    }
    // Listing needs no contents, so written bytes are dropped and every close succeeds.
    bool write(const std::uint8_t*, std::size_t) override { return true; }
    bool close_entry(const arc::SevenZipEntry&, arc::Status) override { return true; }
    void failed(const arc::SevenZipEntry*, arc::Status, const std::string&) override {}
    bool badName() const { return badName_; }

private:
    ArchiveEntries& out_;
    bool badName_ = false;
};

// Returns an archiver exit code; out may hold partial results on failure, which the caller clears.
DWORD ReadEntries(arc::ArchiveReader& archive, ArchiveEntries& out) {
    std::uint8_t head[6] = {};
    // A file shorter than the six-byte signature, an unreadable head or a mismatched signature all
    // take the ZIP probe.
    if (archive.size() < sizeof head || !archive.read(0, head, sizeof head) ||
        !arc::is_7z_signature({head, sizeof head})) {
        // The archiver tells a ZIP archive, which it cannot extract, from anything else.
        std::string ignored;
        arc::ZipDirectory zip;
        // Any ZIP result other than not_archive, a damaged directory included, counts as
        // unsupported.
        return arc::zip_read_directory(archive, zip, ignored) != arc::Status::not_archive
                   ? arc::exit_unsupported
                   : arc::exit_not_archive;
    }
    const arc::SevenZipLimits limits;
    arc::SevenZipArchive parsed;
    std::string error;
    if (const arc::Status s = arc::sevenzip_open(archive, limits, parsed, error);
        s != arc::Status::ok)
        return arc::exit_code_for(s);
    ListingSink sink(out);
    const arc::Status s = arc::sevenzip_list(parsed, sink);
    // Checked before the status, so a name without UTF-8 ends the listing as fatal even when s is
    // ok.
    if (sink.badName())
        return arc::exit_fatal;
    return arc::exit_code_for(s);
}

// Whether the entry lies inside the game folder and outside the support folder, whose backup
// and journal must stay the program's own.
bool IsWritableEntry(std::wstring_view entry) {
    // Drops a folder's trailing "\" first, because IsSafeRelativePath refuses the empty part after
    // a final separator and "a\" would fail.
    if (entry.ends_with(L'\\'))
        entry.remove_suffix(1);
    // Only five characters are compared with "Data\", so "Database\x" passes while "Data\x" and
    // "Data" do not.
    return IsSafeRelativePath(entry) && !runtime::SameName(entry.substr(0, 5), L"Data\\") &&
           !runtime::SameName(entry, L"Data");
}

} // namespace

// A failure to open or size the file gives exit_open before any read; an allocation failure while
// reading gives exit_memory.
ArchiveEntries ListArchiveEntries(const std::wstring& path, base::UniqueFile* hold) {
    ArchiveEntries listing;
    base::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) {
        listing.exitCode = arc::exit_open;
        return listing;
    }
    try {
        arc::HandleReader reader(file.get(), std::uint64_t(size.QuadPart));
        listing.exitCode = ReadEntries(reader, listing);
    } catch (const std::bad_alloc&) {
        listing.exitCode = arc::exit_memory;
    }
    // Clearing keeps a failed listing empty, whatever the sink appended before the failure.
    if (listing.exitCode != 0) {
        listing.entries.clear();
        listing.files = 0;
        listing.utf8Bytes = 0;
    }
    // The handle is handed over whatever the exit code, once the file opened; the early return
    // above leaves *hold as it was.
    if (hold)
        *hold = std::move(file);
    return listing;
}

Listing ListForConversion(const std::wstring& archive) {
    Listing listing;
    ArchiveEntries read = ListArchiveEntries(archive, &listing.archive);
    listing.exitCode = read.exitCode;
    if (listing.exitCode != 0)
        return listing;
    // An over-long listing or any unsafe entry gives kArchiveUnsafeName, which wins over an
    // archive with no file.
    bool unsafe = read.utf8Bytes > kMaxListingBytes;
    for (const std::wstring& entry : read.entries)
        unsafe = unsafe || !IsWritableEntry(entry);
    if (unsafe)
        listing.exitCode = kArchiveUnsafeName;
    else if (read.files == 0)
        listing.exitCode = kArchiveDamaged;
    listing.entries = std::move(read.entries);
    listing.files = read.files;
    return listing;
}

namespace {

// On a failed open or size query the handle is empty and size is 0.
base::UniqueFile OpenForReading(const std::wstring& path, std::uint64_t& size) {
    base::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER bytes{};
    if (file && !GetFileSizeEx(file.get(), &bytes))
        file.reset();
    size = std::uint64_t(bytes.QuadPart);
    return file;
}

// Equal only at equal length, byte by byte after mapping "\" to "/" and lowering letters, so
// "Patch\HT.jpg" matches "patch/ht.jpg".
bool SameEntryName(std::string_view a, std::string_view b) {
    const auto fold = [](char c) {
        return c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace

// Accepts the first directory entry whose name matches only when its size equals the file's and
// its stored CRC equals the CRC-32 of the file's bytes; any failed step gives false.
bool PackageHolds(const std::wstring& package, std::wstring_view entry, const std::wstring& file) {
    std::string name;
    if (!arc::zip_entry_name(runtime::ToUtf8(std::wstring(entry)), name))
        return false;
    std::uint64_t imageSize = 0, packageSize = 0;
    const base::UniqueFile image = OpenForReading(file, imageSize);
    const base::UniqueFile zip = OpenForReading(package, packageSize);
    if (!image || !zip)
        return false;
    arc::ZipDirectory directory;
    std::string error;
    try {
        arc::HandleReader reader(zip.get(), packageSize);
        if (arc::zip_read_directory(reader, directory, error) != arc::Status::ok)
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto found =
        std::find_if(directory.entries.begin(), directory.entries.end(),
                     [&](const arc::ZipEntry& e) { return SameEntryName(e.name, name); });
    if (found == directory.entries.end() || found->size != imageSize)
        return false;
    std::uint32_t crc = 0;
    std::uint8_t buffer[64 * 1024];
    // Chains the CRC over 64 KiB pieces: a 150000-byte image is read as 65536, 65536 and 18928
    // bytes.
    for (std::uint64_t at = 0; at < imageSize;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(sizeof buffer, imageSize - at));
        if (!arc::read_at(image.get(), at, buffer, n))
            return false;
        crc = arc::crc32_update(crc, buffer, n);
        at += n;
    }
    return crc == found->crc;
}

} // namespace app
