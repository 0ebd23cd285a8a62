// 7z container: signature header, plain and encoded headers, folders of coders, and extraction
// of every entry through a sink.
//
// The archive is read through an ArchiveReader, never held whole. A folder streams: LZMA and
// LZMA2 decode into a window the size of the dictionary (or of the folder, when that is
// smaller), BCJ converts as the data passes, and each run of output goes straight to the sink
// with the file's CRC computed on the way. The window is the only large allocation; what a
// header may make us allocate is capped by SevenZipLimits, the amount of data never is.
#pragma once

#include "reader.h"
#include "status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnvik::arc {

struct SevenZipLimits {
    // Largest dictionary window allocated: 1536 MiB, the largest dictionary 7-Zip's own encoder
    // writes, so every archive 7-Zip makes decodes. A window is never larger than its folder.
    std::uint64_t max_dictionary = std::uint64_t(1536) << 20;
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
    // For entries with a stream: the folder and the offset of the data in its unpacked output.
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
Status sevenzip_open(ArchiveReader& archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error);
Status sevenzip_open(ByteView archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error);

// The output of one folder, a run at a time (see folder_decoder.h).
class FolderDecoder;

// Decodes a whole folder into memory, checking its CRC; for headers, whose size is capped.
Status sevenzip_decode_to_memory(ArchiveReader& archive, const SevenZipFolder& folder,
                                 const SevenZipLimits& limits, std::vector<std::uint8_t>& out,
                                 std::string& error);

// What extraction will write: the file entries (folders and deletion markers excluded) and
// their unpacked bytes.
struct SevenZipTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Receives the entries in archive order, each as open_entry, then (for a file with data) its
// bytes in runs through write, then close_entry. Return false from any call to stop.
class SevenZipSink {
public:
    virtual ~SevenZipSink() = default;
    // Once, when every name has passed and before the first entry of an extraction.
    virtual void begin(const SevenZipTotals& totals) { (void)totals; }
    virtual bool open_entry(const SevenZipEntry& e) = 0;
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    // s is ok when every byte came and every CRC matched; anything else means the data must
    // not be kept (failed() has said why).
    virtual bool close_entry(const SevenZipEntry& e, Status s) = 0;
    // A failure that concerns one entry (or, with e == nullptr, the archive).
    virtual void failed(const SevenZipEntry* e, Status s, const std::string& why) = 0;
};

// Checks every name first (an unsafe one fails the whole archive before anything is handed to
// the sink), then decodes folder by folder. A file whose data fails (corrupt, truncated, CRC)
// is closed with that status and the rest of its folder is skipped; other folders still go to
// the sink. Returns the first failure, or ok.
// With threads > 1, the folders after the one being written decode meanwhile on up to
// threads - 1 more threads, each into a bounded queue; the sink is still called only from this
// thread, in archive order.
Status sevenzip_extract(ArchiveReader& archive, const SevenZipArchive& a,
                        const SevenZipLimits& limits, SevenZipSink& sink, unsigned threads = 1);
Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink, unsigned threads = 1);

SevenZipTotals sevenzip_totals(const SevenZipArchive& a) noexcept;

// Checks every name as sevenzip_extract does, then hands every entry the archive names (not
// deletion markers) to the sink without data and without decoding anything.
Status sevenzip_list(const SevenZipArchive& a, SevenZipSink& sink);

// One thread per processor.
unsigned default_extract_threads() noexcept;

} // namespace tarnvik::arc
