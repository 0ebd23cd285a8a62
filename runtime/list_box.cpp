// List boxes.
#include "runtime/list_box.h"

#include "runtime/property_bag.h"

namespace runtime {

ListBox::ListBox(Container& parent, std::wstring name)
    : ListBox(parent, std::move(name), ControlKind::ListBox) {}

ListBox::ListBox(Container& parent, std::wstring name, ControlKind kind)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW, nullptr),
      kind_(kind) {}

void ListBox::CreateWindowIn(HWND parent) {
    const DWORD style =
        WS_TABSTOP | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (HWND window = CreateIntrinsicWindow(kind_, parent, style, WS_EX_CLIENTEDGE)) {
        Items().Fill(window);
    }
}

void ListBox::AddItem(std::wstring item, std::int32_t index) {
    items_.Add(hWnd(), std::move(item), index);
}

void ListBox::RemoveItem(std::int32_t index) {
    items_.Remove(hWnd(), index);
}

void ListBox::Clear() {
    items_.Clear(hWnd());
}

void ListBox::SetListIndex(std::int32_t index) {
    if (items_.Choose(hWnd(), index)) {
        Chosen();
    }
}

bool ListBox::OnReflectedCommand(WORD code) {
    if (code != LBN_SELCHANGE) {
        return false;
    }
    if (items_.TakeFromWindow(hWnd())) {
        Chosen();
    }
    return true;
}

std::optional<Variant> ListBox::Property(std::wstring_view name) const {
    if (SameName(name, L"Text"))
        return Variant(List(ListIndex()));
    if (SameName(name, L"ListCount"))
        return Variant(ListCount());
    if (SameName(name, L"ListIndex"))
        return Variant(ListIndex());
    return IntrinsicControl::Property(name);
}

bool ListBox::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"ListIndex")) {
        SetListIndex(AsInt32(value, ListIndex()));
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
