// Decoders driven as a folder drives them, but with input and output room cut into pieces of
// any size the test chooses: the LZMA and LZMA2 decoders into a circular window, and the x86
// BCJ converter over the result.
#pragma once

#include "bcj_x86.h"
#include "lzma_decoder.h"
#include "status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace piecewise {

using Bytes = std::vector<std::uint8_t>;
using tarnvik::arc::OutWindow;
using tarnvik::arc::Status;

struct Pieces {
    std::size_t in, out; // input per call, output room per call (SIZE_MAX: all there is)
};

struct Decoded {
    Status status = Status::ok;
    Bytes out;
};

// Decodes stream into a window of window bytes, as FolderDecoder drives it: output room up to
// the window's end at most, the window restarting at 0 once full, each run taken out before the
// next call. want is the output to ask for in all. The buffer is exactly the window, so a write
// past it is a heap overflow under ASan. As in a folder, the window is the dictionary and
// kWindowSlack bytes more: matches reach at most window - kWindowSlack bytes back.
template <class Decoder>
Decoded decode(Decoder& dec, const Bytes& stream, std::size_t window, std::size_t want, Pieces p) {
    Bytes buf(window);
    OutWindow w{buf.data(), buf.size(), 0, 0, 0, 0};
    Decoded r;
    std::size_t at = 0;
    for (int idle = 0; r.out.size() < want && idle < 3;) {
        if (w.pos == w.size)
            w.pos = 0;
        const std::size_t start = w.pos;
        w.limit = start + std::min({w.size - start, want - r.out.size(), p.out});
        const std::size_t n = std::min(p.in, stream.size() - at);
        std::size_t used = 0;
        r.status = dec.decode(stream.data() + at, n, used, at + n == stream.size(), w);
        at += used;
        r.out.insert(r.out.end(), buf.begin() + std::ptrdiff_t(start),
                     buf.begin() + std::ptrdiff_t(w.pos));
        if (r.status != Status::ok && r.status != Status::more_input)
            return r;
        idle = used == 0 && w.pos == start ? idle + 1 : 0;
    }
    return r;
}

// Converts data (a whole BCJ stream, starting at stream offset ip) in pieces of piece bytes,
// each call's undecided tail carried to the front of the next, as a folder's stage does.
inline Bytes bcj_in_pieces(const Bytes& data, std::size_t piece, std::uint32_t ip = 0) {
    tarnvik::arc::BcjX86 bcj;
    bcj.ip = ip;
    Bytes out, stage;
    out.reserve(data.size());
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t take = std::min(piece, data.size() - at);
        stage.insert(stage.end(), data.begin() + std::ptrdiff_t(at),
                     data.begin() + std::ptrdiff_t(at + take));
        at += take;
        const std::size_t done = bcj.convert(stage.data(), stage.size(), at == data.size());
        out.insert(out.end(), stage.begin(), stage.begin() + std::ptrdiff_t(done));
        stage.erase(stage.begin(), stage.begin() + std::ptrdiff_t(done));
    }
    return out;
}

// Equal bytes, or where they first differ.
inline testing::AssertionResult same_bytes(const Bytes& got, const Bytes& want) {
    if (got == want)
        return testing::AssertionSuccess();
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first;
    return testing::AssertionFailure()
           << got.size() << " bytes where " << want.size()
           << " were wanted; first difference at byte " << (at - got.begin());
}

} // namespace piecewise
