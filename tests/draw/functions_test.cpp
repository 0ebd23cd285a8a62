// The drawing primitives, pixel-exact on 32-bit DIB sections: system colours resolve to what
// GetSysColor says, the colour arithmetic is checked on the XP Luna colours of the test prefix;
// and after every routine no GDI or USER owner is left alive.
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include "tests/support/capture.h"
#include "tests/support/font_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Functions;
using test::Rgb;

namespace {

// The fill every Dib starts with; ExpectOnly treats any pixel still of this value as untouched.
constexpr std::uint32_t kBackground = 0x123456;

// Checks every pixel: those in `expected` have its colour, all others are the background.
void ExpectOnly(const test::Dib& dib, const std::set<std::pair<int, int>>& expected,
                std::uint32_t colour) {
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x) {
            const bool inside = expected.count({x, y}) != 0;
            EXPECT_EQ(dib.pixel(x, y), inside ? colour : kBackground)
                << "at (" << x << ", " << y << ")";
        }
}

// Both corners are inclusive: Span(2, 5, 9, 5) is the eight pixels x = 2 to 9 on row 5; a start
// past the end gives an empty set.
std::set<std::pair<int, int>> Span(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            pixels.insert({x, y});
    return pixels;
}

// Fails the test when the code run in its scope leaves a pen, brush, font, region, DC or
// selection alive.
class NoNewLiveObjects {
public:
    // Takes the count when built and compares it when destroyed, so it must be declared before the
    // objects whose release it should see, letting those be destroyed first.
    NoNewLiveObjects() : before_(skin::LiveObjects::Total()) {}
    ~NoNewLiveObjects() {
        EXPECT_EQ(skin::LiveObjects::Total(), before_) << "a GDI or USER owner leaked";
    }
    // Not copyable, since a copy would run the comparison a second time.
    NoNewLiveObjects(const NoNewLiveObjects&) = delete;
    NoNewLiveObjects& operator=(const NoNewLiveObjects&) = delete;

private:
    long before_;
};

// The same over a whole test.
class NoLeaks : public ::testing::Test {
protected:
    // Counting from SetUp leaves out owners that lived before the test; only what the test adds
    // and leaves behind counts.
    void SetUp() override { baseline_ = skin::LiveObjects::Total(); }
    void TearDown() override { EXPECT_EQ(skin::LiveObjects::Total(), baseline_); }

private:
    long baseline_ = 0;
};

// --- Colour arithmetic -----------------------------------------------------------------------

