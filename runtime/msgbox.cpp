// Message boxes with an owner window.
#include "runtime/msgbox.h"

#include <string>

namespace runtime {

int MsgBox(HWND owner, std::wstring_view text, UINT buttons, std::wstring_view title) {
    // MessageBoxW wants terminated strings; the views need not be.
    const std::wstring text_z(text);
    const std::wstring title_z(title);
    return MessageBoxW(owner, text_z.c_str(), title_z.c_str(), buttons);
}

}  // namespace runtime
