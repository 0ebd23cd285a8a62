// The skin's control kinds in one table: for each kind, the window classes it answers to, the
// host switch that turns it on (with its check box on the host's page), the messages its
// engine subscribes to and the serving that does the kind's own part: how its window is
// prepared, its hover rule, its paint routes and the state it keeps. The engine keeps the state
// machine and looks the rest up here; the host derives its switches, and the page its check
// boxes, from the rows at compile time.
#pragma once

#include "runtime/classes.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace runtime {
class Control;
}

namespace skin {

using runtime::ControlKind;

// What an engine knows of the window it serves: what a serving's functions act on (served.h).
struct Served;

// Who knows a window class by a name: the engine (which kind it serves), the host (which
// switch turns it on), the designer (whose engines skin it whatever the switches) and the
// dialog skinning (which children of a message box or common dialog it takes).
enum ClassUse : std::uint8_t {
    kEngineUse = 1,
    kHostUse = 2,
    kDesignerUse = 4,
    kDialogUse = 8,
};

// A class name a kind answers to beyond the run time's two names of its own. The dialogs know
// their children by these names only.
struct ClassAlias {
    std::wstring_view name;
    std::uint8_t uses;
};

// The message groups an engine subscribes to, as bits; each group's messages and windows are
// listed in engine.cpp, in the order they are made. The mouse group comes with a hover rule.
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
    void (*move)(Served&, LPARAM); // WM_MOUSEMOVE
    void (*tick)(Served&);         // a hover tick with the pointer over the window
    void (*leave)(Served&);        // a hover tick after the pointer left: the redraw
    void (*release)(Served&);      // WM_LBUTTONUP, once the state says released
};

// The DC a paint route draws on.
enum class PaintOn : std::uint8_t {
    Window,        // the served window's DC (the DC of the control's own paint while it runs)
    OutlineParent, // the DC of the parent of the bordered window
};

// Whether a route reads the control's properties: a route that needs a control gone draws
// nothing, and the rest of the kind's routes are passed over.
enum class NeedsControl : std::uint8_t { No, Yes, IfAlive };

// A paint route fills the kind's painter from the engine's state and draws; the DC and the
// control are found for it.
struct PaintRoute {
    void (*fill)(Served&, HDC dc, const runtime::Control* control) = nullptr;
    PaintOn on = PaintOn::Window;
    NeedsControl control = NeedsControl::No;
};

// What an engine keeps for one kind only (a tab strip's tabs, a header's hot item, a button's
// pass): made when the engine takes a window of the kind.
struct KindState {
    virtual ~KindState() = default;
};

template <class State> std::unique_ptr<KindState> MakeState() {
    return std::make_unique<State>();
}

// How engines serve a kind, beyond the state machine they share; one serving may serve several
// kinds. Each serving lives in the file of its kind.
struct Serving {
    // Prepares the control's window and gives the window served, which may be another;
    // nullopt declines the control. A kind without one is served only through the dialogs.
    std::optional<HWND> (*prepare)(Served&, runtime::Control& control, HWND window) = nullptr;
    // For a kind found by its type name: the window to serve.
    HWND (*locate)(runtime::Control& control) = nullptr;
    const HoverRule* hover = nullptr;
    std::array<PaintRoute, 2> paint{};
    std::unique_ptr<KindState> (*makeState)() = nullptr;
    // The engine runs the control's whole WM_PAINT through this (a button's two passes, a tab
    // strip whose items come through WM_DRAWITEM within its paint).
    LRESULT (*ownPaint)(Served&, WPARAM, LPARAM) = nullptr;
    // The kind's part of its message groups: kDrawItem's two, kParentCommand's.
    void (*drawItem)(Served&, const DRAWITEMSTRUCT& item, WPARAM wParam) = nullptr;
    void (*printClient)(Served&) = nullptr;
    void (*command)(Served&, WPARAM, LPARAM) = nullptr;
    // A window's activation that the kind acts on: a class whose name contains `activator`.
    std::wstring_view activator{};
    void (*activate)(Served&, HWND other) = nullptr;
};

