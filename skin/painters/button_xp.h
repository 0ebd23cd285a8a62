// cButtonXP: paints a command button's face, border and rounded corners in the XP style.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

class SolidLines;

// Short-lived: the engine creates one per repaint, sets the public members and calls
// DrawButtonXP once. An enabled button is drawn in two passes: the face pass (PreDraw set) into
// the engine's off-screen buffer, then, over the button's own painting, the border pass on the
// window. The button's caption, picture and focus rectangle are never drawn here.
class cButtonXP : public PaintTarget {
public:
    std::int16_t Enabled{}; // 0: disabled; any other value: enabled
    std::int16_t Focused{}; // non-zero: the button has the keyboard focus
    std::int16_t Down{};    // only -1 counts as pressed
    std::int16_t Over{};    // non-zero: the mouse is over the button
    std::int16_t PreDraw{}; // non-zero: face pass; 0: border pass
    skin::ColorScheme ColorScheme{};

    void DrawButtonXP();

    // The eleven state colours of one scheme.
    struct Palette {
        COLORREF BorderColor;
        COLORREF HotFrameColor;
        COLORREF HotBottomColor;
        COLORREF HotTopColor;
        COLORREF HotTopInnerColor;
        COLORREF HotSideColor;
        COLORREF FocusFrameColor;
        COLORREF FocusBottomColor;
        COLORREF FocusTopColor;
        COLORREF FocusTopInnerColor;
        COLORREF FocusSideColor;
    };

private:
    enum class Look { Normal, Focused, Hot, Pressed };

    void SetSchemeColors();
    Look PickLook() const;
    void DrawFace(SolidLines& lines, Look look);
    void DrawInnerBorder(SolidLines& lines, Look look);
    void DrawOuterRing(SolidLines& lines);
    void DrawDisabledBorder(SolidLines& lines);
    void CutCorners();

    RECT client_{};
    COLORREF FaceColor{};
    Palette palette_{}; // black until SetSchemeColors loads a known scheme
};

} // namespace skin
