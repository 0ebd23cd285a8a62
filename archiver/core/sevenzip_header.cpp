// 7z headers: the signature header, plain and encoded headers, streams info and files info,
// reduced to the folders and entries of a SevenZipArchive.
//
// A header is hostile input. The parser keeps three rules:
//  - Every record appears at most once, where the format puts it; a repeat is refused (no
//    encoder writes one). So each vector is sized once, by the record that owns its count, and
//    every later record that indexes it sees the size it was given.
//  - Every count is checked against the bytes left in its record before anything is sized by
//    it, and every allocation is first charged to a Budget: so much memory per header byte, and
//    never more than SevenZipLimits::max_parse_memory in all, decoded headers included.
//  - Every index is checked against the container it indexes.
#include "sevenzip.h"

#include "byte_order.h"
#include "crc32.h"

#include <algorithm>
#include <cstring>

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

constexpr std::uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr std::size_t kSignatureHeaderSize = 32;
constexpr std::uint64_t kMaxStreamsPerCoder = 64;
constexpr std::uint64_t kMaxCoders = 64;
constexpr int kMaxHeaderNesting = 4;
// The fuzz build skips the two header CRCs, so that mutated headers reach the parser.
#ifdef TARNVIK_ARC_FUZZ_NO_HEADER_CRC
constexpr bool kCheckHeaderCrc = false;
#else
constexpr bool kCheckHeaderCrc = true;
#endif
// Bookkeeping of the allocator per block, charged with every separately allocated string.
constexpr std::uint64_t kBlockOverhead = 16;

// Reads a header buffer. A read past the end sets a sticky failure and returns zeros, so a parse
// runs to a check point and then looks at ok() once.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}

    bool ok() const noexcept { return ok_; }
    std::size_t remaining() const noexcept { return std::size_t(end_ - p_); }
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
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0)
                return value | (std::uint64_t(first & (mask - 1)) << (8 * i));
            value |= std::uint64_t(byte()) << (8 * i);
            mask >>= 1;
        }
        return value;
    }

    std::uint32_t u32() noexcept {
        const std::uint8_t* p = take(4);
        return p ? load_le32(p) : 0;
    }

    std::uint64_t u64() noexcept {
        const std::uint8_t* p = take(8);
        return p ? load_le64(p) : 0;
    }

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

// What parsing may allocate. Every vector and string is charged here before it is sized, and
// nothing is given back, so used() bounds the parser's peak memory (decoded headers included).
// Invariant: used_ <= allowed_ <= the absolute cap.
class Budget {
public:
    Budget(std::uint64_t absolute, std::uint64_t per_header_byte)
        : absolute_(absolute), per_byte_(per_header_byte) {}

    // A header of this many bytes is about to be parsed: the allowance grows with it.
    void allow_for_header(std::uint64_t header_bytes) noexcept {
        const std::uint64_t per = std::max<std::uint64_t>(per_byte_, 1);
        const std::uint64_t want =
            header_bytes >= absolute_ / per ? absolute_ : kSlack + header_bytes * per;
        allowed_ = std::max(allowed_, std::min(want, absolute_));
    }

    // Charges count items of each bytes; false (and nothing charged) when that goes over.
    bool charge(std::uint64_t count, std::uint64_t each) noexcept {
        if (each != 0 && count > (allowed_ - used_) / each) {
            exceeded_ = true;
            return false;
        }
        used_ += count * each;
        return true;
    }

    // A decoded header is allowed up to the absolute cap whatever the header that announced it.
    bool charge_decoded_header(std::uint64_t bytes) noexcept {
        if (bytes > absolute_ - used_) {
            exceeded_ = true;
            return false;
        }
        used_ += bytes;
        allowed_ = std::max(allowed_, used_);
        return true;
    }

    bool exceeded() const noexcept { return exceeded_; }

private:
    // Room for the small fixed allocations of any archive, however short its header.
    static constexpr std::uint64_t kSlack = 64 << 10;
    std::uint64_t absolute_;
    std::uint64_t per_byte_;
    std::uint64_t allowed_ = 0;
    std::uint64_t used_ = 0;
    bool exceeded_ = false;
};

