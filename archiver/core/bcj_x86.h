// x86 branch converter (BCJ), decoding direction: turns the absolute addresses that the encoder
// stored in E8/E9 call and jump instructions back into relative ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::arc {

// The converter of one stream, fed in pieces. An instruction's operand may straddle two
// pieces, so each call leaves the bytes it cannot decide yet (at most four) for the next.
// Invariants: ip is the stream offset of the next piece's first byte; prev_gap is how far
// before that byte the last E8/E9 byte lay (4 or more: none that still matters), and mask
// holds the opcode pattern of the three positions before it.
struct BcjX86 {
    std::uint32_t ip = 0;
    std::uint32_t mask = 0;
    std::uint32_t prev_gap = 4;

    // Converts buf in place and returns how many of its leading bytes are final. The others
    // must come again at the front of the next piece. With last set (no piece follows) every
    // byte is final: the last four can never start an instruction.
    std::size_t convert(std::uint8_t* buf, std::size_t size, bool last) noexcept;
};

// Converts a whole stream in place; start_ip is the stream offset of buf[0] (0 for a 7z
// folder).
void bcj_x86_decode(std::uint8_t* buf, std::size_t size, std::uint32_t start_ip = 0) noexcept;

} // namespace tarnvik::arc
