// The caption font of the three painters that write text (frame, tab strip, list view header):
// after each painter the DC holds the font it held before, the painter's font is gone, and no
// font is ever deleted while the DC still holds it (read from a metafile's records, since Wine
// forgives that deletion and the leak tests cannot see it).
#include "skin/painters/frame_xp.h"
#include "skin/painters/list_view_xp.h"
#include "skin/painters/tab_strip_xp.h"

#include "painter_support.h"

#include "tests/support/font_trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One window for each text-writing painter: a group box, a tab control with two tabs and a header
// with two 80-pixel items. Some captions use characters outside ASCII.
class CaptionFont : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = test::MakeHost(420, 260);
        frame_ = test::MakeControl(host_.get(), L"Button", BS_GROUPBOX, {10, 10, 160, 90});
        tabs_ =
            test::MakeControl(host_.get(), WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 100, 330, 200});
        for (const wchar_t* text : {L"一", L"Two"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(text);
            // An index past the end appends, so the items keep their listed order.
            SendMessageW(tabs_.get(), TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
        }
        header_ = test::MakeControl(host_.get(), WC_HEADERW, HDS_BUTTONS, {10, 210, 310, 230});
        for (const wchar_t* text : {L"名称", L"Size"}) {
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.cxy = 80;
            item.pszText = const_cast<wchar_t*>(text);
            SendMessageW(header_.get(), HDM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
        }
    }

    struct Painter {
        const char* name;
        std::function<void(HDC)> draw;
    };

    // Each entry runs one complete paint into the DC it is given. The header entry calls
    // SetTextParams once per item, using the item's rectangle read back from the header.
    std::vector<Painter> Painters() const {
        return {
            {"frame",
             [this](HDC dc) {
                 skin::cFrameXP painter;
                 painter.hwnd = frame_.get();
                 painter.hdc = dc;
                 painter.FontSize = 9;
                 painter.FrameFont = L"宋体";
                 painter.FrameCaption = L"版本";
                 painter.BackColor = Functions::SysButtonFace;
                 painter.DrawFrame();
             }},
            {"tab strip",
             [this](HDC dc) {
                 skin::cTabStripXP painter;
                 painter.hdc = dc;
                 painter.hwnd = tabs_.get();
                 painter.CurrentItem = 1;
                 painter.LastItem = 1;
                 painter.ItemFont = L"Tahoma";
                 painter.ItemSize = 8;
                 painter.ColorScheme = skin::BlueTheme;
                 painter.DrawTabStrip();
             }},
            {"list view header",
             [this](HDC dc) {
                 skin::cListViewXP painter;
                 painter.hdc = dc;
                 painter.hwnd = header_.get();
                 painter.ItemFont = L"Tahoma";
                 painter.ItemSize = 8;
                 painter.Width = 300;
                 for (int i = 0; i < 2; ++i) {
                     RECT r{};
                     SendMessageW(header_.get(), HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
                     painter.ILeft = r.left;
                     painter.ITop = r.top;
                     painter.IRight = r.right;
                     painter.IBottom = r.bottom;
                     painter.ItemCaption = i == 0 ? L"名称" : L"Size";
                     painter.SetTextParams();
                 }
             }},
        };
    }

    test::Window host_;
    test::Window frame_;
    test::Window tabs_;
    test::Window header_;
};

TEST_F(CaptionFont, NoFontIsDeletedWhileTheDCHoldsIt) {
    for (const Painter& painter : Painters()) {
        SCOPED_TRACE(painter.name);
        // Font creations, deletions and deletions while selected, counted over one run of the
        // painter's draw.
        const test::FontTrace trace = test::TraceFonts(painter.draw);
        EXPECT_GT(trace.created, 0) << "the caption is written in a font of its own";
        EXPECT_EQ(trace.deleted, trace.created) << "every font made is deleted";
        EXPECT_EQ(trace.deletedWhileSelected, 0);
        EXPECT_TRUE(trace.endsOnStockFont) << "the DC is handed back holding another font";
    }
}

TEST_F(CaptionFont, TheDCGetsItsFontBackAndThePaintersFontIsGone) {
    for (const Painter& painter : Painters()) {
        SCOPED_TRACE(painter.name);
        test::Dib dib(400, 120, test::kBackground);
        // A font of the test's own is selected first, so the check after the draw can tell the
        // DC's original font from one the painter left in it.
        skin::UniqueFont own{CreateFontW(-13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma")};
        auto selected = skin::SelectObjectGuard(dib.dc(), own.get());
        painter.draw(dib.dc()); // a first draw makes whatever the painters keep for good
        // The baseline is taken after the first draw, so the second draw must end with the same
        // number of GDI objects.
        const long before = test::GdiObjects();
        painter.draw(dib.dc());
        EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_FONT), own.get());
        EXPECT_EQ(test::GdiObjects(), before) << "the painter's font outlives the draw";
    }
}

} // namespace
