// The option button: a system radio button under its kind's class. Option buttons group by the
// window hosting them (a form, a frame or a picture box): choosing one clears the others of its
// container, and only the chosen one of a group (or the first, while none is) is a tab stop.
#pragma once

#include "runtime/intrinsic.h"

namespace runtime {

class OptionButton : public IntrinsicControl {
public:
    OptionButton(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"OptionButton"; }

    bool Value() const noexcept { return value_; }
    // Choosing an option clears the others of its group and raises Click.
    void SetValue(bool value);
    std::int32_t Alignment() const noexcept { return alignment_; }
    void SetAlignment(std::int32_t alignment) noexcept { alignment_ = alignment; }
    std::int32_t Style() const noexcept { return style_; }
    void SetStyle(std::int32_t style) noexcept { style_ = style; }

    // Adds "Value", "Alignment", "Style".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;

private:
    void Show(bool value);
    void UpdateTabStops() const;

    bool value_ = false;
    std::int32_t alignment_ = 0;
    std::int32_t style_ = 0;
};

} // namespace runtime
