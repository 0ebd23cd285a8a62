// The list view composite.
#include "runtime/list_view.h"

namespace runtime {

// The column header: a window of the run time whose messages all go on to the system header.
class ListView::Header : public WindowBase {
public:
    // The zero rectangle is replaced by LayOut once the list view has its size.
    HWND Create(HWND parent, bool designTime) {
        // Created first, so that it is the list view's first child.
        return CreateWindowOf(ControlKind::ListViewHeader, designTime, 0, L"",
                              WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS, RECT{}, parent,
                              nullptr);
    }
    HWND Window() const noexcept { return BoundWindow(); }
};

// --- Columns ---------------------------------------------------------------------------------

using ColumnRows = Rows<ColumnHeader>;
// The rows have getters only, so every column property is read only.
constexpr PropertyRow kColumnRows[] = {
    ColumnRows::String<&ColumnHeader::Text>(L"Text"),
    ColumnRows::Double<&ColumnHeader::Width>(L"Width"),
    ColumnRows::Int32<&ColumnHeader::Index>(L"Index"),
};
constinit const PropertyTable ColumnHeader::kProperties{kColumnRows, &Object::kProperties};

// --- List view -------------------------------------------------------------------------------

ListView::ListView(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW) {}

ListView::~ListView() {
    DestroyBoundWindow(); // the children go with it, before the header's object
}

// Null until CreateWindowIn has run.
HWND ListView::HeaderWindow() const noexcept {
    return header_ ? header_->Window() : nullptr;
}

ColumnHeader& ListView::AddColumn(std::wstring text, double width) {
    // The new column's index is the count plus one, so columns number from 1 as ColumnAt expects.
    ColumnHeader& column = columns_.Add(
        std::make_unique<ColumnHeader>(*this, ColumnCount() + 1, std::move(text), width));
    InsertColumn(column);
    return column;
}

void ListView::AddItem(std::wstring text, std::vector<std::wstring> subItems) {
    // A row is stored as its first text followed by the sub-item texts, so texts[n] is column n +
    // 1's text.
    subItems.insert(subItems.begin(), std::move(text));
    rows_.push_back(std::move(subItems));
    InsertRow(ItemCount() - 1);
}

void ListView::InsertColumn(const ColumnHeader& column) const {
    HWND header = HeaderWindow();
    // Before the windows exist the column is only stored; CreateWindowIn inserts it later.
    if (!header || !list_) {
        return;
    }
    const int width = TwipsToPixelsX(column.width_);
    // A copy, because pszText needs a writable buffer and the column is const.
    std::wstring text = column.text_;
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = text.data();
    item.cxy = width;
    item.fmt = HDF_LEFT | HDF_STRING;
    // index_ - 1 is the zero-based position used in both the header and the list, which keeps
    // their columns in step; ColumnHeaders from 1 map to 0.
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
    // The row is never empty, as AddItem always puts its text in front.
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
        // The sub-item text goes into the item at `row`, which is where LVM_INSERTITEMW put it
        // when the rows are appended in order.
        SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&sub));
    }
}

// Columns and rows are kept by the control, so they can be added before the window exists;
// creation replays them after making the header and the list.
void ListView::CreateWindowIn(HWND parent) {
    HWND window =
        CreateChildWindow(ControlKind::ListView, parent, L"",
                          WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE);
    if (!window) {
        return;
    }
    header_ = std::make_unique<Header>();
    HWND header = header_->Create(window, DesignTime());
    // LVS_NOCOLUMNHEADER keeps the list's own header hidden; the separate header shows the
    // columns.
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
    // Rows go in from 0 upward, so each lands at its own index.
    for (std::int32_t row = 0; row < ItemCount(); ++row) {
        InsertRow(row);
    }
    LayOut();
}

void ListView::SetFont(FontRef font) {
    IntrinsicControl::SetFont(std::move(font));
    // The children are sent the font explicitly, since they do not take it from the list view.
    for (HWND child : {HeaderWindow(), list_}) {
        if (child) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        }
    }
    // The header's height, which HDM_LAYOUT computes, follows its font, so the two children are
    // placed again.
    LayOut();
}

void ListView::LayOut() const {
    HWND window = hWnd();
    HWND header = HeaderWindow();
    // Does nothing before the windows exist.
    if (!window || !header || !list_) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    // With a client area of 300 by 200 and a 20-pixel header, the header goes to 0,0 at 300 by 20
    // and the list to 0,20 at 300 by 180.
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
    // Only the header's notifications are answered; the list's are left to default handling.
    if (header.hwndFrom != HeaderWindow()) {
        return false;
    }
    if (header.code == static_cast<UINT>(HDN_ITEMCHANGEDW) ||
        header.code == static_cast<UINT>(HDN_ITEMCHANGEDA)) {
        // A column dragged wider or narrower: the rows follow, the column remembers.
        const auto& change = reinterpret_cast<const NMHEADERW&>(header);
        // Only iItem is read through the wide layout, and it sits at the same place in both the A
        // and W structures; the width is read back from the header.
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header.hwndFrom, HDM_GETITEMW, static_cast<WPARAM>(change.iItem),
                     reinterpret_cast<LPARAM>(&item));
        // The list's column has the same zero-based index as the header's.
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(change.iItem), item.cxy);
        // A drag of the first column (iItem 0) updates ColumnAt(1); the width is stored in twips,
        // so a window made again keeps the dragged width.
        if (ColumnHeader* column = ColumnAt(change.iItem + 1)) {
            column->width_ = PixelsToTwipsX(item.cxy);
        }
        return true;
    }
    return false;
}

namespace {
using ViewRows = Rows<ListView>;
// A const view still hands out its columns as an Object, since columns_ is mutable.
Object* ColumnsOf(const ListView& view) {
    return &view.ColumnHeaders();
}
constexpr PropertyRow kViewRows[] = {
    ViewRows::Object<&ColumnsOf>(L"ColumnHeaders"),
    ViewRows::Int32<&ListView::ItemCount>(L"ListItems"),
    ViewRows::Int32<&ListView::View>(L"View"),
};
} // namespace

// Rows not found here are looked up in IntrinsicControl::kProperties.
constinit const PropertyTable ListView::kProperties{kViewRows, &IntrinsicControl::kProperties};

} // namespace runtime
