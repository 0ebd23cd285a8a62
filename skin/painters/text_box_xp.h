// cTextBoxXP: the flat XP border of a control whose own border was removed, drawn on its parent.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Short-lived: the engine creates one per repaint, sets the public members and calls
// DrawTextBoxXP once, on a DC of the control's parent. The outline rectangle is the control's
// rectangle in the parent's client pixels grown by one pixel on every side, so the frame lies
// just outside the control.
class cTextBoxXP : public PaintTarget, public ItemRectMembers {
public:
    VisualState State{}; // disabled: the disabled border; any other state of the six: normal
    skin::ColorScheme ColorScheme{};

    void DrawTextBoxXP();

private:
    void SetSchemeColors();

    // System colours are kept untranslated and resolved when drawing.
    COLORREF BorderBaseColor{};
    COLORREF DisabledBaseColor{};
};

} // namespace skin
