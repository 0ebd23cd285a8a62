// Shared by the painter tests: real common controls in a visible host window, DIBs sized to
// them, the leak report, and where text ink lands.
#pragma once

#include "tests/support/capture.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/pump.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace test {

constexpr std::uint32_t kBackground = 0x123456;

inline void InitControls() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                    ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                                                    ICC_LISTVIEW_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}

// Destroys its window.
class Window {
public:
    Window() = default;
    explicit Window(HWND hwnd) : hwnd_(hwnd) {}
    Window(Window&& other) noexcept : hwnd_(std::exchange(other.hwnd_, nullptr)) {}
    Window& operator=(Window&& other) noexcept {
        std::swap(hwnd_, other.hwnd_);
        return *this;
    }
    ~Window() {
        if (hwnd_ != nullptr)
            DestroyWindow(hwnd_);
    }
    HWND get() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// A visible top-level window with a button-face background, at the top left of the screen.
inline Window MakeHost(int width, int height) {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"PainterTestHost";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    InitControls();
    Window host{CreateWindowExW(0, L"PainterTestHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)};
    Pump();
    return host;
}

inline Window MakeControl(HWND parent, const wchar_t* className, DWORD style, RECT at,
                          const wchar_t* text = L"") {
    Window control{CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left,
                                   at.top, at.right - at.left, at.bottom - at.top, parent, nullptr,
                                   GetModuleHandleW(nullptr), nullptr)};
    Pump();
    return control;
}

inline RECT ClientRect(HWND hwnd) {
    RECT rect{};
    GetClientRect(hwnd, &rect);
    return rect;
}

// A DIB the size of the window's client area, filled with the test background.
inline Dib ClientDib(HWND hwnd) {
    const RECT client = ClientRect(hwnd);
    return Dib(client.right, client.bottom, kBackground);
}

// Checks, after a loop of draws, that the GDI object count and the live handle owners are what
// they were before it, and prints both figures.
inline void ReportLeakCount(const char* painter, int draws, long gdiBefore, long ownersBefore) {
    const long gdiAfter = GdiObjects();
    const long ownersAfter = skin::LiveObjects::Total();
    std::printf("%s: %d draws, GDI objects %ld -> %ld, live owners %ld -> %ld\n", painter, draws,
                gdiBefore, gdiAfter, ownersBefore, ownersAfter);
    EXPECT_EQ(gdiAfter, gdiBefore) << painter;
    EXPECT_EQ(ownersAfter, ownersBefore) << painter;
    EXPECT_GT(gdiBefore, 0) << "the GDI object count is readable";
}

// The rectangle holding the dark (text) pixels of an area, empty when there are none.
inline RECT InkBox(const Dib& dib, RECT area) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = dib.pixel(x, y);
            const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            if (sum < 3 * 0x50) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    if (box.left >= box.right)
        return RECT{};
    return box;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Where DrawTextW puts the text in the rectangle, in 8-point Tahoma (the font the tests hand
// the painters), black on white.
inline RECT ReferenceInk(const std::wstring& text, RECT rect, SIZE size, UINT format) {
    Dib reference(size.cx, size.cy, 0xFFFFFF);
    const Functions::SelectedFont font =
        Functions::SelectItemFont(reference.dc(), 8, false, L"Tahoma", false);
    SetBkMode(reference.dc(), TRANSPARENT);
    DrawTextW(reference.dc(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    return InkBox(reference, RECT{0, 0, size.cx, size.cy});
}

} // namespace test