TEST(ColourArithmetic, OffsetColor) {
    struct Case {
        std::uint32_t colour;
        int offset;
        std::uint32_t expected;
    };
    // Each channel clamps at 0 and 0xFF; blue does not move by the same amount as red and green,
    // as 0x808080 by -32 gives 0x60 for red and green but 0x6B for blue. A zero offset returns the
    // colour as given.
    const Case cases[] = {
        {0xECE9D8, 48, 0xFFFFFF},  {0xD4D0C8, 48, 0xFFFFFA},  {0x808080, -32, 0x60606B},
        {0x808080, 32, 0xA0A095},  {0xFFFFFF, -25, 0xE6E6DE}, {0x316AC5, 0, 0x316AC5},
        {0x102030, -40, 0x000026}, // red and green clamp at 0; blue loses 48 * 40 / 192 = 10
        {0xF0F0F0, 20, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetColor(Rgb(c.colour), c.offset), Rgb(c.expected))
            << std::hex << c.colour << " offset " << std::dec << c.offset;
}

TEST(ColourArithmetic, WashColor) {
    struct Case {
        std::uint32_t colour;
        int amount;
        std::uint32_t expected;
    };
    // Every case matches c + (255 - c) * amount / 255 per channel with the fraction dropped: for
    // 0x316AC5 and 95, red 49 becomes 49 + 206 * 95 / 255 = 125.7, so 125 or 0x7D; amount 0 keeps
    // the colour and 255 gives white.
    const Case cases[] = {
        {0x316AC5, 95, 0x7DA1DA},  {0xACA899, 80, 0xC6C3B9},  {0x000000, 176, 0xB0B0B0},
        {0x316AC5, 0, 0x316AC5},   {0x000000, 255, 0xFFFFFF}, {0x316AC5, 255, 0xFFFFFF},
        {0xFFFFFF, 255, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WashColor(Rgb(c.colour), c.amount), Rgb(c.expected))
            << std::hex << c.colour << " amount " << std::dec << c.amount;
}

TEST(ColourArithmetic, ColorToVertex) {
    struct Case {
        COLORREF colour;
        VertexColor expected;
    };
    // A COLORREF is 0x00BBGGRR, so 0x00D7C3C6 has red C6; each byte lands in the high byte of the
    // 16-bit vertex channel, C6 becoming 0xC600.
    const Case cases[] = {
        {0x00000000, {0, 0, 0}},
        {0x00FFFFFF, {0xFF00, 0xFF00, 0xFF00}},
        {0x00D7C3C6, {0xC600, 0xC300, 0xD700}}, // #C6C3D7
    };
    for (const Case& c : cases) {
        // Starting at 1 shows that every channel is written, even where the result is 0.
        VertexColor v{1, 1, 1};
        ColorToVertex(v, c.colour);
        EXPECT_EQ(v.Red, c.expected.Red) << std::hex << c.colour;
        EXPECT_EQ(v.Green, c.expected.Green) << std::hex << c.colour;
        EXPECT_EQ(v.Blue, c.expected.Blue) << std::hex << c.colour;
    }
}

TEST(ColourArithmetic, TranslateColorResolvesSystemColours) {
    struct Case {
        COLORREF colour;
        COLORREF expected;
    };
    const Case cases[] = {
        {SysButtonFace, GetSysColor(COLOR_BTNFACE)},
        {SysHighlight, GetSysColor(COLOR_HIGHLIGHT)},
        {SysGrayText, GetSysColor(COLOR_GRAYTEXT)},
        {SysActiveBorder, GetSysColor(COLOR_ACTIVEBORDER)},
        {0x00733C00, 0x00733C00},
        {0x00000000, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateColor(c.colour), c.expected) << std::hex << c.colour;
    // The expectations built on literal XP colours hold only where the button face is 0xECE9D8, so
    // the test stops if it is not.
    ASSERT_EQ(test::SysHex(COLOR_BTNFACE), 0xECE9D8u) << "the prefix lacks the XP colours";
    // 0xECE9D8 offset by 48 clamps to white, as in the first OffsetColor case.
    EXPECT_EQ(FaceColor(), Rgb(0xFFFFFF)) << "the XP button face brightened by 48";
}

TEST(ColourArithmetic, ShadeOffsetRoundsHalfToEven) {
    struct Case {
        int height;
        int step;
        int expected;
    };
    // Every case is -25 * step / height rounded half to even: height 10, step 3 gives -75 / 10 =
    // -7.5, which goes to -8.
    const Case cases[] = {
        {20, 0, 0},    {20, 1, -1}, // -1.25
        {20, 2, -2},                // -2.5 goes to the even -2
        {20, 6, -8},                // -7.5 goes to the even -8
        {20, 20, -25}, {10, 1, -2}, // -2.5
        {10, 3, -8},                // -7.5
        {23, 11, -12},              // -11.96
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeOffset(c.height, c.step), c.expected) << c.height << " step " << c.step;
}

TEST(ColourArithmetic, GetHiLoWordReadsBothHalvesSigned) {
    struct Case {
        std::int32_t value;
        std::int16_t hi;
        std::int16_t lo;
    };
    const Case cases[] = {
        {0x00010020, 1, 32},
        {0x0001FFFF, 1, -1},
        {static_cast<std::int32_t>(0xFFFF8000u), -1, -32768},
        {0x7FFF0000, 32767, 0},
    };
    for (const Case& c : cases) {
        // 99 matches none of the results, so a half left unwritten fails.
        std::int16_t hi = 99, lo = 99;
        GetHiLoWord(c.value, hi, lo);
        EXPECT_EQ(hi, c.hi) << std::hex << c.value;
        EXPECT_EQ(lo, c.lo) << std::hex << c.value;
    }
}

// --- Drawing ---------------------------------------------------------------------------------

class Drawing : public NoLeaks {};

TEST_F(Drawing, DrawLineStopsBeforeItsEndPoint) {
    struct Case {
        double x1, y1, x2, y2;
        std::set<std::pair<int, int>> pixels;
    };
    // As with LineTo, the end point itself is not drawn, and a line from a point to itself draws
    // nothing.
    const Case cases[] = {
        {2, 5, 10, 5, Span(2, 5, 9, 5)},
        {3, 3, 3, 3, {}},
        {4, 1, 4, 6, Span(4, 1, 4, 5)},
        {10, 2, 2, 2, Span(3, 2, 10, 2)}, // drawn right to left: x = 10 down to 3
        // 2.5 rounds to 2 and 7.5 to 8; 1.5 rounds to 2.
        {2.5, 1.5, 7.5, 1.5, Span(2, 2, 7, 2)},
    };
    // A new DIB per case keeps the pixels of one line out of the next case.
    for (const Case& c : cases) {
        test::Dib dib(12, 8, kBackground);
        {
            // Scoped to the DrawLine call alone, so the check ends before the DIB is read.
            NoNewLiveObjects check;
            DrawLine(c.x1, c.y1, c.x2, c.y2, dib.dc(), Rgb(0xFF0000));
        }
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
        ExpectOnly(dib, c.pixels, 0xFF0000);
        // The current position is left at the rounded end point; std::lrint rounds half to even in
        // the default rounding mode, the same rounding the cases above expect.
        POINT position{};
        GetCurrentPositionEx(dib.dc(), &position);
        EXPECT_EQ(position.x, std::lrint(c.x2));
        EXPECT_EQ(position.y, std::lrint(c.y2));
    }
}

TEST_F(Drawing, DrawLineTranslatesSystemColoursAndRestoresThePen) {
    test::Dib dib(12, 8, kBackground);
    // The pen selected before the call must be the one selected after it.
    HGDIOBJ pen = GetCurrentObject(dib.dc(), OBJ_PEN);
    DrawLine(0, 0, 5, 0, dib.dc(), SysHighlight);
    // SysHighlight is drawn in the colour GetSysColor gives for COLOR_HIGHLIGHT, and the end pixel
    // at x = 5 again stays untouched.
    ExpectOnly(dib, Span(0, 0, 4, 0), test::SysHex(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_PEN), pen);
}

TEST_F(Drawing, DrawGradientPutsColour1AtTheStartEdge) {
    constexpr int W = 16, H = 10;
    VertexColor white{}, silver{};
    ColorToVertex(white, Rgb(0xFFFFFF));
    ColorToVertex(silver, Rgb(0xC6C3D7));
    // The far edge of a gradient need not hit the end colour exactly, so each of the three
    // channels, at shifts 0, 8 and 16, may differ from it by up to 8.
    auto close = [](std::uint32_t actual, std::uint32_t expected) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
            if (a - e > 8 || e - a > 8)
                return false;
        }
        return true;
    };
    {
        // The one-pixel border round the gradient area shows whether anything is drawn outside it.
        test::Dib dib(W + 2, H + 2, kBackground);
        // Colour 1, white, must fill the first row exactly; the last row, y = H, must be close to
        // silver and not white.
        DrawGradient(dib.dc(), 1, 1, W, H, white, silver, GradientVertical);
        for (int x = 1; x <= W; ++x) {
            EXPECT_EQ(dib.pixel(x, 1), 0xFFFFFFu) << "top row, x " << x;
            EXPECT_TRUE(close(dib.pixel(x, H), 0xC6C3D7)) << std::hex << dib.pixel(x, H);
            EXPECT_NE(dib.pixel(x, H), 0xFFFFFFu);
        }
        // Width and Height are extents: nothing outside (1, 1)-(1 + W, 1 + H) is touched.
        for (int x = 0; x < W + 2; ++x) {
            EXPECT_EQ(dib.pixel(x, 0), kBackground);
            EXPECT_EQ(dib.pixel(x, H + 1), kBackground);
        }
        for (int y = 0; y < H + 2; ++y) {
            EXPECT_EQ(dib.pixel(0, y), kBackground);
            EXPECT_EQ(dib.pixel(W + 1, y), kBackground);
        }
    }
    {
        test::Dib dib(W, H, kBackground);
        // Horizontal puts colour 1 on the left column and colour 2 towards x = W - 1.
        DrawGradient(dib.dc(), 0, 0, W, H, white, silver, GradientHorizontal);
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(dib.pixel(0, y), 0xFFFFFFu) << "left column, y " << y;
            EXPECT_TRUE(close(dib.pixel(W - 1, y), 0xC6C3D7)) << std::hex << dib.pixel(W - 1, y);
            EXPECT_NE(dib.pixel(W - 1, y), 0xFFFFFFu);
        }
    }
}

