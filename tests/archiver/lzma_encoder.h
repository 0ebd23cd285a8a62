// A small LZMA and LZMA2 encoder for tests: it writes exactly the symbols it is told (a literal,
// a match at a given distance and length, a repeat of one of the last four distances, the end
// marker), so a test can put a match where it wants it: ending on the last byte of a window,
// reaching from the farthest byte the window holds, crossing the point where the window wraps.
// No search, no price model: the caller chooses every symbol. Each symbol is checked against
// the history it refers to, and the encoder keeps the bytes the symbols stand for, so the
// expected output never comes from the decoder under test.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace lzmaenc {

using Bytes = std::vector<std::uint8_t>;

class RangeEncoder {
public:
    void bit(std::uint16_t& prob, unsigned b) {
        const std::uint32_t bound = (range_ >> 11) * prob;
        if (b == 0) {
            range_ = bound;
            prob = std::uint16_t(prob + ((2048 - prob) >> 5));
        } else {
            low_ += bound;
            range_ -= bound;
            prob = std::uint16_t(prob - (prob >> 5));
        }
        normalize();
    }
    // count bits of value, most significant first, at probability one half.
    void direct(std::uint32_t value, unsigned count) {
        while (count-- > 0) {
            range_ >>= 1;
            if ((value >> count) & 1)
                low_ += range_;
            normalize();
        }
    }
    // Ends the stream; returns its bytes (the first is always zero).
    Bytes finish() {
        for (int i = 0; i < 5; ++i)
            shift_low();
        return std::move(out_);
    }

private:
    void normalize() {
        while (range_ < (1u << 24)) {
            range_ <<= 8;
            shift_low();
        }
    }
    void shift_low() {
        if (std::uint32_t(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = std::uint8_t(low_ >> 32);
            std::uint8_t temp = cache_;
            do {
                out_.push_back(std::uint8_t(temp + carry));
                temp = 0xFF;
            } while (--cache_size_ != 0);
            cache_ = std::uint8_t(low_ >> 24);
        }
        ++cache_size_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cache_size_ = 1;
    Bytes out_;
};

// One symbol. dist counts from 1 (the byte just written); which selects rep0..rep3.
struct Op {
    enum Kind { literal, match, rep, short_rep, end_marker };
    Kind kind = literal;
    std::uint8_t byte = 0;
    std::uint32_t dist = 0;
    unsigned len = 0;
    unsigned which = 0;
};

inline Op lit(std::uint8_t b) {
    return {Op::literal, b, 0, 0, 0};
}
inline Op match(std::uint32_t dist, unsigned len) {
    return {Op::match, 0, dist, len, 0};
}
inline Op rep(unsigned which, unsigned len) {
    return {Op::rep, 0, 0, len, which};
}
inline Op short_rep() {
    return {Op::short_rep, 0, 0, 1, 0};
}
inline Op end_marker() {
    return {Op::end_marker, 0, 0, 0, 0};
}

struct Props {
    unsigned lc = 3, lp = 0, pb = 2;
    unsigned byte() const { return (pb * 5 + lp) * 9 + lc; }
};

// The model and state of an LZMA stream, and the history its matches may reach: everything
// written since the last dictionary reset.
class LzmaEncoder {
public:
    explicit LzmaEncoder(Props p = {}) { set_props(p); }

    void set_props(Props p) {
        props_ = p;
        reset_state();
    }
    // Probabilities, state and repeat distances back to their start; the history stays.
    void reset_state() {
        auto init = [](auto& a) { std::fill(std::begin(a), std::end(a), kHalf); };
        for (auto& row : is_match_)
            init(row);
        for (auto& row : is_rep0_long_)
            init(row);
        init(is_rep_);
        init(is_rep_g0_);
        init(is_rep_g1_);
        init(is_rep_g2_);
        for (auto& row : pos_slot_)
            init(row);
        init(special_);
        init(align_);
        for (Len* l : {&match_len_, &rep_len_}) {
            l->choice = l->choice2 = kHalf;
            for (auto& row : l->low)
                init(row);
            for (auto& row : l->mid)
                init(row);
            init(l->high);
        }
        literal_.assign(std::size_t(0x300) << (props_.lc + props_.lp), kHalf);
        state_ = 0;
        std::fill(std::begin(reps_), std::end(reps_), 0u);
    }
    void reset_dictionary() { history_.clear(); }
    // Bytes that reach the history without being coded (an uncompressed LZMA2 chunk).
    void append_plain(const Bytes& b) {
        history_.insert(history_.end(), b.begin(), b.end());
        produced_.insert(produced_.end(), b.begin(), b.end());
    }

    // Encodes ops into rc; throws std::logic_error for a symbol that refers to bytes the
    // history does not hold.
    void encode(RangeEncoder& rc, const std::vector<Op>& ops) {
        for (const Op& op : ops)
            encode(rc, op);
    }

    void encode(RangeEncoder& rc, const Op& op) {
        const std::uint64_t total = history_.size();
        const unsigned ps = unsigned(total) & ((1u << props_.pb) - 1);
        if (op.kind == Op::literal) {
            rc.bit(is_match_[state_][ps], 0);
            encode_literal(rc, op.byte);
            state_ = kLiteralNext[state_];
            put(op.byte);
            return;
        }
        rc.bit(is_match_[state_][ps], 1);
        if (op.kind == Op::match || op.kind == Op::end_marker) {
            rc.bit(is_rep_[state_], 0);
            const unsigned len = op.kind == Op::end_marker ? 2 : op.len;
            const std::uint32_t d0 = op.kind == Op::end_marker ? 0xFFFFFFFFu : op.dist - 1;
            if (op.kind == Op::match)
                check(op.dist, len);
            encode_len(rc, match_len_, len, ps);
            state_ = state_ < 7 ? 7 : 10;
            encode_distance(rc, d0, len);
            reps_[3] = reps_[2];
            reps_[2] = reps_[1];
            reps_[1] = reps_[0];
            reps_[0] = d0;
            if (op.kind == Op::match)
                copy(op.dist, len);
            return;
        }
        rc.bit(is_rep_[state_], 1);
        if (op.kind == Op::short_rep || op.which == 0) {
            rc.bit(is_rep_g0_[state_], 0);
            check(reps_[0] + 1, op.kind == Op::short_rep ? 1 : op.len);
            if (op.kind == Op::short_rep) {
                rc.bit(is_rep0_long_[state_][ps], 0);
                state_ = state_ < 7 ? 9 : 11;
                copy(reps_[0] + 1, 1);
                return;
            }
            rc.bit(is_rep0_long_[state_][ps], 1);
        } else {
            rc.bit(is_rep_g0_[state_], 1);
            const std::uint32_t d0 = reps_[op.which];
            if (op.which == 1) {
                rc.bit(is_rep_g1_[state_], 0);
            } else {
                rc.bit(is_rep_g1_[state_], 1);
                rc.bit(is_rep_g2_[state_], op.which == 2 ? 0 : 1);
                if (op.which == 3)
                    reps_[3] = reps_[2];
                reps_[2] = reps_[1];
            }
            reps_[1] = reps_[0];
            reps_[0] = d0;
            check(d0 + 1, op.len);
        }
        encode_len(rc, rep_len_, op.len, ps);
        state_ = state_ < 7 ? 8 : 11;
        copy(reps_[0] + 1, op.len);
    }

    // Lets a match reach before the start of the history: a corrupt stream, for tests of the
    // decoder's refusal (the bytes it stands for count as zeros).
    void allow_any_distance() { checked_ = false; }

    std::uint32_t rep_distance(unsigned i) const { return reps_[i] + 1; }
    std::uint64_t history_size() const { return history_.size(); }
    // Every byte the symbols and plain bytes stood for, dictionary resets notwithstanding.
    const Bytes& produced() const { return produced_; }

private:
    static constexpr std::uint16_t kHalf = 1024;
    static constexpr unsigned kLiteralNext[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
    struct Len {
        std::uint16_t choice, choice2, low[16][8], mid[16][8], high[256];
    };

    void check(std::uint64_t dist, unsigned len) const {
        if (len < 1 || len > 273 || (checked_ && (dist == 0 || dist > history_.size())))
            throw std::logic_error("a match outside the history");
    }
    void put(std::uint8_t b) {
        history_.push_back(b);
        produced_.push_back(b);
    }
    void copy(std::uint64_t dist, unsigned len) {
        for (unsigned i = 0; i < len; ++i)
            put(dist <= history_.size() ? history_[history_.size() - dist] : 0);
    }

    static void tree(RangeEncoder& rc, std::uint16_t* probs, unsigned bits, unsigned value) {
        unsigned m = 1;
        while (bits-- > 0) {
            const unsigned b = (value >> bits) & 1;
            rc.bit(probs[m], b);
            m = (m << 1) | b;
        }
    }
    static void reverse_tree(RangeEncoder& rc, std::uint16_t* probs, unsigned bits,
                             unsigned value) {
        unsigned m = 1;
        for (unsigned i = 0; i < bits; ++i) {
            const unsigned b = (value >> i) & 1;
            rc.bit(probs[m], b);
            m = (m << 1) | b;
        }
    }

    void encode_literal(RangeEncoder& rc, std::uint8_t byte) {
        const std::uint64_t total = history_.size();
        const unsigned prev = total ? history_.back() : 0;
        std::uint16_t* lit =
            literal_.data() + 0x300 * (((unsigned(total) & ((1u << props_.lp) - 1)) << props_.lc) +
                                       (prev >> (8 - props_.lc)));
        if (state_ < 7) {
            tree(rc, lit, 8, byte);
            return;
        }
        // Only a corrupt stream (a chunk after a dictionary reset that kept the state) has no
        // byte there; what it codes then does not matter.
        unsigned match_byte = reps_[0] < total ? history_[total - reps_[0] - 1] : 0;
        unsigned offs = 0x100, sym = 1;
        for (int i = 7; i >= 0; --i) {
            const unsigned b = (byte >> i) & 1;
            match_byte <<= 1;
            const unsigned mbit = match_byte & offs;
            rc.bit(lit[offs + mbit + sym], b);
            sym = (sym << 1) | b;
            offs &= b ? mbit : ~mbit;
        }
    }

    static void encode_len(RangeEncoder& rc, Len& l, unsigned len, unsigned ps) {
        const unsigned v = len - 2;
        if (v < 8) {
            rc.bit(l.choice, 0);
            tree(rc, l.low[ps], 3, v);
        } else if (v < 16) {
            rc.bit(l.choice, 1);
            rc.bit(l.choice2, 0);
            tree(rc, l.mid[ps], 3, v - 8);
        } else {
            rc.bit(l.choice, 1);
            rc.bit(l.choice2, 1);
            tree(rc, l.high, 8, v - 16);
        }
    }

    void encode_distance(RangeEncoder& rc, std::uint32_t d0, unsigned len) {
        unsigned slot = d0;
        if (d0 >= 4) {
            const unsigned n = unsigned(std::bit_width(d0)) - 1;
            slot = 2 * n + ((d0 >> (n - 1)) & 1);
        }
        tree(rc, pos_slot_[std::min(len - 2, 3u)], 6, slot);
        if (slot < 4)
            return;
        const unsigned direct = (slot >> 1) - 1;
        const std::uint32_t base = (2u | (slot & 1)) << direct;
        const std::uint32_t rest = d0 - base;
        if (slot < 14) {
            reverse_tree(rc, special_ + base - slot, direct, rest);
        } else {
            rc.direct(rest >> 4, direct - 4);
            reverse_tree(rc, align_, 4, rest & 15);
        }
    }

    Props props_;
    std::uint16_t is_match_[12][16], is_rep0_long_[12][16];
    std::uint16_t is_rep_[12], is_rep_g0_[12], is_rep_g1_[12], is_rep_g2_[12];
    std::uint16_t pos_slot_[4][64];
    std::uint16_t special_[128];
    std::uint16_t align_[16];
    Len match_len_, rep_len_;
    std::vector<std::uint16_t> literal_;
    unsigned state_ = 0;
    std::uint32_t reps_[4] = {0, 0, 0, 0};
    Bytes history_;
    Bytes produced_;
    bool checked_ = true;
};

// A raw LZMA stream of ops (no header): what a 7z LZMA coder packs.
inline Bytes lzma_stream(LzmaEncoder& enc, const std::vector<Op>& ops) {
    RangeEncoder rc;
    enc.encode(rc, ops);
    return rc.finish();
}

// LZMA2 chunks. Each kind is one control: an uncompressed chunk with or without a dictionary
// reset, and an LZMA chunk that keeps the state, resets it, resets it with new properties, or
// also resets the dictionary.
enum class Chunk { plain_reset, plain, lzma, lzma_state, lzma_props, lzma_dict };

class Lzma2Writer {
public:
    const Bytes& bytes() const { return out_; }
    const LzmaEncoder& encoder() const { return enc_; }

    void plain(bool dict_reset, const Bytes& data) {
        if (dict_reset)
            enc_.reset_dictionary();
        out_.push_back(dict_reset ? 0x01 : 0x02);
        out_.push_back(std::uint8_t((data.size() - 1) >> 8));
        out_.push_back(std::uint8_t(data.size() - 1));
        out_.insert(out_.end(), data.begin(), data.end());
        enc_.append_plain(data);
    }
    // kind: 0 keep the state, 1 reset it, 2 reset it with props, 3 also reset the dictionary.
    // make_ops receives the encoder once the chunk's resets are done, so the symbols it
    // returns can refer to exactly the history and repeat distances the chunk starts with.
    template <class MakeOps> void lzma(unsigned kind, Props props, MakeOps make_ops) {
        if (kind >= 3)
            enc_.reset_dictionary();
        if (kind >= 2)
            enc_.set_props(props);
        else if (kind == 1)
            enc_.reset_state();
        const std::vector<Op> ops = make_ops(static_cast<const LzmaEncoder&>(enc_));
        const std::uint64_t before = enc_.produced().size();
        RangeEncoder rc;
        enc_.encode(rc, ops);
        const Bytes packed = rc.finish();
        const std::uint64_t u = enc_.produced().size() - before - 1, p = packed.size() - 1;
        out_.push_back(std::uint8_t(0x80 | kind << 5 | (u >> 16)));
        out_.push_back(std::uint8_t(u >> 8));
        out_.push_back(std::uint8_t(u));
        out_.push_back(std::uint8_t(p >> 8));
        out_.push_back(std::uint8_t(p));
        if (kind >= 2)
            out_.push_back(std::uint8_t(props.byte()));
        out_.insert(out_.end(), packed.begin(), packed.end());
    }
    void end() { out_.push_back(0x00); }
    // See LzmaEncoder::allow_any_distance.
    void allow_any_distance() { enc_.allow_any_distance(); }

private:
    LzmaEncoder enc_;
    Bytes out_;
};

} // namespace lzmaenc