struct RawCoder {
    std::uint64_t method = 0;
    std::uint32_t num_in = 1, num_out = 1;
    std::vector<std::uint8_t> props;
};

// A folder as its header states it. Invariants once read_folder succeeds: coders is not empty;
// total_in and total_out are the sums of the coders' stream counts; unpack_sizes has total_out
// entries (after kCodersUnpackSize); binds has total_out - 1 pairs with distinct in and
// distinct out indices, each below total_in and total_out; packed lists the in streams no bind
// feeds, each once; exactly one out stream is not bound (the folder's output).
struct RawFolder {
    std::vector<RawCoder> coders;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> binds; // (in index, out index)
    std::vector<std::uint64_t> packed;                          // in indices fed by pack streams
    std::vector<std::uint64_t> unpack_sizes;                    // one per out stream
    std::uint64_t total_in = 0, total_out = 0;
    bool has_crc = false;
    std::uint32_t crc = 0;
};

// Invariants once read_streams_info succeeds: num_unpack has one count per folder; sub_sizes,
// sub_has_crc and sub_crc have one entry per substream, their number the sum of num_unpack.
struct StreamsInfo {
    std::uint64_t pack_pos = 0;
    std::vector<std::uint64_t> pack_sizes;
    std::vector<RawFolder> folders;
    std::vector<std::uint64_t> num_unpack; // substreams per folder
    std::vector<std::uint64_t> sub_sizes;
    std::vector<std::uint8_t> sub_has_crc;
    std::vector<std::uint32_t> sub_crc;
};

// The folder's output: its first out stream that no bind pair consumes.
bool folder_output(const RawFolder& f, std::uint64_t& out) {
    for (std::uint64_t o = 0; o < f.total_out; ++o) {
        bool bound = false;
        for (const auto& b : f.binds)
            bound = bound || b.second == o;
        if (!bound) {
            out = o;
            return true;
        }
    }
    return false;
}

// The unpacked size of a folder: the size of its output.
bool folder_unpack_size(const RawFolder& f, std::uint64_t& size) {
    std::uint64_t out = 0;
    if (!folder_output(f, out) || out >= f.unpack_sizes.size())
        return false;
    size = f.unpack_sizes[out];
    return true;
}

// A record's properties up to kEnd, each at most once and in increasing order of id (the order
// the format writes them), each handed to `read`. False on a repeat, an id out of order, a read
// that fails or a record cut short.
template <typename ReadProperty> bool read_ordered(Reader& r, ReadProperty read) {
    std::uint64_t last = kEnd;
    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            return true;
        if (type <= last || !read(type))
            return false;
        last = type;
    }
}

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

class Parser {
public:
    Parser(ArchiveReader& archive, const SevenZipLimits& limits, std::string& error)
        : archive_(archive), limits_(limits), error_(error),
          budget_(limits.max_parse_memory, limits.parse_bytes_per_header_byte) {}

    Status open(SevenZipArchive& out);

private:
    Status fail(Status s, const char* why) {
        if (error_.empty())
            error_ = why;
        return s;
    }
    // A record failed to parse: over the memory budget, or corrupt.
    Status fail_record(const char* why) {
        if (budget_.exceeded())
            return fail(Status::limit_exceeded, "the header needs more memory than allowed");
        return fail(Status::data_error, why);
    }