// A check box of the host's property page: CheckType(index), in twips, 255 twips high.
struct PageBox {
    std::uint8_t index = 0;
    std::wstring_view caption{};
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
};

// The host switch that turns a kind on: its property and bag key, and its check box. A kind
// without one (no name) is always taken.
struct HostSwitch {
    std::wstring_view name{};
    PageBox box{};
};

struct KindRow {
    ControlKind kind = ControlKind::None;
    // The run time's design-time class of the kind is skinned in the designer.
    bool designer = false;
    // The control's type name, for a kind found by it rather than by its window class; its
    // window is then the one the serving's `locate` finds.
    std::wstring_view typeName{};
    std::span<const ClassAlias> aliases{};
    HostSwitch hostSwitch{};
    std::uint16_t subscriptions = 0;
    // Outlined on its parent: the parent's paints are watched.
    Outline outline = Outline::None;
    // Null: not served, and inert wherever it is met.
    const Serving* serving = nullptr;
};

// The servings, one per file of the kind (outlined.cpp holds the one of the bordered kinds).
extern const Serving kOutlinedServing;
extern const Serving kFrameServing;
extern const Serving kButtonServing;
extern const Serving kCheckBoxServing;
extern const Serving kOptionButtonServing;
extern const Serving kComboBoxServing;
extern const Serving kImageComboServing;
extern const Serving kTabStripServing;
extern const Serving kStatusBarServing;
extern const Serving kProgressBarServing;
extern const Serving kSliderServing;
extern const Serving kListViewServing;
extern const Serving kDataControlServing;
extern const Serving kMessageBoxOwnerServing;
extern const Serving kCommonDialogOwnerServing;

namespace kind_aliases {
// The system classes some controls are, and other names of the same kind.
inline constexpr ClassAlias kButton[] = {
    {L"Button", kEngineUse | kHostUse | kDesignerUse | kDialogUse}};
inline constexpr ClassAlias kText[] = {
    {L"Edit", kEngineUse | kHostUse | kDesignerUse | kDialogUse}};
// The designer shows a combo box as the system class: the host and the designer take it as a
// combo box, while an engine handed one looks for an inner combo box in it, as in an image
// combo.
inline constexpr ClassAlias kCombo[] = {{L"ComboBox", kHostUse | kDesignerUse | kDialogUse}};
inline constexpr ClassAlias kImageCombo[] = {{L"ComboBox", kEngineUse}};
inline constexpr ClassAlias kTab[] = {{L"TabStripWndClass", kEngineUse | kHostUse}};
inline constexpr ClassAlias kPicture[] = {
    {L"ThunderPictureBox", kEngineUse | kHostUse | kDesignerUse}};
// A dialog's list view is taken, and its engine stays inert.
inline constexpr ClassAlias kListView[] = {{L"SysListView32", kDialogUse}};
} // namespace kind_aliases

inline constexpr std::uint16_t kButtonMessages =
    kPaint | kKeys | kMouse | kEnable | kSetCheck | kSetText;
inline constexpr std::uint16_t kOutlineMessages = kPaint | kOutlinePaint;
inline constexpr std::uint16_t kComboMessages = kPaint | kMouse | kParentCommand;

