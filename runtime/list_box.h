// The list box: a system list box under its kind's class, with a sunken edge, items added with
// AddItem, ListIndex the chosen item (-1 none), Click when the choice changes.
#pragma once

#include "runtime/intrinsic.h"
#include "runtime/list_items.h"

namespace runtime {

class ListBox : public IntrinsicControl {
public:
    ListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ListBox"; }

    void AddItem(std::wstring item, std::int32_t index = -1);
    void RemoveItem(std::int32_t index);
    void Clear();
    std::int32_t ListCount() const noexcept { return items_.Count(); }
    std::wstring List(std::int32_t index) const { return items_.Item(index); }
    std::int32_t ListIndex() const noexcept { return items_.Index(); }
    // Chooses an item; raises Click when the choice changes.
    void SetListIndex(std::int32_t index);

    // Adds "Text" (the chosen item), "ListCount", "ListIndex".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

protected:
    ListBox(Container& parent, std::wstring name, ControlKind kind);
    void CreateWindowIn(HWND parent) override;
    ListItems& Items() noexcept { return items_; }
    // The choice changed (by the user or by code).
    virtual void Chosen() { Raise(hWnd(), OnClick); }

private:
    ControlKind kind_;
    ListItems items_{ListItems::kListBox};
};

} // namespace runtime
