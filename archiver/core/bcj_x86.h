// x86 branch converter (BCJ), decoding direction: turns the absolute addresses that the encoder
// stored in E8/E9 call and jump instructions back into relative ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::arc {

// Converts a whole stream in place; start_ip is the stream offset of buf[0] (0 for a 7z
// folder). The last four bytes can never start an instruction and are left as they are.
void bcj_x86_decode(std::uint8_t* buf, std::size_t size, std::uint32_t start_ip = 0) noexcept;

} // namespace tarnvik::arc
