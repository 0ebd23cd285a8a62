// Font objects.
#include "runtime/font.h"

#include "runtime/property_bag.h"
#include "runtime/units.h"

#include <cmath>

namespace runtime {

Font::Font(std::wstring name, double points, BYTE charset, FontStyle style)
    : name_(std::move(name)), points_(points), charset_(charset), style_(style) {}

HFONT Font::Handle() const {
    if (!handle_) {
        LOGFONTW lf{};
        // A negative height asks for the character height, which is what a point size measures.
        lf.lfHeight = -static_cast<LONG>(std::nearbyint(points_ * ScreenDpiY() / 72.0));
        lf.lfWeight = style_.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style_.italic ? TRUE : FALSE;
        lf.lfUnderline = style_.underline ? TRUE : FALSE;
        lf.lfStrikeOut = style_.strikethrough ? TRUE : FALSE;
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
    return points_ == other.points_ && charset_ == other.charset_ &&
           style_.bold == other.style_.bold && style_.italic == other.style_.italic &&
           style_.underline == other.style_.underline &&
           style_.strikethrough == other.style_.strikethrough && SameName(name_, other.name_);
}

std::optional<Variant> Font::Property(std::wstring_view name) const {
    if (SameName(name, L"Name"))
        return Variant(name_);
    if (SameName(name, L"Size"))
        return Variant(points_);
    if (SameName(name, L"Bold"))
        return Variant(style_.bold);
    if (SameName(name, L"Italic"))
        return Variant(style_.italic);
    if (SameName(name, L"Underline"))
        return Variant(style_.underline);
    if (SameName(name, L"Strikethrough"))
        return Variant(style_.strikethrough);
    if (SameName(name, L"Charset"))
        return Variant(static_cast<std::int32_t>(charset_));
    if (SameName(name, L"Weight"))
        return Variant(static_cast<std::int32_t>(style_.bold ? FW_BOLD : FW_NORMAL));
    return std::nullopt;
}

std::shared_ptr<const Font> Font::With(std::wstring_view name, const Variant& value) const {
    std::wstring face = name_;
    double points = points_;
    BYTE charset = charset_;
    FontStyle style = style_;
    if (SameName(name, L"Name")) {
        face = AsString(value);
    } else if (SameName(name, L"Size")) {
        points = AsDouble(value, points_);
    } else if (SameName(name, L"Charset")) {
        charset = static_cast<BYTE>(AsInt32(value, charset_));
    } else if (SameName(name, L"Bold")) {
        style.bold = AsBool(value, style.bold);
    } else if (SameName(name, L"Italic")) {
        style.italic = AsBool(value, style.italic);
    } else if (SameName(name, L"Underline")) {
        style.underline = AsBool(value, style.underline);
    } else if (SameName(name, L"Strikethrough")) {
        style.strikethrough = AsBool(value, style.strikethrough);
    } else {
        return nullptr;
    }
    return MakeFont(std::move(face), points, charset, style);
}

} // namespace runtime
