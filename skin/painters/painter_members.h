// The members a caller sets that several painters share, each group declared once: the window
// and DC, an item's rectangle, a range control's position, the font of item captions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace skin {

// The window a painter draws and the DC it draws on, both the caller's.
struct PaintTarget {
    HWND hwnd{};
    HDC hdc{};
};

// An item's rectangle in the window's client pixels, right and bottom exclusive.
struct ItemRectMembers {
    std::int32_t ITop{};
    std::int32_t IBottom{};
    std::int32_t ILeft{};
    std::int32_t IRight{};

    RECT ItemRect() const noexcept { return RECT{ILeft, ITop, IRight, IBottom}; }
    void SetItemRect(const RECT& rect) noexcept {
        ITop = rect.top;
        IBottom = rect.bottom;
        ILeft = rect.left;
        IRight = rect.right;
    }
};

// A range control's position as the control gives it, and its direction.
struct RangeMembers {
    std::int16_t Min{};
    std::int16_t Max{};
    std::int16_t Value{};
    std::uint8_t Orientation{}; // 0 horizontal, anything else vertical

    bool Vertical() const noexcept { return Orientation != 0; }
};

// The font item captions are drawn in.
struct ItemFontMembers {
    std::wstring ItemFont;
    std::int16_t ItemSize{}; // points
    std::int16_t ItemItalic{};
    std::int16_t ItemUnderline{};
};

} // namespace skin
