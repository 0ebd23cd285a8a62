// Fuzz target: the LZMA and LZMA2 decoders. The input is
//   byte 0: bit 0 selects LZMA2, bits 1..7 a piece size for the second pass
//   LZMA: 5 property bytes, LZMA2: 1 dictionary byte; then 3 bytes of output size (little endian,
//   the top four bits ignored) the compressed stream.
// Each stream is decoded twice, in one call and in pieces; both passes must agree on the status
// and, when they succeed, on every output byte.
#include "lzma2_decoder.h"
#include "lzma_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace tarnvik::arc;

namespace {

struct Result {
    Status status;
    std::size_t produced;
};

Result decode(bool lzma2, const LzmaProps& props, const std::uint8_t* in, std::size_t in_size,
              std::size_t piece, std::uint8_t* out, std::size_t out_size) {
    LzmaDecoder lzma;
    Lzma2Decoder lz2;
    if (lzma2)
        lz2.reset();
    else
        lzma.reset(props);
    // A linear window: the whole output, with the slack the decoder may write ahead into.
    OutWindow w{out, out_size + kWindowSlack, 0, out_size, 0, 0};
    std::size_t pos = 0;
    for (;;) {
        const std::size_t n = std::min(piece, in_size - pos);
        const bool final = pos + n == in_size;
        std::size_t used = 0;
        const Status s = lzma2 ? lz2.decode(in + pos, n, used, final, w)
                               : lzma.decode(in + pos, n, used, final, w);
        if (used > n)
            std::abort();
        pos += used;
        if (s != Status::more_input)
            return {s, w.pos};
        if (final || (used == 0 && n == 0))
            return {Status::truncated, w.pos};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const bool lzma2 = data[0] & 1;
    const std::size_t piece = std::size_t(data[0] >> 1) + 1;
    const std::size_t header = 1 + (lzma2 ? 1 : 5) + 3;
    if (size < header)
        return 0;
    LzmaProps props;
    if (lzma2) {
        std::uint32_t dict = 0;
        if (!lzma2_dict_from_byte(data[1], dict))
            return 0;
    } else if (!lzma_props_from_coder(data + 1, 5, props)) {
        return 0;
    }
    const std::uint8_t* sz = data + header - 3;
    const std::size_t out_size =
        std::size_t(sz[0]) | std::size_t(sz[1]) << 8 | std::size_t(sz[2] & 0x0F) << 16;
    std::unique_ptr<std::uint8_t[]> whole(new std::uint8_t[out_size + kWindowSlack]);
    std::unique_ptr<std::uint8_t[]> pieces(new std::uint8_t[out_size + kWindowSlack]);
    const Result a =
        decode(lzma2, props, data + header, size - header, size, whole.get(), out_size);
    const Result b =
        decode(lzma2, props, data + header, size - header, piece, pieces.get(), out_size);
    const bool a_ok = a.status == Status::ok, b_ok = b.status == Status::ok;
    if (a_ok != b_ok)
        std::abort();
    if (a_ok &&
        (a.produced != b.produced || std::memcmp(whole.get(), pieces.get(), a.produced) != 0))
        std::abort();
    return 0;
}