TEST_F(Drawing, FrameRectColorOutlinesTheInsideOfTheRectangle) {
    test::Dib dib(12, 8, kBackground);
    // Right and bottom are exclusive: the one-pixel frame covers x 2 to 9 and y 1 to 5.
    FrameRectColor(RECT{2, 1, 10, 6}, Rgb(0x00FF00), dib.dc());
    std::set<std::pair<int, int>> outline = Span(2, 1, 9, 1);
    outline.merge(Span(2, 5, 9, 5));
    outline.merge(Span(2, 1, 2, 5));
    outline.merge(Span(9, 1, 9, 5));
    ExpectOnly(dib, outline, 0x00FF00);
}

TEST_F(Drawing, FillRectColorFillsLeftTopInclusiveRightBottomExclusive) {
    struct Case {
        COLORREF colour;
        std::uint32_t expected;
    };
    const Case cases[] = {{SysButtonFace, test::SysHex(COLOR_BTNFACE)}, {Rgb(0x0000FF), 0x0000FF}};
    for (const Case& c : cases) {
        test::Dib dib(12, 8, kBackground);
        // RECT{1, 2, 5, 7} fills x 1 to 4 and y 2 to 6; the system colour case checks that
        // FillRectColor resolves it as DrawLine does.
        FillRectColor(RECT{1, 2, 5, 7}, c.colour, dib.dc());
        ExpectOnly(dib, Span(1, 2, 4, 6), c.expected);
    }
}

