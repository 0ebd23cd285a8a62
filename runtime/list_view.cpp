// The list view composite.
#include "runtime/list_view.h"

#include "runtime/property_bag.h"

namespace runtime {

// The column header: a window of the run time whose messages all go on to the system header.
class ListView::Header : public WindowBase {
public:
    HWND Create(HWND parent, bool designTime) {
        // Created first, so that it is the list view's first child.
        return CreateWindowOf(ControlKind::ListViewHeader, designTime, 0, L"",
                              WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS, RECT{}, parent,
                              nullptr);
    }
    HWND Window() const noexcept { return BoundWindow(); }
};

// --- Columns ---------------------------------------------------------------------------------

std::optional<Variant> ColumnHeader::Property(std::wstring_view name) const {
    if (SameName(name, L"Text"))
        return Variant(text_);
    if (SameName(name, L"Width"))
        return Variant(width_);
    if (SameName(name, L"Index"))
        return Variant(index_);
    return std::nullopt;
}

std::int32_t ColumnHeaders::Count() const {
    return view_->ColumnCount();
}

Object* ColumnHeaders::Item(std::int32_t index) const {
    return view_->ColumnAt(index);
}

std::optional<Variant> ColumnHeaders::Property(std::wstring_view name) const {
    if (SameName(name, L"Count"))
        return Variant(Count());
    return std::nullopt;
}

// --- List view -------------------------------------------------------------------------------

ListView::ListView(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW, nullptr) {}

ListView::~ListView() {
    DestroyBoundWindow(); // the children go with it, before the header's object
}

HWND ListView::HeaderWindow() const noexcept {
    return header_ ? header_->Window() : nullptr;
}

ColumnHeader& ListView::AddColumn(std::wstring text, double width) {
    columns_.push_back(
        std::make_unique<ColumnHeader>(*this, ColumnCount() + 1, std::move(text), width));
    InsertColumn(*columns_.back());
    return *columns_.back();
}

ColumnHeader* ListView::ColumnAt(std::int32_t index) const {
    return index >= 1 && index <= ColumnCount() ? columns_[static_cast<size_t>(index - 1)].get()
                                                : nullptr;
}

void ListView::AddItem(std::wstring text, std::vector<std::wstring> subItems) {
    subItems.insert(subItems.begin(), std::move(text));
    rows_.push_back(std::move(subItems));
    InsertRow(ItemCount() - 1);
}

void ListView::InsertColumn(const ColumnHeader& column) const {
    HWND header = HeaderWindow();
    if (!header || !list_) {
        return;
    }
    const int width = TwipsToPixelsX(column.width_);
    std::wstring text = column.text_;
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = text.data();
    item.cxy = width;
    item.fmt = HDF_LEFT | HDF_STRING;
    SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(column.index_ - 1),
                 reinterpret_cast<LPARAM>(&item));
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_WIDTH | LVCF_TEXT;
    lvc.cx = width;
    lvc.pszText = text.data();
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column.index_ - 1),
                 reinterpret_cast<LPARAM>(&lvc));
}

void ListView::InsertRow(std::int32_t row) const {
    if (!list_) {
        return;
    }
    const auto& texts = rows_[static_cast<size_t>(row)];
    std::wstring first = texts.front();
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = first.data();
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (size_t column = 1; column < texts.size(); ++column) {
        std::wstring text = texts[column];
        LVITEMW sub{};
        sub.iSubItem = static_cast<int>(column);
        sub.pszText = text.data();
        SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&sub));
    }
}

void ListView::CreateWindowIn(HWND parent) {
    HWND window =
        CreateChildWindow(ControlKind::ListView, parent, L"",
                          WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE);
    if (!window) {
        return;
    }
    header_ = std::make_unique<Header>();
    HWND header = header_->Create(window, DesignTime());
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            0, 0, 0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (HWND child : {header, list_}) {
        if (child) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
        }
    }
    for (const auto& column : columns_) {
        InsertColumn(*column);
    }
    for (std::int32_t row = 0; row < ItemCount(); ++row) {
        InsertRow(row);
    }
    LayOut();
}

bool ListView::ChangeFont(FontRef font) {
    IntrinsicControl::ChangeFont(std::move(font));
    for (HWND child : {HeaderWindow(), list_}) {
        if (child) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        }
    }
    LayOut();
    return true;
}

void ListView::LayOut() const {
    HWND window = hWnd();
    HWND header = HeaderWindow();
    if (!window || !header || !list_) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    SetWindowPos(header, nullptr, place.x, place.y, place.cx, place.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // HDM_LAYOUT left in `client` what remains below the header.
    SetWindowPos(list_, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListView::OnSize(int, int) {
    LayOut();
}

bool ListView::OnEraseBackground(HDC) {
    return true; // the two children cover the client area
}

bool ListView::OnNotify(NMHDR& header, LRESULT& result) {
    result = 0;
    if (header.hwndFrom != HeaderWindow()) {
        return false;
    }
    if (header.code == static_cast<UINT>(HDN_ITEMCHANGEDW) ||
        header.code == static_cast<UINT>(HDN_ITEMCHANGEDA)) {
        // A column dragged wider or narrower: the rows follow, the column remembers.
        const auto& change = reinterpret_cast<const NMHEADERW&>(header);
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header.hwndFrom, HDM_GETITEMW, static_cast<WPARAM>(change.iItem),
                     reinterpret_cast<LPARAM>(&item));
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(change.iItem), item.cxy);
        if (ColumnHeader* column = ColumnAt(change.iItem + 1)) {
            column->width_ = PixelsToTwipsX(item.cxy);
        }
        return true;
    }
    return false;
}

std::optional<Variant> ListView::Property(std::wstring_view name) const {
    if (SameName(name, L"ColumnHeaders"))
        return Variant(static_cast<Object*>(&collection_));
    if (SameName(name, L"ListItems"))
        return Variant(ItemCount());
    if (SameName(name, L"View"))
        return Variant(std::int32_t{3});
    return IntrinsicControl::Property(name);
}

} // namespace runtime
