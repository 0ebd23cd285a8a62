// 7z container: signature header, plain and encoded headers, folders of coders, and extraction
// of every entry through a sink.
//
// A folder is decoded whole into one buffer (its unpacked size is known from the header), so
// LZMA and LZMA2 write straight into it and BCJ converts it in place; each file is then a slice
// of that buffer. The buffer is the only large allocation; it is capped by Limits.
#pragma once

#include "status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnvik::arc {

struct SevenZipLimits {
    // Largest unpacked folder (and so the largest buffer) accepted.
    std::uint64_t max_folder_size = std::uint64_t(1) << 30;
    // Largest unpacked (encoded) header accepted.
    std::uint64_t max_header_size = std::uint64_t(64) << 20;
    // What parsing the headers may allocate: so many bytes per byte of the header being read,
    // and never more than max_parse_memory in all, decoded headers included.
    std::uint64_t parse_bytes_per_header_byte = 16;
    std::uint64_t max_parse_memory = std::uint64_t(192) << 20;
};

struct SevenZipEntry {
    std::u16string name;
    bool is_dir = false;
    bool has_stream = false; // false for folders and empty files
    bool is_anti = false;    // a deletion marker of an update archive; never extracted
    bool has_attrib = false;
    bool has_mtime = false;
    bool has_crc = false;
    std::uint32_t attrib = 0;
    std::uint32_t crc = 0;
    std::uint64_t mtime = 0; // FILETIME: 100 ns units since 1601-01-01 UTC
    std::uint64_t size = 0;
    // For entries with a stream: the folder and the offset of the data in its unpacked buffer.
    std::uint32_t folder = 0;
    std::uint64_t offset = 0;
};

struct SevenZipCoder {
    std::uint64_t method = 0;
    std::vector<std::uint8_t> props;
};

// A folder reduced to what we decode: a chain of one-in, one-out coders. chain[0] produces the
// folder's output; chain.back() reads the packed stream.
struct SevenZipFolder {
    std::vector<SevenZipCoder> chain;
    std::vector<std::uint64_t> sizes; // unpacked size of each chain coder's output
    std::uint64_t pack_offset = 0;    // absolute offset of the packed stream in the archive
    std::uint64_t pack_size = 0;
    bool has_crc = false;
    std::uint32_t crc = 0;
    std::string unsupported; // non-empty: why this folder cannot be decoded
};

struct SevenZipArchive {
    std::vector<SevenZipFolder> folders;
    std::vector<SevenZipEntry> entries;
};

// Coder method identifiers as stored in 7z headers.
enum : std::uint64_t {
    kMethodCopy = 0x00,
    kMethodLzma2 = 0x21,
    kMethodLzma = 0x030101,
    kMethodBcjX86 = 0x03030103,
    kMethodBcj2 = 0x0303011B,
    kMethodAes = 0x06F10701,
};

// True when data starts with the 7z signature.
bool is_7z_signature(ByteView data) noexcept;

// Parses the headers (decoding an encoded header) and checks every count, size and CRC of them.
// A record given twice, an index past what it indexes, or a header that would need more memory
// than the limits allow is refused. error receives a short English explanation on failure.
Status sevenzip_open(ByteView archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error);

// The unpacked bytes of one folder. Not zero-filled on allocation: a bogus size in a corrupt
// archive costs address space, not time, and the decoder fails long before touching it all.
struct FolderBuffer {
    struct Free {
        void operator()(std::uint8_t* p) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], Free> data;
    std::size_t size = 0;
};

// Decodes one folder into buf and checks its CRC.
Status sevenzip_decode_folder(ByteView archive, const SevenZipFolder& folder,
                              const SevenZipLimits& limits, FolderBuffer& buf, std::string& error);

// What extraction will write: the file entries (folders and deletion markers excluded) and
// their unpacked bytes.
struct SevenZipTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Receives the entries in archive order. Return false from an entry to stop extraction.
class SevenZipSink {
public:
    virtual ~SevenZipSink() = default;
    // Once, when every name has passed and before the first entry of an extraction.
    virtual void begin(const SevenZipTotals& totals) { (void)totals; }
    // data/size: the file's bytes (size 0 for folders and empty files), CRC already checked.
    virtual bool entry(const SevenZipEntry& e, const std::uint8_t* data, std::size_t size) = 0;
    // A failure that concerns one entry (or, with e == nullptr, the archive).
    virtual void failed(const SevenZipEntry* e, Status s, const std::string& why) = 0;
};

// Checks every name first (an unsafe one fails the whole archive before anything is handed to
// the sink), then decodes folder by folder. A folder that fails to decode or whose data fails a
// CRC is reported and its files are skipped; the others still go to the sink. Returns the
// first failure, or ok.
// With threads > 1, the folders after the one being written decode meanwhile on up to that
// many threads; the sink is still called only from this thread, in archive order.
Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink, unsigned threads = 1);

SevenZipTotals sevenzip_totals(const SevenZipArchive& a) noexcept;

// Checks every name as sevenzip_extract does, then hands every entry the archive names (not
// deletion markers) to the sink without data and without decoding anything.
Status sevenzip_list(const SevenZipArchive& a, SevenZipSink& sink);

// One thread per processor.
unsigned default_extract_threads() noexcept;

} // namespace tarnvik::arc
