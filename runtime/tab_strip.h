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

    // "Caption", "Index", "Selected" (writable: true selects the tab).
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

private:
    friend class TabStrip;
    TabStrip* strip_;
    std::int32_t index_;
    std::wstring caption_;
};

class Tabs : public Object {
public:
    explicit Tabs(TabStrip& strip) : strip_(&strip) {}
    std::int32_t Count() const override;
    Object* Item(std::int32_t index) const override;
    std::optional<Variant> Property(std::wstring_view name) const override;

private:
    TabStrip* strip_;
};

class TabStrip : public IntrinsicControl {
public:
    TabStrip(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"TabStrip"; }

    Tab& AddTab(std::wstring caption);
    std::int32_t TabCount() const noexcept { return static_cast<std::int32_t>(tabs_.size()); }
    // Tab `index` from 1; null out of range.
    Tab* TabAt(std::int32_t index) const;
    // The selected tab from 1; 0 while there is none.
    std::int32_t SelectedIndex() const noexcept { return selected_; }
    // Selects a tab and raises Click when the selection changes.
    void Select(std::int32_t index);

    // The client area below the tab row, in the container's client pixels.
    RECT ClientPixels() const;

    // Adds "Tabs", "SelectedItem", "ClientLeft", "ClientTop", "ClientWidth", "ClientHeight".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool OnReflectedNotify(NMHDR& header, LRESULT& result) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    friend class Tab;
    void ShowCaption(const Tab& tab) const;

    std::vector<std::unique_ptr<Tab>> tabs_;
    std::int32_t selected_ = 0;
    mutable Tabs collection_{*this};
};

} // namespace runtime
