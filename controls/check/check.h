// The image check box: a check box whose box is one of twelve prepared images chosen by its
// value and visual state, with a caption beside it, hover found by polling the pointer every
// 10 ms while it is over the box, and its own MouseOut event.
#pragma once

#include "controls/check/box_images.h"
#include "runtime/label.h"
#include "runtime/picture_box.h"
#include "runtime/timer.h"
#include "runtime/user_control.h"

#include <array>
#include <cstdint>
#include <functional>

namespace controls {

// The events a check box raises to its container.
struct checkEvents {
    std::function<void()> Click;
    std::function<void(std::int16_t keyCode, std::int16_t shift)> KeyDown;
    std::function<void(std::int16_t keyAscii)> KeyPress;
    std::function<void(std::int16_t keyCode, std::int16_t shift)> KeyUp;
    std::function<void()> MouseOut;
    std::function<void(std::int16_t button, std::int16_t shift, float x, float y)> MouseDown;
    std::function<void(std::int16_t button, std::int16_t shift, float x, float y)> MouseMove;
    std::function<void(std::int16_t button, std::int16_t shift, float x, float y)> MouseUp;
};

class check : public runtime::UserControl {
public:
    static constexpr runtime::OleColor kDefaultBackColor =
        runtime::kSystemColorFlag | COLOR_BTNFACE;
    // The caption's colour while the control is disabled (red 161, green 161, blue 146).
    static constexpr runtime::OleColor kDisabledTextColor = 0x0092A1A1;

    check(runtime::Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"check"; }

    std::int32_t Value() const noexcept { return value_; }
    void SetValue(std::int32_t value);
    const std::wstring& Caption() const noexcept { return lbl.Caption(); }
    void SetCaption(std::wstring caption);
    void SetEnabled(bool enabled) override;
    void SetFont(runtime::FontRef font) override;
    runtime::OleColor BackColor() const noexcept { return Container::BackColor(); }
    void SetBackColor(runtime::OleColor color);
    runtime::OleColor ForeColor() const noexcept { return foreColor_; }
    void SetForeColor(runtime::OleColor color);

    checkEvents Events;

    // Adds "Value", "Caption", "BackColor", "ForeColor"; the rows "Enabled" and "Font" it takes
    // from the classes it derives from reach SetEnabled and SetFont here.
    static const runtime::PropertyTable kProperties;
    const runtime::PropertyTable& Properties() const override { return kProperties; }

protected:
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(const runtime::PropertyBag& bag) override;
    void WriteProperties(runtime::PropertyBag& bag) const override;
    void Resize() override { Layout(); }
    void KeyDown(int keyCode, int shift) override;
    void KeyPress(int keyAscii) override;
    void KeyUp(int keyCode, int shift) override;

private:
    void ShowImage(int k);
    void RefreshImage();
    void ShowDisabledImage();
    // Shows the image of the value in `state`; a value outside 0 to 2 has none and keeps the
    // image shown.
    void ShowStateImage(BoxState state);
    void Layout();
    void Recolour();

    void ClickRule();
    void MouseDownRule(int button, int shift, float x, float y);
    void MouseMoveRule(int button, int shift, float x, float y);
    void MouseUpRule(int button, int shift, float x, float y);
    void LeaveTest();

    runtime::PictureBox p;
    runtime::Label lbl;
    std::array<runtime::PictureRef, 12> Image1;
    runtime::Timer Timer1;

    std::int32_t value_ = 0;
    runtime::OleColor foreColor_ = 0;
};

} // namespace controls
