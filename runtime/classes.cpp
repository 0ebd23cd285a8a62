// The class table and the one superclass helper.
#include "runtime/classes.h"

#include <commctrl.h>

#include <array>

namespace runtime {

namespace {

constexpr std::size_t kKinds = kClassKindCount;

// The rows must follow ControlKind's order, since Index uses the enum's value as the row.
constexpr std::array<WindowClass, kKinds> kClasses{{
    {L"ThunderRT6CommandButton", L"ThunderCommandButton", L"Button", false},
    {L"ThunderRT6CheckBox", L"ThunderCheckBox", L"Button", false},
    {L"ThunderRT6OptionButton", L"ThunderOptionButton", L"Button", false},
    {L"ThunderRT6TextBox", L"ThunderTextBox", L"Edit", false},
    {L"ThunderRT6ComboBox", L"ThunderComboBox", L"ComboBox", false},
    {L"ThunderRT6ListBox", L"ThunderListBox", L"ListBox", false},
    {L"ThunderRT6Frame", L"ThunderFrame", nullptr, false},
    {L"ThunderRT6PictureBoxDC", L"ThunderPictureBoxDC", nullptr, false},
    {L"ThunderRT6DriveListBox", L"ThunderDriveListBox", L"ComboBox", false},
    {L"ThunderRT6DirListBox", L"ThunderDirListBox", L"ListBox", false},
    {L"ThunderRT6FileListBox", L"ThunderFileListBox", L"ListBox", false},
    {L"Slider20WndClass", L"Slider20WndClass", TRACKBAR_CLASSW, true},
    {L"TabStrip20WndClass", L"TabStrip20WndClass", WC_TABCONTROLW, true},
    {L"ProgressBar20WndClass", L"ProgressBar20WndClass", PROGRESS_CLASSW, true},
    {L"StatusBar20WndClass", L"StatusBar20WndClass", STATUSCLASSNAMEW, true},
    {L"ListView20WndClass", L"ListView20WndClass", nullptr, true},
    {L"msvb_lib_header", L"msvb_lib_header", WC_HEADERW, true},
    {L"ImageCombo20WndClass", L"ImageCombo20WndClass", WC_COMBOBOXEXW, true},
    {L"AdodcWndClass", L"AdodcWndClass", nullptr, false},
    {L"ThunderRT6FormDC", L"ThunderFormDC", nullptr, false},
    {L"ThunderRT6UserControlDC", L"ThunderUserControlDC", nullptr, false},
}};

struct Registration {
    WNDPROC base = nullptr;
    // Both names of a kind share the base procedure but have their own atoms. A nonzero atom marks
    // that name as registered.
    std::array<ATOM, 2> atoms{}; // run-time name, design-time name
};
std::array<Registration, kKinds> registrations;

std::size_t Index(ControlKind kind) noexcept {
    return static_cast<std::size_t>(kind);
}

} // namespace

const WindowClass& ClassOf(ControlKind kind) noexcept {
    return kClasses[Index(kind)];
}

const wchar_t* ClassName(ControlKind kind, bool designTime) noexcept {
    const WindowClass& c = ClassOf(kind);
    return designTime ? c.designTime : c.runTime;
}

WNDPROC RegisterKindClass(ControlKind kind, bool designTime, WNDPROC procedure) noexcept {
    Registration& r = registrations[Index(kind)];
    ATOM& atom = r.atoms[designTime ? 1 : 0];
    // Later calls for a registered name return the recorded base and ignore `procedure`.
    if (atom) {
        return r.base;
    }
    const WindowClass& c = ClassOf(kind);
    if (c.commonControl) {
        EnsureCommonControls();
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (c.base) {
        // A superclass keeps the base class's styles, class and window bytes, cursor and
        // brush; only the name, the module and the procedure change.
        if (!GetClassInfoExW(nullptr, c.base, &wc)) {
            return nullptr;
        }
        wc.cbSize = sizeof wc;
    } else {
        // Our own classes paint their whole client area: no background brush.
        wc.lpfnWndProc = &DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    }
    // The base procedure is recorded before our procedure replaces it: the system class's
    // procedure, or DefWindowProcW for a class of ours.
    r.base = wc.lpfnWndProc;
    wc.style |= CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = ClassName(kind, designTime);
    wc.lpszMenuName = nullptr;
    atom = RegisterClassExW(&wc);
    // When a kind's two names are the same, such as "AdodcWndClass", registering the second name
    // fails as already existing. It then takes the atom registered under the other name.
    if (!atom && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        // Both names are the same for kinds that have one name only.
        atom = registrations[Index(kind)].atoms[designTime ? 0 : 1];
    }
    return atom ? r.base : nullptr;
}

WNDPROC BaseProcedure(ControlKind kind) noexcept {
    return registrations[Index(kind)].base;
}

void EnsureCommonControls() noexcept {
    // A function-local static runs the lambda once, even across threads. A failure is remembered
    // and never retried.
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX icc{};
        icc.dwSize = sizeof icc;
        icc.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                    ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES;
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)loaded;
}

} // namespace runtime
