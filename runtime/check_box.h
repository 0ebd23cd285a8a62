// The check box: a system check box under its kind's class, with Value 0 (unchecked),
// 1 (checked) or 2 (grayed), Alignment 0 (box left of the caption) or 1 (box right of it), and
// Style 0 (standard) or 1 (graphical, a push-like button). A click toggles between 0 and 1.
#pragma once

#include "runtime/box_button.h"

namespace runtime {

class CheckBox : public BoxButton {
public:
    CheckBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"CheckBox"; }

    std::int32_t Value() const noexcept { return value_; }
    // Raises Click when the value changes.
    void SetValue(std::int32_t value);

    // Adds "Value".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    std::int32_t value_ = 0;
};

} // namespace runtime
