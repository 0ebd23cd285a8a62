// The shared font object of forms and controls: a face, a size in points, a character set and
// its styles, realised once as a GDI font at the screen's DPI. A font never changes once made;
// a control given another face or size gets a new font object.
#pragma once

#include "runtime/handles.h"
#include "runtime/object.h"

#include <memory>
#include <string>

namespace runtime {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

class Font : public Object {
public:
    Font(std::wstring name, double points, BYTE charset, FontStyle style = {});

    const std::wstring& Name() const noexcept { return name_; }
    double Size() const noexcept { return points_; }
    BYTE Charset() const noexcept { return charset_; }
    bool Bold() const noexcept { return style_.bold; }
    bool Italic() const noexcept { return style_.italic; }
    bool Underline() const noexcept { return style_.underline; }
    bool Strikethrough() const noexcept { return style_.strikethrough; }
    const FontStyle& Style() const noexcept { return style_; }

    // The GDI font, created on first use and owned by this object.
    HFONT Handle() const;

    // Two font objects describing the same font.
    bool SameAs(const Font& other) const noexcept;

    // "Name", "Size", "Bold", "Italic", "Underline", "Strikethrough", "Charset", "Weight".
    // Every write is refused: fonts are shared values.
    std::optional<Variant> Property(std::wstring_view name) const override;

    // A copy with one property changed ("Name", "Size", "Bold", "Italic", "Underline",
    // "Strikethrough", "Charset"); null for an unknown name.
    std::shared_ptr<const Font> With(std::wstring_view name, const Variant& value) const;

private:
    std::wstring name_;
    double points_;
    BYTE charset_;
    FontStyle style_;
    mutable UniqueFont handle_;
};

inline FontRef MakeFont(std::wstring name, double points, BYTE charset, FontStyle style = {}) {
    return std::make_shared<const Font>(std::move(name), points, charset, style);
}

} // namespace runtime
