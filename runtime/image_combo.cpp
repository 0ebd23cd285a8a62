// Image combos.
#include "runtime/image_combo.h"

#include "runtime/property_bag.h"

namespace runtime {

namespace {
// The dropped list's height below the selection field, in pixels.
constexpr int kDroppedListHeight = 160;
} // namespace

ImageCombo::ImageCombo(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW, nullptr) {}

void ImageCombo::CreateWindowIn(HWND parent) {
    HWND window = CreateIntrinsicWindow(ControlKind::ImageCombo, parent,
                                        WS_TABSTOP | WS_CLIPSIBLINGS | CBS_DROPDOWN, 0);
    if (!window) {
        return;
    }
    for (std::int32_t i = 0; i < ListCount(); ++i) {
        Insert(i);
    }
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index_), 0);
}

RECT ImageCombo::WindowBounds() const {
    // The window height includes the list; the system sizes the field itself.
    RECT r = PixelBounds();
    r.bottom += kDroppedListHeight;
    return r;
}

HWND ImageCombo::ComboWindow() const {
    HWND window = hWnd();
    return window ? reinterpret_cast<HWND>(SendMessageW(window, CBEM_GETCOMBOCONTROL, 0, 0))
                  : nullptr;
}

void ImageCombo::Insert(std::int32_t index) const {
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
        Insert(ListCount() - 1);
    }
}

void ImageCombo::SetListIndex(std::int32_t index) {
    if (index < -1 || index >= ListCount() || index == index_) {
        return;
    }
    index_ = index;
    if (HWND window = hWnd()) {
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    Raise(hWnd(), OnClick);
}

std::wstring ImageCombo::Text() const {
    return index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::wstring();
}

bool ImageCombo::OnReflectedCommand(WORD code) {
    if (code != CBN_SELCHANGE) {
        return false;
    }
    const auto shown = static_cast<std::int32_t>(SendMessageW(hWnd(), CB_GETCURSEL, 0, 0));
    SetListIndex(shown < 0 ? -1 : shown);
    return true;
}

std::optional<Variant> ImageCombo::Property(std::wstring_view name) const {
    if (SameName(name, L"Text"))
        return Variant(Text());
    if (SameName(name, L"ListCount"))
        return Variant(ListCount());
    if (SameName(name, L"ListIndex"))
        return Variant(ListIndex());
    return IntrinsicControl::Property(name);
}

bool ImageCombo::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"ListIndex")) {
        SetListIndex(AsInt32(value, ListIndex()));
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
