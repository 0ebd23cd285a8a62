// The control kinds, and the window classes of the run time by kind. Each kind has the class name a
// compiled program's windows carry, the name the form designer's windows carry, and either a system
// class it extends (a superclass: the system procedure keeps doing the work, ours sees every
// message first) or none (a class of ours, whose unhandled messages go to DefWindowProcW).
// Every class of the run time takes double-clicks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace runtime {

// Every kind the program knows, the skin's included: the skin's table has one row per kind.
enum class ControlKind : std::uint8_t {
    CommandButton,
    CheckBox,
    OptionButton,
    TextBox,
    ComboBox,
    ListBox,
    Frame,
    PictureBox,
    DriveListBox,
    DirListBox,
    FileListBox,
    Slider,
    TabStrip,
    ProgressBar,
    StatusBar,
    ListView,
    ListViewHeader, // the column header window inside a list view
    ImageCombo,
    Adodc,
    Form,
    UserControl,
    // No window class of their own: a form seen as the owner of the message boxes, or of the
    // common dialogs, it shows (the skin serves both).
    MessageBoxOwner,
    CommonDialogOwner,
    None,
};

// The kinds up to UserControl have a window class of the run time.
inline constexpr std::size_t kClassKindCount =
    static_cast<std::size_t>(ControlKind::UserControl) + 1;
inline constexpr std::size_t kKindCount = static_cast<std::size_t>(ControlKind::None) + 1;

struct WindowClass {
    const wchar_t* runTime;
    const wchar_t* designTime;
    const wchar_t* base; // the system class extended; null for a class of ours
    bool commonControl;  // the base class lives in the common controls library
};

const WindowClass& ClassOf(ControlKind kind) noexcept;
// The name a window of `kind` is created under, on a run-time or a design-time form.
const wchar_t* ClassName(ControlKind kind, bool designTime) noexcept;

// Registers, once, the class of `kind` under the chosen name with `procedure` as its window
// procedure, and returns the procedure that messages go on to: the base class's, or
// DefWindowProcW for a class of ours. Null when the class cannot be registered.
WNDPROC RegisterKindClass(ControlKind kind, bool designTime, WNDPROC procedure) noexcept;
// The procedure messages go on to for `kind`; valid once its class was registered.
WNDPROC BaseProcedure(ControlKind kind) noexcept;

// Loads the common controls' window classes once; every common control needs them first.
void EnsureCommonControls() noexcept;

} // namespace runtime
