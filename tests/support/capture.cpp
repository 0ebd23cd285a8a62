/*
 * Gives drawing tests pixels to check: Dib owns a top-down 32-bit DIB section that is selected
 * into its own memory DC and frees both when destroyed or moved from. The capture functions make a
 * Dib of the right size and copy into it with BitBlt from a window, window-frame or screen DC, or
 * let the window paint into it through WM_PRINTCLIENT. SaveBmp turns a Dib into a 24-bit bottom-up
 * BMP file through `pixel`, and SaveScreenshot writes one only when the TARNVIK_SCREENSHOTS
 * environment variable is set.
 */
#include "tests/support/capture.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace test {

Dib::Dib(int width, int height, std::uint32_t background) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row y starts at bits_[y * width_]; for a
    // width of 4, pixel (1, 2) is bits_[9].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    // The DC's original bitmap is kept so that Release can select it back before it deletes the
    // section.
    previous_ = SelectObject(dc_, bitmap_);
    // If CreateDIBSection failed, bits_ is null and the fill is skipped, leaving a Dib that has no
    // pixels.
    for (int i = 0; bits_ != nullptr && i < width * height; ++i)
        bits_[i] = background;
}

// The source is left with null handles, so its destructor's Release frees nothing that this object
// now owns.
Dib::Dib(Dib&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      bits_(std::exchange(other.bits_, nullptr)), dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      previous_(std::exchange(other.previous_, nullptr)) {}

Dib& Dib::operator=(Dib&& other) noexcept {
    if (this != &other) {
        // The handles this object already holds are freed first, or they would leak when they are
        // overwritten.
        Release();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        bits_ = std::exchange(other.bits_, nullptr);
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
}

Dib::~Dib() {
    Release();
}

void Dib::Release() {
    // The bitmap is deselected before it is deleted, then the DC goes.
    if (dc_ != nullptr && previous_ != nullptr)
        SelectObject(dc_, previous_);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    if (dc_ != nullptr)
        DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    bits_ = nullptr;
}

std::uint32_t Dib::pixel(int x, int y) const {
    GdiFlush();
    // A 32-bit BI_RGB pixel read as one integer is 0xXXRRGGBB, so masking off the top byte gives
    // #RRGGBB; x and y must lie inside the bitmap, since nothing checks them.
    return bits_[y * width_ + x] & 0xFFFFFF;
}

namespace {

// Copies a w x h area at (x, y) of the window's client DC, or of its window DC (frame
// included); a null window is the screen.
Dib CopyFrom(HWND window, bool wholeWindow, int x, int y, int w, int h) {
    Dib shot(w, h, 0);
    HDC dc = wholeWindow ? GetWindowDC(window) : GetDC(window);
    // The source DC's origin is the client area or the window's top-left for a window, and the
    // screen for a null window, so (x, y) is read in that space.
    BitBlt(shot.dc(), 0, 0, w, h, dc, x, y, SRCCOPY);
    ReleaseDC(window, dc);
    return shot;
}

} // namespace

Dib CaptureClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // The client rectangle always starts at (0, 0), so its right and bottom edges are its width
    // and height.
    return CopyFrom(window, false, 0, 0, client.right, client.bottom);
}

Dib CaptureWindow(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return CopyFrom(window, true, 0, 0, frame.right - frame.left, frame.bottom - frame.top);
}

Dib CaptureScreen(RECT area) {
    return CopyFrom(nullptr, false, area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
}

Dib PrintClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Dib shot(client.right, client.bottom, 0);
    // The window draws into the Dib's memory DC and does not go through the screen, so windows
    // lying on top of it do not show.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.dc()), PRF_CLIENT);
    return shot;
}

std::uint32_t PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    // GetPixel returns a COLORREF (0x00BBGGRR), which Hex turns into the #RRGGBB that the tests
    // compare against.
    return Hex(colour);
}

bool SaveBmp(const Dib& dib, const std::string& path) {
    const int w = dib.width(), h = dib.height();
    // BMP rows are padded up to a multiple of 4 bytes; for w = 5, 15 bytes round up to 16.
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * h);
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h; // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&info, sizeof info, 1, out) == 1;
    std::vector<unsigned char> row(static_cast<std::size_t>(stride), 0);
    // A bottom-up file stores the bottom row first, so rows are written starting from y = h - 1.
    for (int y = h - 1; written && y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = dib.pixel(x, y);
            // Each BMP pixel is stored as blue, green, red, which is the reverse of #RRGGBB.
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(p & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(p >> 16);
        }
        written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    // The file is closed even after a failed write, and an error from fclose also makes the result
    // false.
    return std::fclose(out) == 0 && written;
}

void SaveScreenshot(const Dib& dib, const std::string& name) {
    if (const char* folder = std::getenv("TARNVIK_SCREENSHOTS"))
        SaveBmp(dib, std::string(folder) + "/" + name + ".bmp");
}

// The environment is checked before capturing so that a run without the variable does no capture
// work.
void SaveScreenshot(HWND window, const std::string& name) {
    if (std::getenv("TARNVIK_SCREENSHOTS") != nullptr)
        SaveScreenshot(CaptureClient(window), name);
}

} // namespace test
