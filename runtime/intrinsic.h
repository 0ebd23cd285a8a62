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
    void SetFont(FontRef font);

    // Adds "BackColor", "ForeColor" and, where the kind has one, "Caption" (or its
    // "Text", for the kinds whose window text is their text).
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

    bool OnReflectedCtlColor(UINT message, HDC dc, HBRUSH& brush) override;

protected:
    IntrinsicControl(Container& parent, std::wstring name, OleColor backColor,
                     const wchar_t* textProperty = L"Caption");

    // Creates the window of `kind` with the caption as its text and the font set.
    HWND CreateIntrinsicWindow(ControlKind kind, HWND parent, DWORD style, DWORD exStyle);
    FontRef FontObject() const override { return Font(); }
    bool ChangeFont(FontRef font) override;
    // The window's text changed in the window (typing): the caption follows it.
    void CaptionFromWindow();

private:
    std::wstring caption_;
    FontRef font_;
    OleColor backColor_;
    OleColor foreColor_ = kSystemColorFlag | COLOR_WINDOWTEXT;
    const wchar_t* textProperty_;
    UniqueBrush backBrush_; // made at the first WM_CTLCOLOR* after a colour change
};

} // namespace runtime
