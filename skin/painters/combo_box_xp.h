// cComboBoxXP: paints a combo box's border and drop-down button in the XP style.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>

namespace skin {

// Short-lived: the engine creates one per repaint, sets the public members and calls
// DrawComboBox once, on a DC of the combo box. A combo box with an edit field has that child
// moved inside the new border at every draw.
class cComboBoxXP : public PaintTarget {
public:
    VisualState State{}; // hot, pressed and disabled looks; any other state: normal
    skin::ColorScheme ColorScheme{};

    void DrawComboBox();

private:
    // The colours of one draw.
    struct StateColours {
        COLORREF gradientLeft;
        COLORREF gradientRight;
        COLORREF buttonFrame;
        COLORREF border;
        COLORREF chevron;
    };

    void SetSchemeColors();
    void PlaceEdit();
    StateColours ChooseColours();
    void DrawBox(int left, int top, int width, int height, COLORREF colour);
    void DrawButtonFace(StateColours& colours);
    void DrawDropArrow(int x, int y, COLORREF colour);

    RECT client_{};
    COLORREF BorderBaseColor{}; // translated; black for schemes without one
    COLORREF DisabledBaseColor{};
    COLORREF ButtonColor1{};
    COLORREF ButtonColor2{};
    COLORREF ButtonColor3{};
    COLORREF ButtonColor4{};
    COLORREF ButtonColor5{};
    COLORREF ButtonColor6{};
};

} // namespace skin
