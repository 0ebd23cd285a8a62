// Pictures.
#include "runtime/picture.h"

#include <cstring>

namespace runtime {

// Width and height stay 0 when the bitmap is null or GetObjectW fails.
Picture::Picture(HBITMAP bitmap) : bitmap_(bitmap) {
    BITMAP info{};
    if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        width_ = info.bmWidth;
        height_ = info.bmHeight;
    }
}

std::shared_ptr<const Picture> Picture::FromPixels(int width, int height,
                                                   std::span<const std::uint32_t> rgb) {
    // Refuses non-positive sizes and spans holding fewer than width*height pixels. Any pixels
    // beyond that count are ignored.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height) {
        return nullptr;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the first row in memory the top row, which matches the order of
    // `rgb`.
    bi.bmiHeader.biHeight = -height; // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        return nullptr;
    }
    // Each DIB row is padded to a multiple of 4 bytes. For a width of 5 that is 15 bytes of
    // pixels, so the stride is 16.
    const int stride = (width * 3 + 3) & ~3;
    auto* row = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
            // A 24-bit DIB stores blue, green, red, in that order. The low byte of 0x00RRGGBB is
            // blue.
            row[x * 3 + 0] = static_cast<std::uint8_t>(c);       // blue
            row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);  // green
            row[x * 3 + 2] = static_cast<std::uint8_t>(c >> 16); // red
        }
    }
    // The pixels were written straight into the section's memory, so pending GDI work is flushed
    // before the bitmap is used.
    GdiFlush();
    return std::make_shared<const Picture>(bitmap);
}

std::shared_ptr<const Picture> Picture::FromResource(HINSTANCE module, const wchar_t* name) {
    auto* bitmap =
        static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    return bitmap ? std::make_shared<const Picture>(bitmap) : nullptr;
}

void Picture::Draw(HDC dc, int x, int y) const {
    if (!bitmap_) {
        return;
    }
    const UniqueMemoryDC source(CreateCompatibleDC(dc));
    // `select` is declared after `source`, so it is destroyed first, while the memory DC still
    // exists.
    const SelectGuard select = SelectObjectGuard(source.get(), bitmap_.get());
    BitBlt(dc, x, y, width_, height_, source.get(), 0, 0, SRCCOPY);
}

} // namespace runtime
