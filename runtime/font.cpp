// Font objects.
#include "runtime/font.h"

#include "runtime/units.h"

#include <cmath>

namespace runtime {

Font::Font(std::wstring name, double points, BYTE charset, bool bold)
    : name_(std::move(name)), points_(points), charset_(charset), bold_(bold) {}

HFONT Font::Handle() const {
    if (!handle_) {
        LOGFONTW lf{};
        // A negative height asks for the character height, which is what a point size measures.
        lf.lfHeight = -static_cast<LONG>(std::nearbyint(points_ * ScreenDpiY() / 72.0));
        lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = charset_;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        lstrcpynW(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_.reset(CreateFontIndirectW(&lf));
    }
    return handle_.get();
}

bool Font::SameAs(const Font& other) const noexcept {
    return points_ == other.points_ && charset_ == other.charset_ && bold_ == other.bold_ &&
           CompareStringOrdinal(name_.c_str(), static_cast<int>(name_.size()), other.name_.c_str(),
                                static_cast<int>(other.name_.size()), TRUE) == CSTR_EQUAL;
}

} // namespace runtime
