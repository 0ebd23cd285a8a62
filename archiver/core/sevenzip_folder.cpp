// 7z folder decoding: the packed stream of one folder through its chain of coders into one
// buffer of the folder's unpacked size.
//
// FolderBuffer invariants: data holds size bytes; after a successful decode all of them are
// written (the decoder must reach exactly the announced size, no end marker short of it) and,
// when the folder has a CRC, match it. LZMA and LZMA2 use the buffer itself as their
// dictionary: their OutWindow spans [0, size) of it, so a match can reach back to the folder's
// first byte and never outside the buffer. BCJ then converts the same bytes in place.
#include "sevenzip.h"

#include "bcj_x86.h"
#include "byte_order.h"
#include "crc32.h"
#include "lzma2_decoder.h"
#include "lzma_decoder.h"

#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarnvik::arc {
namespace {

// A buffer of size bytes, or null. On Linux a large one is aligned to 2 MiB and asks for huge
// pages: the decoder touches every byte once, in order, and with 4 KiB pages the page faults
// alone cost a fifth of the decoding time of a large folder.
std::uint8_t* allocate_folder(std::size_t size) {
#ifdef __linux__
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (size >= kHuge && size <= SIZE_MAX - kHuge) {
        const std::size_t rounded = (size + kHuge - 1) & ~(kHuge - 1);
        void* p = std::aligned_alloc(kHuge, rounded);
        if (p)
            madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<std::uint8_t*>(p);
    }
#endif
    return static_cast<std::uint8_t*>(std::malloc(size ? size : 1));
}

} // namespace

void FolderBuffer::Free::operator()(std::uint8_t* p) const noexcept {
    std::free(p);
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
    if (folder.chain.empty() || folder.sizes.size() != folder.chain.size() ||
        folder.pack_offset > archive.size || folder.pack_size > archive.size - folder.pack_offset)
        return fail(Status::data_error, "a folder lies outside the archive");
    const std::uint64_t size = folder.sizes.back();
    if (size > limits.max_folder_size || size > SIZE_MAX)
        return fail(Status::limit_exceeded, "a folder is larger than the memory limit");
    const SevenZipCoder& inner = folder.chain.back();
    if (inner.method == kMethodCopy && folder.pack_size < size)
        return fail(Status::truncated, "a stored stream is truncated");
    buf.data.reset(allocate_folder(std::size_t(size)));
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
        if (table > (std::uint64_t(0x300) << 4) + 32 * folder.pack_size)
            return fail(Status::unsupported, "LZMA literal tables too large for the stream");
        LzmaDecoder dec;
        dec.reset(props);
        s = dec.decode(in, in_size, used, true, window);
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

    for (std::size_t i = folder.chain.size() - 1; i-- > 0;) {
        const SevenZipCoder& c = folder.chain[i];
        if (c.method == kMethodBcjX86) {
            const std::uint32_t start = c.props.size() >= 4 ? load_le32(c.props.data()) : 0;
            bcj_x86_decode(buf.data.get(), buf.size, start);
        }
    }
    if (folder.has_crc && crc32(buf.data.get(), buf.size) != folder.crc)
        return fail(Status::crc_mismatch, "CRC error in a folder");
    return Status::ok;
}

} // namespace tarnvik::arc
