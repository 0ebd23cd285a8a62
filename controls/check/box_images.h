// The twelve prepared box images of the image check box.
#pragma once

#include "runtime/picture.h"

#include <array>
#include <cstdint>
#include <span>

namespace controls {

inline constexpr int kBoxSize = 13;
inline constexpr int kBoxImageCount = 12;

// How the box looks for its value: each of the values 0, 1 and 2 has one prepared image per
// state, in this order.
enum class BoxState : int {
    Normal = 0,
    Hot = 1,     // the pointer is over the box
    Pressed = 2, // a button is down over the box
    Disabled = 3,
};

// The prepared image of `value` (0 to 2) in `state`.
constexpr int BoxImageIndex(std::int32_t value, BoxState state) {
    return 4 * value + static_cast<int>(state);
}

// Pixels of image k (0xRRGGBB, top row first); k is BoxImageIndex(value, state).
std::span<const std::uint32_t, kBoxSize * kBoxSize> BoxImagePixels(int k);
// Image k as a picture, made once per process and shared by every check box.
const runtime::PictureRef& BoxImage(int k);

} // namespace controls
