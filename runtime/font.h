// The shared font object of forms and controls: a face, a size in points and a character set,
// realised once as a GDI font at the screen's DPI.
#pragma once

#include "runtime/handles.h"

#include <memory>
#include <string>

namespace runtime {

class Font {
public:
    Font(std::wstring name, double points, BYTE charset, bool bold = false);

    const std::wstring& Name() const noexcept { return name_; }
    double Size() const noexcept { return points_; }
    BYTE Charset() const noexcept { return charset_; }
    bool Bold() const noexcept { return bold_; }

    // The GDI font, created on first use and owned by this object.
    HFONT Handle() const;

    // Two font objects describing the same font.
    bool SameAs(const Font& other) const noexcept;

private:
    std::wstring name_;
    double points_;
    BYTE charset_;
    bool bold_;
    mutable UniqueFont handle_;
};

using FontRef = std::shared_ptr<const Font>;

inline FontRef MakeFont(std::wstring name, double points, BYTE charset, bool bold = false) {
    return std::make_shared<const Font>(std::move(name), points, charset, bold);
}

} // namespace runtime
