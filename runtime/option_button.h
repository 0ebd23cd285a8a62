// The option button: a system radio button under its kind's class. Option buttons group by the
// window hosting them (a form, a frame or a picture box): choosing one clears the others of its
// container, and only the chosen one of a group (or the first, while none is) is a tab stop.
#pragma once

#include "runtime/box_button.h"

namespace runtime {

class OptionButton : public BoxButton {
public:
    OptionButton(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"OptionButton"; }

    bool Value() const noexcept { return value_; }
    // Choosing an option clears the others of its group and raises Click.
    void SetValue(bool value);

    // Adds "Value".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;

private:
    void Show(bool value);
    void UpdateTabStops() const;

    bool value_ = false;
};

} // namespace runtime
