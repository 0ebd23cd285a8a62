// The record navigator and its record set.
#include "runtime/adodc.h"

#include "runtime/text.h"

#include <windowsx.h>

#include <algorithm>

namespace runtime {

namespace {
// The buttons' extents from the window's left or right edge, with a one-pixel gap between the
// two buttons of each end; the caption lies between the ends.
constexpr int kButtonWidth = 20;
// The inner buttons span from kButtonWidth + 1 to kEndWidth - 1. That is pixels 21 to 39 at the
// left and width - 41 to width - 22 at the right. The caption rectangle starts kEndWidth in from
// each edge.
constexpr int kEndWidth = 41;
} // namespace

// --- Record set ------------------------------------------------------------------------------

void Recordset::MoveTo(std::int32_t position) {
    // Positions outside the records land on BOF or EOF. With 3 records, MoveTo(7) gives 4 (EOF)
    // and MoveTo(-2) gives 0 (BOF). With no records the range is 0 to 1.
    position_ = std::clamp(position, 0, RecordCount() + 1);
}

// This is a linear scan in field order, so the first of two equal names wins. It ends at
// fields_.size() when nothing matches, which HasField relies on.
std::size_t Recordset::FieldIndex(std::wstring_view name) const {
    std::size_t i = 0;
    while (i < fields_.size() && !SameName(fields_[i], name)) {
        ++i;
    }
    return i;
}

std::wstring Recordset::Field(std::wstring_view name) const {
    const std::size_t i = FieldIndex(name);
    if (AtStart() || AtEnd()) {
        return {};
    }
    // Position counts from 1, so the row is position_ - 1. The BOF/EOF check above keeps it within
    // 1 to RecordCount.
    const auto& row = rows_[static_cast<size_t>(position_ - 1)];
    // AddRecord does not check a row's length against the fields, so a short row yields an empty
    // value here instead of an out-of-range read.
    return i < row.size() ? row[i] : std::wstring();
}

namespace {
using RecordRows = Rows<Recordset>;
// Only AbsolutePosition has a setter. It goes to Recordset::MoveTo, which clamps the position but
// raises no OnMoveComplete.
constexpr PropertyRow kRecordRows[] = {
    RecordRows::Int32<&Recordset::RecordCount>(L"RecordCount"),
    RecordRows::Int32<&Recordset::Position, &Recordset::MoveTo>(L"AbsolutePosition"),
    RecordRows::Bool<&Recordset::AtStart>(L"BOF"),
    RecordRows::Bool<&Recordset::AtEnd>(L"EOF"),
};
// The table consults this for names not in its rows. An unknown field gives nullopt, so the name
// stays unknown. A known field at BOF or EOF gives an empty string.
std::optional<Variant> FieldByName(const Object& object, std::wstring_view name) {
    const auto& records = static_cast<const Recordset&>(object);
    return records.HasField(name) ? std::optional(Variant(records.Field(name))) : std::nullopt;
}
} // namespace

constinit const PropertyTable Recordset::kProperties{kRecordRows, &Object::kProperties,
                                                     &FieldByName};

// --- Navigator -------------------------------------------------------------------------------

Adodc::Adodc(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {
    SetCaption(L"Adodc1");
}

void Adodc::CreateWindowIn(HWND parent) {
    CreateIntrinsicWindow(ControlKind::Adodc, parent, WS_CLIPSIBLINGS, 0);
}

// An empty record set ignores every move, so the buttons do nothing on it. OnMoveComplete is
// raised only when the position changed: MoveNext on the last record asks for min(last + 1, count)
// = last, so no event.
void Adodc::MoveTo(std::int32_t position) {
    if (records_.RecordCount() == 0) {
        return;
    }
    const std::int32_t before = records_.Position();
    records_.MoveTo(position);
    if (records_.Position() != before) {
        Raise(hWnd(), OnMoveComplete);
    }
}

// Example for a client width of 200: x 0 to 19 is button 0, 21 to 39 is 1, 159 to 178 is 2 and 179
// to 199 is 3. x 20 and 40 to 158 give -1, as does any y outside the client height, such as a
// release below the window while captured.
int Adodc::ButtonAt(POINT client) const {
    RECT r{};
    GetClientRect(hWnd(), &r);
    const int w = r.right;
    if (client.y < 0 || client.y >= r.bottom) {
        return -1;
    }
    if (client.x >= 0 && client.x < kButtonWidth)
        return 0;
    if (client.x >= kButtonWidth + 1 && client.x < kEndWidth - 1)
        return 1;
    if (client.x >= w - kEndWidth && client.x < w - kButtonWidth - 1)
        return 2;
    if (client.x >= w - kButtonWidth - 1 && client.x < w)
        return 3;
    return -1;
}

// Nothing is erased, since Paint fills the whole client rectangle with the back color anyway.
bool Adodc::OnEraseBackground(HDC) {
    return true;
}

// A given DC is painted into directly. Without one, the update region is painted through the
// BeginPaint guard, which ends the paint when it goes.
bool Adodc::OnPaint(HDC dc) {
    if (dc) {
        Paint(dc);
        return true;
    }
    const UniquePaintDC paint = BeginPaintGuard(hWnd());
    Paint(paint.get());
    return true;
}

void Adodc::Paint(HDC dc) const {
    RECT r{};
    GetClientRect(hWnd(), &r);
    // The back color can be a system color: the constructor passes kSystemColorFlag |
    // COLOR_BTNFACE, which TranslateColor resolves.
    const UniqueBrush back(CreateSolidBrush(TranslateColor(BackColor())));
    FillRect(dc, &r, back.get());
    const RECT buttons[] = {{0, 0, kButtonWidth, r.bottom},
                            {kButtonWidth + 1, 0, kEndWidth - 1, r.bottom},
                            {r.right - kEndWidth, 0, r.right - kButtonWidth - 1, r.bottom},
                            {r.right - kButtonWidth - 1, 0, r.right, r.bottom}};
    // First and previous share the left arrow, and next and last the right. Only the bars drawn
    // below tell the outer buttons apart.
    const UINT arrows[] = {DFCS_SCROLLLEFT, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLRIGHT};
    for (int i = 0; i < 4; ++i) {
        RECT b = buttons[i];
        DrawFrameControl(dc, &b, DFC_SCROLL,
                         arrows[i] | (pressed_ == i ? DFCS_PUSHED : 0) |
                             (Enabled() ? 0 : DFCS_INACTIVE));
    }
    // The outer buttons carry a bar: to the first record, to the last.
    const UniqueBrush bar(
        CreateSolidBrush(Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT)));
    // Each bar is 2 pixels wide and 9 high, around the middle. For a height of 25, top = 12 - 4 =
    // 8, so the bar spans 8 to 17.
    const int top = r.bottom / 2 - 4;
    RECT first{4, top, 6, top + 9};
    RECT last{r.right - 6, top, r.right - 4, top + 9};
    FillRect(dc, &first, bar.get());
    FillRect(dc, &last, bar.get());
    const std::wstring& caption = Caption();
    // The caption is clipped to the space between the ends and ellipsized when too long.
    // DT_NOPREFIX shows an "&" as it is.
    RECT text{kEndWidth, 0, r.right - kEndWidth, r.bottom};
    const SelectGuard font = SelectObjectGuard(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? TranslateColor(ForeColor()) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
}

bool Adodc::OnMouse(UINT message, WPARAM keys, LPARAM position) {
    const POINT pt{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // A disabled navigator tracks no presses and its buttons never move.
    if (!Enabled()) {
        return Control::OnMouse(message, keys, position);
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Every class of the run time takes double-clicks, so a quick second click arrives as
        // WM_LBUTTONDBLCLK. It has to count as a press, or it would be lost.
        pressed_ = ButtonAt(pt);
        if (pressed_ >= 0) {
            // Capture makes the button-up arrive even when released outside the window, so the
            // pressed look is always cleared.
            SetCapture(hWnd());
            InvalidateRect(hWnd(), nullptr, FALSE);
        }
        break;
    case WM_LBUTTONUP: {
        const int released = ButtonAt(pt);
        const int pressed = pressed_;
        // pressed_ is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED. Its handler
        // then finds nothing pressed and does nothing.
        pressed_ = -1;
        if (GetCapture() == hWnd()) {
            ReleaseCapture();
        }
        InvalidateRect(hWnd(), nullptr, FALSE);
        // A move happens only when released over the button pressed. Pressing next and releasing
        // on last moves nothing.
        if (pressed >= 0 && released == pressed) {
            switch (pressed) {
            case 0:
                MoveFirst();
                break;
            case 1:
                MovePrevious();
                break;
            case 2:
                MoveNext();
                break;
            default:
                MoveLast();
                break;
            }
        }
        break;
    }
    // Losing the capture to another window cancels the press without a move.
    case WM_CAPTURECHANGED:
        if (pressed_ >= 0) {
            pressed_ = -1;
            InvalidateRect(hWnd(), nullptr, FALSE);
        }
        break;
    default:
        break;
    }
    return Control::OnMouse(message, keys, position);
}

// A repaint switches the buttons, bars and caption between their normal and inactive drawing.
void Adodc::OnEnable(bool) {
    InvalidateRect(hWnd(), nullptr, FALSE);
}

namespace {
// The record set is a member of the control, so the pointer lives as long as the control does.
Object* RecordsOf(const Adodc& data) {
    return const_cast<Recordset*>(&data.Records());
}
constexpr PropertyRow kDataRows[] = {
    Rows<Adodc>::Object<&RecordsOf>(L"Recordset"),
};
} // namespace

constinit const PropertyTable Adodc::kProperties{kDataRows, &IntrinsicControl::kProperties};

} // namespace runtime
