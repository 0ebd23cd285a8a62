// Message boxes with an owner window, and the standard error report shown in one.
#include "runtime/msgbox.h"

#include "runtime/errors.h"

#include <string>

namespace runtime {

int MsgBox(HWND owner, std::wstring_view text, UINT buttons, std::wstring_view title) {
    // MessageBoxW wants terminated strings; the views need not be.
    const std::wstring text_z(text);
    const std::wstring title_z(title);
    return MessageBoxW(owner, text_z.c_str(), title_z.c_str(), buttons);
}

void ReportAndEnd(HWND owner, const RuntimeError& error) {
    // Titled with the executable's name, like every report of the run time.
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring title = path;
    title = title.substr(title.find_last_of(L"\\/") + 1);
    if (const auto dot = title.rfind(L'.'); dot != std::wstring::npos)
        title.resize(dot);

    std::wstring text =
        L"Run-time error '" + std::to_wstring(error.Number()) + L"':\n\n" + error.Description();
    if (!error.Subject().empty())
        text += L"\n\n" + error.Subject();
    MsgBox(owner, text, MB_OK | MB_ICONERROR, title);
    ExitProcess(static_cast<UINT>(error.Number()));
}

} // namespace runtime