// The kinds with a host switch come first, in the order the host reads the switches.
// clang-format off
inline constexpr KindRow kKindRows[] = {
    {.kind = ControlKind::TextBox, .designer = true, .aliases = kind_aliases::kText,
     .hostSwitch = {L"TextControl", {0, L"TextBox", 4200, 2160, 1215}},
     .subscriptions = kOutlineMessages, .outline = Outline::Window, .serving = &kOutlinedServing},
    {.kind = ControlKind::PictureBox, .designer = true, .aliases = kind_aliases::kPicture,
     .hostSwitch = {L"PictureControl", {13, L"PictureBox", 2280, 2520, 1335}},
     .subscriptions = kOutlineMessages | kEnable, .outline = Outline::Window,
     .serving = &kOutlinedServing},
    {.kind = ControlKind::Frame, .designer = true,
     .hostSwitch = {L"FrameControl", {10, L"Frame", 2280, 720, 1335}},
     .subscriptions = kPaint, .serving = &kFrameServing},
    {.kind = ControlKind::CommandButton, .designer = true, .aliases = kind_aliases::kButton,
     .hostSwitch = {L"ButtonControl", {9, L"CommandButton", 240, 1440, 1575}},
     .subscriptions = (kButtonMessages | kFocus) & ~kSetCheck, .serving = &kButtonServing},
    {.kind = ControlKind::CheckBox, .designer = true,
     .hostSwitch = {L"CheckControl", {1, L"CheckBox", 240, 720, 1215}},
     .subscriptions = kButtonMessages, .serving = &kCheckBoxServing},
    {.kind = ControlKind::OptionButton, .designer = true,
     .hostSwitch = {L"OptionControl", {2, L"OptionButton", 2280, 2160, 1575}},
     .subscriptions = kButtonMessages, .serving = &kOptionButtonServing},
    {.kind = ControlKind::ComboBox, .designer = true, .aliases = kind_aliases::kCombo,
     .hostSwitch = {L"ComboBoxControl", {3, L"ComboBox", 240, 1080, 1335}},
     .subscriptions = kComboMessages, .serving = &kComboBoxServing},
    {.kind = ControlKind::DriveListBox, .designer = true,
     .hostSwitch = {L"DriveListBoxControl", {12, L"DriveListBox", 240, 2160, 1575}},
     .subscriptions = kComboMessages, .serving = &kComboBoxServing},
    {.kind = ControlKind::TabStrip, .aliases = kind_aliases::kTab,
     .hostSwitch = {L"TabStripControl", {4, L"TabStrip", 4200, 1800, 1335}},
     .subscriptions = kPaint | kDrawItem | kMouse, .serving = &kTabStripServing},
    {.kind = ControlKind::StatusBar,
     .hostSwitch = {L"StatusBarControl", {5, L"StatusBar", 4200, 1440, 1335}},
     .subscriptions = kPaint, .serving = &kStatusBarServing},
    {.kind = ControlKind::ProgressBar, .designer = true,
     .hostSwitch = {L"ProgressBarControl", {6, L"ProgressBar", 4200, 720, 1335}},
     .subscriptions = kPaint, .serving = &kProgressBarServing},
    {.kind = ControlKind::Slider, .designer = true,
     .hostSwitch = {L"SliderControl", {7, L"Slider", 4200, 1080, 1335}},
     .subscriptions = kPaint | kMouse, .serving = &kSliderServing},
    {.kind = ControlKind::ImageCombo, .designer = true, .aliases = kind_aliases::kImageCombo,
     .hostSwitch = {L"ImageComboControl", {8, L"ImageCombo", 2280, 1080, 1335}},
     .subscriptions = kComboMessages | kEnable, .serving = &kImageComboServing},
    {.kind = ControlKind::ListBox, .designer = true,
     .hostSwitch = {L"ListBoxControl", {15, L"ListBox", 2280, 1440, 1335}},
     .subscriptions = kOutlineMessages, .outline = Outline::Window, .serving = &kOutlinedServing},
    {.kind = ControlKind::DirListBox, .designer = true,
     .hostSwitch = {L"DirListBoxControl", {17, L"DirListBox", 240, 1800, 1575}},
     .subscriptions = kOutlineMessages, .outline = Outline::Window, .serving = &kOutlinedServing},
    {.kind = ControlKind::FileListBox, .designer = true,
     .hostSwitch = {L"FileListBoxControl", {16, L"FileListBox", 240, 2520, 1335}},
     .subscriptions = kOutlineMessages, .outline = Outline::Window, .serving = &kOutlinedServing},
    {.kind = ControlKind::ListView, .aliases = kind_aliases::kListView,
     .hostSwitch = {L"ListViewControl", {11, L"ListView", 2280, 1800, 1335}},
     .subscriptions = kOutlineMessages | kMouse, .outline = Outline::Parent,
     .serving = &kListViewServing},
    // Found by its type name, always taken.
    {.kind = ControlKind::Adodc, .typeName = L"Adodc", .subscriptions = kPaint | kMouse,
     .serving = &kDataControlServing},
    {.kind = ControlKind::MessageBoxOwner, .subscriptions = kPaint | kActivate,
     .serving = &kMessageBoxOwnerServing},
    {.kind = ControlKind::CommonDialogOwner, .subscriptions = kPaint | kActivate,
     .serving = &kCommonDialogOwnerServing},
    // Not served: the header window is served through its list view.
    {.kind = ControlKind::ListViewHeader},
    {.kind = ControlKind::Form},
    {.kind = ControlKind::UserControl},
    // A dialog's combo box's own edit field: only its WM_PAINT is watched.
    {.kind = ControlKind::None, .subscriptions = kPaint},
};
// clang-format on

