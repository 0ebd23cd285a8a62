// The system's common dialogs (colour and file open), opened the way the forms run time opens
// them: the owner form first gives the activation to a small helper window of class
// "NewHelpClass", then the dialog is created over the form. Whatever listens to the form's
// activation (a skin, for one) knows from that helper that a common dialog is coming.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// The class of the helper window that takes the activation before a common dialog opens.
inline constexpr wchar_t kCommonDialogHelperClass[] = L"NewHelpClass";

// The colour dialog over `owner`, starting on `initial`. The chosen colour, or nothing when the
// dialog was cancelled or could not open. The sixteen custom colours are kept for the program.
std::optional<COLORREF> ShowColorDialog(HWND owner, COLORREF initial = 0);

// The file-open dialog over `owner`. `filter` is in the system's form: pairs of description and
// pattern, each ending in a NUL (the final double NUL is added here). The chosen path, or
// nothing when the dialog was cancelled or could not open.
std::optional<std::wstring> ShowOpenFileDialog(HWND owner, std::wstring_view filter,
                                               std::wstring_view title);

} // namespace runtime
