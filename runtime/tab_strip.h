// The tab strip: a system tab control under the class "TabStrip20WndClass", with the control
// ID 0 (the system control sends WM_DRAWITEM with its own ID, and readers of that message act
// on 0 only), a collection of tabs, and the client area below the tab row reported in its
// container's scale ("ClientLeft", "ClientTop", "ClientWidth", "ClientHeight").
#pragma once

#include "runtime/intrinsic.h"

#include <memory>
#include <vector>

namespace runtime {

class TabStrip;

class Tab : public Object {
public:
    Tab(TabStrip& strip, std::int32_t index, std::wstring caption)
        : strip_(&strip), index_(index), caption_(std::move(caption)) {}

    std::int32_t Index() const noexcept { return index_; }
    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    bool Selected() const;
    // True selects the tab; false does nothing (another tab's selection deselects this one).
    void SetSelected(bool selected);

    // "Caption", "Index" (read only), "Selected".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

private:
    friend class TabStrip;
    TabStrip* strip_;
    std::int32_t index_;
    std::wstring caption_;
};

class TabStrip : public IntrinsicControl {
public:
    TabStrip(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"TabStrip"; }

    Tab& AddTab(std::wstring caption);
    std::int32_t TabCount() const { return tabs_.Count(); }
    // Tab `index` from 1; null out of range.
    Tab* TabAt(std::int32_t index) const { return tabs_.Item(index); }
    // The tabs as the object model's collection.
    Items<Tab>& Tabs() const noexcept { return tabs_; }
    // The selected tab from 1; 0 while there is none.
    std::int32_t SelectedIndex() const noexcept { return selected_; }
    // Selects a tab and raises Click when the selection changes.
    void Select(std::int32_t index);

    // The client area below the tab row, in the container's client pixels.
    RECT ClientPixels() const;

    // Adds "Tabs", "SelectedItem", "ClientLeft", "ClientTop", "ClientWidth", "ClientHeight"
    // (in the container's scale), all read only.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedNotify(NMHDR& header, LRESULT& result) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    friend class Tab;
    void ShowCaption(const Tab& tab) const;

    mutable Items<Tab> tabs_;
    std::int32_t selected_ = 0;
};

} // namespace runtime
