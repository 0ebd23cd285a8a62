// cFrameXP on a real 150 x 100 group box, drawn into a DIB section of its size.
#include "skin/painters/frame_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace painters_test;

namespace {

constexpr int W = 150;
constexpr int H = 100;
constexpr std::uint32_t kBack = 0xFFF0D0; // a plain back colour unlike any system colour
// The caption's colour: Caption() counts a pixel as text when it is neither the back colour nor
// the border, and allFore then checks each such pixel against this value.
constexpr std::uint32_t kFore = 0xC00000;

// Each test gets its own group box of W x H in a host window, made after the base class's SetUp
// has run.
class FrameXP : public NoLeaks {
protected:
    void SetUp() override {
        NoLeaks::SetUp();
        frame_ = host_.Add(L"Button", BS_GROUPBOX, 10, 10, W, H, L"Own caption");
        ASSERT_NE(frame_, nullptr);
    }

    // Paints one frame into a fresh DIB filled with kUntouched, so any pixel still kUntouched
    // afterwards is one the painter left alone; the defaults give the plain back colour, kFore and
    // a Chinese face name, with italic and underline off.
    Dib Draw(std::int16_t size, const std::wstring& caption, COLORREF back = test::Rgb(kBack),
             COLORREF fore = test::Rgb(kFore), const std::wstring& font = L"宋体") {
        Dib dib(W, H, kUntouched);
        skin::cFrameXP painter;
        painter.hwnd = frame_;
        painter.hdc = dib.dc();
        painter.FontItalic = 0;
        painter.FontSize = size;
        painter.FontUnderline = 0;
        painter.FrameCaption = caption;
        painter.FrameFont = font;
        painter.BackColor = back;
        painter.ForeColor = fore;
        painter.DrawFrame();
        // CaptionHeight is read back only after DrawFrame has set it, so tests can compare it with
        // the font size.
        captionHeight_ = painter.CaptionHeight;
        return dib;
    }