TEST_F(Drawing, SelectItemFontAsksForTheHeightInPixels) {
    {
        auto screen = skin::GetDCGuard(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), 96) << "the heights below assume 96 dpi";
    }
    struct Case {
        std::int16_t size;
        bool italic;
        bool underline;
        LONG height;
    };
    // Each height is -size * 96 / 72 rounded to nearest, which holds only at 96 dpi: size 8 gives
    // -10.67, so -11, and size 10 gives -13.33, so -13.
    const Case cases[] = {
        {8, false, false, -11}, {9, true, false, -12}, {10, false, true, -13},
        {12, true, true, -16},  {3, false, false, -4},
    };
    // A face name of 40 characters comes back cut to 31, the most a LOGFONTW face name holds
    // besides its terminating null.
    const std::wstring longName(40, L'x');
    for (const Case& c : cases) {
        test::Dib dib(4, 4, kBackground);
        const HGDIOBJ before = GetCurrentObject(dib.dc(), OBJ_FONT);
        HGDIOBJ made = nullptr;
        {
            // Declared before `selected`, so the font is released and the DC restored before the
            // count is compared.
            NoNewLiveObjects check;
            const SelectedFont selected =
                SelectItemFont(dib.dc(), c.size, c.italic, longName, c.underline);
            made = GetCurrentObject(dib.dc(), OBJ_FONT);
            EXPECT_EQ(made, selected.font.get());
            LOGFONTW font{};
            ASSERT_NE(GetObjectW(made, sizeof(font), &font), 0) << "the font in use";
            EXPECT_EQ(font.lfHeight, c.height) << "size " << c.size;
            EXPECT_EQ(font.lfItalic != 0, c.italic);
            EXPECT_EQ(font.lfUnderline != 0, c.underline);
            // Weight 0 leaves the weight to the font mapper.
            EXPECT_EQ(font.lfWeight, 0);
            EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
            EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(31, L'x'));
        }
        EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_FONT), before) << "the DC's own font is back";
        // GetObjectType returns 0 for a handle that no longer names an object, so the font was
        // deleted once `selected` went out of scope.
        EXPECT_EQ(GetObjectType(made), 0u) << "the font outlives its use";
    }
}

// The font lives while the caller draws with it; at the end the DC holds its previous font
// again, and only then is the font deleted.
TEST_F(Drawing, SelectItemFontIsDeletedOnlyAfterTheDCLetsGoOfIt) {
    const test::FontTrace trace = test::TraceFonts([](HDC dc) {
        // `font` lives to the end of the lambda, so DrawTextW draws with it.
        const SelectedFont font = SelectItemFont(dc, 9, false, L"Tahoma", false);
        RECT rect{0, 0, 40, 20};
        DrawTextW(dc, L"OK", 2, &rect, 0);
    });
    EXPECT_EQ(trace.created, 1);
    EXPECT_EQ(trace.deleted, 1);
    EXPECT_EQ(trace.deletedWhileSelected, 0);
    EXPECT_TRUE(trace.endsOnStockFont);
}

