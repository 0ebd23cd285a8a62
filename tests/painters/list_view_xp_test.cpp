// cListViewXP on a real header control, driven as the engine drives it, drawn into a DIB:
// shading by height, the hot underline, the pressed box, captions and separators.
#include "skin/painters/list_view_xp.h"

#include "painter_support.h"

#include "skin/draw/functions.h"
#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::kBackground;
using test::Rgb;

namespace {

// The header's width. The shading test's DIBs are ten columns wider, so column kWidth shows
// whether anything is drawn past Width.
constexpr int kWidth = 300;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// This format is handed to test::ReferenceInk to predict where a centred caption's ink falls.
constexpr UINT kCaptionFormat = DT_CENTER;

class Header : public ::testing::Test {
protected:
    // Each test gets a 400 x 200 host, and headers are made at its top left.
    void SetUp() override { host_ = test::MakeHost(400, 200); }

    // Each caption becomes an item 80 columns wide, so three captions fill 240 of the 300 columns
    // and the rest of the header holds no item.
    test::Window Make(int height, const std::vector<std::wstring>& captions) {
        test::Window header =
            test::MakeControl(host_.get(), WC_HEADERW, HDS_BUTTONS, {0, 0, kWidth, height});
        for (std::size_t i = 0; i < captions.size(); ++i) {
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.cxy = 80;
            item.pszText = const_cast<wchar_t*>(captions[i].c_str());
            SendMessageW(header.get(), HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        return header;
    }

    // If the message fails, the rectangle stays all zero.
    static RECT ItemRect(HWND header, int index) {
        RECT rect{};
        SendMessageW(header, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    static void SetItem(skin::cListViewXP& painter, const RECT& r) {
        painter.IBottom = r.bottom;
        painter.ILeft = r.left;
        painter.IRight = r.right;
        painter.ITop = r.top;
    }

    // The engine's sequence: clean and shade, highlight the hot item, then every caption.
    static void Paint(HDC dc, HWND header, const std::vector<std::wstring>& captions, int hot,
                      int state) {
        skin::cListViewXP painter;
        painter.hdc = dc;
        painter.hwnd = header;
        painter.ItemFont = L"Tahoma";
        painter.ItemItalic = 0;
        painter.ItemUnderline = 0;
        painter.ItemSize = 8;
        painter.Width = static_cast<std::int16_t>(test::ClientRect(header).right);
        // The rectangle starts as the hot item's, or item 1's when there is none, so IBottom
        // always comes from a real item.
        SetItem(painter, ItemRect(header, hot < 0 ? 1 : hot));
        painter.State = static_cast<skin::VisualState>(state);
        // bottom is kept here because the caption loop below replaces the item rectangle.
        const std::int32_t bottom = painter.IBottom;
        painter.CleanHeaders(bottom);
        painter.DrawDownBorder(bottom);
        // DrawListView is the only step that depends on the hot item and state; with hot < 0 the
        // header gets shading and captions only.
        if (hot >= 0)
            painter.DrawListView();
        for (std::size_t i = 0; i < captions.size(); ++i) {
            SetItem(painter, ItemRect(header, static_cast<int>(i)));
            painter.ItemCaption = captions[i];
            // Each caption is given its own item's rectangle before SetTextParams, which is why
            // its ink is expected inside that column.
            painter.SetTextParams();
        }
    }

    test::Window host_;
};

// The base of the shading: the XP button face #ECE9D8 darkened by 2.
std::uint32_t Shade(int offset) {
    // OffsetColor is applied twice, first by -2 for the base and then by the row's offset; with
    // offset 0 the row is just the darkened face.
    return test::Hex(Functions::OffsetColor(Functions::OffsetColor(Rgb(0xECE9D8), -2), offset));
}

// The XP face colour is required, since every expected colour below is derived from it.
TEST_F(Header, ShadingStrengthFollowsTheHeight) {
    ASSERT_EQ(test::SysHex(COLOR_BTNFACE), 0xECE9D8u);
    struct Case {
        int bottom;
        std::vector<int> offsets; // rows bottom - 4 to bottom - 1
    };
    // Each row gives the offsets for the four rows above bottom. The strength in the notes rounds
    // half to even, so 2.5 gives 2 and 0.5 gives 0, and a header 110 high keeps all four rows at
    // the base colour.
    const Case cases[] = {
        {16, {0, -12, -24, -36}},  // strength 3
        {17, {0, -13, -26, -38}},  // 3
        {22, {0, -11, -22, -33}},  // 2.5 rounds to 2
        {37, {0, -9, -18, -28}},   // 1; 18.5 rounds to 18
        {109, {0, -27, -54, -82}}, // 1; 54.5 rounds to 54
        {110, {0, 0, 0, 0}},       // 0.5 rounds to 0: no shading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.bottom << " high");
        // Two rows below bottom and ten columns right of Width start as kBackground, so drawing
        // beyond either would show.
        test::Dib dib(kWidth + 10, c.bottom + 2, kBackground);
        // Only hdc and Width are set before the two calls.
        skin::cListViewXP painter;
        painter.hdc = dib.dc();
        painter.Width = kWidth;
        painter.CleanHeaders(c.bottom);
        painter.DrawDownBorder(c.bottom);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dib.pixel(0, c.bottom - 4 + i), Shade(c.offsets[i])) << "line " << i;
            EXPECT_EQ(dib.pixel(kWidth - 1, c.bottom - 4 + i), Shade(c.offsets[i]));
            EXPECT_EQ(dib.pixel(kWidth, c.bottom - 4 + i), kBackground);
        }
        // Row bottom - 5 is still plain face, so the shading covers only four rows; row 0 shows
        // that the face reaches the top.
        EXPECT_EQ(dib.pixel(10, c.bottom - 5), 0xECE9D8u) << "button face above the shading";
        EXPECT_EQ(dib.pixel(10, 0), 0xECE9D8u);
        EXPECT_EQ(dib.pixel(kWidth, 0), kBackground);
    }
}

TEST_F(Header, HotItemIsWhiteWithAnOrangeUnderline) {
    test::Window header = Make(24, {L"Name", L"Size", L"Type"});
    const RECT r = ItemRect(header.get(), 1);
    test::Dib dib = test::ClientDib(header.get());
    // Empty captions leave only the highlight, which hot item 1 with state 1 draws.
    Paint(dib.dc(), header.get(), {L"", L"", L""}, 1, 1);
    // mid is a row clear of the underline, and b - 3 to b - 1 are the underline's three rows.
    const int l = r.left, rt = r.right, b = r.bottom, mid = (r.top + r.bottom) / 2;
    const struct {
        int x, y;
        std::uint32_t colour;
    } pixels[] = {
        // White one column beyond each side, above the underline.
        {l - 1, mid, kWhite},
        {l + 10, mid, kWhite},
        {rt - 4, mid, kWhite}, // the separator is 3 and 2 columns in
        {rt, mid, kWhite},
        {l + 6, b - 3, 0xF8A900},
        {rt - 1, b - 3, 0xF8A900},
        {l + 6, b - 2, 0xFCC247},
        {rt - 1, b - 2, 0xFCC247},
        {l + 6, b - 1, 0xF8B31F},
        {rt - 3, b - 1, 0xF8B31F},
        // The softened ends.
        {l, b - 3, 0xF0CC68},
        {l + 1, b - 3, 0xFAD587},
        {l + 2, b - 3, 0xFCDF9D},
        {l + 3, b - 3, 0xFBCF70},
        {l, b - 2, 0xF2E0B5},
        {l + 1, b - 2, 0xFBBA2F},
        {l + 2, b - 2, 0xFCE0A6},
        {l + 3, b - 2, 0xFAE4B2},
        {l + 4, b - 2, 0xFADC9C},
        {l + 5, b - 2, 0xFCD685},
        {l, b - 1, 0xFADC9C},
        {l + 1, b - 1, 0xEFE2C4},
        {rt, b - 2, 0xEFE2C4},
        {rt - 1, b - 1, 0xEFE2C4},
        {rt - 2, b - 1, 0xEFE2C4},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(dib.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    // Two columns left of the item and one column right of it the button face shows, so the white
    // fill stops one column beyond each side.
    EXPECT_EQ(dib.pixel(l - 2, 1), 0xECE9D8u);
    EXPECT_EQ(dib.pixel(rt + 1, mid), 0xECE9D8u);
}

TEST_F(Header, PressedItemIsASunkenBoxAndOtherStatesDrawNothing) {
    test::Window header = Make(24, {L"Name", L"Size", L"Type"});
    const RECT r = ItemRect(header.get(), 1);
    const int mid = (r.top + r.bottom) / 2;
    test::Dib pressed = test::ClientDib(header.get());
    // State 3 on item 1 draws the sunken box: an outer dark line one column outside the left edge,
    // on the right edge, on top and on bottom - 1, with a lighter line just inside.
    Paint(pressed.dc(), header.get(), {}, 1, 3);
    EXPECT_EQ(pressed.pixel(r.left - 1, mid), 0xA5A597u);
    EXPECT_EQ(pressed.pixel(r.right, mid), 0xA5A597u);
    EXPECT_EQ(pressed.pixel(r.left + 10, r.top), 0xA5A597u);
    EXPECT_EQ(pressed.pixel(r.left + 10, r.bottom - 1), 0xA5A597u);
    EXPECT_EQ(pressed.pixel(r.left, mid), 0xDEDFD8u);
    EXPECT_EQ(pressed.pixel(r.right - 1, r.bottom - 2), 0xDEDFD8u);
    EXPECT_EQ(pressed.pixel(r.right + 1, mid), 0xECE9D8u);

    // Without the highlight the header is the same as with no hot item at all.
    test::Dib plain = test::ClientDib(header.get());
    // The reference has no hot item, so DrawListView is never called for it.
    Paint(plain.dc(), header.get(), {}, -1, 0);
    // States 0, 2, 4, 5 and -1 on item 1 must match the reference pixel for pixel, so DrawListView
    // adds nothing for them.
    for (const int state : {0, 2, 4, 5, -1}) {
        test::Dib dib = test::ClientDib(header.get());
        Paint(dib.dc(), header.get(), {}, 1, state);
        int different = 0;
        for (int y = 0; y < dib.height(); ++y)
            for (int x = 0; x < dib.width(); ++x)
                different += dib.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(different, 0) << "state " << state;
    }
}

TEST_F(Header, CaptionsCentredAndSeparatorsInsideEveryColumn) {
    const std::vector<std::wstring> captions = {L"Name", L"\x5927\x5C0F", L"Type"}; // 大小
    test::Window header = Make(24, captions);
    test::Dib dib = test::ClientDib(header.get());
    Paint(dib.dc(), header.get(), captions, -1, 0);
    // Separators are expected in the system's grey-text colour.
    const std::uint32_t grey = test::SysHex(COLOR_GRAYTEXT);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "column " << i);
        const RECT r = ItemRect(header.get(), i);
        // The grey column is 3 in from the right and the white one 2 in, both running from row 3
        // to bottom - 6; rows 2 and bottom - 5 show where they stop.
        EXPECT_EQ(dib.pixel(r.right - 3, 3), grey);
        EXPECT_EQ(dib.pixel(r.right - 3, r.bottom - 6), grey);
        EXPECT_EQ(dib.pixel(r.right - 2, 3), kWhite);
        EXPECT_EQ(dib.pixel(r.right - 2, r.bottom - 6), kWhite);
        EXPECT_NE(dib.pixel(r.right - 3, 2), grey);
        EXPECT_NE(dib.pixel(r.right - 3, r.bottom - 5), grey);
        // Centred across the column from its top; double-byte captions drawn whole.
        const RECT area{r.left, r.top, r.right - 4, r.bottom};
        // Ink is measured only left of right - 4, keeping the separator out, and must match the
        // box given by DT_CENTER text for the same caption in the same rectangle.
        EXPECT_TRUE(
            test::SameRect(test::InkBox(dib, area),
                           test::ReferenceInk(captions[static_cast<std::size_t>(i)], r,
                                              {dib.width(), dib.height()}, kCaptionFormat)));
    }
    const RECT r = ItemRect(header.get(), 1);
    // The Chinese caption's reference ink differs from that of two question marks, so the check
    // above would fail if the characters were drawn as question marks.
    EXPECT_FALSE(test::SameRect(
        test::ReferenceInk(captions[1], r, {dib.width(), dib.height()}, kCaptionFormat),
        test::ReferenceInk(L"??", r, {dib.width(), dib.height()}, kCaptionFormat)));
}

TEST_F(Header, TenThousandDrawsLeaveNoGdiObjectBehind) {
    const std::vector<std::wstring> captions = {L"Name", L"\x5927\x5C0F", L"Type"};
    test::Window header = Make(24, captions);
    test::Dib dib = test::ClientDib(header.get());
    // One paint before the baselines are read, so the loop starts from a header already drawn
    // once.
    Paint(dib.dc(), header.get(), captions, 1, 1);
    const long gdi = test::GdiObjects();
    const long owners = skin::LiveObjects::Total();
    // Hot items 0 to 2 in turn, alternating between state 1 and state 3, exercise both the
    // underline and the sunken box.
    for (int i = 0; i < 10000; ++i)
        Paint(dib.dc(), header.get(), captions, i % 3, i % 2 == 0 ? 1 : 3);
    // The counts from before the loop go to test::ReportLeakCount together with the number of
    // draws.
    test::ReportLeakCount("list view header", 10000, gdi, owners);
}

} // namespace
