// Message boxes with an owner window.
#pragma once

#include <windows.h>

#include <string_view>

namespace runtime {

// Shows a modal message box owned by `owner` (may be null) and returns the button pressed
// (IDOK, IDYES, IDNO ...). `buttons` holds the MB_* flags.
int MsgBox(HWND owner, std::wstring_view text, UINT buttons, std::wstring_view title);

} // namespace runtime
