// LZMA decoder: range decoder, literal and match decoding, written for speed. The hot loop keeps
// the range coder, state and output position in locals and touches the probability block
// through raw pointers.
#include "lzma_decoder.h"

#include <algorithm>
#include <cstring>

namespace tarnvik::arc {
namespace {

constexpr std::uint32_t kTop = 1u << 24;
constexpr unsigned kModelBits = 11;
constexpr std::uint32_t kModelTotal = 1u << kModelBits;
constexpr unsigned kMoveBits = 5;
constexpr std::uint16_t kProbInit = kModelTotal / 2;

constexpr unsigned kStates = 12;
constexpr unsigned kPosStatesMax = 16;
constexpr unsigned kEndPosModelIndex = 14;
constexpr unsigned kFullDistances = 128;
constexpr unsigned kAlignBits = 4;

// Offsets of each model in the probability block.
constexpr std::size_t kIsMatch = 0;
constexpr std::size_t kIsRep = kIsMatch + kStates * kPosStatesMax;
constexpr std::size_t kIsRepG0 = kIsRep + kStates;
constexpr std::size_t kIsRepG1 = kIsRepG0 + kStates;
constexpr std::size_t kIsRepG2 = kIsRepG1 + kStates;
constexpr std::size_t kIsRep0Long = kIsRepG2 + kStates;
constexpr std::size_t kPosSlot = kIsRep0Long + kStates * kPosStatesMax;
constexpr std::size_t kSpecialPos = kPosSlot + 4 * 64;
constexpr std::size_t kAlign = kSpecialPos + 1 + kFullDistances - kEndPosModelIndex;
// A length model: choice, choice2, low[16][8], mid[16][8], high[256].
constexpr std::size_t kLenChoice = 0;
constexpr std::size_t kLenChoice2 = 1;
constexpr std::size_t kLenLow = 2;
constexpr std::size_t kLenMid = kLenLow + kPosStatesMax * 8;
constexpr std::size_t kLenHigh = kLenMid + kPosStatesMax * 8;
constexpr std::size_t kLenSize = kLenHigh + 256;
constexpr std::size_t kMatchLen = kAlign + (1u << kAlignBits);
constexpr std::size_t kRepLen = kMatchLen + kLenSize;
constexpr std::size_t kLiteral = kRepLen + kLenSize;

constexpr std::uint8_t kLiteralNextState[kStates] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};

} // namespace

bool lzma_props_from_byte(unsigned byte, LzmaProps& props) noexcept {
    if (byte >= 9 * 5 * 5)
        return false;
    props.lc = byte % 9;
    byte /= 9;
    props.lp = byte % 5;
    props.pb = byte / 5;
    return true;
}

bool lzma_props_from_coder(const std::uint8_t* p, std::size_t size, LzmaProps& props) noexcept {
    if (size < 5 || !lzma_props_from_byte(p[0], props))
        return false;
    props.dict_size = std::uint32_t(p[1]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]) << 16 |
                      std::uint32_t(p[4]) << 24;
    return true;
}

void LzmaDecoder::reset(const LzmaProps& props) {
    lc_ = props.lc;
    lp_mask_ = (1u << props.lp) - 1;
    pb_mask_ = (1u << props.pb) - 1;
    probs_.assign(kLiteral + (std::size_t(0x300) << (props.lc + props.lp)), kProbInit);
    state_ = 0;
    std::fill(std::begin(rep_), std::end(rep_), 0u);
    pending_len_ = 0;
    reset_range();
}

void LzmaDecoder::reset_state() {
    std::fill(probs_.begin(), probs_.end(), kProbInit);
    state_ = 0;
    std::fill(std::begin(rep_), std::end(rep_), 0u);
    pending_len_ = 0;
}

