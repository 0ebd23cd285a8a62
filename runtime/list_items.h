// The items of a list box or a combo box: kept by the control (so they exist before its window
// and survive it) and mirrored into the window with the messages of its kind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

class ListItems {
public:
    struct Messages {
        UINT add, insert, remove, reset, getSelection, setSelection;
    };
    static constexpr Messages kListBox{LB_ADDSTRING,    LB_INSERTSTRING, LB_DELETESTRING,
                                       LB_RESETCONTENT, LB_GETCURSEL,    LB_SETCURSEL};
    static constexpr Messages kComboBox{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,
                                        CB_RESETCONTENT, CB_GETCURSEL,    CB_SETCURSEL};

    explicit ListItems(const Messages& messages) : messages_(messages) {}

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    // Item `index` from 0; empty out of range.
    std::wstring Item(std::int32_t index) const;
    const std::vector<std::wstring>& Items() const noexcept { return items_; }
    // Adds at `index` (at the end when out of range).
    void Add(HWND window, std::wstring item, std::int32_t index = -1);
    void Remove(HWND window, std::int32_t index);
    void Clear(HWND window);
    // The chosen item from 0, -1 for none.
    std::int32_t Index() const noexcept { return index_; }
    // Chooses an item; false when the index is out of range or already chosen.
    bool Choose(HWND window, std::int32_t index);
    // Takes the selection the window shows (after the user chose); true when it changed.
    bool TakeFromWindow(HWND window);
    // Puts the items and the selection into a new window.
    void Fill(HWND window) const;
    // Replaces every item.
    void Assign(HWND window, std::vector<std::wstring> items);

private:
    Messages messages_;
    std::vector<std::wstring> items_;
    std::int32_t index_ = -1;
};

} // namespace runtime
