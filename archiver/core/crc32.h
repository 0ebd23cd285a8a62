// CRC-32 (IEEE 802.3, reflected, as used by 7z and ZIP).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::arc {

// Continues a CRC: crc32_update(0, ...) starts one; the result of a call may be fed to the next.
std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept;

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) noexcept {
    return crc32_update(0, data, size);
}

} // namespace tarnvik::arc
