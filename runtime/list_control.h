// What the list box and the combo box share: items kept by the control (so they exist before
// its window and survive it) and mirrored into its window, added with AddItem, ListIndex the
// chosen item (-1 none).
#pragma once

#include "runtime/intrinsic.h"
#include "runtime/list_items.h"

namespace runtime {

class ListControl : public IntrinsicControl {
public:
    void AddItem(std::wstring item, std::int32_t index = -1) {
        items_.Add(hWnd(), std::move(item), index);
    }
    void RemoveItem(std::int32_t index) { items_.Remove(hWnd(), index); }
    void Clear() { items_.Clear(hWnd()); }
    std::int32_t ListCount() const noexcept { return items_.Count(); }
    // Item `index` from 0; empty out of range.
    std::wstring List(std::int32_t index) const { return items_.Item(index); }
    std::int32_t ListIndex() const noexcept { return items_.Index(); }
    // Chooses an item; raises Click when the choice changes.
    virtual void SetListIndex(std::int32_t index) = 0;

    // Adds "ListCount" (read only), "ListIndex".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    ListControl(Container& parent, std::wstring name, ControlKind kind,
                const ListItems::Messages& messages)
        : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW), kind_(kind),
          items_(messages) {}

    // The kind of window the control makes.
    ControlKind ListKind() const noexcept { return kind_; }
    ListItems& Items() noexcept { return items_; }

private:
    ControlKind kind_;
    ListItems items_;
};

} // namespace runtime
