// The check box: a system check box under its kind's class, with Value 0 (unchecked),
// 1 (checked) or 2 (grayed), Alignment 0 (box left of the caption) or 1 (box right of it), and
// Style 0 (standard) or 1 (graphical, a push-like button). A click toggles between 0 and 1.
#pragma once

#include "runtime/intrinsic.h"

namespace runtime {

class CheckBox : public IntrinsicControl {
public:
    CheckBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"CheckBox"; }

    std::int32_t Value() const noexcept { return value_; }
    // Raises Click when the value changes.
    void SetValue(std::int32_t value);
    std::int32_t Alignment() const noexcept { return alignment_; }
    void SetAlignment(std::int32_t alignment) noexcept { alignment_ = alignment; }
    std::int32_t Style() const noexcept { return style_; }
    void SetStyle(std::int32_t style) noexcept { style_ = style; }

    // Adds "Value", "Alignment", "Style" (the last two are read when the window is made).
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    std::int32_t value_ = 0;
    std::int32_t alignment_ = 0;
    std::int32_t style_ = 0;
};

} // namespace runtime
