// The shared part of the windowed intrinsic controls.
#include "runtime/intrinsic.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

IntrinsicControl::IntrinsicControl(Container& parent, std::wstring name, OleColor backColor,
                                   const wchar_t* textProperty)
    : Control(parent, std::move(name)), backColor_(backColor), textProperty_(textProperty) {}

FontRef IntrinsicControl::Font() const {
    return font_ ? font_ : Parent()->Font();
}

void IntrinsicControl::SetFont(FontRef font) {
    font_ = std::move(font);
    if (HWND window = hWnd()) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    }
}

bool IntrinsicControl::ChangeFont(FontRef font) {
    SetFont(std::move(font));
    return true;
}

void IntrinsicControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (HWND window = hWnd()) {
        SetWindowTextW(window, caption_.c_str());
    }
}

void IntrinsicControl::CaptionFromWindow() {
    HWND window = hWnd();
    const int length = window ? GetWindowTextLengthW(window) : 0;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (window) {
        GetWindowTextW(window, text.data(), length + 1);
    }
    text.resize(static_cast<size_t>(length));
    caption_ = std::move(text);
}

void IntrinsicControl::SetBackColor(OleColor color) {
    backColor_ = color;
    backBrush_.reset();
    if (HWND window = hWnd()) {
        InvalidateRect(window, nullptr, TRUE);
    }
}

void IntrinsicControl::SetForeColor(OleColor color) {
    foreColor_ = color;
    if (HWND window = hWnd()) {
        InvalidateRect(window, nullptr, TRUE);
    }
}

HWND IntrinsicControl::CreateIntrinsicWindow(ControlKind kind, HWND parent, DWORD style,
                                             DWORD exStyle) {
    HWND window = CreateChildWindow(kind, parent, caption_.c_str(), style, exStyle);
    if (window) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
    }
    return window;
}

bool IntrinsicControl::OnReflectedCtlColor(UINT, HDC dc, HBRUSH& brush) {
    if (!backBrush_) {
        backBrush_.reset(CreateSolidBrush(TranslateColor(backColor_)));
    }
    SetTextColor(dc, TranslateColor(foreColor_));
    SetBkColor(dc, TranslateColor(backColor_));
    brush = backBrush_.get();
    return true;
}

std::optional<Variant> IntrinsicControl::Property(std::wstring_view name) const {
    if (textProperty_ && SameName(name, textProperty_))
        return Variant(caption_);
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(backColor_));
    if (SameName(name, L"ForeColor"))
        return Variant(static_cast<std::int32_t>(foreColor_));
    return Control::Property(name);
}

bool IntrinsicControl::SetProperty(std::wstring_view name, const Variant& value) {
    if (textProperty_ && SameName(name, textProperty_)) {
        SetCaption(AsString(value));
        return true;
    }
    if (SameName(name, L"BackColor")) {
        SetBackColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"ForeColor")) {
        SetForeColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    return Control::SetProperty(name, value);
}

} // namespace runtime
