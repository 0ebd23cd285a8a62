// Dialog skinning: message boxes and input boxes skinned as they activate, common dialogs
// caught by a one-shot hook.
#include "skin/engine/engine.h"

namespace skin {

void cVantrelEngine::BeforeAttachMessageBox(HWND) {}

void cVantrelEngine::BeforeAttachCommonDialog(HWND) {}

void cVantrelEngine::AfterAttachMessageBox(HWND) {}

BOOL CALLBACK cVantrelEngine::AttachDialogChild(HWND, LPARAM) {
    return TRUE;
}

void cVantrelEngine::SkinDialogChildren(HWND) {}

void cVantrelEngine::ArmDialogHook() {}

void cVantrelEngine::RemoveDialogHook() noexcept {}

} // namespace skin
