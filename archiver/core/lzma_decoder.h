// LZMA decoder that writes straight into a caller-owned circular dictionary.
//
// The dictionary is the output: each call writes one run into the window, which the caller hands
// on (to a file, a CRC, a filter) before the next call may overwrite it; nothing is copied twice.
// Input may arrive in pieces of any size, down to one byte per call, and output room may end
// anywhere, even inside a match (the rest of the match is written by the next call).
#pragma once

#include "status.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnvik::arc {

// The dictionary shared by the LZMA and LZMA2 decoders, a circular buffer of size bytes.
// Invariants: pos <= limit <= size; full <= size. The history a match may reach is the full
// bytes before pos, wrapping from buf[0] back to buf[size - 1]. A call writes [pos, limit) at
// most and never wraps: the caller consumes what it wrote, and sets pos = 0 when pos == size.
// total counts the bytes written since the last dictionary reset; its low bits select the
// position-dependent models. Bytes in [pos, limit) may be overwritten ahead of pos (the match
// copy writes up to 7 bytes past its end), so the caller gives the buffer a few bytes more than
// the dictionary it must keep (kWindowSlack).
struct OutWindow {
    std::uint8_t* buf = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::size_t limit = 0;
    std::size_t full = 0;
    std::uint64_t total = 0;

    // A dictionary reset: nothing before pos may be referred to any more.
    void forget() noexcept {
        full = 0;
        total = 0;
    }
};

// Bytes a window needs beyond the dictionary it keeps (see OutWindow).
constexpr std::size_t kWindowSlack = 64;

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
    // A match that does not fit before out.limit is finished by the next call (see pending).
    // in_used receives the number of input bytes taken (bytes held back internally count as
    // taken). in_final says that no input follows this piece.
    // Returns ok when out.pos == out.limit or an end marker was read (see saw_end_marker),
    // more_input when the piece was used up and !in_final, truncated when in_final and the
    // data stops early, data_error on corrupt data. After an error the decoder must be reset.
    Status decode(const std::uint8_t* in, std::size_t in_size, std::size_t& in_used, bool in_final,
                  OutWindow& out);

    bool saw_end_marker() const noexcept { return end_marker_; }
    // Bytes of a match still to be written: non-zero when output room ended inside one.
    std::uint32_t pending() const noexcept { return pending_len_; }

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
    void copy_pending(OutWindow& out) noexcept;

    // Probability models, in one block so that a reset is one fill (offsets in the .cpp).
    std::vector<std::uint16_t> probs_;
    unsigned lc_ = 3, lp_mask_ = 0, pb_mask_ = 3;

    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
    unsigned state_ = 0;
    std::uint32_t rep_[4] = {0, 0, 0, 0};
    std::uint32_t pending_len_ = 0; // of a match cut by out.limit; copied from rep_[0]
    bool need_init_ = true;
    bool end_marker_ = false;

    // Input held back between calls when fewer than kMaxSymbolInput bytes were available.
    // Invariant: temp_len_ < kMaxSymbolInput except transiently inside decode().
    std::uint8_t temp_[2 * kMaxSymbolInput] = {};
    std::size_t temp_len_ = 0;
};

} // namespace tarnvik::arc
