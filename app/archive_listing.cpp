// The listing of a version archive, read in the program through the archiver's decoding core.
#include "app/archive_listing.h"

#include "app/journal.h"
#include "runtime/text.h"

#include "entry_path.h"
#include "reader.h"
#include "sevenzip.h"
#include "zip.h"

#include <new>

namespace app {
namespace {

namespace arc = tarnvik::arc;

// The archive's listing of a full game is some ten kilobytes; this is far beyond any.
constexpr std::uint64_t kMaxListingBytes = 16 << 20;

// The archive file, read at any offset; the handle is the caller's.
class FileReader : public arc::ArchiveReader {
public:
    FileReader(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t size() const noexcept override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* buffer, std::size_t n) override {
        while (n > 0) {
            const DWORD chunk = n > (1u << 30) ? DWORD(1u << 30) : DWORD(n);
            OVERLAPPED at{};
            at.Offset = DWORD(offset);
            at.OffsetHigh = DWORD(offset >> 32);
            DWORD got = 0;
            if (!ReadFile(file_, buffer, chunk, &got, &at) || got == 0)
                return false;
            buffer += got;
            n -= got;
            offset += got;
        }
        return true;
    }

private:
    HANDLE file_;
    std::uint64_t size_;
};

// Collects the entries as the archiver's list mode prints them.
class ListingSink : public arc::SevenZipSink {
public:
    explicit ListingSink(ArchiveEntries& out) : out_(out) {}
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
        out_.utf8Bytes += utf8.size() + (e.is_dir ? 2 : 1);
        out_.entries.push_back(std::move(entry));
        return true;
    }
    bool write(const std::uint8_t*, std::size_t) override { return true; }
    bool close_entry(const arc::SevenZipEntry&, arc::Status) override { return true; }
    void failed(const arc::SevenZipEntry*, arc::Status, const std::string&) override {}
    bool badName() const { return badName_; }

private:
    ArchiveEntries& out_;
    bool badName_ = false;
};

DWORD ReadEntries(arc::ArchiveReader& archive, ArchiveEntries& out) {
    std::uint8_t head[6] = {};
    if (archive.size() < sizeof head || !archive.read(0, head, sizeof head) ||
        !arc::is_7z_signature({head, sizeof head})) {
        // The archiver tells a ZIP archive, which it cannot extract, from anything else.
        std::string ignored;
        arc::ZipDirectory zip;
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
    if (sink.badName())
        return arc::exit_fatal;
    return arc::exit_code_for(s);
}

// Whether the entry lies inside the game folder and outside the support folder, whose backup
// and journal must stay the program's own.
bool IsWritableEntry(std::wstring_view entry) {
    if (entry.ends_with(L'\\'))
        entry.remove_suffix(1);
    return IsSafeRelativePath(entry) && !runtime::SameName(entry.substr(0, 5), L"Data\\") &&
           !runtime::SameName(entry, L"Data");
}

} // namespace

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
        FileReader reader(file.get(), std::uint64_t(size.QuadPart));
        listing.exitCode = ReadEntries(reader, listing);
    } catch (const std::bad_alloc&) {
        listing.exitCode = arc::exit_memory;
    }
    if (listing.exitCode != 0) {
        listing.entries.clear();
        listing.files = 0;
        listing.utf8Bytes = 0;
    }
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

} // namespace app
