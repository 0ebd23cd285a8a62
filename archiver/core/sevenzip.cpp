// 7z header parser and folder decoder. Every count read from a header is checked against the
// bytes left in that header before anything is sized by it, and every stream offset against the
// archive's length, so a corrupt archive fails in the parser rather than in an allocation.
#include "sevenzip.h"

#include "bcj_x86.h"
#include "crc32.h"
#include "entry_path.h"
#include "lzma2_decoder.h"
#include "lzma_decoder.h"

#include <cstring>
#include <new>

namespace tarnvik::arc {
namespace {

enum PropertyId : std::uint64_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kAnti = 0x10,
    kName = 0x11,
    kMTime = 0x14,
    kWinAttributes = 0x15,
    kEncodedHeader = 0x17,
};

// Leading bytes every 7z archive starts with; is_7z_signature compares a buffer's first bytes
// against them.
constexpr std::uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
// Fixed header at offset 0 holding the signature, version bytes, its own CRC and the offset, size
// and CRC of the next header; packed streams and the next header are placed relative to its end.
constexpr std::size_t kSignatureHeaderSize = 32;
// With at most kMaxCoders coders of at most kMaxStreamsPerCoder streams each, a folder has at most
// 4096 in and 4096 out streams, so the uint32_t casts in read_folder keep their value and the
// nested bind searches stay small.
constexpr std::uint64_t kMaxStreamsPerCoder = 64;
constexpr std::uint64_t kMaxCoders = 64;
// Bounds how many encoded headers open() unwraps: a chain of encoded headers ends after at most
// four decodes.
constexpr int kMaxHeaderNesting = 4;

// Example: bytes 01 02 03 04 give 0x04030201.
std::uint32_t load_le32(const std::uint8_t* p) noexcept {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The eight bytes at p are read as two little-endian halves, low half first.
std::uint64_t load_le64(const std::uint8_t* p) noexcept {
    return std::uint64_t(load_le32(p)) | std::uint64_t(load_le32(p + 4)) << 32;
}

// Reads a header buffer. A read past the end sets a sticky failure and returns zeros, so a parse
// runs to a check point and then looks at ok() once.
class Reader {
public:
    // The Reader does not own the bytes; p and n must stay valid while it is used, which is why
    // open() keeps each decoded header alive in a FolderBuffer.
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}

    bool ok() const noexcept { return ok_; }
    std::size_t remaining() const noexcept { return std::size_t(end_ - p_); }
    // Moving p_ to end_ makes remaining() zero, so every later byte(), take() or count_fits() also
    // fails and yields zero or null instead of reading past the buffer.
    void fail() noexcept {
        ok_ = false;
        p_ = end_;
    }

    std::uint8_t byte() noexcept {
        if (p_ == end_) {
            fail();
            return 0;
        }
        return *p_++;
    }

    // The 7z variable-length number: the count of leading one bits of the first byte says how
    // many little-endian bytes follow; the rest of the first byte supplies the high bits.
    std::uint64_t number() noexcept {
        const unsigned first = byte();
        unsigned mask = 0x80;
        std::uint64_t value = 0;
        // Example: first byte 0x81, then 0x02. Bit 7 is set, so 0x02 becomes bits 0..7; bit 6 is
        // clear, so the low six bits of 0x81 (that is, 1) supply bits 8 and up, giving 0x102 =
        // 258. A first byte 0x05 returns 5 with no further read; 0xFF reads eight bytes and uses
        // none of its own bits.
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0)
                return value | (std::uint64_t(first & (mask - 1)) << (8 * i));
            value |= std::uint64_t(byte()) << (8 * i);
            mask >>= 1;
        }
        return value;
    }

    // Returns 0 after a short read; the failure stays visible through ok().
    std::uint32_t u32() noexcept {
        const std::uint8_t* p = take(4);
        return p ? load_le32(p) : 0;
    }

    std::uint64_t u64() noexcept {
        const std::uint8_t* p = take(8);
        return p ? load_le64(p) : 0;
    }

    // n is 64-bit, so a huge size from number() is compared before any pointer arithmetic; on
    // failure null is returned, which callers test before touching the bytes.
    const std::uint8_t* take(std::uint64_t n) noexcept {
        if (n > remaining()) {
            fail();
            return nullptr;
        }
        const std::uint8_t* p = p_;
        p_ += n;
        return p;
    }

    // A count of items that each take at least bytes_each bytes of what remains.
    bool count_fits(std::uint64_t count, std::uint64_t bytes_each = 1) noexcept {
        if (!ok_ || count > remaining() / bytes_each) {
            fail();
            return false;
        }
        return true;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// num_in and num_out keep their default of 1 unless the coder's flags carry explicit counts;
// method holds the id bytes read most significant first.
struct RawCoder {
    std::uint64_t method = 0;
    std::uint32_t num_in = 1, num_out = 1;
    std::vector<std::uint8_t> props;
};

// In and out indices are folder-wide: coder k's streams are numbered after all streams of coders
// 0..k-1, which is how build_folders maps an index back to its coder.
struct RawFolder {
    std::vector<RawCoder> coders;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> binds; // (in index, out index)
    std::vector<std::uint64_t> packed;                          // in indices fed by pack streams
    std::vector<std::uint64_t> unpack_sizes;                    // one per out stream
    std::uint64_t total_in = 0, total_out = 0;
    bool has_crc = false;
    std::uint32_t crc = 0;
};

// The sub_ vectors hold one entry per unpacked stream, folder by folder in order; a folder whose
// num_unpack is 0 contributes no entry.
struct StreamsInfo {
    std::uint64_t pack_pos = 0;
    std::vector<std::uint64_t> pack_sizes;
    std::vector<RawFolder> folders;
    std::vector<std::uint64_t> num_unpack; // substreams per folder
    std::vector<std::uint64_t> sub_sizes;
    std::vector<std::uint8_t> sub_has_crc;
    std::vector<std::uint32_t> sub_crc;
};

// error_ refers to the caller's string, and fail() writes it only while it is empty, so the first
// reason found is the one reported, including one set by sevenzip_decode_folder while an encoded
// header is decoded.
class Parser {
public:
    Parser(ByteView archive, const SevenZipLimits& limits, std::string& error)
        : archive_(archive), limits_(limits), error_(error) {}

    Status open(SevenZipArchive& out);

private:
    Status fail(Status s, const char* why) {
        if (error_.empty())
            error_ = why;
        return s;
    }

    bool read_bits(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& bits);
    bool read_digests(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined,
                      std::vector<std::uint32_t>& crcs);
    bool read_pack_info(Reader& r, StreamsInfo& si);
    bool read_folder(Reader& r, RawFolder& f);
    bool read_unpack_info(Reader& r, StreamsInfo& si);
    bool read_substreams(Reader& r, StreamsInfo& si);
    bool read_streams_info(Reader& r, StreamsInfo& si);
    bool read_files(Reader& r, const StreamsInfo& si, SevenZipArchive& out);
    Status build_folders(const StreamsInfo& si, std::vector<SevenZipFolder>& folders);
    Status read_header(Reader& r, SevenZipArchive& out);

    ByteView archive_;
    const SevenZipLimits& limits_;
    std::string& error_;
};

// Bits are stored most significant first: with n = 10, the first byte gives items 0..7 from bit 7
// down and the second byte's two high bits give items 8 and 9. The byte count is checked before
// bits is sized.
bool Parser::read_bits(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& bits) {
    if (!r.count_fits((n + 7) / 8))
        return false;
    bits.assign(n, 0);
    unsigned byte = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (i % 8 == 0)
            byte = r.byte();
        bits[i] = (byte >> (7 - i % 8)) & 1;
    }
    return r.ok();
}

