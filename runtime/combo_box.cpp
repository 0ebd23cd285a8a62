// Combo boxes.
#include "runtime/combo_box.h"

namespace runtime {

ComboBox::ComboBox(Container& parent, std::wstring name)
    : ComboBox(parent, std::move(name), ControlKind::ComboBox) {}

ComboBox::ComboBox(Container& parent, std::wstring name, ControlKind kind)
    : ListControl(parent, std::move(name), kind, ListItems::kComboBox) {}

void ComboBox::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_AUTOHSCROLL;
    // Style 1 is a simple combo, 2 a drop-down list, and any other value a drop-down with an edit
    // field.
    style |= Style == 1 ? CBS_SIMPLE : Style == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    HWND window = CreateIntrinsicWindow(ListKind(), parent, style, 0);
    if (!window) {
        return;
    }
    // The items are filled in after the window is made, so items added before it existed appear.
    Items().Fill(window);
}

RECT ComboBox::WindowBounds() const {
    // Styles other than 1 take their window bounds from DroppedBounds, while a simple combo uses
    // its pixel bounds.
    return Style == 1 ? PixelBounds() : DroppedBounds();
}

void ComboBox::SetListIndex(std::int32_t index) {
    if (Items().Choose(hWnd(), index)) {
        // Only the two styles with an edit field have a caption to show the chosen item. A
        // drop-down list's text comes from the item.
        if (Style != 2) {
            SetCaption(Items().Item(index));
        }
        Raise(hWnd(), OnClick);
    }
}

std::wstring ComboBox::Text() const {
    // A drop-down list has no text of its own: its text is the chosen item's.
    return Style == 2 ? List(ListIndex()) : Caption();
}

bool ComboBox::OnReflectedCommand(WORD code) {
    switch (code) {
    case CBN_SELCHANGE: {
        // Whether the choice changed is taken before the caption is set, so reselecting the same
        // item updates the edit field without raising Click.
        const bool changed = Items().TakeFromWindow(hWnd());
        if (Style != 2) {
            // The edit field shows the chosen item only after this notification.
            SetCaption(List(ListIndex()));
        }
        if (changed) {
            Raise(hWnd(), OnClick);
        }
        return true;
    }
    case CBN_EDITCHANGE:
        // The typed text is copied into the caption before Change is raised, so a handler reading
        // Text sees it.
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

using R = Rows<ComboBox>;
constexpr PropertyRow kRows[] = {
    R::String<&ComboBox::Text, &ComboBox::SetText>(L"Text"),
    R::Int32<&ComboBox::Style>(L"Style"),
    R::String<&ComboBox::ChosenItem>(L"List"),
};
constinit const PropertyTable ComboBox::kProperties{kRows, &ListControl::kProperties};

} // namespace runtime
