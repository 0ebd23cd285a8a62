// What the painter tests share: real control windows on a hidden top-level window, colour
// helpers, window regions and the check that a test leaves no handle owner alive.
#pragma once

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "tests/support/capture.h"
#include "tests/support/gdi_objects.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace painters_test {

// The DIB, colour conversions and screenshots of tests/support.
using test::Dib;
using test::Hex;
using test::SaveBmp;
using test::SaveScreenshot;
using test::SysHex;

// Never drawn by a painter: a pixel still carrying it was left alone.
constexpr std::uint32_t kUntouched = 0x123456;

// Channels of a and b (0xRRGGBB) differ by at most `slack`.
inline bool Near(std::uint32_t a, std::uint32_t b, int slack) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > slack || d < -slack)
            return false;
    }
    return true;
}

// The colour a linear gradient from `from` to `to` (0xRRGGBB) over `steps` pixels gives pixel
// `step`, to within rounding.
inline std::uint32_t Lerp(std::uint32_t from, std::uint32_t to, int step, int steps) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        result |= static_cast<std::uint32_t>(a + (b - a) * step / steps) << shift;
    }
    return result;
}

// A top-level window holding real controls; destroyed with everything on it.
class Host {
public:
    Host() {
        window_ = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Shown: a hidden window is never invalidated, which would hide needless redraws.
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    }
    ~Host() { DestroyWindow(window_); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HWND window() const { return window_; }
    HWND Add(const wchar_t* windowClass, DWORD style, int x, int y, int w, int h,
             const wchar_t* text = L"") {
        return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                               window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    }

private:
    HWND window_{};
};

// Counts WM_WINDOWPOSCHANGED, which SetWindowRgn sends, while it lives.
class PositionChanges {
public:
    explicit PositionChanges(HWND window) : window_(window) {
        SetPropW(window_, kCounter, reinterpret_cast<HANDLE>(0));
        previous_ = SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
        SetPropW(window_, kPrevious, reinterpret_cast<HANDLE>(previous_));
    }
    ~PositionChanges() {
        SetWindowLongPtrW(window_, GWLP_WNDPROC, previous_);
        RemovePropW(window_, kCounter);
        RemovePropW(window_, kPrevious);
    }
    PositionChanges(const PositionChanges&) = delete;
    PositionChanges& operator=(const PositionChanges&) = delete;

    int count() const {
        return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window_, kCounter)));
    }

private:
    static constexpr const wchar_t* kCounter = L"PainterTestPositionChanges";
    static constexpr const wchar_t* kPrevious = L"PainterTestPreviousProc";
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_WINDOWPOSCHANGED) {
            const auto n = reinterpret_cast<INT_PTR>(GetPropW(h, kCounter));
            SetPropW(h, kCounter, reinterpret_cast<HANDLE>(n + 1));
        }
        const auto previous = reinterpret_cast<WNDPROC>(GetPropW(h, kPrevious));
        return CallWindowProcW(previous, h, m, w, l);
    }

    HWND window_;
    LONG_PTR previous_{};
};

// The twelve pixels three to a corner that the notched window region cuts away.
inline std::vector<POINT> NotchedCorners(int w, int h) {
    return {{0, 0},     {1, 0},     {0, 1},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1},
            {0, h - 1}, {1, h - 1}, {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}};
}

// The window's region holds exactly the client rectangle less the twelve corner pixels.
inline void ExpectNotchedRegion(HWND window, int w, int h) {
    skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
    ASSERT_NE(GetWindowRgn(window, region.get()), ERROR) << "the window has no region";
    int outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!PtInRegion(region.get(), x, y))
                ++outside;
    EXPECT_EQ(outside, 12);
    for (const POINT& p : NotchedCorners(w, h))
        EXPECT_FALSE(PtInRegion(region.get(), p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
    EXPECT_TRUE(PtInRegion(region.get(), 1, 1));
    EXPECT_TRUE(PtInRegion(region.get(), w - 2, h - 2));
}

// Fails the test if its scope leaves one of the project's GDI or USER owners alive.
class NoLeaks : public ::testing::Test {
protected:
    void SetUp() override { baseline_ = skin::LiveObjects::Total(); }
    void TearDown() override { EXPECT_EQ(skin::LiveObjects::Total(), baseline_); }

private:
    long baseline_ = 0;
};

} // namespace painters_test