TEST_F(Drawing, SelectWindowFontDeletesTheFontItReplaces) {
    HWND button =
        CreateWindowW(L"BUTTON", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The UniqueFont owns the window's font; WM_SETFONT only hands the button the handle.
    skin::UniqueFont windowFont{CreateFontW(-13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma")};
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont.get()), FALSE);
    test::Dib dib(4, 4, kBackground);
    // Nothing in the test owns `given`; SelectWindowFont must delete it when it selects the
    // window's font in its place.
    HFONT given = CreateFontW(-9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    SelectObject(dib.dc(), given);

    SelectWindowFont(button, dib.dc());
    EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_FONT), windowFont.get());
    EXPECT_EQ(GetObjectType(given), 0u) << "the font given up must be deleted";
    // The stock font goes back in before windowFont and the DIB are destroyed, so windowFont is
    // never deleted while still selected.
    SelectObject(dib.dc(), GetStockObject(SYSTEM_FONT));
    DestroyWindow(button);
}

// --- Windows ---------------------------------------------------------------------------------

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcW(h, m, w, l);
}

// Registers a class with DefWindowProc once per name.
const wchar_t* PlainClass(const wchar_t* name) {
    // A second registration under the same name fails and is ignored; the class already exists
    // with the same procedure, so the name is returned either way.
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    // COLOR_WINDOW + 1 is the usual way to give a system colour index as a class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    return name;
}

