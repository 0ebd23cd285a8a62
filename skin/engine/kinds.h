// The skin's control kinds in one table: for each kind, the window classes it answers to, the
// host setting that turns it on, the messages its engine subscribes to, how its window is
// prepared, its hover rule and its paint routes. The engine keeps the state machine and looks
// the rest up here; the host's class, designer and reading-order lists are read from the rows.
#pragma once

#include "runtime/classes.h"
#include "skin/engine/engine.h"
#include "skin/engine/vantrel.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace skin {

// Who knows a window class by a name: the engine (which kind it serves), the host (which
// setting turns it on) and the designer (whose engines skin it whatever the settings).
enum ClassUse : std::uint8_t {
    kEngineUse = 1,
    kHostUse = 2,
    kDesignerUse = 4,
};

// A class name a kind answers to beyond the run time's two names of its own.
struct ClassAlias {
    std::wstring_view name;
    std::uint8_t uses;
};

// The message groups an engine subscribes to, as bits; each group's messages and windows are
// listed in kinds.cpp, in the order they are made. The mouse group comes with a hover rule.
enum Subscriptions : std::uint16_t {
    kPaint = 1 << 0,         // WM_PAINT on the window
    kOutlinePaint = 1 << 1,  // WM_PAINT on the window the outline is drawn on
    kActivate = 1 << 2,      // WM_ACTIVATE on the window
    kFocus = 1 << 3,         // WM_SETFOCUS, WM_KILLFOCUS
    kKeys = 1 << 4,          // WM_KEYDOWN, WM_KEYUP
    kDrawItem = 1 << 5,      // WM_DRAWITEM on the parent, WM_PRINTCLIENT on the window
    kMouse = 1 << 6,         // WM_MOUSEMOVE, WM_TIMER, WM_LBUTTONDOWN, WM_LBUTTONUP
    kEnable = 1 << 7,        // WM_ENABLE
    kParentCommand = 1 << 8, // WM_COMMAND on the parent, where a combo box's CBN_CLOSEUP goes
    kSetCheck = 1 << 9,      // BM_SETCHECK
    kSetText = 1 << 10,      // WM_SETTEXT
};

// The window an outline goes round, drawn on that window's parent.
enum class Outline : std::uint8_t {
    None,
    Window, // the served window
    Parent, // the served window's parent: a list view round its column header
};

// What an engine does with the pointer; one rule serves several kinds.
struct HoverRule {
    void (cVantrelEngine::*move)(LPARAM); // WM_MOUSEMOVE
    void (cVantrelEngine::*tick)();       // a hover tick with the pointer over the window
    void (cVantrelEngine::*leave)();      // a hover tick after the pointer left: the redraw
    void (cVantrelEngine::*release)();    // WM_LBUTTONUP, once the state says released
};

// The DC a paint route draws on.
enum class PaintOn : std::uint8_t {
    Window,        // the served window's DC (a button's pre-draw buffer while it composes)
    OutlineParent, // the DC of the parent of the bordered window
};

// Whether a route reads the control's properties: a route that needs a control gone draws
// nothing, and the rest of the kind's routes are passed over.
enum class NeedsControl : std::uint8_t { No, Yes, IfAlive };

// A paint route fills the kind's painter from the engine's state and draws; the DC and the
// control are found for it.
struct PaintRoute {
    void (cVantrelEngine::*fill)(HDC dc, const runtime::Control* control) = nullptr;
    PaintOn on = PaintOn::Window;
    NeedsControl control = NeedsControl::No;
};

struct KindRow {
    runtime::ControlKind kind = runtime::ControlKind::None;
    // Served by engines; a kind that is not is inert wherever it is met.
    bool served = false;
    // The run time's design-time class of the kind is skinned in the designer.
    bool designer = false;
    // The control's type name, for a kind found by it rather than by its window class; its
    // window is then the one `locate` finds.
    std::wstring_view typeName{};
    std::span<const ClassAlias> aliases{};
    // The host setting that turns the kind on; SettingCount: none, always taken.
    Vantrel::Setting setting = Vantrel::SettingCount;
    std::uint16_t subscriptions = 0;
    // Prepares the control's window and gives the window served, which may be another;
    // nullopt declines the control.
    std::optional<HWND> (cVantrelEngine::*prepare)(runtime::Control& control,
                                                   HWND window) = nullptr;
    HWND (*locate)(runtime::Control& control) = nullptr;
    const HoverRule* hover = nullptr;
    std::array<PaintRoute, 2> paint{};
    // The engine runs the control's whole WM_PAINT itself (the button's two passes).
    bool ownsPaint = false;
    // The control draws its items through WM_DRAWITEM from within its own WM_PAINT: the engine
    // runs that paint, notes the items as they come and draws the whole control once after it.
    bool drawsItemsInPaint = false;
    // Outlined on its parent: the parent's paints are watched.
    Outline outline = Outline::None;
    // A window's activation that the kind acts on: a class whose name contains `activator`.
    std::wstring_view activator{};
    void (*activate)(HWND other) = nullptr;
};

// The row of a kind; None's row serves nothing.
const KindRow& RowOf(runtime::ControlKind kind) noexcept;
// The rows with a host setting, in the order the host reads the settings from its bag.
std::span<const runtime::ControlKind> KindsInReadingOrder() noexcept;
// The kind a window class stands for to `use`; None when there is none. Names compare
// exactly, letter case included.
runtime::ControlKind KindOfClass(std::wstring_view className, ClassUse use) noexcept;
// The kind found by a control's type name (not by its class), or None.
runtime::ControlKind KindOfType(std::wstring_view typeName) noexcept;

} // namespace skin