// Writes what out has room for of a match that an earlier call could not finish.
void LzmaDecoder::copy_pending(OutWindow& out) noexcept {
    const std::size_t n = std::min<std::size_t>(pending_len_, out.limit - out.pos);
    const std::size_t dist = std::size_t(rep_[0]) + 1; // checked against the history already
    std::size_t src = out.pos >= dist ? out.pos - dist : out.pos + out.size - dist;
    for (std::size_t i = 0; i < n; ++i) {
        out.buf[out.pos + i] = out.buf[src];
        if (++src == out.size)
            src = 0;
    }
    out.pos += n;
    out.total += n;
    out.full = std::min(out.full + n, out.size);
    pending_len_ -= std::uint32_t(n);
}

void LzmaDecoder::reset_range() noexcept {
    range_ = 0xFFFFFFFFu;
    code_ = 0;
    need_init_ = true;
    end_marker_ = false;
    temp_len_ = 0;
}

Status LzmaDecoder::init_range(const std::uint8_t*& in, const std::uint8_t* in_end, bool in_final) {
    while (temp_len_ < 5 && in < in_end)
        temp_[temp_len_++] = *in++;
    if (temp_len_ < 5)
        return in_final ? Status::truncated : Status::more_input;
    if (temp_[0] != 0)
        return Status::data_error;
    code_ = std::uint32_t(temp_[1]) << 24 | std::uint32_t(temp_[2]) << 16 |
            std::uint32_t(temp_[3]) << 8 | temp_[4];
    range_ = 0xFFFFFFFFu;
    temp_len_ = 0;
    need_init_ = false;
    return Status::ok;
}

Status LzmaDecoder::decode(const std::uint8_t* in, std::size_t in_size, std::size_t& in_used,
                           bool in_final, OutWindow& out) {
    const std::uint8_t* p = in;
    const std::uint8_t* const end = in + in_size;
    in_used = 0;

    if (need_init_) {
        const Status s = init_range(p, end, in_final);
        in_used = std::size_t(p - in);
        if (s != Status::ok)
            return s;
    }
    if (pending_len_ != 0) {
        copy_pending(out);
        if (pending_len_ != 0)
            return Status::ok; // out is full
    }

    // Bytes held back from an earlier call: decode from the temporary buffer, topped up from
    // the new input, until the decoder has moved past the held-back bytes.
    while (temp_len_ > 0) {
        if (out.pos == out.limit || end_marker_)
            break;
        const std::size_t old = temp_len_;
        const std::size_t n = std::min<std::size_t>(std::size_t(end - p), sizeof temp_ - old);
        std::memcpy(temp_ + old, p, n);
        const std::size_t len = old + n;
        const bool holds_the_end = in_final && n == std::size_t(end - p);
        if (len < kMaxSymbolInput && !holds_the_end) {
            temp_len_ = len;
            p += n;
            in_used = std::size_t(p - in);
            return Status::more_input;
        }
        const std::uint8_t* t = temp_;
        const Status s = holds_the_end
                             ? run<true>(t, temp_ + len, temp_ + len, out)
                             : run<false>(t, temp_ + len, temp_ + len - kMaxSymbolInput, out);
        if (s != Status::ok)
            return s;
        const std::size_t used = std::size_t(t - temp_);
        if (used >= old) {
            p += used - old;
            temp_len_ = 0;
        } else {
            std::memmove(temp_, temp_ + used, old - used);
            temp_len_ = old - used;
        }
    }

    if (temp_len_ == 0 && out.pos < out.limit && !end_marker_) {
        // The bulk runs without a bounds test per read; only the last few bytes need one.
        if (std::size_t(end - p) >= kMaxSymbolInput) {
            const Status s = run<false>(p, end, end - kMaxSymbolInput, out);
            if (s != Status::ok) {
                in_used = std::size_t(p - in);
                return s;
            }
        }
        if (in_final) {
            const Status s =
                out.pos < out.limit && !end_marker_ ? run<true>(p, end, end, out) : Status::ok;
            if (s != Status::ok) {
                in_used = std::size_t(p - in);
                return s;
            }
        } else if (out.pos < out.limit && !end_marker_) {
            // Fewer bytes left than one symbol may need: keep them for the next call.
            temp_len_ = std::size_t(end - p);
            std::memcpy(temp_, p, temp_len_);
            p = end;
            in_used = std::size_t(p - in);
            return Status::more_input;
        }
    }
    in_used = std::size_t(p - in);
    if (out.pos == out.limit || end_marker_)
        return Status::ok;
    return in_final ? Status::truncated : Status::more_input;
}

