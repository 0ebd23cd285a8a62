// Twips conversion at the screen's DPI and colour-value translation.
#include "runtime/units.h"

#include "runtime/handles.h"

#include <cmath>

namespace runtime {

namespace {

int ScreenDpi(int index) {
    const UniqueWindowDC screen = GetDCGuard(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), index);
    return dpi > 0 ? dpi : 96;
}

} // namespace

int ScreenDpiX() {
    static const int dpi = ScreenDpi(LOGPIXELSX);
    return dpi;
}

int ScreenDpiY() {
    static const int dpi = ScreenDpi(LOGPIXELSY);
    return dpi;
}

// std::nearbyint rounds in the default mode, to nearest with halves to even.
int TwipsToPixelsX(double twips) {
    return static_cast<int>(std::nearbyint(twips * ScreenDpiX() / kTwipsPerInch));
}

int TwipsToPixelsY(double twips) {
    return static_cast<int>(std::nearbyint(twips * ScreenDpiY() / kTwipsPerInch));
}

double PixelsToTwipsX(double pixels) {
    return pixels * kTwipsPerInch / ScreenDpiX();
}
double PixelsToTwipsY(double pixels) {
    return pixels * kTwipsPerInch / ScreenDpiY();
}

COLORREF TranslateColor(OleColor color) {
    if (color & kSystemColorFlag) {
        return GetSysColor(static_cast<int>(color & 0xFF));
    }
    return static_cast<COLORREF>(color & 0x00FFFFFF);
}

} // namespace runtime