bool Parser::read_digests(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined,
                          std::vector<std::uint32_t>& crcs) {
    // A non-zero first byte means every item has a CRC and no bit vector follows; then four bytes
    // per item must remain before anything is allocated.
    const unsigned all = r.byte();
    if (all) {
        if (!r.count_fits(n, 4))
            return false;
        defined.assign(n, 1);
    } else if (!read_bits(r, n, defined)) {
        return false;
    }
    crcs.assign(n, 0);
    // With a bit vector the u32 reads are not checked up front; a short buffer is caught by the
    // sticky failure and r.ok().
    for (std::uint64_t i = 0; i < n; ++i)
        if (defined[i])
            crcs[i] = r.u32();
    return r.ok();
}

bool Parser::read_pack_info(Reader& r, StreamsInfo& si) {
    // pack_pos is relative to the end of the signature header; build_folders checks it and the
    // sizes against the archive length.
    si.pack_pos = r.number();
    const std::uint64_t n = r.number();
    if (!r.count_fits(n))
        return false;
    si.pack_sizes.assign(n, 0);
    bool have_sizes = false;
    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            break;
        if (type == kSize) {
            for (auto& s : si.pack_sizes)
                s = r.number();
            have_sizes = true;
        } else if (type == kCrc) {
            std::vector<std::uint8_t> defined;
            std::vector<std::uint32_t> crcs;
            if (!read_digests(r, n, defined, crcs))
                return false;
        } else {
            // After fail() the next number() returns 0 with ok() false, so the loop leaves through
            // the !r.ok() test rather than taking the 0 as kEnd.
            r.fail();
        }
    }
    // Sizes may be absent only when there are no pack streams.
    return r.ok() && (have_sizes || n == 0);
}

