// The XP look of a tab strip, drawn over the control's own painting: one call redraws the tab
// that was current before, the tab that is current now and the frame of the page area; or,
// after the control has painted itself whole, every tab and the frame.
#pragma once

#include "skin/draw/looks.h"
#include "skin/painters/painter_members.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace skin {

class SolidLines;

// Set by the caller before DrawTabStrip; the tabs' captions in the item font.
class cTabStripXP : public PaintTarget, public ItemFontMembers {
public:
    std::int16_t CurrentItem{};
    std::int16_t LastItem{};
    std::int16_t CleanItem{}; // non-zero: an unselected current tab is drawn plain, not hot
    // Non-zero: every tab is drawn, the unselected ones plain in index order and then the
    // selected one, and then the page frame (what the control's own paint leaves to be drawn
    // over); CurrentItem, LastItem and CleanItem are not read.
    std::int16_t WholeStrip{};
    skin::ColorScheme ColorScheme{};

    void DrawTabStrip();

private:
    enum class Look { Plain, Hot, Selected };

    // The tab that was current, the one that is, and the page frame.
    void DrawChangedItems();
    void DrawWholeStrip();
    // One tab in a look, its frame, image and caption; a selected tab on white.
    void DrawItem(int index, Look look);

    // The tab being drawn; DrawItemImage narrows it from the left for the caption.
    bool ReadItemRect(int index);
    void DrawItemBack();
    void DrawItemFrame(Look look);
    void DrawItemImage(int index, bool selected);
    void DrawItemCaption(int index);
    void DrawPane();

    int GetItemImage(int index) const;
    std::wstring GetItemText(int index) const;

    SolidLines* lines_ = nullptr; // for the length of one DrawTabStrip
    int selected_ = -1;
    int count_ = 0;
    RECT item_{};
};

} // namespace skin
