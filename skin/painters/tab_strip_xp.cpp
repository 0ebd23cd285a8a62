// cTabStripXP: plain, hot and selected tabs, their images and captions, and the page frame.
#include "skin/painters/tab_strip_xp.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/painters/painter_support.h"

#include <commctrl.h>

#include <cwchar>

namespace skin {

namespace {

using namespace Functions;

// Frame colours of an unselected tab: olive green has its own, every other scheme the blue set.
struct FrameColours {
    COLORREF Side;    // S: top edge of a plain tab and both sides of every tab
    COLORREF HotBand; // H: the orange band of hot and selected tabs
    COLORREF Corner1; // c1..c3: the rounded corners of a plain tab
    COLORREF Corner2;
    COLORREF Corner3;
};
enum FrameSet { OtherSchemes, OliveGreen };
constexpr FrameColours kFrame[] = {
    /* OtherSchemes */ {RGB(0x91, 0xA7, 0xB4),  // #91A7B4
                        RGB(0xFF, 0xC7, 0x3C),  // #FFC73C
                        RGB(0xD0, 0xD6, 0xD0),  // #D0D6D0
                        RGB(0xA9, 0xB9, 0xBF),  // #A9B9BF
                        RGB(0xB6, 0xC4, 0xCD)}, // #B6C4CD
                                                /* OliveGreen */
    {RGB(0x9B, 0xAC, 0x9C),                     // #9BAC9C
     RGB(0xE3, 0x96, 0x58),                     // #E39658
     RGB(0xD7, 0xDB, 0xC4),                     // #D7DBC4
     RGB(0xB9, 0xB7, 0xB2),                     // #B9B7B2
     RGB(0xC5, 0xC3, 0xC1)},                    // #C5C3C1
};
// Hot and selected tabs share one orange rim and corners in every scheme.
constexpr COLORREF kHotRim = RGB(0xE6, 0x8B, 0x28);     // #E68B28
constexpr COLORREF kHotCorner1 = RGB(0xDD, 0xC2, 0x8D); // #DDC28D
constexpr COLORREF kHotCorner2 = RGB(0xE4, 0x97, 0x3C); // #E4973C
constexpr COLORREF kHotCorner3 = RGB(0xDD, 0xA1, 0x53); // #DDA153
// The silver tab background runs from white down to this.
constexpr COLORREF kSilverTop = RGB(0xFF, 0xFF, 0xFF);    // #FFFFFF
constexpr COLORREF kSilverBottom = RGB(0xC6, 0xC3, 0xD7); // #C6C3D7
// The page frame, the same in every scheme.
constexpr COLORREF kPaneBorder = RGB(0x91, 0x9B, 0x9C);  // #919B9C
constexpr COLORREF kPaneShadow1 = RGB(0xD0, 0xCE, 0xBF); // #D0CEBF
constexpr COLORREF kPaneShadow2 = RGB(0xE3, 0xE0, 0xD0); // #E3E0D0
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);       // #FFFFFF

constexpr int kTextCapacity = 255;

bool IsBlank(const std::wstring& text) {
    return text.find_first_not_of(L' ') == std::wstring::npos;
}

} // namespace

void cTabStripXP::DrawTabStrip() {
    selected_ = static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
    count_ = static_cast<int>(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
    if (WholeStrip == 0 &&
        (CurrentItem < 0 || CurrentItem >= count_ || LastItem < 0 || LastItem >= count_))
        return;
    // Every caption of this draw is written in one font, selected for the whole draw.
    SetBkMode(hdc, TRANSPARENT);
    const SelectedFont font =
        SelectItemFont(hdc, ItemSize, ItemItalic != 0, ItemFont, ItemUnderline != 0);
    // Lines and rows through the DC's brush: a pen for each of them cost more than the rest of
    // the draw.
    SolidLines lines(hdc);
    lines_ = &lines;
    if (WholeStrip != 0)
        DrawWholeStrip();
    else
        DrawChangedItems();
    lines_ = nullptr;
}

void cTabStripXP::DrawChangedItems() {
    if (selected_ != LastItem && ReadItemRect(LastItem))
        DrawItem(LastItem, Look::Plain);

    if (!ReadItemRect(CurrentItem))
        return;
    if (selected_ == CurrentItem)
        DrawItem(CurrentItem, Look::Selected);
    else
        DrawItem(CurrentItem, CleanItem != 0 ? Look::Plain : Look::Hot);
    DrawPane();
}

void cTabStripXP::DrawWholeStrip() {
    // The selected tab comes last: its frame stands out over its neighbours' edges.
    if (count_ <= 0)
        return;
    for (int i = 0; i < count_; ++i)
        if (i != selected_ && ReadItemRect(i))
            DrawItem(i, Look::Plain);
    if (selected_ >= 0 && selected_ < count_ && ReadItemRect(selected_))
        DrawItem(selected_, Look::Selected);
    DrawPane();
}

void cTabStripXP::DrawItem(int index, Look look) {
    if (look == Look::Selected) {
        // One pixel wider than the tab: the selected tab's frame stands a column further out.
        lines_->Fill(RECT{item_.left, item_.top, item_.right + 1, item_.bottom}, kWhite);
    } else {
        DrawItemBack();
    }
    DrawItemFrame(look);
    DrawItemImage(index, look == Look::Selected);
    DrawItemCaption(index);
}

bool cTabStripXP::ReadItemRect(int index) {
    RECT rect{};
    if (!SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&rect)))
        return false;
    item_ = rect;
    return true;
}