bool Parser::read_folder(Reader& r, RawFolder& f) {
    const std::uint64_t num_coders = r.number();
    // Each coder needs at least one byte of what remains, checked before the coder vector is
    // sized.
    if (num_coders == 0 || num_coders > kMaxCoders || !r.count_fits(num_coders))
        return false;
    f.coders.resize(num_coders);
    for (auto& c : f.coders) {
        const unsigned flags = r.byte();
        // Flag byte: the low nibble is the id length, 0x10 announces explicit stream counts and
        // 0x20 a property blob.
        const unsigned id_size = flags & 0x0F;
        if ((flags & 0x80) || id_size > 8) // alternative methods were never used
            return false;
        const std::uint8_t* id = r.take(id_size);
        if (!id)
            return false;
        // Example: id bytes 0x12, 0x34 give method 0x1234; at most eight bytes, so the value fits
        // in 64 bits.
        for (unsigned i = 0; i < id_size; ++i)
            c.method = (c.method << 8) | id[i];
        if (flags & 0x10) {
            const std::uint64_t in = r.number(), out = r.number();
            if (in > kMaxStreamsPerCoder || out > kMaxStreamsPerCoder)
                return false;
            c.num_in = std::uint32_t(in);
            c.num_out = std::uint32_t(out);
        }
        if (flags & 0x20) {
            const std::uint64_t size = r.number();
            const std::uint8_t* p = r.take(size);
            if (!p)
                return false;
            c.props.assign(p, p + size);
        }
        f.total_in += c.num_in;
        f.total_out += c.num_out;
    }
    // A folder with k out streams has k - 1 bind pairs, each consuming one in stream; a folder
    // with fewer ins than that is refused.
    if (f.total_out == 0 || f.total_in < f.total_out - 1)
        return false;
    const std::uint64_t num_binds = f.total_out - 1;
    for (std::uint64_t i = 0; i < num_binds; ++i) {
        const std::uint64_t in = r.number(), out = r.number();
        if (in >= f.total_in || out >= f.total_out)
            return false;
        f.binds.emplace_back(in, out);
    }
    // Example: two one-in, one-out coders give total_in 2, total_out 2, one bind pair and one
    // packed stream, whose index is implied rather than stored.
    const std::uint64_t num_packed = f.total_in - num_binds;
    if (num_packed == 1) {
        // The implied packed stream is the lowest in index that no bind pair names; if every in is
        // bound, the folder is refused.
        for (std::uint64_t i = 0; i < f.total_in; ++i) {
            bool bound = false;
            for (const auto& b : f.binds)
                bound = bound || b.first == i;
            if (!bound) {
                f.packed.push_back(i);
                break;
            }
        }
        if (f.packed.empty())
            return false;
    } else {
        // Several packed streams are listed explicitly, one number each, so each needs at least
        // one byte.
        if (!r.count_fits(num_packed))
            return false;
        for (std::uint64_t i = 0; i < num_packed; ++i) {
            const std::uint64_t in = r.number();
            if (in >= f.total_in)
                return false;
            f.packed.push_back(in);
        }
    }
    return r.ok();
}

bool Parser::read_unpack_info(Reader& r, StreamsInfo& si) {
    // Only the inline folder list is accepted: the section must start with kFolder.
    if (r.number() != kFolder)
        return false;
    const std::uint64_t n = r.number();
    // Each folder takes at least two bytes (its coder count and a coder's flag byte), hence
    // bytes_each 2 before resizing.
    if (!r.count_fits(n, 2))
        return false;
    if (r.byte() != 0) // folders stored elsewhere: never written by any encoder we accept
        return false;
    si.folders.resize(n);
    for (auto& f : si.folders)
        if (!read_folder(r, f))
            return false;
    if (r.number() != kCodersUnpackSize)
        return false;
    // The sizes follow all folder descriptions, one per out stream, folder after folder.
    for (auto& f : si.folders) {
        if (!r.count_fits(f.total_out))
            return false;
        f.unpack_sizes.resize(f.total_out);
        for (auto& s : f.unpack_sizes)
            s = r.number();
    }
    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            break;
        if (type != kCrc)
            return false;
        std::vector<std::uint8_t> defined;
        std::vector<std::uint32_t> crcs;
        if (!read_digests(r, n, defined, crcs))
            return false;
        // A digest record covers every folder; a folder whose bit is clear gets has_crc false and
        // crc 0.
        for (std::uint64_t i = 0; i < n; ++i) {
            si.folders[i].has_crc = defined[i] != 0;
            si.folders[i].crc = crcs[i];
        }
    }
    return r.ok();
}

// The unpacked size of a folder: its one out stream that no bind pair consumes.
bool folder_unpack_size(const RawFolder& f, std::uint64_t& size) {
    // Scans outs in index order and returns the size of the first one that no bind pair names.
    for (std::uint64_t out = 0; out < f.total_out; ++out) {
        bool bound = false;
        for (const auto& b : f.binds)
            bound = bound || b.second == out;
        if (!bound) {
            size = f.unpack_sizes[out];
            return true;
        }
    }
    return false;
}

