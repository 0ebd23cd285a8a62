// cTextBoxXP: the flat border of text boxes and the other bordered kinds. Colours are
// 0x00BBGGRR, written #RRGGBB beside each value.
#include "skin/painters/text_box_xp.h"

#include "skin/draw/functions.h"

namespace skin {

using namespace Functions;

namespace {

// Base colours by scheme 1 to 4: the border, washed by 95, and the disabled border, washed
// by 80. Scheme 1 takes the system's highlight and grey text.
struct BaseColours {
    COLORREF border;
    COLORREF disabled;
};
constexpr BaseColours kBases[4] = {
    {SysHighlight, SysGrayText},                    // system colours
    {RGB(0x31, 0x6A, 0xC5), RGB(0xAC, 0xA8, 0x99)}, // #316AC5, #ACA899
    {RGB(0x93, 0xA0, 0x70), RGB(0xAC, 0xA8, 0x99)}, // #93A070, #ACA899
    {RGB(0x7F, 0x9D, 0xB9), RGB(0xAC, 0xA8, 0x99)}, // #7F9DB9, #ACA899
};

} // namespace

void cTextBoxXP::DrawTextBoxXP() {
    const RECT outline{ILeft, ITop, IRight, IBottom};
    SetSchemeColors();
    switch (State) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5: // released: a control that was just clicked keeps its normal border
        FrameRectColor(outline, WashColor(TranslateColor(BorderBaseColor), 95), hdc);
        break;
    case 4:
        FrameRectColor(outline, WashColor(TranslateColor(DisabledBaseColor), 80), hdc);
        break;
    default:
        break;
    }
}

void cTextBoxXP::SetSchemeColors() {
    // Unknown schemes keep both colours black.
    if (ColorScheme >= WindowsSystemColors && ColorScheme <= SilverTheme) {
        BorderBaseColor = kBases[ColorScheme - 1].border;
        DisabledBaseColor = kBases[ColorScheme - 1].disabled;
    }
}

} // namespace skin
