// Buttons with a box beside their caption.
#include "runtime/box_button.h"

namespace runtime {

// Alignment 1 puts the caption left of the box, right-aligned. Style 1 makes a push-like button
// with a centred caption. Any other value draws as 0.
DWORD BoxButton::ButtonStyle(DWORD type) const noexcept {
    DWORD style = WS_CLIPSIBLINGS | type | BS_MULTILINE | BS_VCENTER;
    if (alignment_ == 1) {
        style |= BS_LEFTTEXT | BS_RIGHT;
    }
    if (style_ == 1) {
        style |= BS_PUSHLIKE | BS_CENTER;
    }
    return style;
}

using R = Rows<BoxButton>;
constexpr PropertyRow kRows[] = {
    R::String<&BoxButton::Caption, &BoxButton::SetCaption>(L"Caption"),
    R::Int32<&BoxButton::Alignment>(L"Alignment"),
    R::Int32<&BoxButton::Style>(L"Style"),
};
constinit const PropertyTable BoxButton::kProperties{kRows, &IntrinsicControl::kProperties};

} // namespace runtime
