// The kinds' hover rules: what a pointer move, a hover tick, the pointer's leaving and a
// release do to each kind's look, and the hit tests they need.
#include "skin/engine/engine.h"

#include "runtime/control.h"
#include "runtime/units.h"
#include "runtime/variant.h"
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/draw/looks.h"

#include <commctrl.h>

#include <cmath>

namespace skin {

namespace {

// Client position of a mouse message, signed.
POINT MousePoint(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

double AsNumber(const std::optional<runtime::Variant>& value) {
    if (!value)
        return 0;
    if (const auto* d = std::get_if<double>(&*value))
        return *d;
    return runtime::AsInt32(*value);
}

bool CursorIn(const RECT& rect) {
    POINT cursor{};
    GetCursorPos(&cursor);
    return PtInRect(&rect, cursor) != FALSE;
}

} // namespace

// --- Pointer moves -----------------------------------------------------------------------------

void cVantrelEngine::MoveButton(LPARAM) {
    if (Functions::IsMouseOver(window_)) {
        if (!over_) {
            over_ = true;
            Invalidate();
            StartHoverTimer();
        }
    } else if (over_) {
        Invalidate();
        over_ = false;
    }
}

void cVantrelEngine::MoveDataControl(LPARAM) {
    const runtime::Control* control = LiveControl();
    const bool enabled =
        control != nullptr &&
        runtime::AsBool(control->Property(L"Enabled").value_or(runtime::Variant{}));
    if (enabled && HitTestDataButtons()) {
        StartHoverTimer();
        DrawControl();
    }
}

void cVantrelEngine::MoveSlider(LPARAM) {
    const bool onThumb = IsOverThumb();
    if (onThumb && !over_ && !pressed_) {
        state_ = VisualState::Hot;
        over_ = true;
        DrawControl();
        // The pointer may leave the slider straight from the thumb, and then no move off the
        // thumb reaches the slider: the hover timer's tick puts the thumb back.
        StartHoverTimer();
    }
    if (!onThumb && over_ && !pressed_) {
        state_ = VisualState::Normal;
        over_ = false;
        DrawControl();
    }
}

void cVantrelEngine::MoveHeader(LPARAM lParam) {
    if (state_ == VisualState::Pressed || !HitTestHeader(lParam))
        return;
    state_ = VisualState::Hot;
    DrawControl();
    StartHoverTimer();
}

void cVantrelEngine::MoveCombo(LPARAM) {
    if (!Functions::IsMouseOver(window_)) {
        // The drop-down list has the capture and another window is under the cursor.
        state_ = VisualState::Pressed;
    } else if (!over_) {
        over_ = true;
        state_ = VisualState::Hot;
        DrawControl();
        StartHoverTimer();
    }
}

void cVantrelEngine::MoveTab(LPARAM lParam) {
    if (HitTestTab(lParam))
        DrawControl();
    StartHoverTimer();
}

// --- Hover ticks with the pointer over the window ----------------------------------------------

void cVantrelEngine::TickHot() {
    over_ = true;
    if (state_ != VisualState::Pressed)
        state_ = VisualState::Hot;
}

void cVantrelEngine::TickCombo() {
    over_ = true;
    if (state_ != VisualState::Pressed && !IsDroppedDown())
        state_ = VisualState::Hot;
}

void cVantrelEngine::TickDataControl() {
    TickHot();
    if (state_ != lastDrawnState_) {
        lastDrawnState_ = state_;
        DrawControl();
    }
}

void cVantrelEngine::TickSlider() {
    // A slider is over, and hot, while the pointer is over its thumb, not merely over the
    // window: a tick that called the whole window "over" would keep the next move onto the
    // thumb from showing it hot. A thumb that came under the pointer or left it without a move
    // (the value changed by the keyboard) is drawn again.
    if (state_ == VisualState::Pressed)
        return;
    const bool onThumb = IsOverThumb();
    const VisualState state = onThumb ? VisualState::Hot : VisualState::Normal;
    over_ = onThumb;
    if (state == state_)
        return;
    state_ = state;
    DrawControl();
}

// --- The pointer has left: the state is normal again ----------------------------------------

void cVantrelEngine::LeaveRedraw() {
    Redraw();
}

void cVantrelEngine::LeaveTabs() {
    // The tab strip is drawn once with its hot highlight cleaned away.
    cleanTab_ = true;
    DrawControl();
    const auto selected = static_cast<std::int16_t>(SendMessageW(window_, TCM_GETCURSEL, 0, 0));
    currentTab_ = selected;
    lastTab_ = selected;
}

void cVantrelEngine::LeaveDataControl() {
    hotDataButton_ = -1;
    DrawControl();
}

// --- Releases -----------------------------------------------------------------------------------

void cVantrelEngine::ReleaseInvalidate() {
    Invalidate();
}

void cVantrelEngine::ReleaseOption() {
    // A click may have cleared the other option buttons of the same container.
    if (Functions::IsMouseOver(window_))
        EnumChildWindows(GetParent(window_), &Functions::RedrawOptionButtons, 0);
    else
        DrawControl();
}

void cVantrelEngine::ReleaseSlider() {
    state_ = IsOverThumb() ? VisualState::Hot : VisualState::Normal;
}

void cVantrelEngine::ReleaseNothing() {}

void cVantrelEngine::ReleaseDataControl() {
    lastDrawnState_ = VisualState::Disabled;
    StartHoverTimer();
}

// --- Hit tests -------------------------------------------------------------------------------

bool cVantrelEngine::HitTestTab(LPARAM lParam) {
    TCHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    const auto tab = static_cast<std::int16_t>(
        SendMessageW(window_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (tab == currentTab_)
        return false;
    lastTab_ = currentTab_;
    currentTab_ = tab;
    return true;
}

bool cVantrelEngine::HitTestHeader(LPARAM lParam) {
    HDHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    SendMessageW(window_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    const std::int32_t item = info.iItem;
    SendMessageW(window_, HDM_GETITEMRECT, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&hotHeaderRect_));
    if (item == hotHeaderItem_)
        return false;
    hotHeaderItem_ = item;
    return true;
}

bool cVantrelEngine::IsOverThumb() const {
    RECT thumb{};
    SendMessageW(window_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT window{};
    GetWindowRect(window_, &window);
    OffsetRect(&thumb, window.left, window.top);
    return CursorIn(thumb);
}

bool cVantrelEngine::HitTestDataButtons() {
    RECT window{};
    GetWindowRect(window_, &window);
    const LONG l = window.left, t = window.top, r = window.right, b = window.bottom;
    struct Area {
        LONG left, right;
        std::int16_t button;
    };
    // The caption area first; the one-pixel gaps between the buttons belong to no area.
    const Area areas[] = {
        {l + 41, r - 42, -1}, {l, l + 20, 0}, {l + 21, l + 40, 1},
        {r - 41, r - 22, 2},  {r - 21, r, 3},
    };
    for (const Area& area : areas) {
        if (area.button != hotDataButton_ && CursorIn(RECT{area.left, t, area.right, b})) {
            hotDataButton_ = area.button;
            return true;
        }
    }
    return false;
}

bool cVantrelEngine::IsDroppedDown() const {
    return SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void cVantrelEngine::FillTabPage() const {
    RECT page{};
    GetClientRect(window_, &page);
    page.top = 0;
    if (const runtime::Control* control = LiveControl()) {
        const double rowHeight = std::fabs(AsNumber(control->Property(L"ClientTop")) -
                                           AsNumber(control->Property(L"Top")));
        switch (activeScaleMode_) {
        case 1: // twips
            page.top = RoundHalfEven(rowHeight / (runtime::kTwipsPerInch / runtime::ScreenDpiY()));
            break;
        case 2: // points
            page.top = RoundHalfEven(rowHeight * 100 / 75);
            break;
        case 3: // pixels
            page.top = RoundHalfEven(rowHeight);
            break;
        default:
            break;
        }
    }
    const UniqueWindowDC dc = GetDCGuard(window_);
    Functions::FillRectColor(page, 0xFFFFFF, dc.get());
}

} // namespace skin