class Windows : public NoLeaks {
protected:
    HWND Popup(int x, int y, int w, int h, DWORD style = 0, DWORD exStyle = 0,
               const wchar_t* text = L"") {
        // Every popup is recorded for TearDown; children are not, since destroying a parent
        // destroys its children.
        HWND wnd = CreateWindowExW(exStyle, PlainClass(L"TarnvikDrawProbe"), text, WS_POPUP | style,
                                   x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        windows_.push_back(wnd);
        return wnd;
    }
    HWND Child(HWND parent, const wchar_t* cls, int x, int y, int w, int h, DWORD style = 0) {
        return CreateWindowW(cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                             nullptr, nullptr);
    }
    // Windows go first, so the count in NoLeaks::TearDown is taken after they are gone.
    void TearDown() override {
        for (HWND w : windows_)
            DestroyWindow(w);
        NoLeaks::TearDown();
    }

private:
    std::vector<HWND> windows_;
};

TEST_F(Windows, RoundWindowRegionCutsExactlyTwelveCornerPixels) {
    constexpr int W = 75, H = 23;
    // Three pixels per corner: the corner itself and its two neighbours along the edges.
    const std::set<std::pair<int, int>> cut = {
        {0, 0},     {1, 0},     {0, 1},     {W - 1, 0},     {W - 2, 0},     {W - 1, 1},
        {0, H - 1}, {1, H - 1}, {0, H - 2}, {W - 1, H - 1}, {W - 2, H - 1}, {W - 1, H - 2},
    };
    // Left and top are not read: the region always starts at the window's own corner.
    for (const RECT& rect : {RECT{0, 0, W, H}, RECT{7, 5, W, H}}) {
        HWND wnd = Popup(0, 0, W, H);
        {
            NoNewLiveObjects check;
            RoundWindowRegion(rect, wnd);
        }
        // GetWindowRgn copies the window's region into an existing region, so an empty one is made
        // to receive it.
        skin::UniqueRegion region{CreateRectRgn(0, 0, 0, 0)};
        ASSERT_NE(GetWindowRgn(wnd, region.get()), ERROR);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(PtInRegion(region.get(), x, y) != FALSE, cut.count({x, y}) == 0)
                    << "at (" << x << ", " << y << ")";
        // (1, 1) lies diagonally inside the cut corner and must stay in the region.
        EXPECT_TRUE(PtInRegion(region.get(), 1, 1));
        RECT box{};
        GetRgnBox(region.get(), &box);
        // The bounding box reaches W and H, exclusive, so the window's full size is kept.
        EXPECT_EQ(box.right, W);
        EXPECT_EQ(box.bottom, H);
    }
}

TEST_F(Windows, CaptionAndClass) {
    // Empty and non-ASCII captions must come back unchanged.
    for (const wchar_t* text : {L"OK", L"", L"确认"}) {
        HWND wnd = Popup(0, 0, 10, 10, 0, 0, text);
        EXPECT_EQ(GetWindowCaption(wnd), std::wstring(text));
        EXPECT_EQ(GetWindowClass(wnd), L"TarnvikDrawProbe");
    }
    // A class name of 254 characters must come back whole.
    const std::wstring longName(254, L'L');
    HWND wnd = CreateWindowW(PlainClass(longName.c_str()), L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowClass(wnd), longName);
    DestroyWindow(wnd);
}

TEST_F(Windows, HasLeftText) {
    HWND parent = Popup(0, 0, 100, 100);
    // BS_LEFTTEXT is read the same way on check boxes and radio buttons, and its absence gives 0.
    EXPECT_EQ(HasLeftText(Child(parent, L"BUTTON", 0, 0, 50, 20, BS_AUTOCHECKBOX | BS_LEFTTEXT)),
              1);
    EXPECT_EQ(HasLeftText(Child(parent, L"BUTTON", 0, 20, 50, 20, BS_AUTOCHECKBOX)), 0);
    EXPECT_EQ(
        HasLeftText(Child(parent, L"BUTTON", 0, 40, 50, 20, BS_AUTORADIOBUTTON | BS_LEFTTEXT)), 1);
}

TEST_F(Windows, RemoveBordersClearsBothStylesAndRecomputesTheFrame) {
    HWND wnd = Popup(0, 0, 60, 40, WS_BORDER, WS_EX_CLIENTEDGE);
    RECT client{};
    GetClientRect(wnd, &client);
    // The border and client edge make the client area narrower than the window; afterwards it is
    // 60 by 40 again, which happens only if the frame is recalculated and not just the style bits
    // cleared.
    ASSERT_LT(client.right, 60) << "the frame takes room before";
    RemoveBorders(wnd);
    EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    GetClientRect(wnd, &client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
}

TEST_F(Windows, IsMouseOverOnlyTheWindowRightUnderTheCursor) {
    // A popup without border has matching client and window origins, so the child covers screen x
    // 140 to 179.
    HWND wnd = Popup(100, 100, 80, 60, WS_VISIBLE);
    HWND child = Child(wnd, PlainClass(L"TarnvikDrawChild"), 40, 0, 40, 60);
    UpdateWindow(wnd);
    struct Case {
        int x, y;
        bool overParent, overChild;
    };
    // Over the child the parent does not count, since only the window right under the cursor does;
    // far away neither does.
    const Case cases[] = {
        {110, 130, true, false}, {150, 130, false, true}, {400, 400, false, false}};
    for (const Case& c : cases) {
        // Needs a desktop that moves the real cursor; the check after it stops the case where
        // SetCursorPos had no effect.
        ASSERT_TRUE(SetCursorPos(c.x, c.y));
        POINT at{};
        GetCursorPos(&at);
        ASSERT_EQ(at.x, c.x) << "the display did not move the cursor";
        EXPECT_EQ(IsMouseOver(wnd), c.overParent) << c.x << ", " << c.y;
        EXPECT_EQ(IsMouseOver(child), c.overChild) << c.x << ", " << c.y;
    }
}

TEST_F(Windows, RedrawOptionButtonsInvalidatesOptionButtonsOnly) {
    HWND parent = Popup(0, 0, 200, 100, WS_VISIBLE);
    struct Case {
        const wchar_t* cls;
        bool invalidated;
    };
    // Both option button classes are invalidated; the check box class and a plain button are left
    // alone.
    const Case cases[] = {
        {PlainClass(L"ThunderOptionButton"), true},
        {PlainClass(L"ThunderRT6OptionButton"), true},
        {PlainClass(L"ThunderRT6CheckBox"), false},
        {L"BUTTON", false},
    };
    std::vector<HWND> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(Child(parent, cases[i].cls, i * 50, 0, 40, 40));
    // All children start validated, so any update region afterwards comes from
    // RedrawOptionButtons.
    for (HWND c : children)
        ValidateRect(c, nullptr);
    // Called directly with any lParam it returns true, which is what lets EnumChildWindows go on
    // to the next child.
    EXPECT_TRUE(RedrawOptionButtons(children[0], 12345));
    // Passed straight to EnumChildWindows as its callback, so it runs once for each child of
    // parent.
    EnumChildWindows(parent, RedrawOptionButtons, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetUpdateRect(children[i], nullptr, FALSE) != FALSE, cases[i].invalidated)
            << static_cast<int>(i);
}

} // namespace
