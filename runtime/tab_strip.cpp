// Tab strips and their tabs.
#include "runtime/tab_strip.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

namespace runtime {

// --- Tabs ------------------------------------------------------------------------------------

void Tab::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    strip_->ShowCaption(*this);
}

bool Tab::Selected() const {
    return strip_->SelectedIndex() == index_;
}

std::optional<Variant> Tab::Property(std::wstring_view name) const {
    if (SameName(name, L"Caption"))
        return Variant(caption_);
    if (SameName(name, L"Index"))
        return Variant(index_);
    if (SameName(name, L"Selected"))
        return Variant(Selected());
    return std::nullopt;
}

bool Tab::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Caption")) {
        SetCaption(AsString(value));
        return true;
    }
    if (SameName(name, L"Selected")) {
        if (AsBool(value)) {
            strip_->Select(index_);
        }
        return true;
    }
    return false;
}

std::int32_t Tabs::Count() const {
    return strip_->TabCount();
}

Object* Tabs::Item(std::int32_t index) const {
    return strip_->TabAt(index);
}

std::optional<Variant> Tabs::Property(std::wstring_view name) const {
    if (SameName(name, L"Count"))
        return Variant(Count());
    return std::nullopt;
}

// --- Tab strip -------------------------------------------------------------------------------

TabStrip::TabStrip(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE, nullptr) {
    SetId(0);
}

Tab& TabStrip::AddTab(std::wstring caption) {
    tabs_.push_back(std::make_unique<Tab>(*this, TabCount() + 1, std::move(caption)));
    Tab& tab = *tabs_.back();
    if (HWND window = hWnd()) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tab.caption_.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab.index_ - 1),
                     reinterpret_cast<LPARAM>(&item));
    }
    if (selected_ == 0) {
        Select(1);
    }
    return tab;
}

Tab* TabStrip::TabAt(std::int32_t index) const {
    return index >= 1 && index <= TabCount() ? tabs_[static_cast<size_t>(index - 1)].get()
                                             : nullptr;
}

void TabStrip::Select(std::int32_t index) {
    if (index < 1 || index > TabCount() || index == selected_) {
        return;
    }
    selected_ = index;
    if (HWND window = hWnd()) {
        SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
    }
    Raise(hWnd(), OnClick);
}

void TabStrip::ShowCaption(const Tab& tab) const {
    if (HWND window = hWnd()) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        std::wstring text = tab.caption_;
        item.pszText = text.data();
        SendMessageW(window, TCM_SETITEMW, static_cast<WPARAM>(tab.index_ - 1),
                     reinterpret_cast<LPARAM>(&item));
    }
}

void TabStrip::CreateWindowIn(HWND parent) {
    HWND window =
        CreateIntrinsicWindow(ControlKind::TabStrip, parent, WS_TABSTOP | WS_CLIPSIBLINGS, 0);
    if (!window) {
        return;
    }
    for (const auto& tab : tabs_) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tab->caption_.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab->index_ - 1),
                     reinterpret_cast<LPARAM>(&item));
    }
    if (selected_ > 0) {
        SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(selected_ - 1), 0);
    }
}

RECT TabStrip::ClientPixels() const {
    RECT bounds = PixelBounds();
    if (HWND window = hWnd()) {
        RECT client{};
        GetClientRect(window, &client);
        SendMessageW(window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&client));
        OffsetRect(&client, bounds.left, bounds.top);
        return client;
    }
    return bounds;
}

bool TabStrip::OnReflectedNotify(NMHDR& header, LRESULT& result) {
    result = 0;
    if (header.code != static_cast<UINT>(TCN_SELCHANGE)) {
        return false;
    }
    const auto shown = static_cast<std::int32_t>(SendMessageW(hWnd(), TCM_GETCURSEL, 0, 0));
    Select(shown + 1);
    return true;
}

std::optional<Variant> TabStrip::Property(std::wstring_view name) const {
    if (SameName(name, L"Tabs"))
        return Variant(static_cast<Object*>(&collection_));
    if (SameName(name, L"SelectedItem"))
        return Variant(static_cast<Object*>(TabAt(selected_)));
    const RECT client = ClientPixels();
    const auto x = [&](int pixels) { return Parent()->TwipsToScaleX(PixelsToTwipsX(pixels)); };
    const auto y = [&](int pixels) { return Parent()->TwipsToScaleY(PixelsToTwipsY(pixels)); };
    if (SameName(name, L"ClientLeft"))
        return Variant(x(client.left));
    if (SameName(name, L"ClientTop"))
        return Variant(y(client.top));
    if (SameName(name, L"ClientWidth"))
        return Variant(x(client.right - client.left));
    if (SameName(name, L"ClientHeight"))
        return Variant(y(client.bottom - client.top));
    return IntrinsicControl::Property(name);
}

} // namespace runtime
