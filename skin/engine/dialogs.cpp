// Dialog skinning: the message boxes and input boxes a skinned form owns are skinned as they
// activate. The form's message-box engine sees the form lose the activation to a "#32770"
// window and gives each button, edit field and combo box of that dialog an engine of its own,
// in the scheme the form carries in its "ColorScheme" window property.
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/engine/kinds.h"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skin {

namespace {

// The engines of the children of the dialog walked last, one list for the program. Every walk
// starts it again; the engines of a dialog that has closed stay here, inert, until the next
// walk replaces them.
struct DialogEngineList {
    std::vector<std::shared_ptr<cVantrelEngine>> engines;
    std::size_t count = 0;
};

DialogEngineList& DialogEngines() {
    static DialogEngineList list;
    return list;
}

// The one dialog check box drawn as a check box; every other button of a dialog, check boxes
// and option buttons included, is drawn as a push button.
constexpr std::wstring_view kReadOnlyCaption = L"Open as &read-only";

// The kind a dialog child of a class the dialogs take is served as; nullopt for one left inert
// (a list view among them).
std::optional<ControlKind> DialogChildKind(HWND child, ControlKind byClass) {
    switch (byClass) {
    case ControlKind::TextBox:
        // A combo box's own edit field keeps its look: the engine only watches its WM_PAINT.
        if (Functions::GetWindowClass(GetParent(child)).find(L"ComboBox") != std::wstring::npos)
            return ControlKind::None;
        Functions::RemoveBorders(child);
        return ControlKind::TextBox;
    case ControlKind::CommandButton:
        return Functions::GetWindowCaption(child) == kReadOnlyCaption ? ControlKind::CheckBox
                                                                      : ControlKind::CommandButton;
    case ControlKind::ComboBox:
        return ControlKind::ComboBox;
    default:
        return std::nullopt;
    }
}

// The scheme a dialog child is drawn in: the one its dialog's owner carries, the default
// without one. The property is read from the child's parent's parent; for a direct child of a
// dialog that is the dialog's owner.
ColorScheme OwnerScheme(HWND child) {
    const HWND owner = GetParent(GetParent(child));
    const auto value = static_cast<std::uint8_t>(reinterpret_cast<INT_PTR>(
        owner != nullptr ? GetPropA(owner, cVantrelEngine::kSchemeProperty) : nullptr));
    return value != 0 ? static_cast<ColorScheme>(value) : kDefaultColorScheme;
}

// Restarts the dialog engines and gives the dialog's children their engines.
void SkinDialogChildren(Served&, HWND dialog) {
    DialogEngines().count = 0;
    EnumChildWindows(dialog, &cVantrelEngine::AttachDialogChild, 0);
}

void ArmDialogHook(Served&, HWND);

} // namespace

const Serving kMessageBoxOwnerServing{.activator = L"#32770", .activate = &SkinDialogChildren};
const Serving kCommonDialogOwnerServing{.activator = L"NewHelpClass", .activate = &ArmDialogHook};

bool cVantrelEngine::CarryDialogScheme(HWND form, ColorScheme scheme) noexcept {
    return form != nullptr &&
           SetPropA(form, kSchemeProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(scheme)));
}

void cVantrelEngine::DropDialogScheme(HWND form) noexcept {
    if (form != nullptr && IsWindow(form))
        RemovePropA(form, kSchemeProperty);
}

void cVantrelEngine::BeforeAttachMessageBox(HWND hwnd) {
    AttachToForm(hwnd, ControlKind::MessageBoxOwner);
}

void cVantrelEngine::BeforeAttachCommonDialog(HWND hwnd) {
    AttachToForm(hwnd, ControlKind::CommonDialogOwner);
}

void cVantrelEngine::AttachToForm(HWND form, ControlKind owner) {
    if (form == nullptr)
        return;
    DetachWindow();
    served_.kind = owner;
    AttachWindow(form);
}

void cVantrelEngine::AfterAttachMessageBox(HWND hwnd) {
    if (hwnd == nullptr)
        return;
    DetachWindow();
    served_.kind = ControlKind::None;
    const ControlKind byClass = skin::KindOfClass(Functions::GetWindowClass(hwnd), kDialogUse);
    const std::optional<ControlKind> kind = DialogChildKind(hwnd, byClass);
    if (!kind)
        return;
    served_.kind = *kind;
    AttachWindow(hwnd);
}

BOOL CALLBACK cVantrelEngine::AttachDialogChild(HWND hwnd, LPARAM) {
    // A callback of the system: nothing may leave it, and the walk always goes on.
    try {
        const std::wstring className = Functions::GetWindowClass(hwnd);
        const ColorScheme scheme = OwnerScheme(hwnd);
        if (skin::KindOfClass(className, kDialogUse) == ControlKind::None)
            return TRUE;
        // The list grows to the new count, releasing what lies beyond it, and the new engine
        // takes the last place, releasing the one there: after a walk it holds exactly the
        // engines of the dialog walked.
        DialogEngineList& list = DialogEngines();
        ++list.count;
        list.engines.resize(list.count);
        std::shared_ptr<cVantrelEngine>& engine = list.engines.back();
        engine = Create();
        engine->SchemeColor(scheme);
        engine->AfterAttachMessageBox(hwnd);
    } catch (...) {
    }
    return TRUE;
}