bool Parser::read_substreams(Reader& r, StreamsInfo& si) {
    const std::size_t nf = si.folders.size();
    // Without a kNumUnpackStream record, every folder holds exactly one stream.
    si.num_unpack.assign(nf, 1);
    std::uint64_t type = r.number();
    if (type == kNumUnpackStream) {
        for (auto& n : si.num_unpack) {
            n = r.number();
            // Every stream after a folder's first needs a size of at least one byte below.
            if (n > 1 && !r.count_fits(n - 1))
                return false;
        }
        type = r.number();
    }
    std::uint64_t total = 0;
    for (auto n : si.num_unpack)
        total += n;
    // Each stream beyond a folder's first needs at least one size byte, so the total may exceed
    // remaining() only by the folder count: with 2 folders of 4 streams each and 5 bytes left, 8 >
    // 5 + 2 is refused before reserve().
    if (total > r.remaining() + nf)
        return false;
    si.sub_sizes.clear();
    si.sub_sizes.reserve(total);
    // Sizes are listed only for the first n - 1 streams of each folder; the last stream gets what
    // is left of the folder's unpacked size.
    const bool have_sizes = type == kSize;
    for (std::size_t i = 0; i < nf; ++i) {
        const std::uint64_t n = si.num_unpack[i];
        if (n == 0)
            continue;
        std::uint64_t folder_size = 0;
        if (!folder_unpack_size(si.folders[i], folder_size))
            return false;
        std::uint64_t sum = 0;
        // Without a size record a folder cannot be split, so more than one stream is refused.
        if (n > 1 && !have_sizes)
            return false;
        for (std::uint64_t k = 1; k < n; ++k) {
            const std::uint64_t s = r.number();
            // Written as a subtraction so sum never passes folder_size: with folder_size 100 and n
            // = 3, sizes 30 and 50 pass (50 <= 70) and the last stream gets 20; a second size of
            // 80 would be refused.
            if (s > folder_size - sum)
                return false;
            sum += s;
            si.sub_sizes.push_back(s);
        }
        si.sub_sizes.push_back(folder_size - sum);
    }
    // The id after the size record; when there was no size record, type already holds the id read
    // after the counts.
    if (have_sizes)
        type = r.number();

    // Streams whose CRC is not already known from their folder get one here.
    std::uint64_t needing = 0;
    for (std::size_t i = 0; i < nf; ++i)
        if (!(si.num_unpack[i] == 1 && si.folders[i].has_crc))
            needing += si.num_unpack[i];
    si.sub_has_crc.assign(total, 0);
    si.sub_crc.assign(total, 0);
    // A folder holding exactly one stream with a folder CRC passes that CRC on to the stream; k
    // advances by the folder's stream count, so folders with no streams take no slot.
    for (std::size_t i = 0, k = 0; i < nf; ++i) {
        if (si.num_unpack[i] == 1 && si.folders[i].has_crc) {
            si.sub_has_crc[k] = 1;
            si.sub_crc[k] = si.folders[i].crc;
        }
        k += si.num_unpack[i];
    }
    while (r.ok() && type != kEnd) {
        if (type != kCrc)
            return false;
        std::vector<std::uint8_t> defined;
        std::vector<std::uint32_t> crcs;
        if (!read_digests(r, needing, defined, crcs))
            return false;
        // d counts only streams that the digest record covers, k counts all streams, so each
        // digest bit lands on its own stream; a later kCrc record writes these slots again.
        for (std::size_t i = 0, k = 0, d = 0; i < nf; ++i) {
            if (si.num_unpack[i] == 1 && si.folders[i].has_crc) {
                ++k;
                continue;
            }
            for (std::uint64_t j = 0; j < si.num_unpack[i]; ++j, ++k, ++d) {
                si.sub_has_crc[k] = defined[d];
                si.sub_crc[k] = crcs[d];
            }
        }
        type = r.number();
    }
    return r.ok();
}

bool Parser::read_streams_info(Reader& r, StreamsInfo& si) {
    bool have_substreams = false;
    // Sections are taken in the order they appear; any id other than the three handled fails the
    // whole streams info.
    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            break;
        if (type == kPackInfo) {
            if (!read_pack_info(r, si))
                return false;
        } else if (type == kUnpackInfo) {
            if (!read_unpack_info(r, si))
                return false;
        } else if (type == kSubStreamsInfo) {
            if (!read_substreams(r, si))
                return false;
            have_substreams = true;
        } else {
            return false;
        }
    }
    if (!have_substreams) { // one stream per folder, with the folder's size and CRC
        si.num_unpack.assign(si.folders.size(), 1);
        si.sub_sizes.clear();
        si.sub_has_crc.clear();
        si.sub_crc.clear();
        // Without substreams, each folder's size comes from its unbound out, and a folder without
        // one fails the streams info.
        for (const auto& f : si.folders) {
            std::uint64_t size = 0;
            if (!folder_unpack_size(f, size))
                return false;
            si.sub_sizes.push_back(size);
            si.sub_has_crc.push_back(f.has_crc);
            si.sub_crc.push_back(f.crc);
        }
    }
    return true;
}

// Two hex digits per byte, most significant byte first: 0x30101 gives "030101", and 0 gives "00"
// because the do loop runs at least once.
std::string method_name(std::uint64_t m) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kHex[m & 0xF]);
        s.insert(s.begin(), kHex[(m >> 4) & 0xF]);
        m >>= 8;
    } while (m);
    return s;
}

