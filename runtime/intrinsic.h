// What the windowed intrinsic controls over a system control share: a caption (the window's
// text), a font of their own or their container's, and back and fore colours that the control
// answers its container's WM_CTLCOLOR* with.
#pragma once

#include "runtime/control.h"
#include "runtime/handles.h"
#include "runtime/units.h"

#include <functional>
#include <string>

namespace runtime {

class IntrinsicControl : public Control {
public:
    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);
    OleColor ForeColor() const noexcept { return foreColor_; }
    void SetForeColor(OleColor color);
    // The control's font; its container's until one is given.
    FontRef Font() const;
    virtual void SetFont(FontRef font);

    // Adds "BackColor", "ForeColor" and the font's rows; the kinds that show their caption add
    // it as "Caption" (or as "Text", where the window text is their text).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

    bool OnReflectedCtlColor(UINT message, HDC dc, HBRUSH& brush) override;

protected:
    IntrinsicControl(Container& parent, std::wstring name, OleColor backColor);

    // Creates the window of `kind` with the caption as its text and the font set.
    HWND CreateIntrinsicWindow(ControlKind kind, HWND parent, DWORD style, DWORD exStyle);
    // The window's text changed in the window (typing): the caption follows it.
    void CaptionFromWindow();
    // A drop-down's window rectangle: its bounds and the dropped list below them (the system
    // sizes the field itself).
    RECT DroppedBounds() const;

private:
    std::wstring caption_;
    FontRef font_;
    OleColor backColor_;
    OleColor foreColor_ = kSystemColorFlag | COLOR_WINDOWTEXT;
    UniqueBrush backBrush_; // made at the first WM_CTLCOLOR* after a colour change
};

} // namespace runtime
