// cFrameXP: repaints a frame (group box) with a flat, rounded XP border and its caption.
#pragma once

#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace skin {

// Short-lived: the engine creates one per repaint, copies the frame's properties into the
// public members and calls DrawFrame once, on a DC of the frame window. The control's etched
// border and caption vanish under the back colour; the window gets notched corners.
class cFrameXP : public PaintTarget {
public:
    std::int16_t FontItalic{};    // non-zero: italic caption
    std::int16_t FontUnderline{}; // non-zero: underlined caption
    std::int16_t FontSize{};      // points
    std::wstring FrameFont;
    std::wstring FrameCaption;
    COLORREF ForeColor{};         // caption colour; may be a system colour
    COLORREF BackColor{};         // frame background; may be a system colour
    std::int32_t CaptionHeight{}; // pixels, computed by DrawFrame

    void DrawFrame();

private:
    void DrawCaption();
    void DrawBorder(RECT& rect);
    void ClearEdges(RECT& rect);

    RECT client_{};
};

} // namespace skin
