// cTabStripXP on a real tab control, drawn into a DIB: plain, hot and selected tabs, images,
// captions and the page frame, per scheme.
#include "skin/painters/tab_strip_xp.h"

#include "painter_support.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

using test::kBackground;
using test::Rgb;

namespace {

constexpr std::uint32_t kSideBlue = 0x91A7B4;
constexpr std::uint32_t kSideOlive = 0x9BAC9C;
constexpr std::uint32_t kHotRim = 0xE68B28;
constexpr std::uint32_t kHotBandBlue = 0xFFC73C;
constexpr std::uint32_t kHotBandOlive = 0xE39658;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class TabStrip : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = test::MakeHost(420, 220);
        tabs_ = test::MakeControl(host_.get(), WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 330, 170});
        for (const wchar_t* text : {L"One", L"Two", L"Three"})
            Insert(text);
    }

    void Insert(const wchar_t* text, int image = -1) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<wchar_t*>(text);
        item.iImage = image;
        const int count = static_cast<int>(SendMessageW(tabs_.get(), TCM_GETITEMCOUNT, 0, 0));
        SendMessageW(tabs_.get(), TCM_INSERTITEMW, count, reinterpret_cast<LPARAM>(&item));
    }
    void SetText(int index, const wchar_t* text) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(tabs_.get(), TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
    }
    RECT ItemRect(int index) const {
        RECT rect{};
        SendMessageW(tabs_.get(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    test::Dib Draw(int current, int last, int scheme = 2, bool clean = false) {
        test::Dib dib = test::ClientDib(tabs_.get());
        skin::cTabStripXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = tabs_.get();
        painter.CurrentItem = static_cast<std::int16_t>(current);
        painter.LastItem = static_cast<std::int16_t>(last);
        painter.ItemFont = L"Tahoma";
        painter.ItemItalic = 0;
        painter.ItemUnderline = 0;
        painter.ItemSize = 8;
        painter.ColorScheme = static_cast<skin::ColorScheme>(scheme);
        painter.CleanItem = clean ? -1 : 0;
        painter.DrawTabStrip();
        return dib;
    }

    test::Window host_;
    test::Window tabs_;
};

// The shaded face of an unselected tab: row i + 1 darkens by 25 * i / B (single precision,
// half to even) from the face colour, white on the XP button face.
std::uint32_t ShadedRow(int i, int bottom) {
    const float step = static_cast<float>(25.0 / bottom);
    const int offset = static_cast<int>(std::lrint(-step * static_cast<float>(i)));
    return test::Hex(Functions::OffsetColor(Rgb(0xFFFFFF), offset));
}

struct Pixel {
    int x, y;
    std::uint32_t colour;
};

void ExpectPixels(const test::Dib& dib, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(dib.pixel(p.x, p.y), p.colour)
            << std::hex << "at (" << std::dec << p.x << ", " << p.y << ")";
}

// The fixture's tabs: One (2, 2)-(56, 24), Two (56, 2)-(110, 24), Three (110, 2)-(168, 24),
// in a 320 x 160 client area; tab 0 is selected.
TEST_F(TabStrip, ControlGeometryIsWhatTheCasesAssume) {
    const RECT one = ItemRect(0), two = ItemRect(1);
    EXPECT_EQ(one.left, 2);
    EXPECT_EQ(one.top, 2);
    EXPECT_EQ(one.bottom, 24);
    EXPECT_EQ(two.left, 56);
    EXPECT_EQ(two.right, 110);
    EXPECT_EQ(ItemRect(2).right, 168);
    EXPECT_EQ(test::ClientRect(tabs_.get()).right, 320);
    EXPECT_EQ(test::ClientRect(tabs_.get()).bottom, 160);
    EXPECT_EQ(SendMessageW(tabs_.get(), TCM_GETCURSEL, 0, 0), 0);
}

// The previously current tab (Two) is drawn plain; the hot tab Three sits right of it.
TEST_F(TabStrip, PlainTabFrameCornersAndShadedFace) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    struct Case {
        int scheme;
        std::uint32_t side, c1, c2, c3;
    };
    const Case cases[] = {
        {1, kSideBlue, 0xD0D6D0, 0xA9B9BF, 0xB6C4CD},
        {2, kSideBlue, 0xD0D6D0, 0xA9B9BF, 0xB6C4CD},
        {3, kSideOlive, 0xD7DBC4, 0xB9B7B2, 0xC5C3C1},
        {7, kSideBlue, 0xD0D6D0, 0xA9B9BF, 0xB6C4CD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme);
        const test::Dib dib = Draw(2, 1, c.scheme);
        // Tab Two: L 56, T 2, R 110, B 24, so xL 57, xR 109.
        ExpectPixels(dib, {
                              {60, 2, c.side},
                              {106, 2, c.side}, // top edge
                              {57, 2, face},
                              {109, 2, face}, // rounded corners
                              {58, 2, c.c1},
                              {59, 2, c.c2},
                              {57, 3, c.c1},
                              {58, 3, c.c3},
                              {57, 4, c.c2},
                              {108, 2, c.c1},
                              {107, 2, c.c2},
                              {109, 3, c.c1},
                              {108, 3, c.c3},
                              {109, 4, c.c2},
                              {57, 5, c.side},
                              {57, 24, c.side}, // sides
                              {109, 5, c.side},
                              {109, 24, c.side},
                          });
        // The face darkens row by row: row i + 1 by 25 * i / 24; it covers columns 56 to 110.
        EXPECT_EQ(dib.pixel(80, 3), 0xFDFDFDu);  // i = 2: -2.08 -> -2
        EXPECT_EQ(dib.pixel(80, 24), 0xE7E7E0u); // i = 23: -23.96 -> -24
        EXPECT_EQ(dib.pixel(56, 14), ShadedRow(13, 24));
        EXPECT_EQ(dib.pixel(62, 14), 0xF1F1EDu); // i = 13: -13.54 -> -14, blue -18
        EXPECT_EQ(dib.pixel(62, 13), 0xF3F3F0u); // i = 12: -12.5 -> -12, blue -15
        EXPECT_EQ(dib.pixel(55, 14), kBackground) << "the selected tab One is not drawn";
    }
}

TEST_F(TabStrip, HotBandUnlessClean) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    struct Case {
        int scheme;
        bool clean;
        std::uint32_t top, band, corner3;
    };
    const Case cases[] = {
        {2, false, kHotRim, kHotBandBlue, 0xDDA153},
        {3, false, kHotRim, kHotBandOlive, 0xDDA153},
        {4, false, kHotRim, kHotBandBlue, 0xDDA153},
        {2, true, kSideBlue, ShadedRow(2, 24), 0xB6C4CD},
        {3, true, kSideOlive, ShadedRow(2, 24), 0xC5C3C1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " clean " << c.clean);
        const test::Dib dib = Draw(1, 1, c.scheme, c.clean);
        ExpectPixels(dib, {{60, 2, c.top},
                           {106, 2, c.top},
                           {60, 3, c.band},
                           {58, 3, c.corner3},
                           {57, 2, face},
                           {109, 2, face}});
        if (!c.clean) {
            EXPECT_EQ(dib.pixel(60, 4), c.band) << "the band is two rows deep";
        }
    }
}

