// The record navigator and its record set.
#include "runtime/adodc.h"

#include "runtime/property_bag.h"

#include <windowsx.h>

#include <algorithm>

namespace runtime {

namespace {
// The buttons' extents from the window's left or right edge, with a one-pixel gap between the
// two buttons of each end; the caption lies between the ends.
constexpr int kButtonWidth = 20;
constexpr int kEndWidth = 41;
} // namespace

// --- Record set ------------------------------------------------------------------------------

void Recordset::MoveTo(std::int32_t position) {
    position_ = std::clamp(position, 0, RecordCount() + 1);
}

std::wstring Recordset::Field(std::wstring_view name) const {
    if (AtStart() || AtEnd()) {
        return {};
    }
    const auto& row = rows_[static_cast<size_t>(position_ - 1)];
    for (size_t i = 0; i < fields_.size() && i < row.size(); ++i) {
        if (SameName(fields_[i], name)) {
            return row[i];
        }
    }
    return {};
}

std::optional<Variant> Recordset::Property(std::wstring_view name) const {
    if (SameName(name, L"RecordCount"))
        return Variant(RecordCount());
    if (SameName(name, L"AbsolutePosition"))
        return Variant(position_);
    if (SameName(name, L"BOF"))
        return Variant(AtStart());
    if (SameName(name, L"EOF"))
        return Variant(AtEnd());
    for (const std::wstring& field : fields_) {
        if (SameName(field, name)) {
            return Variant(Field(name));
        }
    }
    return std::nullopt;
}

bool Recordset::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"AbsolutePosition")) {
        MoveTo(AsInt32(value, position_));
        return true;
    }
    return false;
}

// --- Navigator -------------------------------------------------------------------------------

Adodc::Adodc(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {
    SetCaption(L"Adodc1");
}

void Adodc::CreateWindowIn(HWND parent) {
    CreateIntrinsicWindow(ControlKind::Adodc, parent, WS_CLIPSIBLINGS, 0);
}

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

bool Adodc::OnEraseBackground(HDC) {
    return true;
}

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
    const UniqueBrush back(CreateSolidBrush(TranslateColor(BackColor())));
    FillRect(dc, &r, back.get());
    const RECT buttons[] = {{0, 0, kButtonWidth, r.bottom},
                            {kButtonWidth + 1, 0, kEndWidth - 1, r.bottom},
                            {r.right - kEndWidth, 0, r.right - kButtonWidth - 1, r.bottom},
                            {r.right - kButtonWidth - 1, 0, r.right, r.bottom}};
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
    const int top = r.bottom / 2 - 4;
    RECT first{4, top, 6, top + 9};
    RECT last{r.right - 6, top, r.right - 4, top + 9};
    FillRect(dc, &first, bar.get());
    FillRect(dc, &last, bar.get());
    const std::wstring& caption = Caption();
    RECT text{kEndWidth, 0, r.right - kEndWidth, r.bottom};
    const SelectGuard font = SelectObjectGuard(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? TranslateColor(ForeColor()) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
}

bool Adodc::OnMouse(UINT message, WPARAM keys, LPARAM position) {
    const POINT pt{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (!Enabled()) {
        return Control::OnMouse(message, keys, position);
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = ButtonAt(pt);
        if (pressed_ >= 0) {
            SetCapture(hWnd());
            InvalidateRect(hWnd(), nullptr, FALSE);
        }
        break;
    case WM_LBUTTONUP: {
        const int released = ButtonAt(pt);
        const int pressed = pressed_;
        pressed_ = -1;
        if (GetCapture() == hWnd()) {
            ReleaseCapture();
        }
        InvalidateRect(hWnd(), nullptr, FALSE);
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

void Adodc::OnEnable(bool) {
    InvalidateRect(hWnd(), nullptr, FALSE);
}

std::optional<Variant> Adodc::Property(std::wstring_view name) const {
    if (SameName(name, L"Recordset"))
        return Variant(static_cast<Object*>(const_cast<Recordset*>(&records_)));
    return IntrinsicControl::Property(name);
}

} // namespace runtime
