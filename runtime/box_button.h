// What the check box and the option button share: a system button with a box beside its
// caption, Alignment 0 (box left of the caption) or 1 (box right of it) and Style 0 (standard)
// or 1 (graphical, a push-like button), both read when the window is made.
#pragma once

#include "runtime/intrinsic.h"

namespace runtime {

class BoxButton : public IntrinsicControl {
public:
    std::int32_t Alignment() const noexcept { return alignment_; }
    void SetAlignment(std::int32_t alignment) noexcept { alignment_ = alignment; }
    std::int32_t Style() const noexcept { return style_; }
    void SetStyle(std::int32_t style) noexcept { style_ = style; }

    // Adds "Caption", "Alignment", "Style" (the last two read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    BoxButton(Container& parent, std::wstring name)
        : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {}

    // The window styles of a button of `type` (BS_3STATE, BS_RADIOBUTTON) with this alignment
    // and style.
    DWORD ButtonStyle(DWORD type) const noexcept;

private:
    std::int32_t alignment_ = 0;
    std::int32_t style_ = 0;
};

} // namespace runtime
