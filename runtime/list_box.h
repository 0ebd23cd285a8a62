// The list box: a system list box under its kind's class, with a sunken edge, items added with
// AddItem, ListIndex the chosen item (-1 none), Click when the choice changes.
#pragma once

#include "runtime/list_control.h"

namespace runtime {

class ListBox : public ListControl {
public:
    ListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ListBox"; }

    void SetListIndex(std::int32_t index) override;

    // The chosen item's text; empty while none is chosen.
    std::wstring Text() const { return List(ListIndex()); }

    // Adds "Text" (read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    ListBox(Container& parent, std::wstring name, ControlKind kind);
    void CreateWindowIn(HWND parent) override;
    // The choice changed (by the user or by code).
    virtual void Chosen() { Raise(hWnd(), OnClick); }
};

} // namespace runtime
