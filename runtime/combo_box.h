// The combo box: a system combo box under its kind's class, Style 0 (drop-down with an edit
// field), 1 (simple: the list always shown) or 2 (drop-down list, no edit field). Items are
// added with AddItem; ListIndex is the chosen item (-1 none); Text is the edit field's or the
// chosen item's text.
#pragma once

#include "runtime/intrinsic.h"
#include "runtime/list_items.h"

namespace runtime {

class ComboBox : public IntrinsicControl {
public:
    ComboBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ComboBox"; }

    std::int32_t Style = 0; // read when the window is made

    void AddItem(std::wstring item, std::int32_t index = -1);
    void RemoveItem(std::int32_t index);
    void Clear();
    std::int32_t ListCount() const noexcept { return items_.Count(); }
    std::wstring List(std::int32_t index) const { return items_.Item(index); }
    std::int32_t ListIndex() const noexcept { return items_.Index(); }
    // Chooses an item; raises Click when the choice changes.
    void SetListIndex(std::int32_t index);
    std::wstring Text() const;

    std::function<void()> OnChange;   // the edit field's text changed
    std::function<void()> OnDropDown; // the list is about to drop

    // Adds "Text", "Style", "ListCount", "ListIndex", "List" (the chosen item's text).
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

protected:
    ComboBox(Container& parent, std::wstring name, ControlKind kind);
    void CreateWindowIn(HWND parent) override;
    RECT WindowBounds() const override;
    ListItems& Items() noexcept { return items_; }

private:
    ControlKind kind_;
    ListItems items_{ListItems::kComboBox};
};

} // namespace runtime
