// Shared by the painter tests: real common controls in a visible host window, a DIB to draw
// into, and the process's count of GDI objects.
#pragma once

#include "tests/draw/dib.h"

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

inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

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

// The colour of a system colour index as #RRGGBB.
inline std::uint32_t SysRgb(int index) {
    const COLORREF c = GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A GDI colour (0x00BBGGRR) as #RRGGBB.
inline std::uint32_t Hex(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// GDI objects alive in this process. Wine's GetGuiResources answers 0, so there the entries of
// the process's GDI handle table (the PEB's GdiSharedHandleTable: 64-bit object address, owner
// process and count, uniqueness, type, flags, 64-bit user pointer) are counted instead.
inline long GdiObjects() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0)
        return static_cast<long>(reported);
    struct HandleEntry {
        ULONG64 Object;
        USHORT ProcessId;
        USHORT Count;
        USHORT Unique;
        UCHAR Type;
        UCHAR Flags;
        ULONG64 UserPointer;
    };
    static_assert(sizeof(HandleEntry) == 24);
    constexpr int kEntries = 0x10000;
    using QueryProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const BYTE*>(basic.PebBaseAddress);
    const auto* table =
        *reinterpret_cast<const HandleEntry* const*>(peb + (sizeof(void*) == 8 ? 0xF8 : 0x94));
    if (table == nullptr)
        return -1;
    long count = 0;
    for (int i = 0; i < kEntries; ++i)
        count += table[i].Type != 0 ? 1 : 0;
    return count;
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
    auto keepFont =
        skin::SelectObjectGuard(reference.dc(), GetCurrentObject(reference.dc(), OBJ_FONT));
    Functions::SelectItemFont(reference.dc(), 8, false, L"Tahoma", false);
    SetBkMode(reference.dc(), TRANSPARENT);
    DrawTextW(reference.dc(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    return InkBox(reference, RECT{0, 0, size.cx, size.cy});
}

// Writes the DIB as a 32-bit bottom-up BMP file, for looking at what was painted.
inline void SaveBmp(const Dib& dib, const std::string& path) {
    const int w = dib.width(), h = dib.height();
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(w * h * 4);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = dib.pixel(x, y);
            out.write(reinterpret_cast<const char*>(&p), 4);
        }
}

} // namespace test
