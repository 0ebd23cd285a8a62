// LZMA decoder that writes straight into a caller-owned output buffer.
//
// The whole output of a stream lives in one buffer, so the buffer is the dictionary: matches are
// copied from earlier output and nothing is ever copied twice. Input may arrive in pieces of any
// size, down to one byte per call.
#pragma once

#include "status.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnvik::arc {

// Output buffer shared by the LZMA and LZMA2 decoders.
// Invariants: start <= pos <= limit <= capacity of buf. Bytes [start, pos) are the dictionary
// (a match may reach back to start, never before); bytes [pos, limit) may still be written.
struct OutWindow {
    std::uint8_t* buf = nullptr;
    std::size_t start = 0;
    std::size_t pos = 0;
    std::size_t limit = 0;
};

struct LzmaProps {
    unsigned lc = 3; // literal context bits, 0..8
    unsigned lp = 0; // literal position bits, 0..4
    unsigned pb = 2; // position bits, 0..4
    std::uint32_t dict_size = 0;
};

// Decodes the properties byte lc + 9 * (lp + 5 * pb); false if out of range.
bool lzma_props_from_byte(unsigned byte, LzmaProps& props) noexcept;
// Decodes the five-byte 7z coder properties (properties byte, little-endian dictionary size).
bool lzma_props_from_coder(const std::uint8_t* p, std::size_t size, LzmaProps& props) noexcept;

class LzmaDecoder {
public:
    // Sets lc/lp/pb and resets the probabilities, state and range coder.
    void reset(const LzmaProps& props);
    // Resets probabilities, state and repeat distances, keeping lc/lp/pb.
    void reset_state();
    // The next input starts a new range-coded stream (its five init bytes).
    void reset_range() noexcept;

    // Decodes until out.pos reaches out.limit, an end marker is read, or the input runs out.
    // in_used receives the number of input bytes taken (bytes held back internally count as
    // taken). in_final says that no input follows this piece.
    // Returns ok when out.pos == out.limit or an end marker was read (see saw_end_marker),
    // more_input when the piece was used up and !in_final, truncated when in_final and the
    // data stops early, data_error on corrupt data. After an error the decoder must be reset.
    Status decode(const std::uint8_t* in, std::size_t in_size, std::size_t& in_used, bool in_final,
                  OutWindow& out);

    bool saw_end_marker() const noexcept { return end_marker_; }

private:
    // The most input one symbol can take: every coded bit needs at most one fresh byte, and the
    // longest match needs well under this many.
    static constexpr std::size_t kMaxSymbolInput = 21;

    // Decodes symbols while out has room and in <= guard. kChecked tests every input read
    // against in_end; without it the caller guarantees guard + kMaxSymbolInput <= in_end.
    template <bool kChecked>
    Status run(const std::uint8_t*& in, const std::uint8_t* in_end, const std::uint8_t* guard,
               OutWindow& out);
    Status init_range(const std::uint8_t*& in, const std::uint8_t* in_end, bool in_final);

    // Probability models, in one block so that a reset is one fill (offsets in the .cpp).
    std::vector<std::uint16_t> probs_;
    unsigned lc_ = 3, lp_mask_ = 0, pb_mask_ = 3;

    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
    unsigned state_ = 0;
    std::uint32_t rep_[4] = {0, 0, 0, 0};
    bool need_init_ = true;
    bool end_marker_ = false;

    // Input held back between calls when fewer than kMaxSymbolInput bytes were available.
    // Invariant: temp_len_ < kMaxSymbolInput except transiently inside decode().
    std::uint8_t temp_[2 * kMaxSymbolInput] = {};
    std::size_t temp_len_ = 0;
};

} // namespace tarnvik::arc
