// List boxes.
#include "runtime/list_box.h"

namespace runtime {

ListBox::ListBox(Container& parent, std::wstring name)
    : ListBox(parent, std::move(name), ControlKind::ListBox) {}

ListBox::ListBox(Container& parent, std::wstring name, ControlKind kind)
    : ListControl(parent, std::move(name), kind, ListItems::kListBox) {}

void ListBox::CreateWindowIn(HWND parent) {
    const DWORD style =
        WS_TABSTOP | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    // LBS_NOTIFY makes the list box send the LBN_SELCHANGE that OnReflectedCommand answers; Fill
    // puts in the items added before the window existed.
    if (HWND window = CreateIntrinsicWindow(ListKind(), parent, style, WS_EX_CLIENTEDGE)) {
        Items().Fill(window);
    }
}

void ListBox::SetListIndex(std::int32_t index) {
    // Choose is false for an out-of-range index or the one already chosen, so those raise no
    // Click.
    if (Items().Choose(hWnd(), index)) {
        Chosen();
    }
}

bool ListBox::OnReflectedCommand(WORD code) {
    if (code != LBN_SELCHANGE) {
        // Other notifications are left unanswered.
        return false;
    }
    if (Items().TakeFromWindow(hWnd())) {
        Chosen();
    }
    return true;
}

using R = Rows<ListBox>;
// Text has only a getter, so the row is read only.
constexpr PropertyRow kRows[] = {
    R::String<&ListBox::Text>(L"Text"),
};
constinit const PropertyTable ListBox::kProperties{kRows, &ListControl::kProperties};

} // namespace runtime