Status Parser::build_folders(const StreamsInfo& si, std::vector<SevenZipFolder>& folders) {
    folders.clear();
    folders.resize(si.folders.size());
    std::uint64_t pack_index = 0;
    // Pack streams lie back to back from the end of the signature header plus pack_pos; each bound
    // is checked by subtraction, so the offsets cannot overflow.
    std::uint64_t offset = kSignatureHeaderSize;
    if (si.pack_pos > archive_.size - offset)
        return fail(Status::data_error, "packed streams lie outside the archive");
    offset += si.pack_pos;
    std::vector<std::uint64_t> pack_offsets;
    for (std::uint64_t s : si.pack_sizes) {
        if (s > archive_.size - offset)
            return fail(Status::truncated, "packed streams lie outside the archive");
        pack_offsets.push_back(offset);
        offset += s;
    }

    for (std::size_t fi = 0; fi < si.folders.size(); ++fi) {
        const RawFolder& raw = si.folders[fi];
        SevenZipFolder& f = folders[fi];
        f.has_crc = raw.has_crc;
        f.crc = raw.crc;
        // Folders take pack streams in order, as many as each has packed ins; a folder asking for
        // more than are left is corrupt.
        if (pack_index + raw.packed.size() > si.pack_sizes.size())
            return fail(Status::data_error, "a folder has no packed stream");
        const std::uint64_t first_pack = pack_index;
        pack_index += raw.packed.size();

        // Walk from the folder's output to the packed stream through one-in, one-out coders.
        std::uint64_t out = 0;
        bool found = false;
        // The walk starts from the folder's final output, its first out that no bind pair names.
        for (std::uint64_t o = 0; o < raw.total_out && !found; ++o) {
            bool bound = false;
            for (const auto& b : raw.binds)
                bound = bound || b.second == o;
            if (!bound) {
                out = o;
                found = true;
            }
        }
        if (!found)
            return fail(Status::data_error, "a folder has no output stream");
        // Each step moves to the coder that feeds the current one; a walk longer than the coder
        // count must revisit a coder, so it is reported as a loop.
        for (std::size_t steps = 0;; ++steps) {
            if (steps >= raw.coders.size())
                return fail(Status::data_error, "the coders of a folder form a loop");
            std::uint64_t coder = 0, first_in = 0, first_out = 0;
            // Sums the num_out of coders in order until reaching the one that owns out; first_in
            // is then that coder's first in index.
            while (first_out + raw.coders[coder].num_out <= out) {
                first_out += raw.coders[coder].num_out;
                first_in += raw.coders[coder].num_in;
                ++coder;
            }
            const RawCoder& c = raw.coders[coder];
            // A coder the decoder cannot run marks the folder unsupported instead of failing the
            // parse, so other folders stay extractable; sevenzip_decode_folder refuses such a
            // folder later.
            if (c.method == kMethodAes)
                f.unsupported = "encrypted archives are not supported";
            else if (c.method == kMethodBcj2)
                f.unsupported = "the BCJ2 filter is not supported";
            else if (c.num_in != 1 || c.num_out != 1)
                f.unsupported = "coder " + method_name(c.method) + " is not supported";
            if (!f.unsupported.empty())
                break;
            // chain and sizes grow from the output towards the packed stream, so chain.back() is
            // the coder that reads packed data. Example: coders [filter, compressor] with bind (in
            // 0, out 1): out 0 is unbound, so coder 0 comes first; its in 0 is bound to out 1, so
            // coder 1 follows; its in 1 is unbound and must be the packed stream.
            f.chain.push_back({c.method, c.props});
            f.sizes.push_back(raw.unpack_sizes[out]);
            bool bound = false;
            for (const auto& b : raw.binds) {
                if (b.first == first_in) {
                    out = b.second;
                    bound = true;
                }
            }
            if (bound)
                continue;
            // Reached on an in that no bind pair feeds: it must be the folder's only packed
            // stream.
            if (raw.packed.size() != 1 || raw.packed[0] != first_in) {
                f.unsupported = "folders with several packed streams are not supported";
                break;
            }
            f.pack_offset = pack_offsets[first_pack];
            f.pack_size = si.pack_sizes[first_pack];
            break;
        }
        if (!f.unsupported.empty())
            continue;
        // Outer coders may only be BCJ x86 or copy filters whose output size equals their input's
        // (sizes[i + 1]); the innermost must be copy, LZMA or LZMA2, and a BCJ x86 in that place
        // is a data error.
        for (std::size_t i = 0; i < f.chain.size(); ++i) {
            const std::uint64_t m = f.chain[i].method;
            const bool inner = i + 1 == f.chain.size();
            if (m == kMethodBcjX86 || (m == kMethodCopy && !inner)) {
                if (inner || f.sizes[i] != f.sizes[i + 1])
                    return fail(Status::data_error, "a filter changes the size of its data");
            } else if (!(inner && (m == kMethodCopy || m == kMethodLzma || m == kMethodLzma2))) {
                f.unsupported = "coder " + method_name(m) + " is not supported";
            }
        }
    }
    return Status::ok;
}

