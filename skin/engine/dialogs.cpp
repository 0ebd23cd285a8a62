// Dialog skinning: the message boxes and input boxes a skinned form owns are skinned as they
// activate. The form's message-box engine sees the form lose the activation to a "#32770"
// window and gives each button, edit field and combo box of that dialog an engine of its own,
// in the scheme the form carries in its "ColorScheme" window property.
#include "skin/engine/engine.h"

#include "skin/draw/functions.h"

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

// The dialog children that get an engine. A list view's engine stays inert.
bool TakenDialogChild(std::wstring_view className) noexcept {
    return className == L"SysListView32" || className == L"ComboBox" || className == L"Edit" ||
           className == L"Button";
}

// The one dialog check box drawn as a check box; every other button of a dialog, check boxes
// and option buttons included, is drawn as a push button.
constexpr std::wstring_view kReadOnlyCaption = L"Open as &read-only";

// The scheme a dialog child is drawn in: the one its dialog's owner carries, 2 without one. The
// property is read from the child's parent's parent; for a direct child of a dialog that is the
// dialog's owner.
std::int32_t OwnerScheme(HWND child) {
    const HWND owner = GetParent(GetParent(child));
    const auto value = static_cast<std::uint8_t>(
        reinterpret_cast<INT_PTR>(owner ? GetPropA(owner, "ColorScheme") : nullptr));
    return value != 0 ? value : 2;
}

} // namespace

void cVantrelEngine::BeforeAttachMessageBox(HWND hwnd) {
    if (hwnd == nullptr)
        return;
    DetachWindow();
    kind_ = EngineKind::MessageBoxOwner;
    AttachWindow(hwnd);
}

void cVantrelEngine::BeforeAttachCommonDialog(HWND hwnd) {
    if (hwnd == nullptr)
        return;
    DetachWindow();
    kind_ = EngineKind::CommonDialogOwner;
    AttachWindow(hwnd);
}

void cVantrelEngine::AfterAttachMessageBox(HWND hwnd) {
    if (hwnd == nullptr)
        return;
    DetachWindow();
    kind_ = EngineKind::None;
    const std::wstring className = Functions::GetWindowClass(hwnd);
    if (className == L"Edit") {
        // A combo box's own edit field keeps its look: the engine only watches its WM_PAINT.
        const std::wstring parentClass = Functions::GetWindowClass(GetParent(hwnd));
        if (parentClass.find(L"ComboBox") == std::wstring::npos) {
            Functions::RemoveBorders(hwnd);
            kind_ = EngineKind::TextBox;
        }
    } else if (className == L"Button") {
        kind_ = Functions::GetWindowCaption(hwnd) == kReadOnlyCaption ? EngineKind::CheckBox
                                                                      : EngineKind::CommandButton;
    } else if (className == L"ComboBox") {
        kind_ = EngineKind::ComboBox;
    } else {
        return; // a list view among them: left inert
    }
    AttachWindow(hwnd);
}

BOOL CALLBACK cVantrelEngine::AttachDialogChild(HWND hwnd, LPARAM) {
    // A callback of the system: nothing may leave it, and the walk always goes on.
    try {
        const std::wstring className = Functions::GetWindowClass(hwnd);
        const std::int32_t scheme = OwnerScheme(hwnd);
        if (!TakenDialogChild(className))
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

void cVantrelEngine::SkinDialogChildren(HWND dialog) {
    DialogEngines().count = 0;
    EnumChildWindows(dialog, &cVantrelEngine::AttachDialogChild, 0);
}

// Common dialogs are not caught yet: no hook is ever armed.
void cVantrelEngine::ArmDialogHook() {}

void cVantrelEngine::RemoveDialogHook() noexcept {}

} // namespace skin
