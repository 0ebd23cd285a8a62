// The input box: a modal dialog owned by a form that asks for one line of text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Control identifiers inside the input box, besides IDOK and IDCANCEL.
inline constexpr int kInputBoxPromptId = 100;
inline constexpr int kInputBoxEditId = 101;

// Shows a modal dialog of the system's dialog class ("#32770") owned by `owner` (may be null):
// `prompt` above a bordered edit field that starts with `defaultText` selected, and the buttons
// "OK" and "Cancel". Returns the text typed when OK is chosen, nothing when the box is cancelled
// (Cancel, Esc, the close button) or cannot be shown.
std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt,
                                     std::wstring_view title = {},
                                     std::wstring_view defaultText = {});

} // namespace runtime
