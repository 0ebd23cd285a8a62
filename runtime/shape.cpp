// Shapes.
#include "runtime/shape.h"

#include "runtime/container.h"
#include "runtime/handles.h"
#include "runtime/property_bag.h"

namespace runtime {

Shape::Shape(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

void Shape::SetBorderColor(OleColor color) {
    borderColor_ = color;
    InvalidateOnContainer();
}

void Shape::SetBorderWidth(std::int32_t width) {
    borderWidth_ = width < 1 ? 1 : width;
    InvalidateOnContainer();
}

void Shape::SetBackStyle(std::int32_t style) {
    backStyle_ = style != 0 ? 1 : 0;
    InvalidateOnContainer();
}

void Shape::SetBackColor(OleColor color) {
    backColor_ = color;
    InvalidateOnContainer();
}

// The border lies inside the shape's rectangle, however wide it is.
void Shape::DrawOnContainer(HDC dc) const {
    if (!Visible()) {
        return;
    }
    const RECT r = PixelBounds();
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    if (backStyle_ == 1) {
        UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
        FillRect(dc, &r, back.get());
    }
    UniqueBrush border(CreateSolidBrush(TranslateColor(borderColor_)));
    for (int i = 0; i < borderWidth_ && r.left + i < r.right - i && r.top + i < r.bottom - i; ++i) {
        const RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
        FrameRect(dc, &ring, border.get());
    }
}

std::optional<Variant> Shape::Property(std::wstring_view name) const {
    if (SameName(name, L"BorderColor"))
        return Variant(static_cast<std::int32_t>(borderColor_));
    if (SameName(name, L"BorderWidth"))
        return Variant(borderWidth_);
    if (SameName(name, L"BackStyle"))
        return Variant(backStyle_);
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(backColor_));
    return Control::Property(name);
}

bool Shape::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"BorderColor")) {
        SetBorderColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"BorderWidth")) {
        SetBorderWidth(AsInt32(value));
        return true;
    }
    if (SameName(name, L"BackStyle")) {
        SetBackStyle(AsInt32(value));
        return true;
    }
    if (SameName(name, L"BackColor")) {
        SetBackColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    return Control::SetProperty(name, value);
}

} // namespace runtime
