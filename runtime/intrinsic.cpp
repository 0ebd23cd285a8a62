// The shared part of the windowed intrinsic controls.
#include "runtime/intrinsic.h"

#include "runtime/container.h"

namespace runtime {

IntrinsicControl::IntrinsicControl(Container& parent, std::wstring name, OleColor backColor)
    : Control(parent, std::move(name)), backColor_(backColor) {}

// A control with no font of its own reads its container's font at each call, so it follows later
// changes of the container's font; giving an empty FontRef puts it back on the container's font.
FontRef IntrinsicControl::Font() const {
    return font_ ? font_ : Parent()->Font();
}

void IntrinsicControl::SetFont(FontRef font) {
    font_ = std::move(font);
    if (HWND window = hWnd()) {
        // Font() is sent rather than font_, so an empty font sends the container's font; TRUE
        // makes the window redraw at once.
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    }
}

void IntrinsicControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (HWND window = hWnd()) {
        SetWindowTextW(window, caption_.c_str());
    }
}

void IntrinsicControl::CaptionFromWindow() {
    HWND window = hWnd();
    // With no window the length is 0 and the caption becomes empty.
    const int length = window ? GetWindowTextLengthW(window) : 0;
    // One extra character because GetWindowTextW writes a terminating null and counts it in its
    // limit; for "Hi" the buffer holds 3, the text takes 2 plus the null, and the resize below
    // drops the null.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (window) {
        GetWindowTextW(window, text.data(), length + 1);
    }
    text.resize(static_cast<size_t>(length));
    caption_ = std::move(text);
}

RECT IntrinsicControl::DroppedBounds() const {
    constexpr int kDroppedListHeight = 160; // pixels
    // For bounds with top 0 and bottom 21 the window rectangle runs from 0 to 181.
    RECT r = PixelBounds();
    r.bottom += kDroppedListHeight;
    return r;
}

void IntrinsicControl::SetBackColor(OleColor color) {
    backColor_ = color;
    // Dropping the brush makes the next OnReflectedCtlColor create one in the new colour.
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
        // The brush is kept in backBrush_ and handed back through `brush` at every call, so one
        // brush serves until the back colour changes.
        backBrush_.reset(CreateSolidBrush(TranslateColor(backColor_)));
    }
    SetTextColor(dc, TranslateColor(foreColor_));
    SetBkColor(dc, TranslateColor(backColor_));
    brush = backBrush_.get();
    return true;
}

// Rows not found here are looked up in Control::kProperties.
constexpr auto kRows = JoinRows(kColorRows<IntrinsicControl>, FontRows<IntrinsicControl>::kRows);
constinit const PropertyTable IntrinsicControl::kProperties{kRows, &Control::kProperties};

} // namespace runtime
