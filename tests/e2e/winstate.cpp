// Prints the state of the program's windows for the end-to-end tests: every visible form and
// dialog with its geometry, colour key and focus, and every child window with its class, text,
// enabled state and screen rectangle. One line per window, UTF-8.
#include "runtime/text.h"

#include <windows.h>

#include <string>

namespace {

using runtime::ToUtf8;

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = L"";
    // The text the system keeps for the window: no message to a thread that may be busy.
    InternalGetWindowText(window, text, 512);
    return text;
}

std::string out;

void Print(const std::string& line) {
    out += line + "\n";
}

std::string Rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

BOOL CALLBACK OnChild(HWND child, LPARAM) {
    Print("  child " + ToUtf8(ClassOf(child)) + " \"" + ToUtf8(TextOf(child)) +
          "\" enabled=" + (IsWindowEnabled(child) ? "1" : "0") +
          " visible=" + (IsWindowVisible(child) ? "1" : "0") + " rect=" + Rect(child));
    return TRUE;
}

BOOL CALLBACK OnTopLevel(HWND window, LPARAM) {
    const std::wstring cls = ClassOf(window);
    if (!IsWindowVisible(window) || (cls != L"ThunderRT6FormDC" && cls != L"#32770")) {
        return TRUE;
    }
    RECT client{};
    GetClientRect(window, &client);
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (exStyle & WS_EX_LAYERED) {
        GetLayeredWindowAttributes(window, &key, &alpha, &flags);
    }
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
    char keyText[16];
    wsprintfA(keyText, "%02X%02X%02X", GetRValue(key), GetGValue(key), GetBValue(key));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    Print("window " + ToUtf8(cls) + " \"" + ToUtf8(TextOf(window)) + "\" rect=" + Rect(window) +
          " client=" + std::to_string(client.right) + "," + std::to_string(client.bottom) +
          " caption=" + ((style & WS_CAPTION) == WS_CAPTION ? "1" : "0") +
          " layered=" + ((exStyle & WS_EX_LAYERED) ? "1" : "0") + " key=" + keyText +
          " flags=" + std::to_string(flags) +
          " appwindow=" + ((exStyle & WS_EX_APPWINDOW) ? "1" : "0") + " focus=" +
          (gui.hwndFocus && IsChild(window, gui.hwndFocus)
               ? ToUtf8(ClassOf(gui.hwndFocus)) + ":\"" + ToUtf8(TextOf(gui.hwndFocus)) + "\""
               : std::string("none")));
    EnumChildWindows(window, OnChild, 0);
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(OnTopLevel, 0);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
              nullptr);
    return 0;
}
