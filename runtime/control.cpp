// The control base: position, visibility, enabled state, containment, properties by name.
#include "runtime/control.h"

#include "runtime/container.h"
#include "runtime/form.h"

#include <windowsx.h>

namespace runtime {

Control::Control(Container& parent, std::wstring name) : parent_(&parent), name_(std::move(name)) {
    // Add gives the control its identifier. It is listed on a form only when the container names
    // one, which it does not for a user control's inner controls.
    parent_->Add(this);
    listedOn_ = parent_->FormListingChildren();
    if (listedOn_) {
        listedOn_->List(this);
    }
}

Control::~Control() {
    // Teardown runs in reverse order: the window goes first, then the form listing, then the
    // container entry.
    DestroyBoundWindow();
    if (listedOn_) {
        listedOn_->Unlist(this);
    }
    parent_->Remove(this);
}

Control* Control::FromHandle(HWND window) noexcept {
    WindowBase* object = FromWindow(window);
    // AsControl gives null for window objects that are not controls.
    return object ? object->AsControl() : nullptr;
}

Form* Control::OwnerForm() const noexcept {
    return parent_->ContainerForm();
}

bool Control::DesignTime() const noexcept {
    const Form* form = OwnerForm();
    // A control with no owning form counts as run time.
    return form && form->DesignTime;
}

void Control::SetId(int id) noexcept {
    id_ = id;
    if (HWND window = hWnd()) {
        // A live window gets the new identifier too, so its later WM_COMMAND messages carry it.
        SetWindowLongPtrW(window, GWLP_ID, id);
    }
}

HWND Control::CreateChildWindow(ControlKind kind, HWND parent, const wchar_t* text, DWORD style,
                                DWORD exStyle) {
    // Visibility and the enabled state come from the control's current fields. For a child window,
    // the menu argument carries the identifier.
    style |= WS_CHILD | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    return CreateWindowOf(kind, DesignTime(), exStyle, text, style, WindowBounds(), parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)));
}

RECT Control::PixelBounds() const {
    // Each edge is converted on its own: the right edge is x plus the converted width, not the
    // converted right edge in twips.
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
    // A windowless control is invalidated at its old rectangle here and at its new one below, so
    // both areas repaint.
    if (!hWnd()) {
        InvalidateOnContainer();
    }
    left_ = left;
    top_ = top;
    // Negative sizes are clamped to 0. For example, Move(10, 10, -5, 20) stores a width of 0.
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
    // An unchanged value returns early, with no repaint. SetEnabled has no such check.
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    if (HWND window = hWnd()) {
        // SW_SHOWNA shows the window without activating it.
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
    // A control that is also a container routes the mouse through hit-testing like any container.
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
        // Left double-clicks on kinds that do not take them raise MouseDown again. Right and
        // middle double-clicks always count as presses.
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
        // A move reports the mask of the buttons held, not a single button.
        button = MouseButtonsFromKeys(keys);
        break;
    default:
        return false;
    }
    // The client pixel position is converted into the container's scale. GET_X_LPARAM keeps the
    // sign, so positions left of or above the window come out negative.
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

namespace {

using R = Rows<Control>;

// The control's place in twips, as Move takes it; each edge is read and written in the
// container's scale, across for left and width, down for top and height.
struct Place {
    double left, top, width, height;
};
// Reads one edge in twips and converts it with the across (X) or down (Y) scale.
template <double Place::*edge, bool across> double InScale(const Control& c) {
    const Place place{c.Left(), c.Top(), c.Width(), c.Height()};
    return across ? c.Parent()->TwipsToScaleX(place.*edge) : c.Parent()->TwipsToScaleY(place.*edge);
}
// Reads all four edges, replaces one and moves. Setting Width to 100 in Points mode gives 2000
// twips, with left, top and height unchanged.
template <double Place::*edge, bool across> void SetInScale(Control& c, double units) {
    Place place{c.Left(), c.Top(), c.Width(), c.Height()};
    place.*edge = across ? c.Parent()->ScaleToTwipsX(units) : c.Parent()->ScaleToTwipsY(units);
    c.Move(place.left, place.top, place.width, place.height);
}
template <double Place::*edge, bool across> constexpr PropertyRow EdgeRow(std::wstring_view name) {
    return R::Double<&InScale<edge, across>, &SetInScale<edge, across>>(name);
}

Object* ParentObject(const Control& c) {
    return c.Parent()->ContainerObject();
}

// Rows given only a getter (Name, hWnd, Parent) are read only.
constexpr PropertyRow kRows[] = {
    R::String<&Control::Name>(L"Name"),
    EdgeRow<&Place::left, true>(L"Left"),
    EdgeRow<&Place::top, false>(L"Top"),
    EdgeRow<&Place::width, true>(L"Width"),
    EdgeRow<&Place::height, false>(L"Height"),
    R::Bool<&Control::Visible, &Control::SetVisible>(L"Visible"),
    R::Bool<&Control::Enabled, &Control::SetEnabled>(L"Enabled"),
    R::Int32<&Control::TabIndex, &Control::SetTabIndex>(L"TabIndex"),
    R::Int32<&WindowNumber<Control>>(L"hWnd"),
    R::Object<&ParentObject>(L"Parent"),
};

} // namespace

constinit const PropertyTable Control::kProperties{kRows, &Object::kProperties};

} // namespace runtime