    bool read_bits(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& bits);
    bool read_defined(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined);
    template <typename T>
    bool read_values(Reader& r, const std::vector<std::uint8_t>& defined, std::vector<T>& values);
    bool read_digests(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined,
                      std::vector<std::uint32_t>& crcs);
    bool read_pack_info(Reader& r, StreamsInfo& si);
    bool read_folder(Reader& r, RawFolder& f);
    bool read_unpack_info(Reader& r, StreamsInfo& si);
    bool read_substreams(Reader& r, StreamsInfo& si);
    bool read_streams_info(Reader& r, StreamsInfo& si);
    bool read_names(Reader& p, std::uint64_t n, std::vector<SevenZipEntry>& entries);
    template <typename T>
    bool read_stored_values(Reader& p, std::uint64_t n, std::vector<std::uint8_t>& defined,
                            std::vector<T>& values);
    bool read_files(Reader& r, const StreamsInfo& si, SevenZipArchive& out);
    Status build_folders(const StreamsInfo& si, std::vector<SevenZipFolder>& folders);
    Status read_header(Reader& r, SevenZipArchive& out);

    ArchiveReader& archive_;
    const SevenZipLimits& limits_;
    std::string& error_;
    Budget budget_;
};

bool Parser::read_bits(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& bits) {
    if (!r.count_fits((n + 7) / 8) || !budget_.charge(n, 1))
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

// Which of n entries have a value: a byte that says all do, or else one bit each.
bool Parser::read_defined(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined) {
    if (r.byte() == 0)
        return read_bits(r, n, defined);
    if (!r.ok() || !budget_.charge(n, 1))
        return false;
    defined.assign(n, 1);
    return true;
}

// One value per defined entry, in order; the others read as zero.
template <typename T>
bool Parser::read_values(Reader& r, const std::vector<std::uint8_t>& defined,
                         std::vector<T>& values) {
    const auto present = std::uint64_t(std::count(defined.begin(), defined.end(), 1));
    if (!r.count_fits(present, sizeof(T)) || !budget_.charge(defined.size(), sizeof(T)))
        return false;
    values.assign(defined.size(), 0);
    for (std::size_t i = 0; i < defined.size(); ++i) {
        if (!defined[i])
            continue;
        if constexpr (sizeof(T) == 8)
            values[i] = r.u64();
        else
            values[i] = r.u32();
    }
    return r.ok();
}

bool Parser::read_digests(Reader& r, std::uint64_t n, std::vector<std::uint8_t>& defined,
                          std::vector<std::uint32_t>& crcs) {
    return read_defined(r, n, defined) && read_values(r, defined, crcs);
}

bool Parser::read_pack_info(Reader& r, StreamsInfo& si) {
    si.pack_pos = r.number();
    const std::uint64_t n = r.number();
    if (!r.count_fits(n) || !budget_.charge(n, sizeof(std::uint64_t)))
        return false;
    si.pack_sizes.assign(n, 0);
    bool have_sizes = false;
    const bool read = read_ordered(r, [&](std::uint64_t type) {
        if (type == kSize) {
            for (auto& s : si.pack_sizes)
                s = r.number();
            have_sizes = true;
            return true;
        }
        std::vector<std::uint8_t> defined;
        std::vector<std::uint32_t> crcs;
        return type == kCrc && read_digests(r, n, defined, crcs);
    });
    return read && r.ok() && (have_sizes || n == 0);
}

bool Parser::read_folder(Reader& r, RawFolder& f) {
    const std::uint64_t num_coders = r.number();
    if (num_coders == 0 || num_coders > kMaxCoders || !r.count_fits(num_coders) ||
        !budget_.charge(num_coders, sizeof(RawCoder)))
        return false;
    f.coders.resize(num_coders);
    for (auto& c : f.coders) {
        const unsigned flags = r.byte();
        const unsigned id_size = flags & 0x0F;
        if ((flags & 0x80) || id_size > 8) // alternative methods were never used
            return false;
        const std::uint8_t* id = r.take(id_size);
        if (!id)
            return false;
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
            if (!p || !budget_.charge(size + kBlockOverhead, 1))
                return false;
            c.props.assign(p, p + size);
        }
        f.total_in += c.num_in;
        f.total_out += c.num_out;
    }
    if (f.total_out == 0 || f.total_in < f.total_out - 1)
        return false;
    const std::uint64_t num_binds = f.total_out - 1;
    const std::uint64_t num_packed = f.total_in - num_binds;
    if (num_packed == 0 || !r.count_fits(num_binds, 2) ||
        !budget_.charge(num_binds, sizeof(f.binds[0])) ||
        !budget_.charge(num_packed + f.total_in + f.total_out, sizeof(std::uint64_t)))
        return false;
    // Which in and out streams are taken, so each is bound or packed at most once.
    std::vector<std::uint8_t> in_used(f.total_in, 0), out_bound(f.total_out, 0);
    f.binds.reserve(num_binds);
    for (std::uint64_t i = 0; i < num_binds; ++i) {
        const std::uint64_t in = r.number(), out = r.number();
        if (in >= f.total_in || out >= f.total_out || in_used[in] || out_bound[out])
            return false;
        in_used[in] = out_bound[out] = 1;
        f.binds.emplace_back(in, out);
    }
    f.packed.reserve(num_packed);
    if (num_packed == 1) {
        const auto free_in = std::find(in_used.begin(), in_used.end(), 0);
        f.packed.push_back(std::uint64_t(free_in - in_used.begin()));
    } else {
        if (!r.count_fits(num_packed))
            return false;
        for (std::uint64_t i = 0; i < num_packed; ++i) {
            const std::uint64_t in = r.number();
            if (in >= f.total_in || in_used[in])
                return false;
            in_used[in] = 1;
            f.packed.push_back(in);
        }
    }
    return r.ok();
}

