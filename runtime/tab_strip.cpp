// Tab strips and their tabs.
#include "runtime/tab_strip.h"

#include "runtime/container.h"

namespace runtime {

// --- Tabs ------------------------------------------------------------------------------------

void Tab::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    // The strip sends the new caption only when its window exists; CreateWindowIn uses caption_
    // otherwise.
    strip_->ShowCaption(*this);
}

bool Tab::Selected() const {
    // The selection is held only by the strip, so a tab is selected exactly when its index matches
    // SelectedIndex.
    return strip_->SelectedIndex() == index_;
}

void Tab::SetSelected(bool selected) {
    if (selected) {
        // Selecting the tab already selected is ignored by Select, so Click is not raised again.
        strip_->Select(index_);
    }
}

using TabRows = Rows<Tab>;
constexpr PropertyRow kTabRows[] = {
    TabRows::String<&Tab::Caption, &Tab::SetCaption>(L"Caption"),
    TabRows::Int32<&Tab::Index>(L"Index"),
    TabRows::Bool<&Tab::Selected, &Tab::SetSelected>(L"Selected"),
};
constinit const PropertyTable Tab::kProperties{kTabRows, &Object::kProperties};

// --- Tab strip -------------------------------------------------------------------------------

TabStrip::TabStrip(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {
    SetId(0);
}

Tab& TabStrip::AddTab(std::wstring caption) {
    // Tabs are numbered from 1 in the order added, and each is inserted at zero-based index_ - 1,
    // the end of the row.
    Tab& tab = tabs_.Add(std::make_unique<Tab>(*this, TabCount() + 1, std::move(caption)));
    if (HWND window = hWnd()) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tab.caption_.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab.index_ - 1),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The first tab added becomes the selection and raises Click; later tabs leave the selection
    // alone.
    if (selected_ == 0) {
        Select(1);
    }
    return tab;
}

void TabStrip::Select(std::int32_t index) {
    // An index outside 1..TabCount or equal to the current one is ignored, so Click is raised only
    // on a real change.
    if (index < 1 || index > TabCount() || index == selected_) {
        return;
    }
    selected_ = index;
    // The window is updated before Click is raised, so handlers see the new tab showing.
    if (HWND window = hWnd()) {
        SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
    }
    Raise(hWnd(), OnClick);
}

void TabStrip::ShowCaption(const Tab& tab) const {
    if (HWND window = hWnd()) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // The caption is copied because tab is const here and pszText needs a writable pointer.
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
    // Tabs added before the window existed are inserted now, in index order.
    for (const auto& tab : tabs_) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tab->caption_.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab->index_ - 1),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The selection is sent directly rather than through Select, so making the window raises no
    // Click.
    if (selected_ > 0) {
        SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(selected_ - 1), 0);
    }
}

RECT TabStrip::ClientPixels() const {
    RECT bounds = PixelBounds();
    if (HWND window = hWnd()) {
        RECT client{};
        GetClientRect(window, &client);
        // TCM_ADJUSTRECT with FALSE shrinks the strip's client rectangle to the area below the tab
        // row; the offset then moves it from the strip's own coordinates into the container's
        // pixels.
        SendMessageW(window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&client));
        OffsetRect(&client, bounds.left, bounds.top);
        return client;
    }
    // With no window, the whole bounds are reported, since the tab row's height is unknown.
    return bounds;
}

bool TabStrip::OnReflectedNotify(NMHDR& header, LRESULT& result) {
    result = 0;
    // Any other notification is left unhandled, with result 0.
    if (header.code != static_cast<UINT>(TCN_SELCHANGE)) {
        return false;
    }
    const auto shown = static_cast<std::int32_t>(SendMessageW(hWnd(), TCM_GETCURSEL, 0, 0));
    // The control's zero-based selection is turned into an index from 1; Select raises Click only
    // if it changed.
    Select(shown + 1);
    return true;
}

namespace {

using StripRows = Rows<TabStrip>;

Object* TabsOf(const TabStrip& strip) {
    return &strip.Tabs();
}
Object* SelectedOf(const TabStrip& strip) {
    // With no selection TabAt(0) is out of range, so SelectedItem is null.
    return strip.TabAt(strip.SelectedIndex());
}
// The client area's edges in the container's scale.
double ClientX(const TabStrip& strip, int pixels) {
    // Pixels become twips, then the container's scale; widths and heights go through the same
    // conversion as edges.
    return strip.Parent()->TwipsToScaleX(PixelsToTwipsX(pixels));
}
double ClientY(const TabStrip& strip, int pixels) {
    return strip.Parent()->TwipsToScaleY(PixelsToTwipsY(pixels));
}
double ClientLeft(const TabStrip& strip) {
    return ClientX(strip, strip.ClientPixels().left);
}
double ClientTop(const TabStrip& strip) {
    return ClientY(strip, strip.ClientPixels().top);
}
double ClientWidth(const TabStrip& strip) {
    const RECT r = strip.ClientPixels();
    return ClientX(strip, r.right - r.left);
}
double ClientHeight(const TabStrip& strip) {
    const RECT r = strip.ClientPixels();
    return ClientY(strip, r.bottom - r.top);
}

constexpr PropertyRow kStripRows[] = {
    StripRows::Object<&TabsOf>(L"Tabs"),
    StripRows::Object<&SelectedOf>(L"SelectedItem"),
    StripRows::Double<&ClientLeft>(L"ClientLeft"),
    StripRows::Double<&ClientTop>(L"ClientTop"),
    StripRows::Double<&ClientWidth>(L"ClientWidth"),
    StripRows::Double<&ClientHeight>(L"ClientHeight"),
};

} // namespace

constinit const PropertyTable TabStrip::kProperties{kStripRows, &IntrinsicControl::kProperties};

} // namespace runtime
