// How engines serve a list view: the ring round the list view on its parent, and its column
// header (the window served) in the XP look (cListViewXP), the item under the pointer hot.
#include "skin/engine/served.h"

#include "skin/draw/functions.h"
#include "skin/engine/route_support.h"
#include "skin/painters/list_view_xp.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace skin {

namespace {

struct Header final : KindState {
    // -1 none. It starts at none: starting at item 0 would make a first move onto item 0 no
    // change, and that item would not light up until the pointer had been elsewhere.
    std::int32_t hotItem = -1;
    RECT hotRect{};

    // The bottom of the band the header is cleaned and shaded down to: the hot item's, else
    // item 1's, else the client area's. An item rectangle the header would not give (empty)
    // counts as none, or the paint would clean a band of no height.
    LONG BandBottom(HWND header, const RECT& client) const {
        if (hotItem != -1 && !IsRectEmpty(&hotRect))
            return hotRect.bottom;
        RECT item{};
        if (SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)) != 0)
            return item.bottom;
        return client.bottom;
    }
};

std::optional<HWND> PrepareListView(Served& served, runtime::Control&, HWND window) {
    if (served.ide)
        return std::nullopt;
    Functions::RemoveBorders(window);
    return FindWindowExW(window, nullptr, L"msvb_lib_header", L"");
}

// The font and the captions are the list view's.
void PaintHeader(Served& served, HDC dc, const runtime::Control* control) {
    const Header& header = served.KindStateAs<Header>();
    RECT client{};
    GetClientRect(served.window, &client);
    auto painter = routes::On<cListViewXP>(dc, served.window);
    routes::SetItemFont(painter, properties::FontOf(*control));
    painter.Width = static_cast<std::int16_t>(client.right);
    painter.SetItemRect(header.hotRect);
    painter.State = served.state;
    const LONG bottom = header.BandBottom(served.window, client);
    painter.CleanHeaders(bottom);
    painter.DrawDownBorder(bottom);
    if (header.hotItem != -1)
        painter.DrawListView();
    std::vector<std::wstring> captions;
    properties::ForEachItem(*control, L"ColumnHeaders", [&](std::int32_t, runtime::Object* column) {
        const std::optional<runtime::Variant> text =
            column != nullptr ? column->Property(L"Text") : std::nullopt;
        captions.push_back(text ? runtime::AsString(*text) : std::wstring{});
    });
    painter.DrawCaptions(captions);
}

// True when the header item under the point changed; reads its rectangle.
bool HitTestHeader(Served& served, LPARAM lParam) {
    Header& header = served.KindStateAs<Header>();
    HDHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    SendMessageW(served.window, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    const std::int32_t item = info.iItem;
    SendMessageW(served.window, HDM_GETITEMRECT, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&header.hotRect));
    if (item == header.hotItem)
        return false;
    header.hotItem = item;
    return true;
}

void MoveHeader(Served& served, LPARAM lParam) {
    if (served.state == VisualState::Pressed || !HitTestHeader(served, lParam))
        return;
    served.state = VisualState::Hot;
    served.DrawControl();
    served.StartHoverTimer();
}

// The header is drawn without its hot item once the pointer has left, or once it is released.
void LeaveHeader(Served& served) {
    served.DrawControl();
    served.KindStateAs<Header>().hotItem = -1;
}

void ReleaseHeader(Served& served) {
    served.Invalidate();
    served.KindStateAs<Header>().hotItem = -1;
}

constexpr HoverRule kHeaderHover{&MoveHeader, &TickHot, &LeaveHeader, &ReleaseHeader};

} // namespace

const Serving kListViewServing{
    .prepare = &PrepareListView,
    .hover = &kHeaderHover,
    .paint = {PaintRoute{&PaintBorder, PaintOn::OutlineParent},
              PaintRoute{&PaintHeader, PaintOn::Window, NeedsControl::Yes}},
    .makeState = &MakeState<Header>};

} // namespace skin