bool Parser::read_unpack_info(Reader& r, StreamsInfo& si) {
    if (r.number() != kFolder)
        return false;
    const std::uint64_t n = r.number();
    // Each folder takes at least two bytes (coder count, coder flags) and one unpack size.
    if (!r.count_fits(n, 3) || !budget_.charge(n, sizeof(RawFolder)))
        return false;
    if (r.byte() != 0) // folders stored elsewhere: never written by any encoder we accept
        return false;
    si.folders.resize(n);
    for (auto& f : si.folders)
        if (!read_folder(r, f))
            return false;
    if (r.number() != kCodersUnpackSize)
        return false;
    for (auto& f : si.folders) {
        if (!r.count_fits(f.total_out) || !budget_.charge(f.total_out, sizeof(std::uint64_t)))
            return false;
        f.unpack_sizes.resize(f.total_out);
        for (auto& s : f.unpack_sizes)
            s = r.number();
    }
    const bool read = read_ordered(r, [&](std::uint64_t type) {
        std::vector<std::uint8_t> defined;
        std::vector<std::uint32_t> crcs;
        if (type != kCrc || !read_digests(r, n, defined, crcs))
            return false;
        for (std::uint64_t i = 0; i < n; ++i) {
            si.folders[i].has_crc = defined[i] != 0;
            si.folders[i].crc = crcs[i];
        }
        return true;
    });
    return read && r.ok();
}

