// cTextBoxXP: the flat border of text boxes and the other bordered kinds. Colours are
// 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/text_box_xp.h"

#include "skin/draw/functions.h"

namespace skin {

using namespace Functions;

// The scheme's border base is washed by 95, its disabled border by 80.

void cTextBoxXP::DrawTextBoxXP() {
    const RECT outline{ILeft, ITop, IRight, IBottom};
    SetSchemeColors();
    switch (State) {
    case VisualState::Normal:
    case VisualState::Hot:
    case VisualState::Focused:
    case VisualState::Pressed:
    case VisualState::Released: // a control that was just clicked keeps its normal border
        FrameRectColor(outline, WashColor(TranslateColor(BorderBaseColor), 95), hdc);
        break;
    case VisualState::Disabled:
        FrameRectColor(outline, WashColor(TranslateColor(DisabledBaseColor), 80), hdc);
        break;
    default: // a code outside 0 to 5 draws nothing
        break;
    }
}

void cTextBoxXP::SetSchemeColors() {
    // Unknown schemes keep both colours black.
    const SchemeBase base = SchemeBaseColors(ColorScheme);
    BorderBaseColor = base.Border;
    DisabledBaseColor = base.Disabled;
}

} // namespace skin