// The range decoder, as macros over the locals of run(): normalisation happens before each bit,
// and a read past in_end means the stream is cut short.
#define TV_RC_NORMALIZE()                                                                          \
    if (range < kTop) {                                                                            \
        if (kChecked && in == in_end)                                                              \
            goto truncated;                                                                        \
        range <<= 8;                                                                               \
        code = (code << 8) | *in++;                                                                \
    }
#define TV_RC_BIT(prob_ptr, on_zero, on_one)                                                       \
    do {                                                                                           \
        std::uint16_t* const pp_ = (prob_ptr);                                                     \
        const std::uint32_t pv_ = *pp_;                                                            \
        TV_RC_NORMALIZE();                                                                         \
        const std::uint32_t bound_ = (range >> kModelBits) * pv_;                                  \
        if (code < bound_) {                                                                       \
            range = bound_;                                                                        \
            *pp_ = std::uint16_t(pv_ + ((kModelTotal - pv_) >> kMoveBits));                        \
            on_zero;                                                                               \
        } else {                                                                                   \
            range -= bound_;                                                                       \
            code -= bound_;                                                                        \
            *pp_ = std::uint16_t(pv_ - (pv_ >> kMoveBits));                                        \
            on_one;                                                                                \
        }                                                                                          \
    } while (0)
// Bit-tree decode of n bits into sym (1 << n added), MSB first.
#define TV_RC_TREE(base, n, sym)                                                                   \
    do {                                                                                           \
        sym = 1;                                                                                   \
        for (unsigned i_ = 0; i_ < (n); ++i_)                                                      \
            TV_RC_BIT((base) + sym, sym <<= 1, sym = (sym << 1) | 1);                              \
    } while (0)
// Length decode into len (0-based: 0 means the shortest match of two bytes).
#define TV_RC_LEN(model, len)                                                                      \
    do {                                                                                           \
        std::uint16_t* const lm_ = (model);                                                        \
        unsigned s_;                                                                               \
        TV_RC_BIT(                                                                                 \
            lm_ + kLenChoice,                                                                      \
            {                                                                                      \
                TV_RC_TREE(lm_ + kLenLow + pos_state * 8, 3, s_);                                  \
                len = s_ - 8;                                                                      \
            },                                                                                     \
            {                                                                                      \
                TV_RC_BIT(                                                                         \
                    lm_ + kLenChoice2,                                                             \
                    {                                                                              \
                        TV_RC_TREE(lm_ + kLenMid + pos_state * 8, 3, s_);                          \
                        len = s_ - 8 + 8;                                                          \
                    },                                                                             \
                    {                                                                              \
                        TV_RC_TREE(lm_ + kLenHigh, 8, s_);                                         \
                        len = s_ - 256 + 16;                                                       \
                    });                                                                            \
            });                                                                                    \
    } while (0)

