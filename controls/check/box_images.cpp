// The box images, from the table drawn by make_box_images.py.
#include "controls/check/box_images.h"

namespace controls {

namespace {

using Pixels = std::array<std::uint32_t, kBoxSize * kBoxSize>;

// Twelve tables of 13 by 13 pixels, in the order BoxImageIndex gives: the four states of value 0,
// then of 1, then of 2.
constexpr std::array<Pixels, kBoxImageCount> kImages = {{
#include "controls/check/box_images.inc"
}};

} // namespace

std::span<const std::uint32_t, kBoxSize * kBoxSize> BoxImagePixels(int k) {
    // at() throws std::out_of_range for any k outside 0 to 11.
    return kImages.at(static_cast<std::size_t>(k));
}

const runtime::PictureRef& BoxImage(int k) {
    // Built on the first call only; every later call returns a reference into this one array.
    static const std::array<runtime::PictureRef, kBoxImageCount> pictures = [] {
        std::array<runtime::PictureRef, kBoxImageCount> made;
        for (int i = 0; i < kBoxImageCount; ++i) {
            made[i] = runtime::Picture::FromPixels(kBoxSize, kBoxSize, kImages[i]);
        }
        return made;
    }();
    return pictures.at(static_cast<std::size_t>(k));
}

} // namespace controls
