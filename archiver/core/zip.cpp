// ZIP central-directory reader and stored-file adder.
#include "zip.h"

#include "ascii.h"

#include "crc32.h"

#include <algorithm>

namespace tarnvik::arc {
namespace {

// Record signatures are compared with le32. The three size constants are the fixed part of each
// record, before its variable-length name, extra field and comment.
constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSig = 0x07064b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
// Bit 3 means the CRC and sizes follow the data in a descriptor, so the local sizes may be zero.
// Bit 11 marks the name as UTF-8.
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8 = 0x0800;

// Reads little-endian, so bytes 0x34 0x12 give 0x1234. p must have two readable bytes.
std::uint16_t le16(const std::uint8_t* p) noexcept {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t* p) noexcept {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Appends the low byte first. Only the low 16 bits of x are written.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// Overwrites four bytes in place. zip_add uses it to patch the local-header offset at byte 42 of a
// copied central record.
void set32(std::uint8_t* p, std::uint32_t x) noexcept {
    p[0] = std::uint8_t(x);
    p[1] = std::uint8_t(x >> 8);
    p[2] = std::uint8_t(x >> 16);
    p[3] = std::uint8_t(x >> 24);
}

// Names compare as Windows would see the files: ASCII letters without case, either separator.
bool same_name(std::string_view a, std::string_view b) noexcept {
    // The comparison is byte by byte with no folding of repeated separators, so names of different
    // lengths never match. "Dir\\A.txt" matches "dir/a.TXT", but "a//b" does not match "a/b".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '\\' ? '/' : ascii_lower(a[i]);
        const char y = b[i] == '\\' ? '/' : ascii_lower(b[i]);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Resets dir and finds the end record. It checks that record, reads the whole central directory
// into dir.central and parses each entry. Then it checks each local header against the span it may
// occupy. On failure, error holds a message and dir may be partly filled.
Status zip_read_directory(ArchiveReader& archive, ZipDirectory& dir, std::string& error) {
    dir = {};
    auto fail = [&error](Status s, const char* why) {
        error = why;
        return s;
    };
    const std::uint64_t size = archive.size();
    if (size < kEndSize)
        return fail(Status::not_archive, "not a ZIP archive");
    // The end record is the last signature whose comment fits before the end of the file; it
    // lies in the last kEndSize + 0xFFFF bytes.
    const std::uint64_t tail_start = size - std::min<std::uint64_t>(size, kEndSize + 0xFFFF);
    std::vector<std::uint8_t> tail(std::size_t(size - tail_start));
    if (!archive.read(tail_start, tail.data(), tail.size()))
        return fail(Status::io_error, "cannot read the archive");
    const std::uint8_t* const t = tail.data();
    std::size_t end_pos = SIZE_MAX; // in tail
    // The scan runs backwards from the last offset where a 22-byte record fits. The first
    // signature whose declared comment fits inside the tail wins. This works because tail.size()
    // is at least kEndSize.
    for (std::size_t p = tail.size() - kEndSize + 1; p-- > 0;) {
        if (le32(t + p) == kEndSig && p + kEndSize + le16(t + p + 20) <= tail.size()) {
            end_pos = p;
            break;
        }
    }
    if (end_pos == SIZE_MAX)
        return fail(Status::not_archive, "not a ZIP archive");
    const std::uint8_t* e = t + end_pos;
    const std::uint64_t end_offset = tail_start + end_pos; // in the archive
    const std::uint16_t disk = le16(e + 4), cd_disk = le16(e + 6);
    const std::uint16_t count_disk = le16(e + 8), count = le16(e + 10);
    dir.central_size = le32(e + 12);
    dir.central_offset = le32(e + 16);
    dir.comment.assign(e + kEndSize, e + kEndSize + le16(e + 20));
    // The ZIP64 locator is 20 bytes long and ends just before the end record. When the end record
    // sits in the first 20 bytes of the tail but not of the file, the locator's signature lies
    // before the tail and is read here. Below offset 20 it stays zero and is ignored.
    std::uint8_t locator[4] = {};
    if (end_offset >= 20 && end_pos < 20 && !archive.read(end_offset - 20, locator, 4))
        return fail(Status::io_error, "cannot read the archive");
    const std::uint32_t before_end = end_pos >= 20 ? le32(e - 20) : le32(locator);
    // Any 0xFFFF or 0xFFFFFFFF sentinel means the real values live in ZIP64 records.
    if ((end_offset >= 20 && before_end == kZip64LocatorSig) || count == 0xFFFF ||
        dir.central_offset == 0xFFFFFFFFu || dir.central_size == 0xFFFFFFFFu)
        return fail(Status::unsupported, "ZIP64 archives are not supported");
    if (disk != 0 || cd_disk != 0 || count_disk != count)
        return fail(Status::unsupported, "split ZIP archives are not supported");
    // The central directory must end exactly where the end record starts. The count must fit in
    // whole 46-byte fixed parts, so a central_size of 100 allows at most 2 entries. This also
    // bounds the reserve below.
    if (dir.central_offset > end_offset || dir.central_size != end_offset - dir.central_offset ||
        count > dir.central_size / kCentralSize)
        return fail(Status::data_error, "the ZIP central directory is corrupt");
    if (dir.central_size > kZipMaxCentralSize)
        return fail(Status::limit_exceeded, "the ZIP central directory is too large");
    dir.central.resize(std::size_t(dir.central_size));
    if (!archive.read(dir.central_offset, dir.central.data(), dir.central.size()))
        return fail(Status::io_error, "cannot read the archive");

    const std::uint8_t* const c0 = dir.central.data();
    const std::size_t csize = dir.central.size();
    dir.entries.reserve(count);
    std::size_t p = 0;
    for (unsigned i = 0; i < count; ++i) {
        // p never exceeds csize because of the check on the record length, so csize - p does not
        // wrap.
        if (csize - p < kCentralSize || le32(c0 + p) != kCentralSig)
            return fail(Status::data_error, "the ZIP central directory is corrupt");
        const std::uint8_t* c = c0 + p;
        // A record is the 46 fixed bytes plus the name length (offset 28), extra length (offset
        // 30) and comment length (offset 32).
        const std::size_t rec = kCentralSize + le16(c + 28) + le16(c + 30) + le16(c + 32);
        if (csize - p < rec)
            return fail(Status::data_error, "the ZIP central directory is corrupt");
        ZipEntry z;
        z.name.assign(reinterpret_cast<const char*>(c + kCentralSize), le16(c + 28));
        z.method = le16(c + 10);
        z.crc = le32(c + 16);
        z.compressed_size = le32(c + 20);
        z.size = le32(c + 24);
        z.local_offset = le32(c + 42);
        // Both values are relative to dir.central, so zip_add can copy the raw record byte for
        // byte.
        z.central_offset = p;
        z.central_size = rec;
        if (z.compressed_size == 0xFFFFFFFFu || z.size == 0xFFFFFFFFu ||
            z.local_offset == 0xFFFFFFFFu)
            return fail(Status::unsupported, "ZIP64 archives are not supported");
        dir.entries.push_back(std::move(z));
        p += rec;
    }
    // Bytes left over after count records count as corruption.
    if (p != csize)
        return fail(Status::data_error, "the ZIP central directory is corrupt");

    // Each local record runs up to the next one (or the central directory).
    std::vector<ZipEntry*> by_offset;
    for (auto& z : dir.entries)
        by_offset.push_back(&z);
    // If two entries share a local offset, one of them gets span_end equal to its local_offset,
    // which the span check rejects.
    std::sort(by_offset.begin(), by_offset.end(), [](const ZipEntry* x, const ZipEntry* y) {
        return x->local_offset < y->local_offset;
    });
    // These are the bytes before the first local header, which zip_add copies verbatim. With no
    // entries, this is everything before the central directory.
    dir.prefix_size = by_offset.empty() ? dir.central_offset : by_offset.front()->local_offset;
    if (!by_offset.empty() && by_offset.back()->local_offset >= dir.central_offset)
        return fail(Status::data_error, "a ZIP local header lies outside the archive");
    for (std::size_t k = 0; k < by_offset.size(); ++k) {
        ZipEntry& z = *by_offset[k];
        // A span covers the local header, name, extra field, data, any descriptor and any gap up
        // to the next header.
        z.span_end = k + 1 < by_offset.size() ? by_offset[k + 1]->local_offset : dir.central_offset;
        std::uint8_t l[kLocalSize];
        if (z.span_end <= z.local_offset || z.span_end - z.local_offset < kLocalSize)
            return fail(Status::data_error, "a ZIP local header is corrupt");
        if (!archive.read(z.local_offset, l, sizeof l))
            return fail(Status::io_error, "cannot read the archive");
        if (le32(l) != kLocalSig)
            return fail(Status::data_error, "a ZIP local header is corrupt");
        // The local name and extra lengths at offsets 26 and 28 are used, and they may differ from
        // the central ones. For example, a name of 5, no extra field and 100 compressed bytes give
        // 135. With a descriptor, the data size is not counted.
        const std::uint64_t need = kLocalSize + le16(l + 26) + le16(l + 28) +
                                   ((le16(l + 6) & kFlagDescriptor) ? 0 : z.compressed_size);
        if (z.span_end - z.local_offset < need)
            return fail(Status::data_error, "a ZIP entry is truncated");
    }
    return Status::ok;
}

// The bytes behind archive must stay valid for the duration of this call.
Status zip_read_directory(ByteView archive, ZipDirectory& dir, std::string& error) {
    MemoryReader reader(archive);
    return zip_read_directory(reader, dir, error);
}

// Drops a leading drive such as "C:" and splits on either separator. Empty and "." parts are
// skipped, so a leading slash is dropped, and any ".." fails. For example, "C:\\a\\.\\b//c" gives
// "a/b/c", while "a/../b" and "/" return false. name is overwritten even when the result is false.
bool zip_entry_name(std::string_view path, std::string& name) {
    if (path.size() >= 2 && path[1] == ':')
        path.remove_prefix(2);
    name.clear();
    std::size_t begin = 0;
    // After the last part, end equals size and begin becomes size + 1, which ends the loop.
    while (begin <= path.size()) {
        std::size_t end = path.find_first_of("/\\", begin);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view c = path.substr(begin, end - begin);
        if (c == "..")
            return false;
        if (!c.empty() && c != ".") {
            if (!name.empty())
                name += '/';
            name.append(c);
        }
        begin = end + 1;
    }
    return !name.empty();
}

namespace {

// The stored file zip_add writes, as its local and central records describe it.
struct StoredFile {
    // This is a reference, so a StoredFile must not outlive the name it was built from.
    const std::string& name;
    std::uint16_t flags;
    std::uint16_t dos_time;
    std::uint16_t dos_date;
    std::uint32_t crc;
    std::uint32_t size;
};

// The fields a local and a central record share, from "version needed" to the extra field's
// length (none).
void put_file_fields(std::vector<std::uint8_t>& rec, const StoredFile& f) {
    put16(rec, 10); // version needed: stored data
    put16(rec, f.flags);
    put16(rec, 0); // stored
    put16(rec, f.dos_time);
    put16(rec, f.dos_date);
    put32(rec, f.crc);
    // Method 0 stores the bytes unchanged, so the compressed size equals the size.
    put32(rec, f.size); // compressed
    put32(rec, f.size);
    put16(rec, std::uint32_t(f.name.size()));
    put16(rec, 0);
}

// The local header, name included; the data follows it.
std::vector<std::uint8_t> local_record(const StoredFile& f) {
    std::vector<std::uint8_t> rec;
    put32(rec, kLocalSig);
    put_file_fields(rec, f);
    rec.insert(rec.end(), f.name.begin(), f.name.end());
    return rec;
}

std::vector<std::uint8_t> central_record(const StoredFile& f, std::uint32_t local_offset) {
    std::vector<std::uint8_t> rec;
    put32(rec, kCentralSig);
    put16(rec, 20); // made by: MS-DOS attributes, version 2.0
    put_file_fields(rec, f);
    put16(rec, 0);    // comment
    put16(rec, 0);    // disk
    put16(rec, 0);    // internal attributes
    put32(rec, 0x20); // FILE_ATTRIBUTE_ARCHIVE
    put32(rec, local_offset);
    rec.insert(rec.end(), f.name.begin(), f.name.end());
    return rec;
}

// The end record, without the comment that follows it.
std::vector<std::uint8_t> end_record(std::size_t entries, std::uint64_t central_size,
                                     std::uint64_t central_offset, std::size_t comment_size) {
    std::vector<std::uint8_t> rec;
    put32(rec, kEndSig);
    put16(rec, 0); // this disk
    put16(rec, 0); // the central directory's disk
    put16(rec, std::uint32_t(entries));
    put16(rec, std::uint32_t(entries));
    put32(rec, std::uint32_t(central_size));
    put32(rec, std::uint32_t(central_offset));
    put16(rec, std::uint32_t(comment_size));
    return rec;
}

// Copies [offset, offset + n) of from to out through buf.
bool copy_range(ArchiveReader& from, std::uint64_t offset, std::uint64_t n,
                std::vector<std::uint8_t>& buf, ByteSink& out, bool& read_failed) {
    // buf must be non-empty, because a zero-sized chunk would never reduce n. read_failed is set
    // only for source reads, so the caller can tell reads from writes.
    while (n > 0) {
        const std::size_t chunk = std::size_t(std::min<std::uint64_t>(n, buf.size()));
        if (!from.read(offset, buf.data(), chunk)) {
            read_failed = true;
            return false;
        }
        if (!out.write(buf.data(), chunk))
            return false;
        offset += chunk;
        n -= chunk;
    }
    return true;
}

} // namespace

// Writes a complete new archive to out. The order is the old prefix, the kept entries' local spans
// in offset order, then the new stored entry. After that come the central records with patched
// offsets and the end record with the old comment. An entry with the same name is dropped. A null
// or empty archive creates a new one.
Status zip_add(ArchiveReader* archive, const ZipNewFile& file, ByteSink& out, std::string& error) {
    ZipDirectory dir;
    if (archive && archive->size() > 0) {
        const Status s = zip_read_directory(*archive, dir, error);
        if (s != Status::ok)
            return s;
    }
    // The name is stored as given and is not passed through zip_entry_name.
    if (file.name.empty() || file.name.size() > 0xFFFF || !file.data) {
        error = "bad entry name";
        return Status::data_error;
    }
    const std::uint64_t data_size64 = file.data->size();
    // 0xFFFFFFFF itself is rejected because it is the ZIP64 marker.
    if (data_size64 >= 0xFFFFFFFFu) {
        error = "files of 4 GiB or more need ZIP64, which is not supported";
        return Status::limit_exceeded;
    }

    // Keeping central order means the rewritten directory lists the old entries as before, with
    // the new one last.
    std::vector<const ZipEntry*> kept; // in central-directory order
    for (const auto& z : dir.entries)
        if (!same_name(z.name, file.name))
            kept.push_back(&z);
    std::vector<const ZipEntry*> local_order = kept;
    std::sort(local_order.begin(), local_order.end(), [](const ZipEntry* x, const ZipEntry* y) {
        return x->local_offset < y->local_offset;
    });
    // 0xFFFF entries and an offset of 0xFFFFFFFF are the ZIP64 markers, so neither may be
    // written; where the directory will start is known before a byte is read or written.
    if (kept.size() + 1 >= 0xFFFF) {
        error = "too many entries for a ZIP archive without ZIP64";
        return Status::limit_exceeded;
    }
    // Predicts the directory's offset as prefix + 30 + name + data + the kept spans. With no
    // prefix, one kept span of 50, "a.txt" and 10 data bytes, this is 0 + 30 + 5 + 10 + 50 = 95.
    std::uint64_t central_start = dir.prefix_size + kLocalSize + file.name.size() + data_size64;
    for (const ZipEntry* z : kept)
        central_start += z->span_end - z->local_offset;
    if (central_start >= 0xFFFFFFFFu) {
        error = "the archive would need ZIP64, which is not supported";
        return Status::limit_exceeded;
    }

    std::vector<std::uint8_t> buf(kZipCopyBuffer);
    bool read_failed = false;
    // On a write failure, error is left as it was.
    auto io_failure = [&]() {
        if (read_failed)
            error = "cannot read the archive or the file to add";
        return Status::io_error;
    };
    // The new file's CRC goes in its local header, before its data: read it once for that.
    std::uint32_t crc = 0;
    // The data is read again when it is copied out. The source must return the same bytes both
    // times, or the stored CRC will not match.
    for (std::uint64_t at = 0; at < data_size64;) {
        const std::size_t chunk =
            std::size_t(std::min<std::uint64_t>(data_size64 - at, buf.size()));
        if (!file.data->read(at, buf.data(), chunk)) {
            read_failed = true;
            return io_failure();
        }
        crc = crc32_update(crc, buf.data(), chunk);
        at += chunk;
    }

    // Zero-length writes, such as an empty comment, succeed without calling out.
    auto write = [&out](const std::uint8_t* p, std::size_t n) { return n == 0 || out.write(p, n); };
    // Indexed by position in dir.entries through pointer difference. The replaced entry's slot
    // stays unused.
    std::vector<std::uint64_t> new_offset(dir.entries.size(), 0);
    std::uint64_t pos = dir.prefix_size;
    // kept is empty whenever archive is null or empty, so *archive in the loop is reached only
    // with an archive.
    if (archive && !copy_range(*archive, 0, dir.prefix_size, buf, out, read_failed))
        return io_failure();
    for (const ZipEntry* z : local_order) {
        new_offset[std::size_t(z - dir.entries.data())] = pos;
        const std::uint64_t n = z->span_end - z->local_offset;
        // Whole spans are copied, so extra fields, descriptors and gaps survive. Only their
        // offsets shift.
        if (!copy_range(*archive, z->local_offset, n, buf, out, read_failed))
            return io_failure();
        pos += n;
    }

    // Any byte of 0x80 or above sets the UTF-8 flag. The name bytes are taken as already UTF-8.
    bool ascii = true;
    for (unsigned char ch : file.name)
        ascii = ascii && ch < 0x80;
    const StoredFile stored{.name = file.name,
                            .flags = ascii ? std::uint16_t(0) : kFlagUtf8,
                            .dos_time = file.dos_time,
                            .dos_date = file.dos_date,
                            .crc = crc,
                            .size = std::uint32_t(data_size64)};
    const std::uint64_t new_local = pos;

    const std::vector<std::uint8_t> header = local_record(stored);
    if (!write(header.data(), header.size()) ||
        !copy_range(*file.data, 0, data_size64, buf, out, read_failed))
        return io_failure();
    pos += header.size() + data_size64;

    std::vector<std::uint8_t> rec;
    for (const ZipEntry* z : kept) {
        // Everything in the old record is kept except the local-header offset at byte 42.
        rec.assign(dir.central.begin() + std::ptrdiff_t(z->central_offset),
                   dir.central.begin() + std::ptrdiff_t(z->central_offset + z->central_size));
        set32(rec.data() + 42, std::uint32_t(new_offset[std::size_t(z - dir.entries.data())]));
        // These write failures return without setting error.
        if (!write(rec.data(), rec.size()))
            return Status::io_error;
        pos += rec.size();
    }
    rec = central_record(stored, std::uint32_t(new_local));
    if (!write(rec.data(), rec.size()))
        return Status::io_error;
    pos += rec.size();

    // By now pos - central_start is the size of the new central directory, and pos equaled
    // central_start when it began.
    const std::vector<std::uint8_t> end =
        end_record(kept.size() + 1, pos - central_start, central_start, dir.comment.size());
    if (!write(end.data(), end.size()) || !write(dir.comment.data(), dir.comment.size()))
        return Status::io_error;
    return Status::ok;
}

} // namespace tarnvik::arc
