// The served window's drawing and hover timer, and the parts several servings share.
#include "skin/engine/served.h"

#include "runtime/control.h"
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

namespace skin {

// Null without a control window; otherwise the control is looked up from the handle on each call,
// not kept.
runtime::Control* Served::LiveControl() const noexcept {
    return controlWindow != nullptr ? runtime::Control::FromHandle(controlWindow) : nullptr;
}

bool Served::WindowEnabled() const noexcept {
    return IsWindowEnabled(window) != FALSE;
}

HWND Served::BorderedWindow() const noexcept {
    return RowOf(kind).outline == Outline::Parent ? GetParent(window) : window;
}

void Served::Invalidate() const {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}

// Routes run in order, and a null fill ends the list. The control is looked up at most once per
// draw, and only when a route asks for it. A route that must have the control stops this route and
// every later one when the control is gone. Outline routes draw on the bordered window's parent;
// the others draw on paintDc, or else on the window's own DC.
void Served::DrawControl() {
    const Serving* serving = KindServing();
    if (window == nullptr || serving == nullptr)
        return;
    const runtime::Control* control = nullptr;
    bool controlRead = false;
    for (const PaintRoute& route : serving->paint) {
        if (route.fill == nullptr)
            return;
        if (route.control != NeedsControl::No && !controlRead) {
            control = LiveControl();
            controlRead = true;
        }
        // NeedsControl::IfAlive routes still run here and get a null control.
        if (route.control == NeedsControl::Yes && control == nullptr)
            return;
        if (route.on == PaintOn::OutlineParent) {
            const HWND bordered = BorderedWindow();
            const HWND parent = bordered != nullptr ? GetParent(bordered) : nullptr;
            // With no parent to draw the outline on, only this route is passed over.
            if (parent == nullptr)
                continue;
            if (const UniqueWindowDC dc = GetDCGuard(parent))
                route.fill(*this, dc.get(), control);
        } else if (paintDc != nullptr) {
            route.fill(*this, paintDc, control);
        } else if (const UniqueWindowDC dc = GetDCGuard(window)) {
            route.fill(*this, dc.get(), control);
        }
    }
}

void Served::StartHoverTimer() const {
    SetTimer(window, HoverTimerId(), kHoverTimerPeriodMs, nullptr);
}

void Served::StopHoverTimer() const {
    KillTimer(window, HoverTimerId());
}

RECT OutlineRing(HWND bordered, HWND parent) {
    RECT ring{};
    GetWindowRect(bordered, &ring);
    // Two points convert both corners of the rectangle from screen to parent client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&ring), 2);
    InflateRect(&ring, 1, 1);
    return ring;
}

POINT MousePoint(LPARAM lParam) noexcept {
    // The int16 cast keeps positions left of or above the client area negative: a LOWORD of 0xFFFF
    // gives -1, not 65535.
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

bool CursorIn(const RECT& screen) noexcept {
    POINT cursor{};
    GetCursorPos(&cursor);
    return PtInRect(&screen, cursor) != FALSE;
}

// --- Shared parts ------------------------------------------------------------------------------

std::optional<HWND> PrepareNothing(Served&, runtime::Control&, HWND window) {
    return window;
}

std::optional<HWND> PrepareBorderless(Served&, runtime::Control&, HWND window) {
    Functions::RemoveBorders(window);
    return window;
}

void MoveButton(Served& served, LPARAM) {
    if (Functions::IsMouseOver(served.window)) {
        // Repaints and starts the timer only on entering, not on every move.
        if (!served.over) {
            served.over = true;
            served.Invalidate();
            served.StartHoverTimer();
        }
    } else if (served.over) {
        served.Invalidate();
        served.over = false;
    }
}

void TickHot(Served& served) {
    served.over = true;
    // A pressed look stays while the tick marks the pointer over.
    if (served.state != VisualState::Pressed)
        served.state = VisualState::Hot;
}

void LeaveRedraw(Served& served) {
    served.DrawControl();
}

void ReleaseInvalidate(Served& served) {
    served.Invalidate();
}

} // namespace skin
