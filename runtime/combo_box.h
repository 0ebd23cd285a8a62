// The combo box: a system combo box under its kind's class, Style 0 (drop-down with an edit
// field), 1 (simple: the list always shown) or 2 (drop-down list, no edit field). Items are
// added with AddItem; ListIndex is the chosen item (-1 none); Text is the edit field's or the
// chosen item's text.
#pragma once

#include "runtime/list_control.h"

namespace runtime {

class ComboBox : public ListControl {
public:
    ComboBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ComboBox"; }

    std::int32_t Style = 0; // read when the window is made

    void SetListIndex(std::int32_t index) override;
    std::wstring Text() const;
    // The edit field's text (a drop-down list has none of its own).
    void SetText(std::wstring text) { SetCaption(std::move(text)); }
    // The chosen item's text.
    std::wstring ChosenItem() const { return List(ListIndex()); }

    std::function<void()> OnChange;   // the edit field's text changed
    std::function<void()> OnDropDown; // the list is about to drop

    // Adds "Text", "Style" (read only), "List" (the chosen item's text, read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    ComboBox(Container& parent, std::wstring name, ControlKind kind);
    void CreateWindowIn(HWND parent) override;
    RECT WindowBounds() const override;
};

} // namespace runtime
