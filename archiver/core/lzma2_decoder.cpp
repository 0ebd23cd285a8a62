// LZMA2 chunk parser. Every field may arrive one byte at a time, so the header is a small state
// machine; chunk payloads are handed to the LZMA decoder or copied in one piece.
#include "lzma2_decoder.h"

#include <algorithm>
#include <cstring>

namespace tarnvik::arc {

// Example: byte 0 gives (2 | 0) << 11 = 4096, byte 1 gives 3 << 11 = 6144, byte 18 gives 2 << 20;
// only byte 40 maps to 0xFFFFFFFF, since the shift formula would overflow there.
bool lzma2_dict_from_byte(unsigned byte, std::uint32_t& dict_size) noexcept {
    if (byte > 40)
        return false;
    dict_size = byte == 40 ? 0xFFFFFFFFu : (2u | (byte & 1u)) << (byte / 2 + 11);
    return true;
}

// After a reset the first chunk must reset the dictionary (0x01 or 0xE0 and above), and the first
// LZMA chunk must carry properties.
void Lzma2Decoder::reset() {
    step_ = Step::control;
    need_dict_reset_ = true;
    need_props_ = true;
}

Status Lzma2Decoder::decode(const std::uint8_t* in, std::size_t in_size, std::size_t& in_used,
                            bool in_final, OutWindow& out) {
    const std::uint8_t* p = in;
    const std::uint8_t* const end = in + in_size;
    Status result = Status::ok;

    // Payload steps come first, since they consume input in bulk; header steps below take one byte
    // per pass so a header split across calls resumes where it stopped.
    while (step_ != Step::done) {
        // Output room is the caller's to give: stop when it is used up, whatever the chunk.
        if ((step_ == Step::lzma || (step_ == Step::copy && unpacked_ != 0)) &&
            out.pos == out.limit)
            break;
        if (step_ == Step::lzma) {
            const std::size_t avail = std::min<std::size_t>(std::size_t(end - p), packed_);
            OutWindow chunk = out;
            // The LZMA decoder gets a limit of at most the chunk's remaining output. With
            // unpacked_ 100 and 300 bytes of room, it stops after 100, at the chunk's boundary.
            chunk.limit = out.pos + std::min<std::size_t>(unpacked_, out.limit - out.pos);
            std::size_t used = 0;
            // The input counts as final only when every remaining packed byte of the chunk is
            // present, so the decoder's bounds-checked tail runs just at the chunk's true end.
            const Status s = lzma_.decode(p, avail, used, avail == packed_, chunk);
            p += used;
            packed_ -= std::uint32_t(used);
            unpacked_ -= std::uint32_t(chunk.pos - out.pos);
            // The chunk limit is only for the LZMA call; the caller's own limit is restored before
            // out is written back.
            chunk.limit = out.limit;
            out = chunk;
            if (s == Status::more_input) {
                result = in_final ? Status::truncated : Status::more_input;
                break;
            }
            if (s != Status::ok) {
                // The chunk's packed size is exact, so running out inside it means the chunk is
                // corrupt, not that more input is due.
                result = s == Status::truncated ? Status::data_error : s;
                break;
            }
            if (lzma_.saw_end_marker()) { // an end marker inside a chunk
                result = Status::data_error;
                break;
            }
            if (unpacked_ != 0)
                continue;               // out is full
            // A match cut by the chunk limit would spill into the next chunk, which LZMA2 does not
            // allow.
            if (lzma_.pending() != 0) { // a match running past its chunk
                result = Status::data_error;
                break;
            }
            // Whatever the range coder left of the chunk belongs to it; skip it.
            const std::size_t skip = std::min<std::size_t>(std::size_t(end - p), packed_);
            p += skip;
            packed_ -= std::uint32_t(skip);
            if (packed_ != 0) {
                result = in_final ? Status::truncated : Status::more_input;
                step_ = Step::copy; // the copy step with unpacked_ == 0 just skips input
                break;
            }
            step_ = Step::control;
            continue;
        }
        if (step_ == Step::copy) {
            if (unpacked_ == 0 && packed_ > 0) { // leftover compressed bytes of an LZMA chunk
                const std::size_t skip = std::min<std::size_t>(std::size_t(end - p), packed_);
                p += skip;
                packed_ -= std::uint32_t(skip);
                if (packed_ != 0) {
                    result = in_final ? Status::truncated : Status::more_input;
                    break;
                }
                step_ = Step::control;
                continue;
            }
            // Takes the smallest of input on hand, chunk bytes left and output room.
            const std::size_t n = std::min<std::size_t>(
                std::min<std::size_t>(std::size_t(end - p), unpacked_), out.limit - out.pos);
            std::memcpy(out.buf + out.pos, p, n);
            p += n;
            out.pos += n;
            out.total += n;
            // full saturates at the window size once the window has wrapped.
            out.full = std::min(out.full + n, out.size);
            unpacked_ -= std::uint32_t(n);
            if (unpacked_ != 0) {
                if (out.pos == out.limit)
                    continue;
                result = in_final ? Status::truncated : Status::more_input;
                break;
            }
            step_ = Step::control;
            continue;
        }

        if (p == end) {
            result = in_final ? Status::truncated : Status::more_input;
            break;
        }
        const unsigned b = *p++;
        switch (step_) {
        case Step::control:
            control_ = b;
            // Control 0x00 ends the stream; nothing after it is read.
            if (b == 0x00) {
                step_ = Step::done;
            } else if (b == 0x01 || b == 0x02) {
                if (b == 0x01) {
                    out.forget();
                    need_dict_reset_ = false;
                    need_props_ = true;
                } else if (need_dict_reset_) {
                    result = Status::data_error;
                }
                unpacked_ = 0;
                step_ = Step::unpacked1;
            } else if (b >= 0x80) {
                if (b >= 0xE0) {
                    out.forget();
                    need_dict_reset_ = false;
                } else if (need_dict_reset_) {
                    result = Status::data_error;
                }
                if (b < 0xC0 && need_props_)
                    result = Status::data_error;
                // Bits 0 to 4 are bits 16 to 20 of the unpacked size minus one. For example, 0x80
                // 0x00 0xFF gives 0xFF + 1 = 256 bytes, and the largest is 2 MiB.
                unpacked_ = (b & 0x1Fu) << 16;
                step_ = Step::unpacked1;
            } else {
                result = Status::data_error;
            }
            break;
        case Step::unpacked1:
            unpacked_ |= b << 8;
            step_ = Step::unpacked2;
            break;
        case Step::unpacked2:
            unpacked_ = (unpacked_ | b) + 1;
            // Uncompressed chunks have no packed size field; their bytes are copied as they are.
            if (control_ < 0x80) {
                packed_ = 0;
                step_ = Step::copy;
            } else {
                step_ = Step::packed1;
            }
            break;
        case Step::packed1:
            packed_ = b << 8;
            step_ = Step::packed2;
            break;
        case Step::packed2:
            // The stored value is one less, so a chunk holds 1 to 65536 packed bytes.
            packed_ = (packed_ | b) + 1;
            if (control_ >= 0xC0) {
                step_ = Step::props;
            } else {
                // The range coder restarts in every LZMA chunk. Chunks 0x80 to 0x9F keep the
                // probabilities, state and reps of the chunk before.
                if (control_ >= 0xA0)
                    lzma_.reset_state();
                lzma_.reset_range();
                step_ = Step::lzma;
            }
            break;
        case Step::props:
            // LZMA2 permits lc + lp of at most 4.
            if (!lzma_props_from_byte(b, props_) || props_.lc + props_.lp > 4) {
                result = Status::data_error;
                break;
            }
            need_props_ = false;
            lzma_.reset(props_);
            step_ = Step::lzma;
            break;
        default:
            break;
        }
        if (result != Status::ok)
            break;
    }
    // in_used covers every byte consumed, on failure as well.
    in_used = std::size_t(p - in);
    return result;
}

} // namespace tarnvik::arc
