// ZIP archives: reading the central directory and adding one stored file, keeping every other
// entry's bytes as they are. The archive and the file are read at offsets through a bounded
// buffer; only the central directory is held in memory.
#pragma once

#include "reader.h"
#include "status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnvik::arc {

struct ZipEntry {
    std::string name;               // raw name bytes as stored
    std::uint64_t local_offset = 0; // start of the local header
    std::uint64_t span_end = 0;     // end of the entry's local record (header, data, descriptor)
    std::size_t central_offset = 0; // start of its central-directory record in `central`
    std::size_t central_size = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
};

// Invariants after a successful read: entries are in central-directory order; local records do
// not overlap and lie in [prefix_size, central_offset); the central directory is
// [central_offset, central_offset + central_size) of the archive, held in `central`, and is
// followed by the end record and the comment.
struct ZipDirectory {
    std::vector<ZipEntry> entries;
    std::uint64_t prefix_size = 0; // bytes before the first local record, kept as they are
    std::uint64_t central_offset = 0;
    std::uint64_t central_size = 0;
    std::vector<std::uint8_t> central;
    std::vector<std::uint8_t> comment;
};

// The largest central directory read (65,535 entries of long names fit well below it).
constexpr std::uint64_t kZipMaxCentralSize = std::uint64_t(64) << 20;

// not_archive when there is no end-of-central-directory record; data_error when the directory
// is inconsistent; unsupported for ZIP64 and split archives; limit_exceeded for a central
// directory above kZipMaxCentralSize; io_error when a read fails.
Status zip_read_directory(ArchiveReader& archive, ZipDirectory& dir, std::string& error);
Status zip_read_directory(ByteView archive, ZipDirectory& dir, std::string& error);

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
};

struct ZipNewFile {
    std::string name;              // UTF-8, '/' separators
    ArchiveReader* data = nullptr; // the file's bytes
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = (1 << 5) | 1; // 1980-01-01
};

// Writes archive (null: a new archive) with file added as a stored entry at the end, after
// removing any entry of the same name (letter case and separator ignored). The other local
// records, the bytes before them and the comment are copied unchanged, through a buffer of
// kZipCopyBuffer bytes; their central records change only in the local-header offset.
constexpr std::size_t kZipCopyBuffer = std::size_t(1) << 20;
Status zip_add(ArchiveReader* archive, const ZipNewFile& file, ByteSink& out, std::string& error);

// "dir\\.\\x.jpg" or ".\\dir/x.jpg" -> "dir/x.jpg": separators become '/', "." components and a
// drive or root prefix go. False when nothing is left or a ".." component remains.
bool zip_entry_name(std::string_view path, std::string& name);

} // namespace tarnvik::arc
