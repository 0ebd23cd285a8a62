// x86 BCJ decoder. The encoder converts an E8/E9 operand only when its top byte is 0x00 or 0xFF
// (a plausible near address), and it skips an opcode byte whose recent neighbours were also
// opcode bytes in certain patterns, remembered as a three-bit mask of the previous positions.
// The decoder must make exactly the same choices, so the mask rules are mirrored here.
#include "bcj_x86.h"

#include "byte_order.h"

#include <algorithm>
#include <bit>

namespace tarnvik::arc {
namespace {

// For each mask of recent E8/E9 positions: may a conversion happen here, and which operand
// byte (counted from the top) decides it.
constexpr bool kMaskAllowed[8] = {true, true, true, false, true, false, false, false};
constexpr unsigned kMaskByte[8] = {0, 1, 2, 2, 3, 3, 3, 3};

inline bool near_address(std::uint8_t b) noexcept {
    return b == 0x00 || b == 0xFF;
}

// The first position from i on, below last, that holds an E8 or E9 byte; last when none does.
// Most bytes are neither, so eight are tested at once: a byte b is E8 or E9 exactly when
// (b & FE) ^ E8 is zero, and the lowest zero byte of a word is found without a false positive.
inline std::size_t next_opcode(const std::uint8_t* buf, std::size_t i, std::size_t last) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    for (; i + 8 <= last; i += 8) {
        const std::uint64_t x = (load_le64(buf + i) & (kOnes * 0xFE)) ^ (kOnes * 0xE8);
        const std::uint64_t zero = (x - kOnes) & ~x & (kOnes * 0x80);
        if (zero != 0)
            return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
    while (i < last && (buf[i] & 0xFE) != 0xE8)
        ++i;
    return i;
}

} // namespace

std::size_t BcjX86::convert(std::uint8_t* buf, std::size_t size, bool last_piece) noexcept {
    if (size < 5) {
        if (!last_piece)
            return 0;
        ip += std::uint32_t(size);
        return size;
    }
    const std::size_t last = size - 4; // an opcode needs four operand bytes after it
    // prev and i are positions relative to buf; prev may lie before it (negative).
    std::int64_t prev = -std::int64_t(prev_gap);
    std::size_t i = next_opcode(buf, 0, last);
    for (; i < last; i = next_opcode(buf, i + 1, last)) {
        const std::int64_t gap = std::int64_t(i) - prev;
        if (gap > 3) {
            mask = 0;
        } else {
            mask = (mask << (gap - 1)) & 7;
            if (mask != 0 && (!kMaskAllowed[mask] || near_address(buf[i + 4 - kMaskByte[mask]]))) {
                prev = std::int64_t(i);
                mask = (mask << 1) | 1;
                continue;
            }
        }
        prev = std::int64_t(i);
        if (!near_address(buf[i + 4])) {
            mask = (mask << 1) | 1;
            continue;
        }
        std::uint32_t src = std::uint32_t(buf[i + 1]) | std::uint32_t(buf[i + 2]) << 8 |
                            std::uint32_t(buf[i + 3]) << 16 | std::uint32_t(buf[i + 4]) << 24;
        std::uint32_t dest;
        for (;;) {
            dest = src - (ip + std::uint32_t(i) + 5);
            if (mask == 0)
                break;
            const unsigned shift = kMaskByte[mask] * 8;
            if (!near_address(std::uint8_t(dest >> (24 - shift))))
                break;
            src = dest ^ ((1u << (32 - shift)) - 1);
        }
        // Sign-extend bit 24 so the top byte is again 0x00 or 0xFF.
        dest &= 0x01FFFFFFu;
        dest |= 0u - (dest & 0x01000000u);
        buf[i + 1] = std::uint8_t(dest);
        buf[i + 2] = std::uint8_t(dest >> 8);
        buf[i + 3] = std::uint8_t(dest >> 16);
        buf[i + 4] = std::uint8_t(dest >> 24);
        i += 4;
    }
    // Every position before done has been decided; a converted operand may end past last.
    const std::size_t done = last_piece ? size : std::max(i, last);
    const std::int64_t gap = std::int64_t(done) - prev;
    prev_gap = gap > 4 ? 4 : std::uint32_t(gap);
    ip += std::uint32_t(done);
    return done;
}

void bcj_x86_decode(std::uint8_t* buf, std::size_t size, std::uint32_t start_ip) noexcept {
    BcjX86 bcj;
    bcj.ip = start_ip;
    bcj.convert(buf, size, true);
}

} // namespace tarnvik::arc
