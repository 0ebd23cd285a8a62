// List and combo box items.
#include "runtime/list_items.h"

namespace runtime {

std::wstring ListItems::Item(std::int32_t index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : std::wstring();
}

void ListItems::Add(HWND window, std::wstring item, std::int32_t index) {
    // An index below 0 or past the end appends: with 3 items, -1 or 7 becomes 3.
    if (index < 0 || index > Count()) {
        index = Count();
    }
    if (window) {
        SendMessageW(window, messages_.insert, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(item.c_str()));
    }
    items_.insert(items_.begin() + index, std::move(item));
    // The chosen item moves down when an item goes in at or above it: chosen 2, insert at 1,
    // chosen becomes 3; a choice of -1 stays, as index is at least 0 here.
    if (index_ >= index) {
        ++index_;
    }
}

void ListItems::Remove(HWND window, std::int32_t index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    if (window) {
        SendMessageW(window, messages_.remove, static_cast<WPARAM>(index), 0);
    }
    items_.erase(items_.begin() + index);
    // Removing the chosen item clears the choice; removing one above it moves it up by one.
    if (index_ == index) {
        index_ = -1;
    } else if (index_ > index) {
        --index_;
    }
}

void ListItems::Clear(HWND window) {
    if (window) {
        SendMessageW(window, messages_.reset, 0, 0);
    }
    items_.clear();
    index_ = -1;
}

void ListItems::Assign(HWND window, std::vector<std::wstring> items) {
    // Clear empties the window and sets the choice to -1 before the new items go in, so Fill sends
    // no selection into them.
    Clear(window);
    items_ = std::move(items);
    if (window) {
        Fill(window);
    }
}

bool ListItems::Choose(HWND window, std::int32_t index) {
    // -1 is accepted and clears the choice.
    if (index < -1 || index >= Count() || index == index_) {
        return false;
    }
    index_ = index;
    if (window) {
        SendMessageW(window, messages_.setSelection, static_cast<WPARAM>(index), 0);
    }
    return true;
}

bool ListItems::TakeFromWindow(HWND window) {
    const auto shown =
        static_cast<std::int32_t>(SendMessageW(window, messages_.getSelection, 0, 0));
    // Any negative answer (the system's error value when nothing is selected) becomes -1.
    const std::int32_t index = shown < 0 ? -1 : shown;
    if (index == index_) {
        return false;
    }
    index_ = index;
    return true;
}

void ListItems::Fill(HWND window) const {
    // Each item is appended in order, so the window's items should be empty first.
    for (const std::wstring& item : items_) {
        SendMessageW(window, messages_.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(window, messages_.setSelection, static_cast<WPARAM>(index_), 0);
}

} // namespace runtime
