// Image combos.
#include "runtime/image_combo.h"

namespace runtime {

ImageCombo::ImageCombo(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW) {}

void ImageCombo::CreateWindowIn(HWND parent) {
    // The items added before the window existed are inserted next, and then the stored choice is
    // selected.
    HWND window = CreateIntrinsicWindow(ControlKind::ImageCombo, parent,
                                        WS_TABSTOP | WS_CLIPSIBLINGS | CBS_DROPDOWN, 0);
    if (!window) {
        return;
    }
    for (std::int32_t i = 0; i < ListCount(); ++i) {
        Insert(i);
    }
    // An index_ of -1 becomes CB_SETCURSEL with -1, which clears the selection.
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index_), 0);
}

RECT ImageCombo::WindowBounds() const {
    return DroppedBounds();
}

HWND ImageCombo::ComboWindow() const {
    HWND window = hWnd();
    // Before the window exists, this returns nullptr.
    return window ? reinterpret_cast<HWND>(SendMessageW(window, CBEM_GETCOMBOCONTROL, 0, 0))
                  : nullptr;
}

void ImageCombo::Insert(std::int32_t index) const {
    // The item is copied because pszText needs a writable buffer, while this method is const.
    std::wstring text = items_[static_cast<size_t>(index)];
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text.data();
    SendMessageW(hWnd(), CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ImageCombo::AddItem(std::wstring item) {
    items_.push_back(std::move(item));
    if (hWnd()) {
        // The new item goes at the end, at index ListCount() - 1.
        Insert(ListCount() - 1);
    }
}

void ImageCombo::SetListIndex(std::int32_t index) {
    // With three items, 3 or -2 are ignored and -1 clears the choice. Setting the same index does
    // nothing, so Click is raised only when the choice actually changes.
    if (index < -1 || index >= ListCount() || index == index_) {
        return;
    }
    index_ = index;
    if (HWND window = hWnd()) {
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // Click is raised even when no window exists, with a null window.
    Raise(hWnd(), OnClick);
}

std::wstring ImageCombo::Text() const {
    return index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::wstring();
}

bool ImageCombo::OnReflectedCommand(WORD code) {
    if (code != CBN_SELCHANGE) {
        return false;
    }
    // CB_GETCURSEL returns -1 when nothing is selected. Reselecting the current item raises no
    // Click, because SetListIndex ignores an unchanged index.
    const auto shown = static_cast<std::int32_t>(SendMessageW(hWnd(), CB_GETCURSEL, 0, 0));
    SetListIndex(shown < 0 ? -1 : shown);
    return true;
}

using R = Rows<ImageCombo>;
constexpr PropertyRow kRows[] = {
    R::String<&ImageCombo::Text>(L"Text"),
    R::Int32<&ImageCombo::ListCount>(L"ListCount"),
    R::Int32<&ImageCombo::ListIndex, &ImageCombo::SetListIndex>(L"ListIndex"),
};
constinit const PropertyTable ImageCombo::kProperties{kRows, &IntrinsicControl::kProperties};

} // namespace runtime