    Host host_;
    HWND frame_{};
    std::int32_t captionHeight_ = 0;
};

// The ring, its cut corners and the cleared edges below the caption band, for a border whose
// top row is `t` and a band `band` rows high.
void ExpectBorder(const Dib& dib, int t, int band, std::uint32_t back) {
    // The ring is expected in the system's active-border colour, so the checks follow the
    // machine's palette rather than a literal.
    const std::uint32_t border = SysHex(COLOR_ACTIVEBORDER);
    // Rows below the band: columns 0 and W - 1 are the ring, 1 and W - 2 cleared, bar the
    // diagonal pixels of the corners; the inside is the control's.
    for (int y = band; y < H - 2; ++y) {
        // Rows t + 1 and t + 2 carry the top corners' diagonal in columns 1 and W - 2, and row H -
        // 3 carries the bottom corners'; elsewhere those columns are cleared to the back colour.
        const bool topDiagonal = y == t + 1 || y == t + 2;
        const bool bottomDiagonal = y == H - 3;
        // Column 0 joins the ring only from row t + 2; above that the corner is cut and shows the
        // back colour.
        EXPECT_EQ(dib.pixel(0, y), y >= t + 2 ? border : back) << "column 0, row " << y;
        EXPECT_EQ(dib.pixel(W - 1, y), y >= t + 2 ? border : back) << "column W - 1, row " << y;
        EXPECT_EQ(dib.pixel(1, y), topDiagonal || bottomDiagonal ? border : back)
            << "column 1, row " << y;
        EXPECT_EQ(dib.pixel(W - 2, y), topDiagonal || bottomDiagonal ? border : back)
            << "column W - 2, row " << y;
        // The loop condition includes y > t + 2, so rows down to the corner's diagonal skip the
        // interior check; below it, columns 3 to W - 4 must still hold kUntouched.
        for (int x = 3; x < W - 3 && y > t + 2; ++x)
            ASSERT_EQ(dib.pixel(x, y), kUntouched) << "(" << x << ", " << y << ")";
    }
    for (int x = 0; x < W; ++x) {
        // The last row is solid border, while row H - 2 is border only at the ring and the two
        // diagonal pixels at each end, giving the cut bottom corners.
        EXPECT_EQ(dib.pixel(x, H - 1), border) << "bottom row at " << x;
        const bool ring = x == 0 || x == W - 1;
        const bool diagonal = x == 1 || x == 2 || x == W - 2 || x == W - 3;
        EXPECT_EQ(dib.pixel(x, H - 2), ring || diagonal ? border : back) << "row H - 2 at " << x;
    }
    // The top row's corners: two back-coloured pixels at each end, then the ring.
    EXPECT_EQ(dib.pixel(0, t), back);
    EXPECT_EQ(dib.pixel(1, t), back);
    EXPECT_EQ(dib.pixel(W - 1, t), back);
    EXPECT_EQ(dib.pixel(W - 2, t), back);
    // Columns 2 to 8 of the top row are border; a caption starts at column 9, so nothing further
    // along the row is checked here.
    for (int x = 2; x < 9; ++x)
        EXPECT_EQ(dib.pixel(x, t), border) << "top row at " << x;
    EXPECT_EQ(dib.pixel(W - 3, t), border);
    EXPECT_EQ(dib.pixel(2, t + 1), border);
    EXPECT_EQ(dib.pixel(W - 3, t + 1), border);
}

// The expected heights match the size in points times 4/3, rounded: 9 gives 12, 8 gives 10.67 and
// so 11, 12 gives 16. The top row sits at half of that, so 8 points gives 5.5 and so 6. Without a
// caption the band shrinks to 8 rows, yet the top row still follows the font.
TEST_F(FrameXP, CaptionHeightBorderRowAndClearedBand) {
    struct Case {
        const char* name;
        std::int16_t size;
        const wchar_t* caption;
        int captionHeight, top, band;
    };
    const Case cases[] = {
        {"9 points", 9, L"Options", 12, 6, 12},
        {"8 points: 10.67 rounds to 11, 5.5 to 6", 8, L"Options", 11, 6, 11},
        {"12 points", 12, L"Options", 16, 8, 16},
        {"no caption: an 8-row band", 9, L"", 12, 6, 8},
        {"no caption, large font", 12, L"", 16, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(c.size, c.caption);
        EXPECT_EQ(captionHeight_, c.captionHeight);
        // Left of the caption the band is back colour but for the ring's rounded corner.
        const int t = c.top;
        for (int y = 0; y < c.band; ++y)
            for (int x = 0; x < 9; ++x) {
                // Here the ring is the top row from column 2, the diagonal at (1, t + 1), (2, t +
                // 1) and (1, t + 2), and column 0 from t + 2 down; every other pixel left of
                // column 9 is back colour.
                const bool ring = (y == t && x >= 2) || (y == t + 1 && (x == 1 || x == 2)) ||
                                  (y == t + 2 && x == 1) || (x == 0 && y >= t + 2);
                ASSERT_EQ(dib.pixel(x, y), ring ? SysHex(COLOR_ACTIVEBORDER) : kBack)
                    << "band (" << x << ", " << y << ")";
            }
        ExpectBorder(dib, c.top, c.band, kBack);
    }
}

// With an empty caption at 9 points, the top border lies on row 6 from column 2 to W - 3. Rows 0
// to 5 are back colour across the whole width, and row 7, inside the 8-row band, is back colour
// between the corners.
TEST_F(FrameXP, UncaptionedTopRowRunsUnbroken) {
    const Dib dib = Draw(9, L"");
    for (int x = 2; x < W - 2; ++x)
        EXPECT_EQ(dib.pixel(x, 6), SysHex(COLOR_ACTIVEBORDER)) << x;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(dib.pixel(x, y), kBack) << "(" << x << ", " << y << ")";
    for (int x = 3; x < W - 3; ++x)
        ASSERT_EQ(dib.pixel(x, 7), kBack) << "row 7 at " << x;
}

// The caption's pixels: those of the band from x = 9 that are neither the back colour nor the
// border.
struct CaptionPixels {
    int count = 0;
    // left starts at W and right at -1, so the first caption pixel sets both; if right stays -1,
    // nothing was found.
    int left = W, right = -1;
    bool allFore = true;
};

// Scans every column of the first `band` rows, not just those from column 9, so ink drawn left of
// column 9 would show up in left.
CaptionPixels Caption(const Dib& dib, int band, std::uint32_t back, std::uint32_t fore) {
    CaptionPixels found;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t p = dib.pixel(x, y);
            if (p == back || p == SysHex(COLOR_ACTIVEBORDER))
                continue;
            ++found.count;
            found.left = std::min(found.left, x);
            found.right = std::max(found.right, x);
            found.allFore = found.allFore && p == fore;
        }
    return found;
}

TEST_F(FrameXP, CaptionIsWrittenFromColumnNineOverAGapInTheTopRow) {
    struct Case {
        const char* name;
        std::wstring caption;
    };
    const Case cases[] = {{"Latin", L"Options"}, {"Chinese", L"版本选择"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = Draw(9, c.caption);
        const CaptionPixels text = Caption(dib, 12, kBack, kFore);
        // More than ten foreign pixels is taken as proof that text was drawn at all.
        ASSERT_GT(text.count, 10) << "no caption drawn";
        EXPECT_GE(text.left, 9);
        EXPECT_TRUE(text.allFore) << "caption pixels not in the fore colour";
        // The text's opaque background cuts the border's top row from x = 9 to past the text.
        for (int x = 9; x <= text.right; ++x)
            EXPECT_NE(dib.pixel(x, 6), SysHex(COLOR_ACTIVEBORDER)) << "gap at " << x;
        // Column W - 10 lies beyond the end of a short caption, so the top row must be whole again
        // there.
        EXPECT_EQ(dib.pixel(W - 10, 6), SysHex(COLOR_ACTIVEBORDER));
    }
}

TEST_F(FrameXP, SystemColoursAreTranslated) {
    // The low bits of 0x8000000F and 0x8000000D are the indices of COLOR_BTNFACE and
    // COLOR_HIGHLIGHT, and the assertions expect exactly those palette entries wherever back and
    // fore colour appear.
    const Dib dib = Draw(9, L"Options", 0x8000000F, 0x8000000D);
    const std::uint32_t face = SysHex(COLOR_BTNFACE);
    // A point in the band, one in the cleared column 1 and one on row H - 2 must all show the
    // resolved face colour.
    EXPECT_EQ(dib.pixel(3, 3), face);
    EXPECT_EQ(dib.pixel(1, 50), face);
    EXPECT_EQ(dib.pixel(50, H - 2), face);
    ExpectBorder(dib, 6, 12, face);
    const CaptionPixels text = Caption(dib, 12, face, SysHex(COLOR_HIGHLIGHT));
    ASSERT_GT(text.count, 10);
    EXPECT_TRUE(text.allFore);
}

TEST_F(FrameXP, LongCaptionIsClippedToItsBand) {
    // The caption is wider than the frame and holds a newline; both must stay within the 12-row
    // band.
    const Dib dib = Draw(9, L"A caption much wider than the frame it labels\nand a second line");
    const CaptionPixels text = Caption(dib, 12, kBack, kFore);
    EXPECT_GT(text.count, 10);
    // Ink reaching past W - 10 shows that the first line runs on toward the right edge rather than
    // stopping early.
    EXPECT_GT(text.right, W - 10) << "the text runs on to the frame's right edge";
    // Nothing of the second line below the band.
    for (int y = 12; y < H - 3; ++y)
        for (int x = 3; x < W - 3; ++x)
            ASSERT_EQ(dib.pixel(x, y), kUntouched) << "(" << x << ", " << y << ")";
}

// Only the fields the font needs are set; the check is that the DC has the same font object
// selected after DrawFrame as before it.
TEST_F(FrameXP, CaptionFontIsDeselectedAfterwards) {
    Dib dib(W, H, kUntouched);
    HGDIOBJ before = GetCurrentObject(dib.dc(), OBJ_FONT);
    skin::cFrameXP painter;
    painter.hwnd = frame_;
    painter.hdc = dib.dc();
    painter.FontSize = 9;
    painter.FrameCaption = L"Options";
    painter.FrameFont = L"宋体";
    painter.DrawFrame();
    EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_FONT), before);
}

// The first draw installs the notched region, and the counter is opened only after it, so the
// second identical draw must leave the window unchanged.
TEST_F(FrameXP, RegionCutsThreePixelsAtEachCorner) {
    (void)Draw(9, L"Options");
    ExpectNotchedRegion(frame_, W, H);
    PositionChanges changes(frame_);
    (void)Draw(9, L"Options");
    EXPECT_EQ(changes.count(), 0) << "an unchanged region was installed again";
}

} // namespace
