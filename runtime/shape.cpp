// Shapes.
#include "runtime/shape.h"

#include "runtime/container.h"
#include "runtime/handles.h"

namespace runtime {

// The constructor sets nothing of its own; the member defaults give a one-pixel window-text border
// and no fill.
Shape::Shape(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

void Shape::SetBorderColor(OleColor color) {
    borderColor_ = color;
    InvalidateOnContainer();
}

void Shape::SetBorderWidth(std::int32_t width) {
    // Widths below 1 are stored as 1, so a visible shape always gets at least a one-pixel border;
    // 0 or -3 both store 1.
    borderWidth_ = width < 1 ? 1 : width;
    InvalidateOnContainer();
}

void Shape::SetBackStyle(std::int32_t style) {
    // Any non-zero style counts as opaque, so BackStyle only ever reads back 0 or 1, and
    // DrawOnContainer fills only on 1.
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
    // An empty or inverted rectangle draws nothing, not even its border.
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    if (backStyle_ == 1) {
        UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
        FillRect(dc, &r, back.get());
    }
    UniqueBrush border(CreateSolidBrush(TranslateColor(borderColor_)));
    // Each pass frames a ring one pixel further in, so width n draws n nested frames; the loop
    // stops once the ring would collapse: a 4-pixel-wide rectangle with BorderWidth 5 draws rings
    // 0 and 1, then i=2 fails 2 < 2.
    for (int i = 0; i < borderWidth_ && r.left + i < r.right - i && r.top + i < r.bottom - i; ++i) {
        const RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
        FrameRect(dc, &ring, border.get());
    }
}

using R = Rows<Shape>;
constexpr PropertyRow kRows[] = {
    R::Color<&Shape::BorderColor, &Shape::SetBorderColor>(L"BorderColor"),
    R::Int32<&Shape::BorderWidth, &Shape::SetBorderWidth>(L"BorderWidth"),
    R::Int32<&Shape::BackStyle, &Shape::SetBackStyle>(L"BackStyle"),
    R::Color<&Shape::BackColor, &Shape::SetBackColor>(L"BackColor"),
};
constinit const PropertyTable Shape::kProperties{kRows, &Control::kProperties};

} // namespace runtime