void cTabStripXP::DrawItemBack() {
    const auto [L, T, R, B] = item_;
    if (ColorScheme == SilverTheme) {
        VertexColor top{}, bottom{};
        ColorToVertex(top, kSilverTop);
        ColorToVertex(bottom, kSilverBottom);
        // The height is the tab's bottom coordinate, so the gradient runs on below the tab,
        // where the page frame covers it.
        DrawGradient(hdc, L, T, R - L, B, top, bottom, GradientVertical);
        return;
    }
    // A shaded face over the tab's bottom coordinate, one row lower than the tab itself: each
    // row the one-pixel line from L to R.
    const COLORREF base = FaceColor();
    for (int i = T; i <= B; ++i)
        lines_->Fill(RECT{L, i + 1, R + 1, i + 2}, OffsetColor(base, ShadeOffset(B, i)));
}

void cTabStripXP::DrawItemFrame(Look look) {
    const auto [L, T, R, B] = item_;
    const FrameColours& scheme = kFrame[ColorScheme == OliveGreenTheme ? OliveGreen : OtherSchemes];
    const int b = look == Look::Selected ? 2 : 0;
    const int xL = L - b + 1;
    const int xR = R + b - 1;
    const int y = T - b;

    switch (look) {
    case Look::Plain:
        lines_->Line(L + 1, T, R - 1, T, scheme.Side);
        break;
    case Look::Hot:
        lines_->Line(L + 1, T, R - 1, T, kHotRim);
        lines_->Line(L + 1, T + 1, R - 1, T + 1, scheme.HotBand);
        lines_->Line(L + 1, T + 2, R - 1, T + 2, scheme.HotBand);
        break;
    case Look::Selected:
        lines_->Line(L + 1, T - 2, R + 1, T - 2, kHotRim);
        lines_->Line(L + 1, T - 1, R + 1, T - 1, scheme.HotBand);
        lines_->Line(L, T, R + 2, T, scheme.HotBand);
        break;
    }
    lines_->Line(xL, T + 1, xL, B + 1, scheme.Side);
    lines_->Line(xR, T + 1, xR, B + 1, scheme.Side);

    const bool plain = look == Look::Plain;
    const COLORREF c1 = plain ? scheme.Corner1 : kHotCorner1;
    const COLORREF c2 = plain ? scheme.Corner2 : kHotCorner2;
    const COLORREF c3 = plain ? scheme.Corner3 : kHotCorner3;
    const COLORREF face = TranslateColor(SysButtonFace);
    const struct {
        int x, y;
        COLORREF colour;
    } corners[] = {
        {xL, y, face},   {xR, y, face},       {xL + 1, y, c1},     {xL + 2, y, c2},
        {xL, y + 1, c1}, {xL + 1, y + 1, c3}, {xL, y + 2, c2},     {xR - 1, y, c1},
        {xR - 2, y, c2}, {xR, y + 1, c1},     {xR - 1, y + 1, c3}, {xR, y + 2, c2},
    };
    for (const auto& pixel : corners)
        SetPixelV(hdc, pixel.x, pixel.y, pixel.colour);
}

void cTabStripXP::DrawItemImage(int index, bool selected) {
    const int image = GetItemImage(index);
    if (image < 0)
        return;
    const auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(hwnd, TCM_GETIMAGELIST, 0, 0));
    if (list == nullptr)
        return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    const int y = selected ? item_.top + (item_.bottom - item_.top - cy) / 2 : item_.top + 3;
    ImageList_Draw(list, image, hdc, item_.left + 6, y, ILD_TRANSPARENT);
    // The caption is centred in what is left right of the image.
    item_.left += cx + 7;
}

void cTabStripXP::DrawItemCaption(int index) {
    std::wstring text = GetItemText(index);
    if (IsBlank(text))
        return;
    RECT rect = item_;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void cTabStripXP::DrawPane() {
    RECT first{};
    SendMessageW(hwnd, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int B0 = first.bottom;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int CR = client.right;
    const int CB = client.bottom;

    lines_->Line(0, 0, 0, CB, SysButtonFace);
    lines_->Line(1, B0 + 1, 1, CB - 3, kPaneBorder);
    lines_->Line(1, CB - 3, CR, CB - 3, kPaneBorder);
    lines_->Line(1, CB - 2, CR, CB - 2, kPaneShadow1);
    lines_->Line(1, CB - 1, CR, CB - 1, kPaneShadow2);
    lines_->Line(CR - 3, B0 + 1, CR - 3, CB - 3, kPaneBorder);
    lines_->Line(CR - 2, B0, CR - 2, CB - 1, kPaneShadow1);
    lines_->Line(CR - 1, B0, CR - 1, CB - 1, kPaneShadow2);
    lines_->Line(1, B0 + 1, CR - 3, B0 + 1, kPaneBorder);

    // The selected tab opens into the page: two white rows under it.
    if (ReadItemRect(selected_)) {
        lines_->Line(item_.left, item_.bottom, item_.right + 1, item_.bottom, kWhite);
        lines_->Line(item_.left, item_.bottom + 1, item_.right + 1, item_.bottom + 1, kWhite);
    }
    // Right of the last tab the row under the tabs belongs to the background.
    if (ReadItemRect(count_ - 1))
        lines_->Line(item_.right, item_.bottom, CR, item_.bottom, SysButtonFace);
}

int cTabStripXP::GetItemImage(int index) const {
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    if (!SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&item)))
        return 0;
    return item.iImage;
}

std::wstring cTabStripXP::GetItemText(int index) const {
    wchar_t buffer[kTextCapacity + 1] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = kTextCapacity;
    if (!SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&item)))
        return {};
    // The control may answer with a pointer of its own instead of filling our buffer.
    const wchar_t* text = item.pszText != nullptr ? item.pszText : buffer;
    return std::wstring(text, wcsnlen(text, kTextCapacity));
}

} // namespace skin