bool Parser::read_files(Reader& r, const StreamsInfo& si, SevenZipArchive& out) {
    // One byte per file must remain before the per-file vectors are sized.
    const std::uint64_t n = r.number();
    if (!r.count_fits(n))
        return false;
    std::vector<std::uint8_t> empty_stream(n, 0), empty_file, anti, has_mtime, has_attrib;
    std::vector<std::uint64_t> mtimes;
    std::vector<std::uint32_t> attribs;
    std::vector<std::u16string> names;
    std::uint64_t num_empty = 0;

    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            break;
        // Every property is a size-prefixed block parsed by its own Reader p, so a property that
        // is unknown or only partly read never shifts the parse of the next one.
        const std::uint64_t size = r.number();
        const std::uint8_t* data = r.take(size);
        if (!data)
            return false;
        Reader p(data, std::size_t(size));
        switch (type) {
        // num_empty counts entries without data; kEmptyFile and kAnti carry one bit per such
        // entry, not one per file.
        case kEmptyStream:
            if (!read_bits(p, n, empty_stream))
                return false;
            num_empty = 0;
            for (auto b : empty_stream)
                num_empty += b;
            break;
        case kEmptyFile:
            if (!read_bits(p, num_empty, empty_file))
                return false;
            break;
        case kAnti:
            if (!read_bits(p, num_empty, anti))
                return false;
            break;
        case kName: {
            // The first byte flags names stored elsewhere (refused); the rest is UTF-16LE with
            // each name ended by a zero unit, so "a" is the bytes 61 00 00 00. The name count must
            // equal the file count, and no unterminated name may be left over.
            if (p.byte() != 0 || p.remaining() % 2 != 0)
                return false;
            std::u16string name;
            while (p.remaining() > 0) {
                const std::uint8_t* c = p.take(2);
                const char16_t ch = char16_t(c[0] | c[1] << 8);
                if (ch == 0) {
                    names.push_back(std::move(name));
                    name.clear();
                } else {
                    name += ch;
                }
            }
            if (!name.empty() || names.size() != n)
                return false;
            break;
        }
        case kMTime:
        case kWinAttributes: {
            std::vector<std::uint8_t> defined;
            const unsigned all = p.byte();
            if (all)
                defined.assign(n, 1);
            else if (!read_bits(p, n, defined))
                return false;
            if (p.byte() != 0) // values stored in another stream
                return false;
            // Times are kept as raw 64-bit values and attributes as raw 32-bit values; p.ok()
            // afterwards catches a block too short for its defined entries.
            if (type == kMTime) {
                mtimes.assign(n, 0);
                for (std::uint64_t i = 0; i < n; ++i)
                    if (defined[i])
                        mtimes[i] = p.u64();
                has_mtime = std::move(defined);
            } else {
                attribs.assign(n, 0);
                for (std::uint64_t i = 0; i < n; ++i)
                    if (defined[i])
                        attribs[i] = p.u32();
                has_attrib = std::move(defined);
            }
            if (!p.ok())
                return false;
            break;
        }
        default: // creation and access times, padding, comments: not restored
            break;
        }
    }
    if (names.size() != n)
        return false;

    // Files with data take the unpacked streams in order, folder by folder, and offsets inside a
    // folder accumulate. Example: folder 0 with streams of 10 and 5 bytes and folder 1 with one of
    // 7 give the files (folder 0, offset 0, size 10), (0, 10, 5) and (1, 0, 7).
    out.entries.resize(n);
    std::size_t folder = 0, sub_in_folder = 0, sub = 0, empty_index = 0;
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        SevenZipEntry& e = out.entries[i];
        e.name = std::move(names[i]);
        if (!has_attrib.empty() && has_attrib[i]) {
            e.has_attrib = true;
            e.attrib = attribs[i];
        }
        if (!has_mtime.empty() && has_mtime[i]) {
            e.has_mtime = true;
            e.mtime = mtimes[i];
        }
        if (empty_stream[i]) {
            // empty_index counts only empty-stream entries, matching how empty_file and anti are
            // indexed; an empty entry not marked as a file becomes a directory.
            const bool is_file = !empty_file.empty() && empty_file[empty_index];
            e.is_anti = !anti.empty() && anti[empty_index];
            ++empty_index;
            e.is_dir = !is_file;
            continue;
        }
        // Skips folders whose streams are all taken, including folders with none, and resets the
        // offset at each new folder.
        while (folder < si.num_unpack.size() && sub_in_folder >= si.num_unpack[folder]) {
            ++folder;
            sub_in_folder = 0;
            offset = 0;
        }
        if (folder >= si.num_unpack.size() || sub >= si.sub_sizes.size())
            return false; // more files with data than streams
        e.has_stream = true;
        e.folder = std::uint32_t(folder);
        e.offset = offset;
        e.size = si.sub_sizes[sub];
        e.has_crc = si.sub_has_crc[sub] != 0;
        e.crc = si.sub_crc[sub];
        offset += e.size;
        ++sub;
        ++sub_in_folder;
    }
    // Every stream must belong to some file; leftover streams make the header corrupt.
    return sub == si.sub_sizes.size();
}

Status Parser::read_header(Reader& r, SevenZipArchive& out) {
    // Sections must come in this fixed order; each optional one is tested and, when present,
    // followed by reading the next id.
    std::uint64_t type = r.number();
    if (type == kArchiveProperties) {
        for (;;) {
            const std::uint64_t t = r.number();
            if (!r.ok() || t == kEnd)
                break;
            // Archive properties are skipped by their size prefix.
            r.take(r.number());
        }
        type = r.number();
    }
    if (type == kAdditionalStreamsInfo) {
        // Additional streams are parsed only to get past them, then dropped.
        StreamsInfo ignored;
        if (!read_streams_info(r, ignored))
            return fail(Status::data_error, "corrupt header");
        type = r.number();
    }
    StreamsInfo si;
    if (type == kMainStreamsInfo) {
        if (!read_streams_info(r, si))
            return fail(Status::data_error, "corrupt header (streams)");
        type = r.number();
    }
    // Runs even without a main streams section, which yields no folders.
    const Status s = build_folders(si, out.folders);
    if (s != Status::ok)
        return s;
    if (type == kFilesInfo) {
        if (!read_files(r, si, out))
            return fail(Status::data_error, "corrupt header (files)");
        type = r.number();
    } else if (!si.sub_sizes.empty()) {
        return fail(Status::data_error, "corrupt header (streams without files)");
    }
    if (!r.ok() || type != kEnd)
        return fail(Status::data_error, "corrupt header");
    return Status::ok;
}

