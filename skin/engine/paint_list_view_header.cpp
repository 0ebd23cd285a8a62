// The engine's paint route for a list view's column header (cListViewXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/list_view_xp.h"

#include <commctrl.h>

namespace skin {

void cVantrelEngine::PaintListViewHeader(HDC dc, const runtime::Control* control) {
    // The font and the captions are the list view's.
    RECT client{};
    GetClientRect(window_, &client);
    auto painter = routes::On<cListViewXP>(dc, window_);
    routes::SetItemFont(painter, properties::FontOf(*control));
    painter.Width = static_cast<std::int16_t>(client.right);
    routes::SetItemRect(painter, hotHeaderRect_);
    painter.State = state_;

    // The band's bottom edge: the hot item's, else item 1's, else the client area's. An item
    // rectangle the header would not give (empty) counts as none, or the paint would clean a
    // band of no height.
    const bool hotRectRead = hotHeaderItem_ != -1 && !IsRectEmpty(&hotHeaderRect_);
    RECT band = hotRectRead ? hotHeaderRect_ : client;
    if (!hotRectRead) {
        RECT item{};
        if (SendMessageW(window_, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)) != 0)
            band = item;
    }
    painter.CleanHeaders(band.bottom);
    painter.DrawDownBorder(band.bottom);
    if (hotHeaderItem_ != -1)
        painter.DrawListView();

    const std::optional<runtime::Variant> headers = control->Property(L"ColumnHeaders");
    const runtime::Object* columns = properties::ObjectOf(headers);
    const std::int32_t count = columns != nullptr ? columns->Count() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        RECT item{};
        SendMessageW(window_, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        routes::SetItemRect(painter, item);
        const runtime::Object* column = columns->Item(i + 1);
        const std::optional<runtime::Variant> text =
            column != nullptr ? column->Property(L"Text") : std::nullopt;
        painter.ItemCaption = text ? runtime::AsString(*text) : std::wstring{};
        painter.SetTextParams();
    }
}

} // namespace skin