bool Parser::read_substreams(Reader& r, StreamsInfo& si) {
    const std::size_t nf = si.folders.size();
    if (!budget_.charge(nf, sizeof(std::uint64_t)))
        return false;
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
    // Each count is at most what remained of the header plus one, so the sum cannot overflow.
    std::uint64_t total = 0;
    for (auto n : si.num_unpack)
        total += n;
    if (!r.ok() || total > r.remaining() + nf ||
        !budget_.charge(total, sizeof(std::uint64_t) + 1 + sizeof(std::uint32_t)))
        return false;
    si.sub_sizes.clear();
    si.sub_sizes.reserve(total);
    const bool have_sizes = type == kSize;
    for (std::size_t i = 0; i < nf; ++i) {
        const std::uint64_t n = si.num_unpack[i];
        if (n == 0)
            continue;
        std::uint64_t folder_size = 0;
        if (!folder_unpack_size(si.folders[i], folder_size))
            return false;
        std::uint64_t sum = 0;
        if (n > 1 && !have_sizes)
            return false;
        for (std::uint64_t k = 1; k < n; ++k) {
            const std::uint64_t s = r.number();
            if (s > folder_size - sum)
                return false;
            sum += s;
            si.sub_sizes.push_back(s);
        }
        si.sub_sizes.push_back(folder_size - sum);
    }
    if (have_sizes)
        type = r.number();
    if (!r.ok() || si.sub_sizes.size() != total)
        return false;

    // Streams whose CRC is not already known from their folder get one here.
    std::uint64_t needing = 0;
    for (std::size_t i = 0; i < nf; ++i)
        if (!(si.num_unpack[i] == 1 && si.folders[i].has_crc))
            needing += si.num_unpack[i];
    si.sub_has_crc.assign(total, 0);
    si.sub_crc.assign(total, 0);
    for (std::size_t i = 0, k = 0; i < nf; ++i) {
        if (si.num_unpack[i] == 1 && si.folders[i].has_crc) {
            si.sub_has_crc[k] = 1;
            si.sub_crc[k] = si.folders[i].crc;
        }
        k += si.num_unpack[i];
    }
    bool have_crcs = false;
    while (type != kEnd) {
        if (!r.ok() || type != kCrc || have_crcs)
            return false;
        have_crcs = true;
        std::vector<std::uint8_t> defined;
        std::vector<std::uint32_t> crcs;
        if (!read_digests(r, needing, defined, crcs))
            return false;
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
    const bool read = read_ordered(r, [&](std::uint64_t type) {
        switch (type) {
        case kPackInfo:
            return read_pack_info(r, si);
        case kUnpackInfo:
            return read_unpack_info(r, si);
        case kSubStreamsInfo:
            have_substreams = true;
            return read_substreams(r, si);
        default:
            return false;
        }
    });
    if (!read)
        return false;
    if (!have_substreams) { // one stream per folder, with the folder's size and CRC
        const std::size_t nf = si.folders.size();
        if (!budget_.charge(nf, 2 * sizeof(std::uint64_t) + 1 + sizeof(std::uint32_t)))
            return false;
        si.num_unpack.assign(nf, 1);
        si.sub_sizes.assign(nf, 0);
        si.sub_has_crc.assign(nf, 0);
        si.sub_crc.assign(nf, 0);
        for (std::size_t i = 0; i < nf; ++i) {
            if (!folder_unpack_size(si.folders[i], si.sub_sizes[i]))
                return false;
            si.sub_has_crc[i] = si.folders[i].has_crc;
            si.sub_crc[i] = si.folders[i].crc;
        }
    }
    return true;
}

Status Parser::build_folders(const StreamsInfo& si, std::vector<SevenZipFolder>& folders) {
    if (!budget_.charge(si.folders.size(), sizeof(SevenZipFolder) + 64) ||
        !budget_.charge(si.pack_sizes.size(), sizeof(std::uint64_t)))
        return fail_record("corrupt header");
    folders.clear();
    folders.resize(si.folders.size());
    std::uint64_t pack_index = 0;
    std::uint64_t offset = kSignatureHeaderSize;
    if (si.pack_pos > archive_.size() - offset)
        return fail(Status::data_error, "packed streams lie outside the archive");
    offset += si.pack_pos;
    std::vector<std::uint64_t> pack_offsets;
    pack_offsets.reserve(si.pack_sizes.size());
    for (std::uint64_t s : si.pack_sizes) {
        if (s > archive_.size() - offset)
            return fail(Status::truncated, "packed streams lie outside the archive");
        pack_offsets.push_back(offset);
        offset += s;
    }

    for (std::size_t fi = 0; fi < si.folders.size(); ++fi) {
        const RawFolder& raw = si.folders[fi];
        SevenZipFolder& f = folders[fi];
        f.has_crc = raw.has_crc;
        f.crc = raw.crc;
        if (raw.packed.size() > si.pack_sizes.size() - pack_index)
            return fail(Status::data_error, "a folder has no packed stream");
        const std::uint64_t first_pack = pack_index;
        pack_index += raw.packed.size();

        // Walk from the folder's output to the packed stream through one-in, one-out coders.
        std::uint64_t out = 0;
        if (!folder_output(raw, out))
            return fail(Status::data_error, "a folder has no output stream");
        for (std::size_t steps = 0;; ++steps) {
            if (steps >= raw.coders.size())
                return fail(Status::data_error, "the coders of a folder form a loop");
            std::size_t coder = 0;
            std::uint64_t first_in = 0, first_out = 0;
            while (coder < raw.coders.size() && first_out + raw.coders[coder].num_out <= out) {
                first_out += raw.coders[coder].num_out;
                first_in += raw.coders[coder].num_in;
                ++coder;
            }
            if (coder >= raw.coders.size() || out >= raw.unpack_sizes.size())
                return fail(Status::data_error, "a folder's streams do not match its coders");
            const RawCoder& c = raw.coders[coder];
            if (c.method == kMethodAes)
                f.unsupported = "encrypted archives are not supported";
            else if (c.method == kMethodBcj2)
                f.unsupported = "the BCJ2 filter is not supported";
            else if (c.num_in != 1 || c.num_out != 1)
                f.unsupported = "coder " + method_name(c.method) + " is not supported";
            if (!f.unsupported.empty())
                break;
            if (!budget_.charge(1, sizeof(SevenZipCoder) + sizeof(std::uint64_t) + c.props.size() +
                                       kBlockOverhead))
                return fail_record("corrupt header");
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

// The kName property: n names, each ended by a two-byte zero. The entries are made here, one
// per name, so the list and each name are sized once.
bool Parser::read_names(Reader& p, std::uint64_t n, std::vector<SevenZipEntry>& entries) {
    if (p.byte() != 0 || !p.ok() || p.remaining() % 2 != 0) // or stored in another stream
        return false;
    const std::size_t units = p.remaining() / 2;
    const std::uint8_t* chars = p.take(p.remaining());
    const auto ends_name = [chars](std::size_t i) {
        return chars[2 * i] == 0 && chars[2 * i + 1] == 0;
    };
    std::uint64_t count = 0, heap = 0;
    for (std::size_t i = 0, len = 0; i < units; ++i, ++len) {
        if (ends_name(i)) {
            ++count;
            if (len > 7) // longer than the string's own small buffer
                heap += (len + 1) * 2 + kBlockOverhead;
            len = std::size_t(-1);
        }
    }
    const bool unterminated = units > 0 && !ends_name(units - 1);
    if (unterminated || count != n || !budget_.charge(n, sizeof(SevenZipEntry)) ||
        !budget_.charge(heap, 1))
        return false;
    entries.resize(n);
    std::size_t begin = 0, index = 0;
    for (std::size_t i = 0; i < units; ++i) {
        if (ends_name(i)) {
            std::u16string& name = entries[index++].name;
            name.resize(i - begin);
            for (std::size_t k = begin; k < i; ++k)
                name[k - begin] = char16_t(chars[2 * k] | chars[2 * k + 1] << 8);
            begin = i + 1;
        }
    }
    return true;
}

// Times and attributes: the defined bits, then a byte that would say the values are stored in
// another stream (no encoder does that), then the values.
template <typename T>
bool Parser::read_stored_values(Reader& p, std::uint64_t n, std::vector<std::uint8_t>& defined,
                                std::vector<T>& values) {
    return read_defined(p, n, defined) && p.byte() == 0 && read_values(p, defined, values);
}

bool Parser::read_files(Reader& r, const StreamsInfo& si, SevenZipArchive& out) {
    const std::uint64_t n = r.number();
    // Every file has a name, and every name ends in a two-byte terminator.
    if (!r.count_fits(n, 2))
        return false;
    std::vector<std::uint8_t> empty_stream, empty_file, anti, has_mtime, has_attrib;
    std::vector<std::uint64_t> mtimes;
    std::vector<std::uint32_t> attribs;
    std::uint64_t num_empty = 0;
    std::uint64_t seen = 0; // bit t: property t was read

    for (;;) {
        const std::uint64_t type = r.number();
        if (!r.ok())
            return false;
        if (type == kEnd)
            break;
        const std::uint64_t size = r.number();
        const std::uint8_t* data = r.take(size);
        if (!data)
            return false;
        Reader p(data, std::size_t(size));
        if (type < 64) {
            const std::uint64_t bit = std::uint64_t(1) << type;
            // Padding and the properties we skip may repeat; the ones we read may not.
            if ((seen & bit) && (type == kEmptyStream || type == kEmptyFile || type == kAnti ||
                                 type == kName || type == kMTime || type == kWinAttributes))
                return false;
            seen |= bit;
        }
        switch (type) {
        case kEmptyStream:
            if (!read_bits(p, n, empty_stream))
                return false;
            num_empty = std::uint64_t(std::count(empty_stream.begin(), empty_stream.end(), 1));
            break;
        case kEmptyFile:
        case kAnti:
            // Both are indexed by empty stream, so they must come after kEmptyStream.
            if (!(seen & (std::uint64_t(1) << kEmptyStream)) ||
                !read_bits(p, num_empty, type == kEmptyFile ? empty_file : anti))
                return false;
            break;
        case kName:
            if (!read_names(p, n, out.entries))
                return false;
            break;
        case kMTime:
            if (!read_stored_values(p, n, has_mtime, mtimes))
                return false;
            break;
        case kWinAttributes:
            if (!read_stored_values(p, n, has_attrib, attribs))
                return false;
            break;
        default: // creation and access times, padding, comments: not restored
            break;
        }
    }
    if (!(seen & (std::uint64_t(1) << kName)) && n != 0)
        return false; // every file has a name
    std::size_t folder = 0, sub_in_folder = 0, sub = 0, empty_index = 0;
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        SevenZipEntry& e = out.entries[i];
        if (!has_attrib.empty() && has_attrib[i]) {
            e.has_attrib = true;
            e.attrib = attribs[i];
        }
        if (!has_mtime.empty() && has_mtime[i]) {
            e.has_mtime = true;
            e.mtime = mtimes[i];
        }
        if (!empty_stream.empty() && empty_stream[i]) {
            // empty_file and anti, when present, have one entry per set bit of empty_stream.
            const bool is_file = empty_index < empty_file.size() && empty_file[empty_index];
            e.is_anti = empty_index < anti.size() && anti[empty_index];
            ++empty_index;
            e.is_dir = !is_file;
            continue;
        }
        while (folder < si.num_unpack.size() && sub_in_folder >= si.num_unpack[folder]) {
            ++folder;
            sub_in_folder = 0;
            offset = 0;
        }
        if (folder >= si.num_unpack.size() || folder >= out.folders.size() ||
            sub >= si.sub_sizes.size())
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
    return sub == si.sub_sizes.size();
}

Status Parser::read_header(Reader& r, SevenZipArchive& out) {
    std::uint64_t type = r.number();
    if (type == kArchiveProperties) {
        for (;;) {
            const std::uint64_t t = r.number();
            if (!r.ok() || t == kEnd)
                break;
            r.take(r.number());
        }
        type = r.number();
    }
    if (type == kAdditionalStreamsInfo) {
        StreamsInfo ignored;
        if (!read_streams_info(r, ignored))
            return fail_record("corrupt header");
        type = r.number();
    }
    StreamsInfo si;
    if (type == kMainStreamsInfo) {
        if (!read_streams_info(r, si))
            return fail_record("corrupt header (streams)");
        type = r.number();
    }
    const Status s = build_folders(si, out.folders);
    if (s != Status::ok)
        return s;
    if (type == kFilesInfo) {
        if (!read_files(r, si, out))
            return fail_record("corrupt header (files)");
        type = r.number();
    } else if (!si.sub_sizes.empty()) {
        return fail(Status::data_error, "corrupt header (streams without files)");
    }
    if (!r.ok() || type != kEnd)
        return fail(Status::data_error, "corrupt header");
    return Status::ok;
}

Status Parser::open(SevenZipArchive& out) {
    out = {};
    std::uint8_t h[kSignatureHeaderSize];
    const std::uint64_t size = archive_.size();
    if (size < sizeof kSignature)
        return fail(Status::not_archive, "not a 7z archive");
    if (!archive_.read(0, h, std::size_t(std::min<std::uint64_t>(size, kSignatureHeaderSize))))
        return fail(Status::io_error, "cannot read the archive");
    if (!is_7z_signature({h, sizeof kSignature}) || size < kSignatureHeaderSize)
        return fail(Status::not_archive, "not a 7z archive");
    if (h[6] != 0)
        return fail(Status::unsupported, "unsupported 7z format version");
    if (kCheckHeaderCrc && crc32(h + 12, 20) != load_le32(h + 8))
        return fail(Status::crc_mismatch, "CRC error in the signature header");
    const std::uint64_t next_offset = load_le64(h + 12);
    const std::uint64_t next_size = load_le64(h + 20);
    const std::uint32_t next_crc = load_le32(h + 28);
    const std::uint64_t room = size - kSignatureHeaderSize;
    if (next_offset > room || next_size > room - next_offset)
        return fail(Status::truncated, "the archive is truncated");
    if (next_size == 0)
        return Status::ok; // an empty archive
    if (next_size > limits_.max_header_size)
        return fail(Status::limit_exceeded, "the header is larger than the memory limit");
    std::vector<std::uint8_t> header(static_cast<std::size_t>(next_size));
    if (!archive_.read(kSignatureHeaderSize + next_offset, header.data(), header.size()))
        return fail(Status::io_error, "cannot read the archive");
    if (kCheckHeaderCrc && crc32(header.data(), header.size()) != next_crc)
        return fail(Status::crc_mismatch, "CRC error in the header");

    // Each decoded header replaces the one that described it; only the newest is kept.
    Reader r(header.data(), header.size());
    budget_.allow_for_header(next_size);
    for (int depth = 0;; ++depth) {
        const std::uint64_t type = r.number();
        if (type == kHeader)
            return read_header(r, out);
        if (type != kEncodedHeader || depth >= kMaxHeaderNesting)
            return fail(Status::data_error, "corrupt header");
        StreamsInfo si;
        std::vector<SevenZipFolder> folders;
        if (!read_streams_info(r, si))
            return fail_record("corrupt encoded header");
        Status s = build_folders(si, folders);
        if (s != Status::ok)
            return s;
        if (folders.empty())
            return fail(Status::data_error, "corrupt encoded header");
        if (!folders[0].unsupported.empty())
            return fail(Status::unsupported, folders[0].unsupported.c_str());
        const std::uint64_t unpacked = folders[0].sizes.back();
        if (unpacked > limits_.max_header_size)
            return fail(Status::limit_exceeded, "the header is larger than the memory limit");
        if (!budget_.charge_decoded_header(unpacked))
            return fail_record("corrupt encoded header");
        std::vector<std::uint8_t> next;
        s = sevenzip_decode_to_memory(archive_, folders[0], limits_, next, error_);
        if (s != Status::ok)
            return s;
        header = std::move(next);
        r = Reader(header.data(), header.size());
        budget_.allow_for_header(header.size());
    }
}

} // namespace

bool is_7z_signature(ByteView data) noexcept {
    return data.size >= sizeof kSignature &&
           std::memcmp(data.data, kSignature, sizeof kSignature) == 0;
}

Status sevenzip_open(ArchiveReader& archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error) {
    error.clear();
    return Parser(archive, limits, error).open(out);
}

Status sevenzip_open(ByteView archive, const SevenZipLimits& limits, SevenZipArchive& out,
                     std::string& error) {
    MemoryReader reader(archive);
    return sevenzip_open(reader, limits, out, error);
}

} // namespace tarnvik::arc