Status Parser::open(SevenZipArchive& out) {
    // Reset first so nothing from an earlier archive remains; an archive whose next header has
    // size 0 returns with no entries.
    out = {};
    if (!is_7z_signature(archive_) || archive_.size < kSignatureHeaderSize)
        return fail(Status::not_archive, "not a 7z archive");
    const std::uint8_t* h = archive_.data;
    // The byte after the signature must be zero, or the format version is refused.
    if (h[6] != 0)
        return fail(Status::unsupported, "unsupported 7z format version");
    // The CRC stored at offset 8 covers the 20 bytes from offset 12: the next header's offset,
    // size and CRC.
    if (crc32(h + 12, 20) != load_le32(h + 8))
        return fail(Status::crc_mismatch, "CRC error in the signature header");
    const std::uint64_t next_offset = load_le64(h + 12);
    const std::uint64_t next_size = load_le64(h + 20);
    const std::uint32_t next_crc = load_le32(h + 28);
    const std::uint64_t room = archive_.size - kSignatureHeaderSize;
    // Checked by subtraction so offset + size cannot overflow; the next header must end inside the
    // archive.
    if (next_offset > room || next_size > room - next_offset)
        return fail(Status::truncated, "the archive is truncated");
    if (next_size == 0)
        return Status::ok; // an empty archive
    const std::uint8_t* header = h + kSignatureHeaderSize + next_offset;
    if (crc32(header, std::size_t(next_size)) != next_crc)
        return fail(Status::crc_mismatch, "CRC error in the header");

    // Each pass decodes into next and moves it into decoded, which then holds the bytes that
    // Reader r parses in the following pass.
    FolderBuffer decoded;
    Reader r(header, std::size_t(next_size));
    for (int depth = 0;; ++depth) {
        const std::uint64_t type = r.number();
        if (type == kHeader)
            return read_header(r, out);
        // Anything other than a plain or encoded header, or a fifth level of encoding, is corrupt.
        if (type != kEncodedHeader || depth >= kMaxHeaderNesting)
            return fail(Status::data_error, "corrupt header");
        StreamsInfo si;
        std::vector<SevenZipFolder> folders;
        if (!read_streams_info(r, si))
            return fail(Status::data_error, "corrupt encoded header");
        Status s = build_folders(si, folders);
        if (s != Status::ok)
            return s;
        if (folders.empty())
            return fail(Status::data_error, "corrupt encoded header");
        if (!folders[0].unsupported.empty())
            return fail(Status::unsupported, folders[0].unsupported.c_str());
        // Only folders[0] is decoded, with max_header_size as its size limit, so a header can
        // claim no more memory than headers are allowed.
        SevenZipLimits header_limits = limits_;
        header_limits.max_folder_size = limits_.max_header_size;
        FolderBuffer next;
        s = sevenzip_decode_folder(archive_, folders[0], header_limits, next, error_);
        if (s != Status::ok)
            return s;
        decoded = std::move(next);
        r = Reader(decoded.data.get(), decoded.size);
    }
}

} // namespace

// The size test comes first, so a short buffer is never read past its end.
bool is_7z_signature(ByteView data) noexcept {
    return data.size >= sizeof kSignature &&
           std::memcmp(data.data, kSignature, sizeof kSignature) == 0;
}

Status sevenzip_open(ByteView archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error) {
    // Cleared so that Parser::fail records the first reason found during this call.
    error.clear();
    return Parser(archive, limits, error).open(out);
}

