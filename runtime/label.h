// The label: a windowless caption drawn by its container on the container's surface, with a
// transparent or opaque background, and mouse events found by the container's hit test.
#pragma once

#include "runtime/control.h"
#include "runtime/units.h"

#include <functional>

namespace runtime {

enum class BackStyle { Transparent = 0, Opaque = 1 };

class Label : public Control {
public:
    Label(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"Label"; }

    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    runtime::BackStyle BackStyle() const noexcept { return backStyle_; }
    void SetBackStyle(runtime::BackStyle style);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);
    OleColor ForeColor() const noexcept { return foreColor_; }
    void SetForeColor(OleColor color);
    // The label's font; its container's font until one is given.
    FontRef Font() const;
    void SetFont(FontRef font);
    // With AutoSize the label takes the size of its text, on one line.
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool autoSize);

    // Raised when the caption changes.
    std::function<void()> OnChange;

    // Adds "Caption", "BackStyle" (a number other than 0 is opaque), "BackColor", "ForeColor",
    // "AutoSize" and the font's rows.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void DrawOnContainer(HDC dc) const override;
    MouseEvents* MouseTargetAt(POINT pt) override;

private:
    void FitToText();
    void Redraw() const { InvalidateOnContainer(); }

    std::wstring caption_;
    runtime::BackStyle backStyle_ = runtime::BackStyle::Opaque;
    OleColor backColor_ = kSystemColorFlag | COLOR_BTNFACE;
    OleColor foreColor_ = kSystemColorFlag | COLOR_BTNTEXT;
    FontRef font_;
    bool autoSize_ = false;
};

} // namespace runtime