namespace kind_table {

constexpr bool EachKindHasOneRow() {
    std::array<int, runtime::kKindCount> rows{};
    for (const KindRow& row : kKindRows)
        ++rows[static_cast<std::size_t>(row.kind)];
    for (int n : rows)
        if (n != 1)
            return false;
    return true;
}
static_assert(EachKindHasOneRow(), "every kind needs exactly one row");

// Where each kind's row stands.
inline constexpr std::array<std::uint8_t, runtime::kKindCount> kRowIndex = [] {
    std::array<std::uint8_t, runtime::kKindCount> at{};
    for (std::size_t i = 0; i < std::size(kKindRows); ++i)
        at[static_cast<std::size_t>(kKindRows[i].kind)] = static_cast<std::uint8_t>(i);
    return at;
}();

constexpr std::size_t SwitchCount() {
    std::size_t n = 0;
    for (const KindRow& row : kKindRows)
        n += row.hostSwitch.name.empty() ? 0 : 1;
    return n;
}

} // namespace kind_table

constexpr const KindRow& RowOf(ControlKind kind) noexcept {
    return kKindRows[kind_table::kRowIndex[static_cast<std::size_t>(kind)]];
}

// The kinds' host switches, in row order: the order the host reads them.
inline constexpr std::size_t kSwitchCount = kind_table::SwitchCount();
inline constexpr std::array<ControlKind, kSwitchCount> kSwitchedKinds = [] {
    std::array<ControlKind, kSwitchCount> kinds{};
    std::size_t n = 0;
    for (const KindRow& row : kKindRows)
        if (!row.hostSwitch.name.empty())
            kinds[n++] = row.kind;
    return kinds;
}();

// The place of a kind's switch among the switches; none for a kind without one.
constexpr std::optional<std::size_t> SwitchOf(ControlKind kind) noexcept {
    for (std::size_t i = 0; i < kSwitchCount; ++i)
        if (kSwitchedKinds[i] == kind)
            return i;
    return std::nullopt;
}

// The same, for a kind known to have one: a kind without a switch stops the build.
constexpr int SwitchPlace(ControlKind kind) {
    return static_cast<int>(SwitchOf(kind).value());
}

// The kind a window class stands for to `use`; None when there is none. Names compare
// exactly, letter case included.
ControlKind KindOfClass(std::wstring_view className, ClassUse use) noexcept;
// The kind found by a control's type name (not by its class), or None.
ControlKind KindOfType(std::wstring_view typeName) noexcept;

} // namespace skin
