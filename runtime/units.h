// Twips, the unit forms store positions in, and colour values that may name a system colour.
#pragma once

#include <windows.h>

#include <cstdint>

namespace runtime {

inline constexpr double kTwipsPerInch = 1440.0;

// The screen's logical dots per inch (96 on a standard screen).
int ScreenDpiX();
int ScreenDpiY();

// Whole pixels for a length in twips at the screen's DPI, an exact half rounding to even.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// A colour value: bit 31 clear is a plain 0x00BBGGRR colour, bit 31 set names the system colour
// whose index is the low byte.
using OleColor = std::uint32_t;
inline constexpr OleColor kSystemColorFlag = 0x80000000u;
COLORREF TranslateColor(OleColor color);

} // namespace runtime
