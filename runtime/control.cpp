// The control base: window binding, position, visibility, enabled state, properties by name.
#include "runtime/control.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

namespace {
// The window property that leads from a control's window back to its object.
constexpr wchar_t kControlProperty[] = L"Tarnvik.Control";
} // namespace

Control::Control(Container& parent, std::wstring name) : parent_(&parent), name_(std::move(name)) {
    parent_->Add(this);
}

Control::~Control() {
    if (hwnd_) {
        RemovePropW(hwnd_, kControlProperty);
    }
    parent_->Remove(this);
}

Control* Control::FromHandle(HWND window) noexcept {
    return window ? static_cast<Control*>(GetPropW(window, kControlProperty)) : nullptr;
}

void Control::AttachWindow(HWND window) noexcept {
    hwnd_ = window;
    SetPropW(window, kControlProperty, this);
}

void Control::DetachWindow() noexcept {
    if (hwnd_) {
        RemovePropW(hwnd_, kControlProperty);
        hwnd_ = nullptr;
    }
}

HWND Control::CreateChildWindow(HWND parent, const wchar_t* className, const wchar_t* text,
                                DWORD style, DWORD exStyle, void* createParam) const {
    const RECT r = PixelBounds();
    style |= WS_CHILD | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    return CreateWindowExW(
        exStyle, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), createParam);
}

ATOM RegisterWindowClass(const wchar_t* className, WNDPROC windowProc) noexcept {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc);
}

RECT Control::PixelBounds() const {
    const int x = TwipsToPixelsX(left_);
    const int y = TwipsToPixelsY(top_);
    return {x, y, x + TwipsToPixelsX(width_), y + TwipsToPixelsY(height_)};
}

void Control::InvalidateOnContainer() const {
    if (HWND container = parent_->Window()) {
        const RECT r = PixelBounds();
        InvalidateRect(container, &r, TRUE);
    }
}

void Control::Move(double left, double top, double width, double height) {
    if (!hwnd_) {
        InvalidateOnContainer();
    }
    left_ = left;
    top_ = top;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    if (hwnd_) {
        const RECT r = PixelBounds();
        SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        InvalidateOnContainer();
    }
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    if (hwnd_) {
        ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    } else {
        InvalidateOnContainer();
    }
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_) {
        EnableWindow(hwnd_, enabled ? TRUE : FALSE);
    } else {
        InvalidateOnContainer();
    }
}

std::optional<Variant> Control::Property(std::wstring_view name) const {
    if (SameName(name, L"Name"))
        return Variant(name_);
    if (SameName(name, L"Left"))
        return Variant(left_);
    if (SameName(name, L"Top"))
        return Variant(top_);
    if (SameName(name, L"Width"))
        return Variant(width_);
    if (SameName(name, L"Height"))
        return Variant(height_);
    if (SameName(name, L"Visible"))
        return Variant(visible_);
    if (SameName(name, L"Enabled"))
        return Variant(enabled_);
    if (SameName(name, L"TabIndex"))
        return Variant(static_cast<std::int32_t>(tabIndex_));
    if (SameName(name, L"hWnd")) {
        return Variant(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(hwnd_)));
    }
    return std::nullopt;
}

bool Control::SetProperty(std::wstring_view name, const Variant& value) {
    const auto number = [&](double current) {
        if (auto* d = std::get_if<double>(&value))
            return *d;
        return static_cast<double>(AsInt32(value, static_cast<std::int32_t>(current)));
    };
    if (SameName(name, L"Left")) {
        Move(number(left_), top_, width_, height_);
        return true;
    }
    if (SameName(name, L"Top")) {
        Move(left_, number(top_), width_, height_);
        return true;
    }
    if (SameName(name, L"Width")) {
        Move(left_, top_, number(width_), height_);
        return true;
    }
    if (SameName(name, L"Height")) {
        Move(left_, top_, width_, number(height_));
        return true;
    }
    if (SameName(name, L"Visible")) {
        SetVisible(AsBool(value, visible_));
        return true;
    }
    if (SameName(name, L"Enabled")) {
        SetEnabled(AsBool(value, enabled_));
        return true;
    }
    if (SameName(name, L"TabIndex")) {
        tabIndex_ = AsInt32(value, tabIndex_);
        return true;
    }
    return false;
}

} // namespace runtime
