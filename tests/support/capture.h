// Pixels for drawing tests: a 32-bit DIB section to draw into or copy a window into, colour
// conversions between the #RRGGBB the tests write and GDI's COLORREF, captures of windows as
// the screen shows them or as they print themselves, and BMP files for looking at the result.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace test {

// #RRGGBB written as in the tests, turned into the 0x00BBGGRR value GDI takes.
constexpr COLORREF Rgb(std::uint32_t hex) {
    return RGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

// A GDI colour (0x00BBGGRR) as #RRGGBB.
constexpr std::uint32_t Hex(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A system colour as #RRGGBB: what a drawing that uses "the system colour" must show, whatever
// colour scheme the machine has.
inline std::uint32_t SysHex(int index) {
    return Hex(GetSysColor(index));
}

// A top-down 32-bit DIB section selected into a memory DC, filled with a background colour.
class Dib {
public:
    Dib(int width, int height, std::uint32_t background);
    Dib(Dib&& other) noexcept;
    Dib& operator=(Dib&& other) noexcept;
    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel as #RRGGBB; GDI's pending drawing is flushed first.
    std::uint32_t pixel(int x, int y) const;

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    std::uint32_t* bits_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The window's client area as the screen shows it (copied from the window's client DC, so
// whatever covers the window is not included on systems that keep window surfaces).
Dib CaptureClient(HWND window);
// The whole window, frame included, copied from its window DC.
Dib CaptureWindow(HWND window);
// A rectangle of the screen, in screen coordinates, with whatever is on top there.
Dib CaptureScreen(RECT area);
// The client area as the window paints it into a memory DC for WM_PRINTCLIENT; not on screen.
Dib PrintClient(HWND window);

// One pixel of the window's client area on screen as #RRGGBB.
std::uint32_t PixelOf(HWND window, int x, int y);

// Writes the DIB as a 24-bit bottom-up BMP file; returns whether it was written.
bool SaveBmp(const Dib& dib, const std::string& path);

// When TARNVIK_SCREENSHOTS names a folder, writes the DIB there as `name`.bmp, for looking at
// what a test painted; nothing otherwise.
void SaveScreenshot(const Dib& dib, const std::string& name);
// The same for a window's client area as the screen shows it.
void SaveScreenshot(HWND window, const std::string& name);

} // namespace test