TEST_F(TabStrip, SelectedTabOpensIntoThePage) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    for (const int scheme : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scheme " << scheme);
        const std::uint32_t band = scheme == 3 ? kHotBandOlive : kHotBandBlue;
        const std::uint32_t side = scheme == 3 ? kSideOlive : kSideBlue;
        const test::Dib dib = Draw(0, 0, scheme);
        // Tab One: L 2, T 2, R 56, B 24; framed two pixels higher and wider: xL 1, xR 57, y 0.
        ExpectPixels(dib,
                     {
                         {10, 0, kHotRim},  {54, 0, kHotRim},  {10, 1, band},     {55, 1, band},
                         {2, 2, band},      {56, 2, band},     {1, 0, face},      {57, 0, face},
                         {2, 0, 0xDDC28D},  {3, 0, 0xE4973C},  {1, 1, 0xDDC28D},  {2, 1, 0xDDA153},
                         {1, 2, 0xE4973C},  {56, 0, 0xDDC28D}, {55, 0, 0xE4973C}, {57, 1, 0xDDC28D},
                         {57, 2, 0xE4973C}, {56, 1, 0xDDA153}, {1, 3, side},      {1, 24, side},
                         {57, 3, side},     {57, 24, side},
                     });
        // Filled white up to R inclusive, and two white rows under it over the page's edge.
        ExpectPixels(dib, {{4, 20, kWhite},
                           {56, 20, kWhite},
                           {2, 24, kWhite},
                           {56, 24, kWhite},
                           {2, 25, kWhite},
                           {56, 25, kWhite},
                           {60, 25, 0x919B9C}});
        // Told to draw clean, the selected tab keeps its look.
        const test::Dib clean = Draw(0, 0, scheme, true);
        int different = 0;
        for (int y = 0; y < dib.height(); ++y)
            for (int x = 0; x < dib.width(); ++x)
                different += clean.pixel(x, y) != dib.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(different, 0);
    }
}

