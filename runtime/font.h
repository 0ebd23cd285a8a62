// The shared font object of forms and controls: a face, a size in points, a character set and
// its styles, realised once as a GDI font at the screen's DPI. A font never changes once made;
// a control given another face or size gets a new font object.
#pragma once

#include "runtime/handles.h"
#include "runtime/object.h"

#include <array>
#include <memory>
#include <string>

namespace runtime {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// What a font is made from.
struct FontDescription {
    std::wstring name;
    double points = 0;
    BYTE charset = DEFAULT_CHARSET;
    FontStyle style;
};

class Font : public Object {
public:
    explicit Font(FontDescription description);
    Font(std::wstring name, double points, BYTE charset, FontStyle style = {})
        : Font(FontDescription{std::move(name), points, charset, style}) {}

    const FontDescription& Description() const noexcept { return description_; }
    const std::wstring& Name() const noexcept { return description_.name; }
    double Size() const noexcept { return description_.points; }
    BYTE Charset() const noexcept { return description_.charset; }
    bool Bold() const noexcept { return description_.style.bold; }
    bool Italic() const noexcept { return description_.style.italic; }
    bool Underline() const noexcept { return description_.style.underline; }
    bool Strikethrough() const noexcept { return description_.style.strikethrough; }
    const FontStyle& Style() const noexcept { return description_.style; }
    std::int32_t Weight() const noexcept { return Bold() ? FW_BOLD : FW_NORMAL; }

    // The GDI font, created on first use and owned by this object.
    HFONT Handle() const;

    // Two font objects describing the same font.
    bool SameAs(const Font& other) const noexcept;

    // "Name", "Size", "Bold", "Italic", "Underline", "Strikethrough", "Charset", "Weight", all
    // read only: fonts are shared values.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

private:
    FontDescription description_;
    mutable UniqueFont handle_;
};

inline FontRef MakeFont(FontDescription description) {
    return std::make_shared<const Font>(std::move(description));
}

inline FontRef MakeFont(std::wstring name, double points, BYTE charset, FontStyle style = {}) {
    return MakeFont(FontDescription{std::move(name), points, charset, style});
}

// The parts of a font a control answers under flat names ("FontName", "FontSize", ...): each
// part as a place in a description, so that a write makes the control a changed copy.
namespace font_parts {
inline std::wstring& Name(FontDescription& d) {
    return d.name;
}
inline double& Size(FontDescription& d) {
    return d.points;
}
inline bool& Bold(FontDescription& d) {
    return d.style.bold;
}
inline bool& Italic(FontDescription& d) {
    return d.style.italic;
}
inline bool& Underline(FontDescription& d) {
    return d.style.underline;
}
inline bool& Strikethrough(FontDescription& d) {
    return d.style.strikethrough;
}
} // namespace font_parts

// The rows of a class with a font, C::Font() and C::SetFont(): "Font" (the object; an empty
// value is refused) and its parts "FontName", "FontSize", "FontBold", "FontItalic",
// "FontUnderline", "FontStrikethru".
template <class C> class FontRows {
    template <auto part>
    using Part = std::remove_cvref_t<decltype(part(std::declval<FontDescription&>()))>;

    template <auto part> static Part<part> Read(const C& c) {
        FontDescription d = c.Font()->Description();
        return part(d);
    }
    template <auto part> static void Write(C& c, Part<part> value) {
        FontDescription d = c.Font()->Description();
        part(d) = std::move(value);
        c.SetFont(MakeFont(std::move(d)));
    }
    template <auto part> static constexpr PropertyRow Row(std::wstring_view name) {
        using R = Rows<C>;
        if constexpr (std::same_as<Part<part>, std::wstring>) {
            return R::template String<&Read<part>, &Write<part>>(name);
        } else if constexpr (std::same_as<Part<part>, double>) {
            return R::template Double<&Read<part>, &Write<part>>(name);
        } else {
            return R::template Bool<&Read<part>, &Write<part>>(name);
        }
    }
    static FontRef Get(const C& c) { return c.Font(); }
    static void Set(C& c, FontRef font) { c.SetFont(std::move(font)); }

public:
    static constexpr std::array<PropertyRow, 7> kRows{
        Rows<C>::template Font<&Get, &Set>(L"Font"),
        Row<font_parts::Name>(L"FontName"),
        Row<font_parts::Size>(L"FontSize"),
        Row<font_parts::Bold>(L"FontBold"),
        Row<font_parts::Italic>(L"FontItalic"),
        Row<font_parts::Underline>(L"FontUnderline"),
        Row<font_parts::Strikethrough>(L"FontStrikethru"),
    };
};

} // namespace runtime
