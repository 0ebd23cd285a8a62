// Font objects.
#include "runtime/font.h"

#include "runtime/text.h"
#include "runtime/units.h"

#include <cmath>

namespace runtime {

Font::Font(FontDescription description) : description_(std::move(description)) {}

HFONT Font::Handle() const {
    // The handle is created at most once per successful call and kept in the mutable member; a
    // failed creation leaves it empty, so the next call tries again.
    if (!handle_) {
        const FontDescription& d = description_;
        LOGFONTW lf{};
        // A negative height asks for the character height, which is what a point size measures.
        lf.lfHeight = -static_cast<LONG>(std::nearbyint(d.points * ScreenDpiY() / 72.0));
        // Bold maps to FW_BOLD (700) and anything else to FW_NORMAL (400).
        lf.lfWeight = Weight();
        lf.lfItalic = d.style.italic ? TRUE : FALSE;
        lf.lfUnderline = d.style.underline ? TRUE : FALSE;
        lf.lfStrikeOut = d.style.strikethrough ? TRUE : FALSE;
        lf.lfCharSet = d.charset;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        // lstrcpynW copies at most LF_FACESIZE − 1 characters and always ends the face name with a
        // null.
        lstrcpynW(lf.lfFaceName, d.name.c_str(), LF_FACESIZE);
        handle_.reset(CreateFontIndirectW(&lf));
    }
    return handle_.get();
}

bool Font::SameAs(const Font& other) const noexcept {
    const FontDescription& a = description_;
    const FontDescription& b = other.description_;
    // Weight follows from bold, so it needs no separate comparison; the name goes through SameName
    // rather than ==.
    return a.points == b.points && a.charset == b.charset && a.style.bold == b.style.bold &&
           a.style.italic == b.style.italic && a.style.underline == b.style.underline &&
           a.style.strikethrough == b.style.strikethrough && SameName(a.name, b.name);
}

using R = Rows<Font>;
constexpr PropertyRow kRows[] = {
    R::String<&Font::Name>(L"Name"),         R::Double<&Font::Size>(L"Size"),
    R::Bool<&Font::Bold>(L"Bold"),           R::Bool<&Font::Italic>(L"Italic"),
    R::Bool<&Font::Underline>(L"Underline"), R::Bool<&Font::Strikethrough>(L"Strikethrough"),
    R::Int32<&Font::Charset>(L"Charset"),    R::Int32<&Font::Weight>(L"Weight"),
};
// Every row has only a getter, so the whole table is read only, and it is chained to Object's
// rows.
constinit const PropertyTable Font::kProperties{kRows, &Object::kProperties};

} // namespace runtime