Status sevenzip_decode_folder(ByteView archive, const SevenZipFolder& folder,
                              const SevenZipLimits& limits, FolderBuffer& buf, std::string& error) {
    auto fail = [&error](Status s, const char* why) {
        if (error.empty())
            error = why;
        return s;
    };
    if (!folder.unsupported.empty())
        return fail(Status::unsupported, folder.unsupported.c_str());
    // sizes.back() is the innermost coder's output, and the filters before it keep the size, so
    // this is the folder's unpacked size. The SIZE_MAX test keeps the size_t casts exact where
    // size_t is 32 bits.
    const std::uint64_t size = folder.sizes.back();
    if (size > limits.max_folder_size || size > SIZE_MAX)
        return fail(Status::limit_exceeded, "a folder is larger than the memory limit");
    const SevenZipCoder& inner = folder.chain.back();
    // A stored folder is copied straight from the packed bytes, so these must cover the whole
    // unpacked size.
    if (inner.method == kMethodCopy && folder.pack_size < size)
        return fail(Status::truncated, "a stored stream is truncated");
    // With nothrow, a failed allocation becomes limit_exceeded; an empty folder still gets one
    // byte, so data is non-null.
    buf.data.reset(new (std::nothrow) std::uint8_t[size ? std::size_t(size) : 1]);
    if (!buf.data)
        return fail(Status::limit_exceeded, "out of memory");
    buf.size = std::size_t(size);

    const std::uint8_t* in = archive.data + folder.pack_offset;
    const std::size_t in_size = std::size_t(folder.pack_size);
    OutWindow window{buf.data.get(), 0, 0, buf.size};
    std::size_t used = 0;
    Status s = Status::ok;
    if (inner.method == kMethodCopy) {
        std::memcpy(buf.data.get(), in, buf.size);
    } else if (inner.method == kMethodLzma) {
        LzmaProps props;
        if (!lzma_props_from_coder(inner.props.data(), inner.props.size(), props))
            return fail(Status::data_error, "bad LZMA properties");
        // Setting up the literal tables costs 1.5 KiB << (lc + lp). Encoders use lc + lp <= 4;
        // larger tables must be paid for by the packed data, or an archive of many tiny folders
        // with lc = 8, lp = 4 would spend minutes clearing tables.
        const std::uint64_t table = std::uint64_t(0x300) << (props.lc + props.lp);
        // Example: lc + lp = 4 gives 0x300 << 4 = 12,288, always allowed; lc = 8, lp = 4 gives
        // 3,145,728, allowed only with at least 97,920 packed bytes, since (3,145,728 - 12,288) /
        // 32 = 97,920.
        if (table > (std::uint64_t(0x300) << 4) + 32 * folder.pack_size)
            return fail(Status::unsupported, "LZMA literal tables too large for the stream");
        LzmaDecoder dec;
        dec.reset(props);
        // The whole packed stream is passed at once with in_final true, so decode cannot ask for
        // more input; ok means the window was filled or an end marker was read.
        s = dec.decode(in, in_size, used, true, window);
        // An end marker that arrives too early is told apart by a window that is not full.
        if (s == Status::ok && window.pos != buf.size)
            s = Status::data_error; // an end marker before the announced size
    } else {
        std::uint32_t dict = 0;
        if (inner.props.size() != 1 || !lzma2_dict_from_byte(inner.props[0], dict))
            return fail(Status::data_error, "bad LZMA2 properties");
        Lzma2Decoder dec;
        dec.reset();
        s = dec.decode(in, in_size, used, true, window);
        if (s == Status::ok && window.pos != buf.size)
            s = Status::data_error;
    }
    if (s != Status::ok)
        return fail(s, s == Status::truncated ? "compressed data is truncated"
                                              : "compressed data is corrupt");

    // Runs from the second-to-last coder back to the first, undoing filters from the inside out in
    // place; copy filters need no work, and with a single coder the loop does not run.
    for (std::size_t i = folder.chain.size() - 1; i-- > 0;) {
        const SevenZipCoder& c = folder.chain[i];
        if (c.method == kMethodBcjX86) {
            // The BCJ start offset comes from the first four property bytes when they are present,
            // otherwise 0.
            const std::uint32_t start = c.props.size() >= 4 ? load_le32(c.props.data()) : 0;
            bcj_x86_decode(buf.data.get(), buf.size, start);
        }
    }
    // The folder CRC is checked after the filters, on the same bytes the files are cut from.
    if (folder.has_crc && crc32(buf.data.get(), buf.size) != folder.crc)
        return fail(Status::crc_mismatch, "CRC error in a folder");
    return Status::ok;
}

Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink) {
    for (const SevenZipEntry& e : a.entries) {
        // Every name is checked before any folder is decoded or any entry is written, so one
        // unsafe path refuses the whole archive; anti entries are skipped here and below.
        if (!e.is_anti && !is_safe_entry_path(e.name)) {
            sink.failed(&e, Status::unsafe_name, "unsafe path refused; nothing extracted");
            return Status::unsafe_name;
        }
    }

    Status first = Status::ok;
    FolderBuffer buf;
    // SIZE_MAX marks that no folder has been decoded yet.
    std::size_t current = SIZE_MAX;
    bool current_ok = false;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti)
            continue;
        if (!e.has_stream) {
            // Entries without data go to the sink with no bytes; a false return stops extraction
            // at once.
            if (!sink.entry(e, nullptr, 0))
                return first != Status::ok ? first : Status::io_error;
            continue;
        }
        if (e.folder != current) {
            current = e.folder;
            // The previous folder's buffer is released before the next is decoded, so one folder
            // is held in memory at a time. read_files assigns folders in increasing order, so for
            // archives from sevenzip_open each folder is decoded at most once.
            buf = {};
            std::string why;
            const Status s = sevenzip_decode_folder(archive, a.folders[current], limits, buf, why);
            current_ok = s == Status::ok;
            if (!current_ok) {
                // A failed folder is reported once, on its first file; its remaining files are
                // skipped silently through current_ok.
                sink.failed(&e, s, why);
                if (first == Status::ok)
                    first = s;
            }
        }
        if (!current_ok)
            continue;
        // Checked by subtraction so offset + size cannot overflow.
        if (e.offset > buf.size || e.size > buf.size - e.offset) {
            sink.failed(&e, Status::data_error, "file lies outside its folder");
            if (first == Status::ok)
                first = Status::data_error;
            continue;
        }
        const std::uint8_t* data = buf.data.get() + e.offset;
        // Each file is checked against its own CRC before the sink sees it, so a mismatching file
        // is not passed on.
        if (e.has_crc && crc32(data, std::size_t(e.size)) != e.crc) {
            sink.failed(&e, Status::crc_mismatch, "CRC error; file not written");
            if (first == Status::ok)
                first = Status::crc_mismatch;
            continue;
        }
        if (!sink.entry(e, data, std::size_t(e.size)))
            return first != Status::ok ? first : Status::io_error;
    }
    // Extraction continues past failed folders and files; the first failure's status is returned,
    // or ok when there was none.
    return first;
}

} // namespace tarnvik::arc
