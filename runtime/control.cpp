// The control base: position, visibility, enabled state, containment, properties by name.
#include "runtime/control.h"

#include "runtime/container.h"
#include "runtime/form.h"
#include "runtime/property_bag.h"

#include <windowsx.h>

namespace runtime {

Control::Control(Container& parent, std::wstring name) : parent_(&parent), name_(std::move(name)) {
    parent_->Add(this);
    listedOn_ = parent_->FormListingChildren();
    if (listedOn_) {
        listedOn_->List(this);
    }
}

Control::~Control() {
    DestroyBoundWindow();
    if (listedOn_) {
        listedOn_->Unlist(this);
    }
    parent_->Remove(this);
}

Control* Control::FromHandle(HWND window) noexcept {
    WindowBase* object = FromWindow(window);
    return object ? object->AsControl() : nullptr;
}

Form* Control::OwnerForm() const noexcept {
    return parent_->ContainerForm();
}

bool Control::DesignTime() const noexcept {
    const Form* form = OwnerForm();
    return form && form->DesignTime;
}

void Control::SetId(int id) noexcept {
    id_ = id;
    if (HWND window = hWnd()) {
        SetWindowLongPtrW(window, GWLP_ID, id);
    }
}

HWND Control::CreateChildWindow(ControlKind kind, HWND parent, const wchar_t* text, DWORD style,
                                DWORD exStyle) {
    style |= WS_CHILD | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    return CreateWindowOf(kind, DesignTime(), exStyle, text, style, WindowBounds(), parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)));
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
    if (!hWnd()) {
        InvalidateOnContainer();
    }
    left_ = left;
    top_ = top;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    if (HWND window = hWnd()) {
        const RECT r = WindowBounds();
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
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
    if (HWND window = hWnd()) {
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    } else {
        InvalidateOnContainer();
    }
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (HWND window = hWnd()) {
        EnableWindow(window, enabled ? TRUE : FALSE);
    } else {
        InvalidateOnContainer();
    }
}

bool Control::OnMouse(UINT message, WPARAM keys, LPARAM position) {
    if (AsContainer()) {
        return WindowBase::OnMouse(message, keys, position);
    }
    int button = 0;
    enum { Down, Up, Move, DoubleClick } what = Move;
    switch (message) {
    case WM_LBUTTONDOWN:
        button = 1, what = Down;
        break;
    case WM_LBUTTONDBLCLK:
        button = 1, what = TakesDoubleClicks() ? DoubleClick : Down;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        button = 2, what = Down;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        button = 4, what = Down;
        break;
    case WM_LBUTTONUP:
        button = 1, what = Up;
        break;
    case WM_RBUTTONUP:
        button = 2, what = Up;
        break;
    case WM_MBUTTONUP:
        button = 4, what = Up;
        break;
    case WM_MOUSEMOVE:
        button = MouseButtonsFromKeys(keys);
        break;
    default:
        return false;
    }
    const auto x = static_cast<float>(GET_X_LPARAM(position) * parent_->UnitsPerPixelX());
    const auto y = static_cast<float>(GET_Y_LPARAM(position) * parent_->UnitsPerPixelY());
    const int shift = ShiftState();
    HWND window = hWnd();
    switch (what) {
    case Down:
        Raise(window, OnMouseDown, button, shift, x, y);
        break;
    case Up:
        Raise(window, OnMouseUp, button, shift, x, y);
        break;
    case Move:
        Raise(window, OnMouseMove, button, shift, x, y);
        break;
    case DoubleClick:
        Raise(window, OnDblClick);
        break;
    }
    return false; // the control's own procedure still acts on the message
}

std::optional<Variant> Control::Property(std::wstring_view name) const {
    if (SameName(name, L"Name"))
        return Variant(name_);
    if (SameName(name, L"Left"))
        return Variant(parent_->TwipsToScaleX(left_));
    if (SameName(name, L"Top"))
        return Variant(parent_->TwipsToScaleY(top_));
    if (SameName(name, L"Width"))
        return Variant(parent_->TwipsToScaleX(width_));
    if (SameName(name, L"Height"))
        return Variant(parent_->TwipsToScaleY(height_));
    if (SameName(name, L"Visible"))
        return Variant(visible_);
    if (SameName(name, L"Enabled"))
        return Variant(enabled_);
    if (SameName(name, L"TabIndex"))
        return Variant(static_cast<std::int32_t>(tabIndex_));
    if (SameName(name, L"hWnd")) {
        // Window handles fit 32 bits on 64-bit Windows too.
        return Variant(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(hWnd())));
    }
    if (SameName(name, L"Parent"))
        return Variant(parent_->ContainerObject());
    if (FontRef font = FontObject()) {
        if (SameName(name, L"Font"))
            return Variant(font);
        if (name.size() > 4 && SameName(name.substr(0, 4), L"Font")) {
            const std::wstring_view part = name.substr(4);
            return font->Property(SameName(part, L"Strikethru") ? L"Strikethrough" : part);
        }
    }
    return std::nullopt;
}

bool Control::SetProperty(std::wstring_view name, const Variant& value) {
    const auto number = [&](double current) { return AsDouble(value, current); };
    if (SameName(name, L"Left")) {
        Move(parent_->ScaleToTwipsX(number(parent_->TwipsToScaleX(left_))), top_, width_, height_);
        return true;
    }
    if (SameName(name, L"Top")) {
        Move(left_, parent_->ScaleToTwipsY(number(parent_->TwipsToScaleY(top_))), width_, height_);
        return true;
    }
    if (SameName(name, L"Width")) {
        Move(left_, top_, parent_->ScaleToTwipsX(number(parent_->TwipsToScaleX(width_))), height_);
        return true;
    }
    if (SameName(name, L"Height")) {
        Move(left_, top_, width_, parent_->ScaleToTwipsY(number(parent_->TwipsToScaleY(height_))));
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
    if (FontRef font = FontObject()) {
        if (SameName(name, L"Font")) {
            FontRef given = AsFont(value);
            return given && ChangeFont(std::move(given));
        }
        if (name.size() > 4 && SameName(name.substr(0, 4), L"Font")) {
            const std::wstring_view part = name.substr(4);
            FontRef changed =
                font->With(SameName(part, L"Strikethru") ? L"Strikethrough" : part, value);
            return changed && ChangeFont(std::move(changed));
        }
    }
    return false;
}

} // namespace runtime
