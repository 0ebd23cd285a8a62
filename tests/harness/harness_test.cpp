// Proves the Wine test harness: real windows, GDI drawing into a 32-bit DIB section with exact
// pixels, and the prefix's XP system colours.
#include "tests/support/capture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The bitmap is small enough for the loop below to check every pixel: 16 by 8 makes 128 checks.
constexpr int kWidth = 16;
constexpr int kHeight = 8;

TEST(Harness, WindowIsCreatedAndDestroyed) {
    // The system's STATIC class needs no registration, and the window name becomes the text read
    // back below.
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"harness", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindow(hwnd));
    wchar_t text[32]{};
    GetWindowTextW(hwnd, text, 32);
    EXPECT_STREQ(text, L"harness");
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Harness, LineIsDrawnExactlyIntoDibSection) {
    test::Dib dib(kWidth, kHeight, 0);
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // Filling white first gives every pixel a known value, so any pixel the line misses reads
    // 0xFFFFFF.
    FillRect(dib.dc(), &all, white);
    DeleteObject(white);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x31, 0x6A, 0xC5));
    // The old object goes back into the DC before the pen is deleted, so the pen is no longer
    // selected when it is freed.
    HGDIOBJ old = SelectObject(dib.dc(), pen);
    MoveToEx(dib.dc(), 2, 3, nullptr);
    LineTo(dib.dc(), 10, 3); // the end point is not drawn
    SelectObject(dib.dc(), old);
    DeleteObject(pen);

    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            // Only row 3, columns 2 to 9, take the pen colour: eight pixels. dib.pixel reads as
            // 0xRRGGBB, not as a COLORREF.
            const std::uint32_t expected = (y == 3 && x >= 2 && x < 10) ? 0x316AC5 : 0xFFFFFF;
            EXPECT_EQ(dib.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(Harness, PrefixHasXpButtonFace) {
    // GetSysColor returns a COLORREF, so these expectations use RGB rather than the 0xRRGGBB form
    // of the pixels above.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xEC, 0xE9, 0xD8));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0x31, 0x6A, 0xC5));
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), RGB(0xAC, 0xA8, 0x99));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVEBORDER), RGB(0xD4, 0xD0, 0xC8));
}

} // namespace