template <bool kChecked>
Status LzmaDecoder::run(const std::uint8_t*& in_ref, const std::uint8_t* const in_end,
                        const std::uint8_t* const guard, OutWindow& out) {
    std::uint32_t range = range_;
    std::uint32_t code = code_;
    unsigned state = state_;
    std::uint32_t rep0 = rep_[0], rep1 = rep_[1], rep2 = rep_[2], rep3 = rep_[3];
    const std::uint8_t* in = in_ref;
    std::uint8_t* const buf = out.buf;
    const std::size_t size = out.size;
    const std::size_t limit = out.limit;
    std::size_t pos = out.pos;
    // pos does not wrap within a call, so the stream position and the history at pos follow
    // from pos alone (unsigned arithmetic: the bases may wrap, the sums are right).
    const std::uint64_t total_base = out.total - out.pos;
    const std::size_t total_base_low = std::size_t(total_base);
    const std::size_t full_base = out.full - out.pos;
    std::uint16_t* const probs = probs_.data();
    std::uint16_t* const literal = probs + kLiteral;
    const unsigned lc = lc_, lp_mask = lp_mask_, pb_mask = pb_mask_;
    Status result = Status::ok;

    while (pos < limit && in <= guard) {
        // Only the low bits of the stream position choose models.
        const unsigned done = unsigned(total_base_low + pos);
        const unsigned pos_state = done & pb_mask;
        unsigned is_match = 0;
        TV_RC_BIT(probs + kIsMatch + state * kPosStatesMax + pos_state, is_match = 0, is_match = 1);
        if (!is_match) {
            const unsigned prev = full_base + pos != 0 ? buf[pos ? pos - 1 : size - 1] : 0;
            std::uint16_t* const lit =
                literal + 0x300 * (((done & lp_mask) << lc) + (prev >> (8 - lc)));
            unsigned sym = 1;
            if (state < 7) {
                // Always eight bits: spelled out, since this is the hottest path for data that
                // compresses poorly.
#define TV_LIT_BIT() TV_RC_BIT(lit + sym, sym <<= 1, sym = (sym << 1) | 1)
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
                TV_LIT_BIT();
#undef TV_LIT_BIT
            } else {
                // A literal right after a match is coded against the byte the match would
                // have produced; once a bit differs, the rest is coded plainly.
                unsigned match_byte = buf[pos - rep0 - 1 + (rep0 < pos ? 0 : size)];
                unsigned offs = 0x100;
                do {
                    match_byte <<= 1;
                    const unsigned bit = match_byte & offs;
                    TV_RC_BIT(lit + offs + bit + sym, (sym <<= 1, offs &= ~bit),
                              (sym = (sym << 1) | 1, offs &= bit));
                } while (sym < 0x100);
            }
            buf[pos++] = std::uint8_t(sym);
            state = kLiteralNextState[state];
            continue;
        }

        unsigned len = 0;
        unsigned is_rep = 0;
        TV_RC_BIT(probs + kIsRep + state, is_rep = 0, is_rep = 1);
        if (!is_rep) {
            rep3 = rep2;
            rep2 = rep1;
            rep1 = rep0;
            TV_RC_LEN(probs + kMatchLen, len);
            state = state < 7 ? 7 : 10;
            unsigned slot;
            TV_RC_TREE(probs + kPosSlot + (len < 4 ? len : 3) * 64, 6, slot);
            slot -= 64;
            if (slot < 4) {
                rep0 = slot;
            } else {
                const unsigned direct = (slot >> 1) - 1;
                std::uint32_t dist = (2u | (slot & 1u)) << direct;
                if (slot < kEndPosModelIndex) {
                    std::uint16_t* const reverse = probs + kSpecialPos + dist - slot;
                    unsigned m = 1;
                    for (unsigned i = 0; i < direct; ++i)
                        TV_RC_BIT(reverse + m, m <<= 1, (m = (m << 1) | 1, dist += 1u << i));
                } else {
                    std::uint32_t bits = 0;
                    for (unsigned i = direct - kAlignBits; i > 0; --i) {
                        TV_RC_NORMALIZE();
                        range >>= 1;
                        code -= range;
                        const std::uint32_t t = 0u - (code >> 31);
                        code += range & t;
                        bits = (bits << 1) + (t + 1);
                    }
                    dist += bits << kAlignBits;
                    unsigned m = 1;
                    for (unsigned i = 0; i < kAlignBits; ++i)
                        TV_RC_BIT(probs + kAlign + m, m <<= 1, (m = (m << 1) | 1, dist += 1u << i));
                    if (dist == 0xFFFFFFFFu) {
                        end_marker_ = true;
                        break;
                    }
                }
                rep0 = dist;
            }
        } else {
            unsigned g = 0;
            TV_RC_BIT(probs + kIsRepG0 + state, g = 0, g = 1);
            if (!g) {
                unsigned long_rep = 0;
                TV_RC_BIT(probs + kIsRep0Long + state * kPosStatesMax + pos_state, long_rep = 0,
                          long_rep = 1);
                if (!long_rep) {
                    if (rep0 >= std::min(full_base + pos, size)) {
                        result = Status::data_error;
                        break;
                    }
                    state = state < 7 ? 9 : 11;
                    buf[pos] = buf[pos - rep0 - 1 + (rep0 < pos ? 0 : size)];
                    ++pos;
                    continue;
                }
            } else {
                std::uint32_t dist;
                TV_RC_BIT(probs + kIsRepG1 + state, g = 0, g = 1);
                if (!g) {
                    dist = rep1;
                } else {
                    TV_RC_BIT(probs + kIsRepG2 + state, g = 0, g = 1);
                    if (!g) {
                        dist = rep2;
                    } else {
                        dist = rep3;
                        rep3 = rep2;
                    }
                    rep2 = rep1;
                }
                rep1 = rep0;
                rep0 = dist;
            }
            TV_RC_LEN(probs + kRepLen, len);
            state = state < 7 ? 8 : 11;
        }

        len += 2;
        if (rep0 >= std::min(full_base + pos, size)) {
            result = Status::data_error;
            break;
        }
        if (len > limit - pos) { // the rest is written by the next call
            pending_len_ = std::uint32_t(len - (limit - pos));
            len = unsigned(limit - pos);
        }
        if (rep0 >= pos) {
            // The source starts in the part of the window written before it last wrapped.
            std::size_t src = pos + size - rep0 - 1;
            for (unsigned i = 0; i < len; ++i) {
                buf[pos++] = buf[src];
                if (++src == size)
                    src = 0;
            }
            continue;
        }
        std::uint8_t* dst = buf + pos;
        const std::uint8_t* src = dst - rep0 - 1;
        pos += len;
        // Most matches are short. When the source lies at least eight bytes back and the
        // window has room past the match, copy eight bytes at a time: each read is of bytes
        // already final, and what is written past the match is rewritten by the output that
        // follows (the window's slack keeps it out of the dictionary's reach). A run of one
        // byte is a fill; anything else goes byte by byte, which is also the correct copy when
        // source and destination overlap closely.
        if (len >= 64 && rep0 + 1 >= len) {
            std::memcpy(dst, src, len);
        } else if (rep0 >= 7 && limit - pos >= 8) {
            std::uint8_t* const end = dst + len;
            do {
                std::memcpy(dst, src, 8);
                dst += 8;
                src += 8;
            } while (dst < end);
        } else if (rep0 == 0) {
            std::memset(dst, *src, len);
        } else {
            do
                *dst++ = *src++;
            while (--len);
        }
    }

    if (result == Status::ok && pos == limit) {
        // The encoder flushes the byte that a final normalisation would read; take it so that
        // a chunk is used up exactly.
        if (range < kTop && in < in_end) {
            range <<= 8;
            code = (code << 8) | *in++;
        }
    }
    range_ = range;
    code_ = code;
    state_ = state;
    rep_[0] = rep0;
    rep_[1] = rep1;
    rep_[2] = rep2;
    rep_[3] = rep3;
    out.total = total_base + pos;
    out.full = std::min(full_base + pos, size);
    out.pos = pos;
    in_ref = in;
    return result;

truncated:
    out.total = total_base + pos;
    out.full = std::min(full_base + pos, size);
    out.pos = pos;
    in_ref = in;
    return Status::truncated;
}

#undef TV_RC_LEN
#undef TV_RC_TREE
#undef TV_RC_BIT
#undef TV_RC_NORMALIZE

} // namespace tarnvik::arc
