// Combo boxes.
#include "runtime/combo_box.h"

#include "runtime/property_bag.h"

namespace runtime {

namespace {
// The dropped list's height below the selection field, in pixels.
constexpr int kDroppedListHeight = 160;
} // namespace

ComboBox::ComboBox(Container& parent, std::wstring name)
    : ComboBox(parent, std::move(name), ControlKind::ComboBox) {}

ComboBox::ComboBox(Container& parent, std::wstring name, ControlKind kind)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW, L"Text"),
      kind_(kind) {}

void ComboBox::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_AUTOHSCROLL;
    style |= Style == 1 ? CBS_SIMPLE : Style == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    HWND window = CreateIntrinsicWindow(kind_, parent, style, 0);
    if (!window) {
        return;
    }
    items_.Fill(window);
}

RECT ComboBox::WindowBounds() const {
    // A drop-down's window height includes its list; the system sizes the field itself.
    RECT r = PixelBounds();
    if (Style != 1) {
        r.bottom += kDroppedListHeight;
    }
    return r;
}

void ComboBox::AddItem(std::wstring item, std::int32_t index) {
    items_.Add(hWnd(), std::move(item), index);
}

void ComboBox::RemoveItem(std::int32_t index) {
    items_.Remove(hWnd(), index);
}

void ComboBox::Clear() {
    items_.Clear(hWnd());
}

void ComboBox::SetListIndex(std::int32_t index) {
    if (items_.Choose(hWnd(), index)) {
        if (Style != 2) {
            SetCaption(items_.Item(index));
        }
        Raise(hWnd(), OnClick);
    }
}

std::wstring ComboBox::Text() const {
    // A drop-down list has no text of its own: its text is the chosen item's.
    return Style == 2 ? items_.Item(items_.Index()) : Caption();
}

bool ComboBox::OnReflectedCommand(WORD code) {
    switch (code) {
    case CBN_SELCHANGE: {
        const bool changed = items_.TakeFromWindow(hWnd());
        if (Style != 2) {
            // The edit field shows the chosen item only after this notification.
            SetCaption(items_.Item(items_.Index()));
        }
        if (changed) {
            Raise(hWnd(), OnClick);
        }
        return true;
    }
    case CBN_EDITCHANGE:
        CaptionFromWindow();
        Raise(hWnd(), OnChange);
        return true;
    case CBN_DROPDOWN:
        Raise(hWnd(), OnDropDown);
        return true;
    default:
        return false;
    }
}

std::optional<Variant> ComboBox::Property(std::wstring_view name) const {
    if (SameName(name, L"Text"))
        return Variant(Text());
    if (SameName(name, L"Style"))
        return Variant(Style);
    if (SameName(name, L"ListCount"))
        return Variant(ListCount());
    if (SameName(name, L"ListIndex"))
        return Variant(ListIndex());
    if (SameName(name, L"List"))
        return Variant(List(ListIndex()));
    return IntrinsicControl::Property(name);
}

bool ComboBox::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"ListIndex")) {
        SetListIndex(AsInt32(value, ListIndex()));
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
