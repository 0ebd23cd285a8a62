// The twelve prepared box images of the image check box.
#pragma once

#include "runtime/picture.h"

#include <array>
#include <cstdint>
#include <span>

namespace controls {

inline constexpr int kBoxSize = 13;
inline constexpr int kBoxImageCount = 12;

// Pixels of image k (0xRRGGBB, top row first); k = 4 * value + state offset.
std::span<const std::uint32_t, kBoxSize * kBoxSize> BoxImagePixels(int k);
// Image k as a picture, made once per process and shared by every check box.
const runtime::PictureRef& BoxImage(int k);

} // namespace controls
