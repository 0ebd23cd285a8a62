// The list view in report view: a window of ours ("ListView20WndClass") made of two children,
// a column header of the class "msvb_lib_header" with an empty title (a superclass of the
// system header, which answers the header messages) and below it a system list view without a
// header of its own, whose columns follow the header's. Columns are the "ColumnHeaders"
// collection (each with "Text", "Width" in twips, "Index"); rows are added with AddItem.
#pragma once

#include "runtime/intrinsic.h"

#include <memory>
#include <vector>

namespace runtime {

class ListView;

class ColumnHeader : public Object {
public:
    ColumnHeader(ListView& view, std::int32_t index, std::wstring text, double width)
        : view_(&view), index_(index), text_(std::move(text)), width_(width) {}

    std::int32_t Index() const noexcept { return index_; }
    const std::wstring& Text() const noexcept { return text_; }
    double Width() const noexcept { return width_; }

    // "Text", "Width", "Index", all read only.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

private:
    friend class ListView;
    ListView* view_;
    std::int32_t index_;
    std::wstring text_;
    double width_;
};

class ListView : public IntrinsicControl {
public:
    ListView(Container& parent, std::wstring name);
    ~ListView() override;

    std::wstring_view TypeName() const override { return L"ListView"; }

    ColumnHeader& AddColumn(std::wstring text, double width = 1440);
    std::int32_t ColumnCount() const { return columns_.Count(); }
    // Column `index` from 1; null out of range.
    ColumnHeader* ColumnAt(std::int32_t index) const { return columns_.Item(index); }
    // The columns as the object model's collection.
    Items<ColumnHeader>& ColumnHeaders() const noexcept { return columns_; }
    // Adds a row: its first column's text and the texts of the following columns.
    void AddItem(std::wstring text, std::vector<std::wstring> subItems = {});
    std::int32_t ItemCount() const noexcept { return static_cast<std::int32_t>(rows_.size()); }

    HWND HeaderWindow() const noexcept;
    HWND ListWindow() const noexcept { return list_; }
    // The header and the list take the font too.
    void SetFont(FontRef font) override;

    // The view the list shows: always 3, the report.
    std::int32_t View() const noexcept { return 3; }

    // Adds "ColumnHeaders", "ListItems" (the row count), "View", all read only.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    void OnSize(int width, int height) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    bool OnEraseBackground(HDC dc) override;

private:
    class Header;
    void LayOut() const;
    void InsertColumn(const ColumnHeader& column) const;
    void InsertRow(std::int32_t row) const;

    mutable Items<ColumnHeader> columns_;
    std::vector<std::vector<std::wstring>> rows_;
    std::unique_ptr<Header> header_;
    HWND list_ = nullptr;
};

} // namespace runtime
