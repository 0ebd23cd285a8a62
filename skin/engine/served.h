// What an engine knows of the window it serves, and what the kinds' servings (kinds.h) read and
// do with it: the look's state, the kind's paint routes drawn at once, the hover timer. What
// one kind alone keeps is its KindState; the parts several servings share are declared below.
#pragma once

#include "skin/draw/looks.h"
#include "skin/engine/kinds.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace runtime {
class Control;
}

namespace skin {

// The period of the window timer each engine runs on its window while the pointer is over it.
inline constexpr UINT kHoverTimerPeriodMs = 1;

struct Served {
    // Given by the engine's creator before it attaches.
    ColorScheme scheme = kDefaultColorScheme;
    std::int32_t scaleMode = 0; // the form's: 1 twips, 2 points, 3 pixels; 0 when not given
    bool ide = false;           // the engine belongs to a host running in the designer

    ControlKind kind = ControlKind::None;
    HWND window = nullptr;        // the window served (a list view's header, an inner combo)
    HWND controlWindow = nullptr; // the window the control is found from
    HWND outlineParent = nullptr; // outlined kinds: the window the outline is drawn on
    std::unique_ptr<KindState> kindState;

    VisualState state = VisualState::Normal;
    bool focused = false;
    bool over = false;
    bool pressed = false;

    // The engine is running the control's own paint (the serving's ownPaint)...
    bool inOwnPaint = false;
    // ... and the routes draw on this DC rather than the window's (null: the window's).
    HDC paintDc = nullptr;

    // The state the kind's serving made; only that serving's functions ask for it.
    template <class State> State& KindStateAs() const noexcept {
        return static_cast<State&>(*kindState);
    }
    const Serving* KindServing() const noexcept { return RowOf(kind).serving; }

    // The control handed to Attach, while it still exists; null otherwise.
    runtime::Control* LiveControl() const noexcept;
    bool WindowEnabled() const noexcept;
    // The window an outline goes round: the served window, or a list view round its header.
    HWND BorderedWindow() const noexcept;

    // Repaints through WM_PAINT.
    void Invalidate() const;
    // Runs the kind's paint routes at once, each on its DC.
    void DrawControl();
    // The timer's id is the address: controls number their own timers from 1 (a trackbar pages
    // on timer 1), and two engines on one window (a host started twice) never share one.
    UINT_PTR HoverTimerId() const noexcept { return reinterpret_cast<UINT_PTR>(this); }
    void StartHoverTimer() const;
    void StopHoverTimer() const;
};

// The ring just outside `bordered`, in the client pixels of `parent`: the window's rectangle
// grown by one pixel on every side.
RECT OutlineRing(HWND bordered, HWND parent);

// Client position of a mouse message, signed.
POINT MousePoint(LPARAM lParam) noexcept;
bool CursorIn(const RECT& screen) noexcept;

// --- Parts several servings share ------------------------------------------------------------

std::optional<HWND> PrepareNothing(Served&, runtime::Control&, HWND window);
std::optional<HWND> PrepareBorderless(Served&, runtime::Control&, HWND window);

// The push-button-like hover: over while the pointer is on the window, hot at each tick.
void MoveButton(Served& served, LPARAM lParam);
void TickHot(Served& served);
void LeaveRedraw(Served& served);
void ReleaseInvalidate(Served& served);

// The ring round an outlined kind, drawn on the parent of the bordered window (outlined.cpp).
void PaintBorder(Served& served, HDC dc, const runtime::Control* control);

} // namespace skin
