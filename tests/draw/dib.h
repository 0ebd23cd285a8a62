// A 32-bit top-down DIB section selected into a memory DC, for pixel-exact drawing tests.
#pragma once

#include "skin/draw/handles.h"

#include <windows.h>

#include <cstdint>

namespace test {

// #RRGGBB written as in the tests, turned into the 0x00BBGGRR value GDI takes.
constexpr COLORREF Rgb(std::uint32_t hex) {
    return RGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

class Dib {
public:
    Dib(int width, int height, std::uint32_t background) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_.reset(CreateCompatibleDC(nullptr));
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<std::uint32_t*>(bits);
        selected_ = skin::SelectObjectGuard(dc_.get(), bitmap_.get());
        for (int i = 0; i < width * height; ++i)
            bits_[i] = background;
    }

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }

private:
    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr;
    // Destroyed bottom-up: the bitmap is deselected, then deleted, then the DC.
    skin::UniqueMemoryDC dc_;
    skin::UniqueBitmap bitmap_;
    skin::SelectGuard selected_;
};

} // namespace test
