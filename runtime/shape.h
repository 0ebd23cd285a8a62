// The shape: a windowless rectangle drawn on its container's surface, with a border of a colour
// and width and an optional solid fill. It takes no mouse input.
#pragma once

#include "runtime/control.h"
#include "runtime/units.h"

namespace runtime {

class Shape : public Control {
public:
    Shape(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"Shape"; }

    OleColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(OleColor color);
    std::int32_t BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(std::int32_t width);
    // 0 transparent (the default): only the border is drawn; 1 opaque: filled with BackColor.
    std::int32_t BackStyle() const noexcept { return backStyle_; }
    void SetBackStyle(std::int32_t style);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);

    // Adds "BorderColor", "BorderWidth", "BackStyle", "BackColor".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void DrawOnContainer(HDC dc) const override;

private:
    OleColor borderColor_ = kSystemColorFlag | COLOR_WINDOWTEXT;
    OleColor backColor_ = kSystemColorFlag | COLOR_WINDOW;
    std::int32_t borderWidth_ = 1;
    std::int32_t backStyle_ = 0;
};

} // namespace runtime
