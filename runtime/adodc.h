// The record navigator "Adodc": a window of ours ("AdodcWndClass") with four buttons, first and
// previous at the left end, next and last at the right end, and its caption between them. It
// moves over a small record set kept in memory: rows of named fields. Its "Recordset" answers
// "RecordCount", "AbsolutePosition" (from 1), "BOF", "EOF" and, by field name, the current
// row's value.
#pragma once

#include "runtime/intrinsic.h"

#include <algorithm>
#include <string>
#include <vector>

namespace runtime {

class Recordset : public Object {
public:
    void SetFields(std::vector<std::wstring> names) { fields_ = std::move(names); }
    void AddRecord(std::vector<std::wstring> values) { rows_.push_back(std::move(values)); }

    std::int32_t RecordCount() const noexcept { return static_cast<std::int32_t>(rows_.size()); }
    // The current record from 1; 0 before the first record (at the start), RecordCount + 1 after
    // the last (at the end).
    std::int32_t Position() const noexcept { return position_; }
    bool AtStart() const noexcept { return position_ < 1; }
    bool AtEnd() const noexcept { return position_ > RecordCount(); }
    void MoveTo(std::int32_t position);
    // The current record's value of a field; empty at BOF or EOF or for an unknown name.
    std::wstring Field(std::wstring_view name) const;
    // Whether the records have a field of that name (letter case ignored).
    bool HasField(std::wstring_view name) const { return FieldIndex(name) < fields_.size(); }

    // "RecordCount", "AbsolutePosition", "BOF", "EOF" (all but AbsolutePosition read only),
    // and the current record's value of each field by the field's name.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

private:
    // The field's place among the fields; fields_.size() for an unknown name.
    std::size_t FieldIndex(std::wstring_view name) const;

    std::vector<std::wstring> fields_;
    std::vector<std::vector<std::wstring>> rows_;
    std::int32_t position_ = 0;
};

class Adodc : public IntrinsicControl {
public:
    Adodc(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"Adodc"; }

    Recordset& Records() noexcept { return records_; }
    const Recordset& Records() const noexcept { return records_; }
    void MoveFirst() { MoveTo(1); }
    void MovePrevious() { MoveTo(std::max(records_.Position() - 1, 1)); }
    void MoveNext() { MoveTo(std::min(records_.Position() + 1, records_.RecordCount())); }
    void MoveLast() { MoveTo(records_.RecordCount()); }

    // The button at a client point: 0 first, 1 previous, 2 next, 3 last, -1 none.
    int ButtonAt(POINT client) const;

    // Raised after every move that changed the current record.
    std::function<void()> OnMoveComplete;

    // Adds "Recordset" (read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    bool OnPaint(HDC dc) override;
    bool OnEraseBackground(HDC dc) override;
    bool OnMouse(UINT message, WPARAM keys, LPARAM position) override;
    void OnEnable(bool enabled) override;

private:
    void MoveTo(std::int32_t position);
    void Paint(HDC dc) const;

    Recordset records_;
    int pressed_ = -1;
};

} // namespace runtime