TEST_F(TabStrip, PageFrame) {
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    const test::Dib dib = Draw(0, 0);
    // Client 320 x 160; the first tab's bottom B0 is 24; the last tab ends at 168.
    ExpectPixels(dib, {
                          {0, 0, face},           {0, 80, face},        {0, 159, face},
                          {1, 26, 0x919B9C},      {1, 156, 0x919B9C},   {1, 157, 0x919B9C},
                          {160, 157, 0x919B9C},   {160, 158, 0xD0CEBF}, {160, 159, 0xE3E0D0},
                          {317, 26, 0x919B9C},    {317, 156, 0x919B9C}, {318, 30, 0xD0CEBF},
                          {318, 158, 0xD0CEBF},   {319, 30, 0xE3E0D0},  {319, 159, 0xE3E0D0},
                          {200, 25, 0x919B9C},    {316, 25, 0x919B9C},  {168, 24, face},
                          {318, 24, face},        {319, 24, face},      {160, 80, kBackground},
                          {167, 23, kBackground},
                      });
}

TEST_F(TabStrip, DrawsOnlyWhatItIsTold) {
    // The selected tab as the previous one is not redrawn: only the current tab and the page.
    const test::Dib previousSelected = Draw(1, 0);
    EXPECT_EQ(previousSelected.pixel(30, 12), kBackground);
    EXPECT_EQ(previousSelected.pixel(60, 3), kHotBandBlue);

    // Tabs outside the strip draw nothing at all.
    const std::pair<int, int> outside[] = {{3, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (const auto& [current, last] : outside) {
        const test::Dib dib = Draw(current, last);
        int drawn = 0;
        for (int y = 0; y < dib.height(); ++y)
            for (int x = 0; x < dib.width(); ++x)
                drawn += dib.pixel(x, y) != kBackground ? 1 : 0;
        EXPECT_EQ(drawn, 0) << "current " << current << " last " << last;
    }
}

TEST_F(TabStrip, SilverBackIsAGradientOverTheTabWidth) {
    const test::Dib silver = Draw(1, 1, 4);
    const test::Dib blue = Draw(1, 1, 2);
    // White at the top, towards #C6C3D7 at T + B = 26: row 24 is 22/24 of the way.
    const std::uint32_t top = silver.pixel(80, 5), low = silver.pixel(80, 24);
    EXPECT_GE(top & 0xFF, 0xF0u);
    auto within2 = [](std::uint32_t actual, double r, double g, double b) {
        return std::abs(static_cast<double>((actual >> 16) & 0xFF) - r) <= 2 &&
               std::abs(static_cast<double>((actual >> 8) & 0xFF) - g) <= 2 &&
               std::abs(static_cast<double>(actual & 0xFF) - b) <= 2;
    };
    EXPECT_TRUE(within2(low, 255 - 57 * 22.0 / 24, 255 - 60 * 22.0 / 24, 255 - 40 * 22.0 / 24))
        << std::hex << low;
    // The gradient spans R - L columns; the shaded face of other schemes reaches R itself.
    EXPECT_EQ(silver.pixel(110, 12), kBackground);
    EXPECT_EQ(blue.pixel(110, 12), ShadedRow(11, 24));
}

// Red 16 x 16 images, drawn whole (no mask).
class ImageListOwner {
public:
    ImageListOwner() : list_(ImageList_Create(16, 16, ILC_COLOR24, 1, 0)) {
        test::Dib red(16, 16, 0xFF0000);
        skin::UniqueBitmap bitmap{CreateCompatibleBitmap(red.dc(), 16, 16)};
        {
            skin::UniqueMemoryDC dc{CreateCompatibleDC(red.dc())};
            auto selected = skin::SelectObjectGuard(dc.get(), bitmap.get());
            BitBlt(dc.get(), 0, 0, 16, 16, red.dc(), 0, 0, SRCCOPY);
        }
        ImageList_Add(list_, bitmap.get(), nullptr);
    }
    ~ImageListOwner() { ImageList_Destroy(list_); }
    ImageListOwner(const ImageListOwner&) = delete;
    ImageListOwner& operator=(const ImageListOwner&) = delete;
    HIMAGELIST get() const { return list_; }

private:
    HIMAGELIST list_;
};

constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

TEST_F(TabStrip, ImagesSitByTheLeftEdgeAndPushTheCaptionRight) {
    ImageListOwner images;
    SendMessageW(tabs_.get(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.get()));
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        SendMessageW(tabs_.get(), TCM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    const RECT one = ItemRect(0), two = ItemRect(1);
    const test::Dib dib = Draw(1, 0); // Two hot, One selected (not redrawn), then the page

    // Unselected: 3 pixels below the top, 6 right of the left edge.
    const int x = two.left + 6, y = two.top + 3;
    EXPECT_EQ(dib.pixel(x, y), 0xFF0000u);
    EXPECT_EQ(dib.pixel(x + 15, y + 15), 0xFF0000u);
    EXPECT_NE(dib.pixel(x - 1, y + 8), 0xFF0000u);
    EXPECT_NE(dib.pixel(x + 16, y + 8), 0xFF0000u);
    EXPECT_NE(dib.pixel(x + 8, y - 1), 0xFF0000u);
    EXPECT_NE(dib.pixel(x + 8, y + 16), 0xFF0000u);

    // The caption is centred in what is right of the image: L + 16 + 7.
    const SIZE size{dib.width(), dib.height()};
    const RECT captionArea{two.left + 23, two.top, two.right, two.bottom};
    EXPECT_TRUE(test::SameRect(
        test::InkBox(dib, RECT{two.left + 23, two.top + 3, two.right - 2, two.bottom}),
        test::ReferenceInk(L"Two", captionArea, size, kCaptionFormat)));

    // Selected: centred vertically in the tab.
    const test::Dib selected = Draw(0, 0);
    const int sx = one.left + 6, sy = one.top + (one.bottom - one.top - 16) / 2;
    EXPECT_EQ(selected.pixel(sx, sy), 0xFF0000u);
    EXPECT_EQ(selected.pixel(sx + 15, sy + 15), 0xFF0000u);
    EXPECT_NE(selected.pixel(sx + 8, sy - 1), 0xFF0000u);
    EXPECT_NE(selected.pixel(sx + 8, sy + 16), 0xFF0000u);
    SendMessageW(tabs_.get(), TCM_SETIMAGELIST, 0, 0);
}

TEST_F(TabStrip, CaptionsAreDrawnWholeAndUntrimmed) {
    struct Case {
        const wchar_t* text;
        bool inked;
    };
    const Case cases[] = {
        {L"Two", true},
        {L"Two   ", true},
        {L"   ", false},
        {L"", false},
        {L"\x8F6C\x6362", true}, // two double-byte characters
        {L"\x7248\x672C"
         L"1.08",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "caption of " << std::wcslen(c.text) << " characters");
        SetText(1, c.text); // the tab takes the caption's width
        const RECT two = ItemRect(1);
        const RECT inside{two.left + 2, two.top + 3, two.right - 2, two.bottom};
        const test::Dib dib = Draw(1, 1);
        const RECT ink = test::InkBox(dib, inside);
        EXPECT_EQ(ink.right > ink.left, c.inked);
        if (c.inked) {
            EXPECT_TRUE(test::SameRect(
                ink, test::ReferenceInk(c.text, two, {dib.width(), dib.height()}, kCaptionFormat)));
        }
    }
    // The test can tell a caption from the same caption lost to a narrow code page.
    const SIZE size{320, 160};
    const RECT two = ItemRect(1);
    EXPECT_FALSE(test::SameRect(test::ReferenceInk(L"\x8F6C\x6362", two, size, kCaptionFormat),
                                test::ReferenceInk(L"??", two, size, kCaptionFormat)));
    EXPECT_FALSE(test::SameRect(test::ReferenceInk(L"Two   ", two, size, kCaptionFormat),
                                test::ReferenceInk(L"Two", two, size, kCaptionFormat)));
}

TEST_F(TabStrip, TenThousandDrawsLeaveNoGdiObjectBehind) {
    ImageListOwner images;
    SendMessageW(tabs_.get(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.get()));
    test::Dib dib = test::ClientDib(tabs_.get());
    auto draw = [&](int current, int last) {
        skin::cTabStripXP painter;
        painter.hdc = dib.dc();
        painter.hwnd = tabs_.get();
        painter.CurrentItem = static_cast<std::int16_t>(current);
        painter.LastItem = static_cast<std::int16_t>(last);
        painter.ItemFont = L"Tahoma";
        painter.ItemSize = 8;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawTabStrip();
    };
    draw(1, 2); // the first caption loads the font
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    for (int i = 0; i < 10000; ++i)
        draw(i % 3, (i + 1) % 3);
    test::ReportLeakCount("tab strip", 10000, gdi, owners);
    SendMessageW(tabs_.get(), TCM_SETIMAGELIST, 0, 0);
}

// What a parent hears of its owner-drawn tabs.
struct DrawItemLog {
    static inline std::vector<std::pair<WPARAM, DRAWITEMSTRUCT>> items;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DRAWITEM) {
            // Read as the structure it is: its size differs between 32 and 64 bits.
            items.emplace_back(wParam, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// The tab strip is made owner-drawn after its creation; the parent must then be asked to draw
// every tab, with the control's ID 0 in wParam, so the skin can follow which tab is drawn.
TEST(TabStripOwnerDraw, StyleAddedAfterCreationBringsDrawItem) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DrawItemLog::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DrawItemHost";
    RegisterClassW(&wc);
    test::InitControls();
    test::Window host{CreateWindowExW(0, L"DrawItemHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                      200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)};
    test::Window tabs{CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 300,
                                      150, host.get(), nullptr, GetModuleHandleW(nullptr),
                                      nullptr)};
    for (const wchar_t* text : {L"One", L"Two", L"Three"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        const auto n = SendMessageW(tabs.get(), TCM_GETITEMCOUNT, 0, 0);
        SendMessageW(tabs.get(), TCM_INSERTITEMW, n, reinterpret_cast<LPARAM>(&item));
    }
    test::Pump();
    UpdateWindow(tabs.get());
    DrawItemLog::items.clear();

    const LONG_PTR style = GetWindowLongPtrW(tabs.get(), GWL_STYLE);
    SetWindowLongPtrW(tabs.get(), GWL_STYLE, style | TCS_OWNERDRAWFIXED);
    InvalidateRect(tabs.get(), nullptr, TRUE);
    UpdateWindow(tabs.get());
    test::Pump();

    std::set<UINT> drawn;
    for (const auto& [wParam, item] : DrawItemLog::items) {
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_TAB));
        EXPECT_EQ(item.hwndItem, tabs.get());
        EXPECT_NE(item.hDC, nullptr);
        drawn.insert(item.itemID);
    }
    EXPECT_EQ(drawn, (std::set<UINT>{0, 1, 2}));
    UnregisterClassW(L"DrawItemHost", GetModuleHandleW(nullptr));
}

} // namespace