// --- Common dialogs ---------------------------------------------------------------------------
//
// The common-dialog engine of a form arms a one-shot WH_CALLWNDPROC hook when the form gives the
// activation to a "NewHelpClass" window, the helper the run time activates before it opens a
// common dialog. The hook catches the next WM_INITDIALOG of the thread, puts
// ColorDialogWindowProc in front of that dialog's procedure and removes itself. The dialog's
// children are skinned at its WM_INITDIALOG; the colour dialog ("Color") also gets hover and
// selection frames around its 48 basic colour swatches.

namespace {

// The hook armed on this thread. A WH_CALLWNDPROC hook procedure gets no context of its own, so
// the hook it must remove is found here.
runtime::UniqueHook& ArmedHook() {
    thread_local runtime::UniqueHook hook;
    return hook;
}

// What a caught dialog keeps: for the colour dialog, the swatches' state. Each dialog holds its
// own, as its subclass's data and in a window property that marks it caught, so that two dialogs
// caught one over the other keep their own swatches.
struct CaughtDialog {
    bool colourMode = false;
    std::int32_t hotSwatch = 0;      // 1..48 under the mouse, 0 none
    std::int16_t selectedSwatch = 0; // 1..48, 0 none
};
constexpr wchar_t kCaughtDialog[] = L"VantrelDialogProc";
constexpr UINT_PTR kCaughtDialogSubclass = 1;

CaughtDialog* CaughtDialogOf(HWND dialog) {
    return static_cast<CaughtDialog*>(GetPropW(dialog, kCaughtDialog));
}

constexpr std::int32_t kSwatches = 48;
constexpr std::int32_t kSwatchColumns = 8;
constexpr std::int32_t kFirstSelected = 41;
constexpr COLORREF kFrameColour = RGB(0x31, 0x6A, 0xC5);
constexpr COLORREF kButtonFace = 0x80000000u | COLOR_BTNFACE;

// The row and column of swatch i (1..48).
struct SwatchCell {
    std::int32_t row;
    std::int32_t column;
};
constexpr SwatchCell CellOf(std::int32_t i) {
    return SwatchCell{(i - 1) / kSwatchColumns, (i - 1) % kSwatchColumns};
}

// The swatch under the cursor, 0 for none. Cell (r, c) spans x 8 + 25c over 22 pixels and
// y 25 + 22r over 19 pixels of the dialog's client area.
std::int32_t HitTestSwatch(HWND dialog) {
    POINT cursor{};
    if (!GetCursorPos(&cursor) || !ScreenToClient(dialog, &cursor))
        return 0;
    for (std::int32_t i = 1; i <= kSwatches; ++i) {
        const SwatchCell cell = CellOf(i);
        const std::int32_t left = 8 + 25 * cell.column;
        const std::int32_t top = 25 + 22 * cell.row;
        if (cursor.x >= left && cursor.x < left + 22 && cursor.y >= top && cursor.y < top + 19)
            return i;
    }
    return 0;
}

// One swatch's frame (i is 1..48): light bars two pixels wide inside a one-pixel dark outline.
void DrawSwatchFrame(HDC dc, std::int32_t i) {
    const COLORREF light = Functions::WashColor(kFrameColour, 190);
    const SwatchCell cell = CellOf(i);
    const std::int32_t x = 25 * cell.column;
    const std::int32_t y = 22 * cell.row;
    Functions::FillRectColor(RECT{9 + x, 26 + y, 11 + x, 43 + y}, light, dc);
    Functions::FillRectColor(RECT{27 + x, 26 + y, 29 + x, 43 + y}, light, dc);
    Functions::FillRectColor(RECT{9 + x, 26 + y, 29 + x, 28 + y}, light, dc);
    Functions::FillRectColor(RECT{9 + x, 41 + y, 29 + x, 43 + y}, light, dc);
    Functions::FrameRectColor(RECT{8 + x, 25 + y, 30 + x, 44 + y}, kFrameColour, dc);
}

// Erases every frame (the strips between the swatches in the button face), then draws the hot
// and the selected swatch's frames.
void DrawSwatchFrames(HWND dialog, const CaughtDialog& state) {
    const UniqueWindowDC dc = GetDCGuard(dialog);
    if (!dc)
        return;
    for (std::int32_t k = 0; k < 6; ++k) {
        Functions::FillRectColor(RECT{6, 23 + 22 * k, 208, 28 + 22 * k}, kButtonFace, dc.get());
        Functions::FillRectColor(RECT{6, 41 + 22 * k, 208, 46 + 22 * k}, kButtonFace, dc.get());
    }
    for (std::int32_t k = 0; k < 8; ++k) {
        Functions::FillRectColor(RECT{6 + 25 * k, 23, 11 + 25 * k, 155}, kButtonFace, dc.get());
        Functions::FillRectColor(RECT{27 + 25 * k, 23, 32 + 25 * k, 155}, kButtonFace, dc.get());
    }
    if (state.hotSwatch >= 1 && state.hotSwatch <= kSwatches)
        DrawSwatchFrame(dc.get(), state.hotSwatch);
    if (state.selectedSwatch >= 1 && state.selectedSwatch <= kSwatches)
        DrawSwatchFrame(dc.get(), state.selectedSwatch);
}

// Moves the selection by the arrow keys within the grid; a move off the grid's edge, or across
// the end of a row, is refused and changes nothing.
void MoveSelection(HWND dialog, CaughtDialog& state, WPARAM key) {
    const std::int32_t s = state.selectedSwatch;
    std::int32_t next = 0;
    switch (key) {
    case VK_LEFT:
        next = s - 1;
        if (next % kSwatchColumns == 0)
            return;
        break;
    case VK_UP:
        next = s - kSwatchColumns;
        if (next < 1)
            return;
        break;
    case VK_RIGHT:
        next = s + 1;
        if ((next - 1) % kSwatchColumns == 0 && next > 1)
            return;
        break;
    case VK_DOWN:
        next = s + kSwatchColumns;
        if (next > kSwatches)
            return;
        break;
    default:
        return;
    }
    if (next < 1 || next > kSwatches) // from no selection, only onto the grid
        return;
    state.selectedSwatch = static_cast<std::int16_t>(next);
    state.hotSwatch = next;
    DrawSwatchFrames(dialog, state);
}

LRESULT CALLBACK ColorDialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) {
    CaughtDialog& state = *reinterpret_cast<CaughtDialog*>(data);
    switch (message) {
    case WM_INITDIALOG:
        state.colourMode = Functions::GetWindowCaption(hwnd) == L"Color";
        state.hotSwatch = kFirstSelected;
        state.selectedSwatch = kFirstSelected;
        EnumChildWindows(hwnd, &cVantrelEngine::AttachDialogChild, 0);
        break;
    case WM_PAINT:
        // The frames go over the dialog's own painting: drawn before it, the background its
        // paint erases would take them away again.
        if (state.colourMode) {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            DrawSwatchFrames(hwnd, state);
            return result;
        }
        break;
    case WM_KEYDOWN:
        if (state.colourMode) {
            const WPARAM key = LOWORD(wParam);
            if (key == VK_SPACE) {
                state.hotSwatch = state.selectedSwatch;
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INTERNALPAINT);
            } else {
                MoveSelection(hwnd, state, key);
            }
        }
        break;
    case WM_MOUSEMOVE:
        if (state.colourMode) {
            const std::int32_t hit = HitTestSwatch(hwnd);
            if (hit != state.hotSwatch) {
                state.hotSwatch = hit;
                DrawSwatchFrames(hwnd, state);
            }
        }
        break;
    case WM_LBUTTONDOWN:
        if (state.colourMode) {
            const std::int32_t hit = HitTestSwatch(hwnd);
            state.selectedSwatch = static_cast<std::int16_t>(hit);
            state.hotSwatch = hit;
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INTERNALPAINT);
        }
        break;
    case WM_LBUTTONUP:
        if (state.colourMode)
            DrawSwatchFrames(hwnd, state);
        break;
    case WM_NCDESTROY: {
        // The dialog leaves with its own procedure back in place.
        RemoveWindowSubclass(hwnd, &ColorDialogWindowProc, kCaughtDialogSubclass);
        RemovePropW(hwnd, kCaughtDialog);
        const std::unique_ptr<CaughtDialog> gone(&state);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Called before every window procedure of the thread while armed; acts on the first
// WM_INITDIALOG only, and disarms there. The subclass goes in with the wide functions, so a
// dialog keeps its Unicode texts.
LRESULT CALLBACK DialogHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code < 0 || call == nullptr || call->message != WM_INITDIALOG)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    const HWND dialog = call->hwnd;
    if (CaughtDialogOf(dialog) == nullptr) {
        auto caught = std::make_unique<CaughtDialog>();
        if (SetPropW(dialog, kCaughtDialog, caught.get())) {
            if (SetWindowSubclass(dialog, &ColorDialogWindowProc, kCaughtDialogSubclass,
                                  reinterpret_cast<DWORD_PTR>(caught.get())))
                caught.release(); // the dialog holds it until WM_NCDESTROY
            else
                RemovePropW(dialog, kCaughtDialog);
        }
    }
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    ArmedHook().reset();
    return result;
}

// Removes any armed common-dialog hook and arms a new one.
void ArmDialogHook(Served&, HWND) {
    ArmedHook().reset();
    ArmedHook().reset(SetWindowsHookExW(WH_CALLWNDPROC, &DialogHookProc, GetModuleHandleW(nullptr),
                                        GetCurrentThreadId()));
}

} // namespace

void cVantrelEngine::RemoveDialogHook() noexcept {
    ArmedHook().reset();
}

bool cVantrelEngine::DialogHookArmed() noexcept {
    return static_cast<bool>(ArmedHook());
}

} // namespace skin
