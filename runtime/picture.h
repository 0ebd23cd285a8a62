// A picture: a bitmap owned by one shared object and drawn unscaled at a point.
#pragma once

#include "runtime/handles.h"

#include <cstdint>
#include <memory>
#include <span>

namespace runtime {

class Picture {
public:
    // Takes ownership of `bitmap`.
    explicit Picture(HBITMAP bitmap);

    // A 24-bit picture from rows of 0x00RRGGBB pixels, top row first.
    static std::shared_ptr<const Picture> FromPixels(int width, int height,
                                                     std::span<const std::uint32_t> rgb);
    // A bitmap resource of `module`; null when there is none.
    static std::shared_ptr<const Picture> FromResource(HINSTANCE module, const wchar_t* name);

    HBITMAP Handle() const noexcept { return bitmap_.get(); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

    void Draw(HDC dc, int x, int y) const;

private:
    UniqueBitmap bitmap_;
    int width_ = 0;
    int height_ = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

} // namespace runtime
