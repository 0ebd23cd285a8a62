// The engine's routes for the common controls on the run time's own controls: the tab strip's
// owner-draw style added after creation and its page fill on WM_PRINTCLIENT, the status bar's
// panels, the progress bar, the list view's header and outline, the data control found at its
// corner, the image combo's inner combo box, and one unskinned control in the classic look.
#include "routes_fixture.h"

#include "runtime/variant.h"
#include "skin/draw/functions.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine_test;
using painters_test::SysHex;

namespace {

class CommonRoutes : public RoutesForm {};

// Records the WM_DRAWITEM messages a window receives, as the structure they carry.
class DrawItemSpy : public services::ISubclass {
public:
    struct Item {
        WPARAM wParam;
        UINT ctlType;
        HWND hwndItem;
        UINT itemID;
    };
    std::int32_t MsgResponse() override { return services::PostProcess; }
    void MsgResponse(std::int32_t) override {}
    LRESULT WindowProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM && lParam != 0) {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            items.push_back(Item{wParam, item.CtlType, item.hwndItem, item.itemID});
        }
        return 0;
    }
    std::vector<Item> items;
};

RECT TabRect(HWND tabs, int index) {
    RECT rect{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&rect));
    return rect;
}

TEST_F(CommonRoutes, OwnerDrawAddedAfterCreationBringsDrawItemWithIdZero) {
    HWND tabs = tabs_.hWnd();
    ASSERT_EQ(GetWindowLongPtrW(tabs, GWL_STYLE) & TCS_OWNERDRAWFIXED, 0);
    ASSERT_EQ(GetDlgCtrlID(tabs), 0);
    const auto spy = std::make_shared<DrawItemSpy>();
    services::MSubclass::AttachMessage(spy.get(), form_.hWnd(), WM_DRAWITEM);
    Skin(tabs_);
    Repaint(tabs);
    services::MSubclass::DetachMessage(spy.get(), form_.hWnd(), WM_DRAWITEM);

    ASSERT_FALSE(spy->items.empty()) << "the style added after creation drew nothing owner-drawn";
    std::vector<UINT> drawn;
    for (const DrawItemSpy::Item& item : spy->items) {
        EXPECT_EQ(item.wParam, 0u);
        EXPECT_EQ(item.ctlType, static_cast<UINT>(ODT_TAB));
        EXPECT_EQ(item.hwndItem, tabs);
        drawn.push_back(item.itemID);
    }
    EXPECT_EQ(drawn.size(), 3u) << "one WM_DRAWITEM per tab";

    // The selected first tab in its selected look, the others plain, the page framed.
    const RECT first = TabRect(tabs, 0);
    const int firstMiddle = (first.left + first.right) / 2;
    EXPECT_EQ(PixelOf(tabs, firstMiddle, first.top - 2), 0xE68B28u) << "selected tab's rim";
    const RECT second = TabRect(tabs, 1);
    const int secondMiddle = (second.left + second.right) / 2;
    EXPECT_EQ(PixelOf(tabs, secondMiddle, second.top), 0x91A7B4u) << "plain tab's top";
    RECT client{};
    GetClientRect(tabs, &client);
    EXPECT_EQ(PixelOf(tabs, client.right - 3, client.bottom / 2), 0x919B9Cu) << "page frame";
}

// Nothing sends WM_PRINTCLIENT to a tab strip while visual styles are off, so the test sends
// it: the page below the tab row is filled white, the row's height read from "Top" and
// "ClientTop" in the form's scale and turned into pixels by the engine's scale mode.
TEST_F(CommonRoutes, PrintClientFillsThePageBelowTheTabRowByScaleMode) {
    HWND tabs = tabs_.hWnd();
    RECT page{};
    GetClientRect(tabs, &page);
    const int bottom = page.bottom;
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    const int rowHeight = page.top;
    ASSERT_GT(rowHeight, 10);
    struct Case {
        const char* name;
        runtime::ScaleMode formScale;
        std::int32_t engineScale;
        int top; // the first white row
    };
    const Case cases[] = {
        {"twips", runtime::ScaleMode::Twips, 1, rowHeight},
        {"points", runtime::ScaleMode::Points, 2, rowHeight},
        {"pixels", runtime::ScaleMode::Pixels, 3, rowHeight},
        {"no scale mode given: the whole window", runtime::ScaleMode::Twips, 0, 0},
        {"inches: not known, the whole window", runtime::ScaleMode::Inches, 5, 0},
    };
    const RECT last = TabRect(tabs, 2);
    const int x = (last.right + page.right) / 2; // right of the tabs: background in the row
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engines_.clear();
        form_.SetScaleMode(c.formScale);
        skin::cVantrelEngine& engine = Skin(tabs_);
        engine.ActiveScaleMode(c.engineScale);
        Repaint(tabs);
        ASSERT_NE(PixelOf(tabs, x, rowHeight + 20), 0xFFFFFFu) << "page white before";

        const skin::UniqueMemoryDC memory{CreateCompatibleDC(nullptr)};
        SendMessageW(tabs, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
        // The tabs, drawn again through WM_DRAWITEM as the control prints itself, draw the
        // page's frame over the fill; between its lines the page is white.
        for (int y : {rowHeight, rowHeight + 1, rowHeight + 20, bottom - 4})
            EXPECT_EQ(PixelOf(tabs, x, y), 0xFFFFFFu) << "row " << y;
        EXPECT_EQ(PixelOf(tabs, x, rowHeight - 4), c.top > 0 ? SysHex(COLOR_BTNFACE) : 0xFFFFFFu)
            << "the tab row right of the tabs";
    }
    form_.SetScaleMode(runtime::ScaleMode::Twips);
}

// The panels lose their bevels on a run-time form and keep them under a designer's host. The
// bevel is written at every paint: a write of an unchanged value must not bring another paint,
// or the status bar repaints for ever.
TEST_F(CommonRoutes, StatusBarBevelsAndNoEndlessRepaint) {
    HWND bar = status_.hWnd();
    ASSERT_EQ(status_.PanelCount(), 2);
    struct Case {
        const char* name;
        bool ide;
        std::int32_t bevel;
    };
    const Case cases[] = {{"run-time form", false, 0}, {"designer's host", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engines_.clear();
        for (std::int32_t i = 1; i <= 2; ++i)
            status_.PanelAt(i)->SetBevel(1);
        Pump(30);
        engines_.push_back(skin::cVantrelEngine::Create());
        engines_.back()->IdeSubClass(c.ide);
        engines_.back()->Attach(status_);
        // Attached after the engine: the window's own procedure runs just before the
        // first-attached client, which must stay the engine.
        const auto spy = std::make_shared<Spy>();
        services::MSubclass::AttachMessage(spy.get(), bar, WM_PAINT);
        Repaint(bar);
        Pump(200);
        const int settled = spy->Count(WM_PAINT);
        EXPECT_GE(settled, 1);
        Pump(300);
        EXPECT_EQ(spy->Count(WM_PAINT), settled) << "the status bar keeps repainting itself";
        Repaint(bar);
        Pump(200);
        EXPECT_EQ(spy->Count(WM_PAINT), settled + 1) << "one invalidation, one paint";
        services::MSubclass::DetachMessage(spy.get(), bar, WM_PAINT);

        RECT client{};
        GetClientRect(bar, &client);
        for (std::int32_t i = 1; i <= 2; ++i) {
            SCOPED_TRACE(i);
            runtime::Panel& panel = *status_.PanelAt(i);
            EXPECT_EQ(panel.Bevel(), c.bevel);
            // The separator at the panel's right edge, from twips at 15 to the pixel.
            const int x = static_cast<int>(std::lrint((panel.Left() + panel.Width()) / 15));
            EXPECT_EQ(PixelOf(bar, x, client.bottom / 2), SysHex(COLOR_GRAYTEXT));
            EXPECT_EQ(PixelOf(bar, x + 1, client.bottom / 2), 0xFFFFFFu);
        }
    }
}

// The bar reads Min, Max and Value at every paint; the control itself paints all white.
TEST_F(CommonRoutes, ProgressBarFillsToTheValueReadAtThePaint) {
    HWND bar = progress_.hWnd();
    Skin(progress_);
    struct Case {
        double value;
        int filledTo; // the bar ends here: 205 wide, whole steps of 10
    };
    const Case cases[] = {{50, 100}, {90, 180}, {0, 0}};
    RECT client{};
    GetClientRect(bar, &client);
    ASSERT_EQ(client.right, 205) << "the border was not removed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(progress_.SetValue(c.value));
        Repaint(bar);
        const int y = client.bottom / 2;
        for (int x = 5; x < client.right - 5; x += 10) {
            const std::uint32_t expected = x < c.filledTo ? 0x28D22B : 0xFFFFFF;
            EXPECT_EQ(PixelOf(bar, x, y), expected) << "x " << x;
        }
        EXPECT_EQ(PixelOf(bar, 0, y), 0x686868u) << "frame";
    }
}

TEST_F(CommonRoutes, ListViewIsOutlinedAndItsHeaderSkinned) {
    HWND view = list_.hWnd();
    HWND header = list_.HeaderWindow();
    ASSERT_NE(header, nullptr);
    skin::cVantrelEngine& engine = Skin(list_);
    ASSERT_EQ(engine.Window(), header);
    Repaint(view);
    Repaint(header);

    RECT rect{};
    GetWindowRect(view, &rect);
    MapWindowPoints(nullptr, form_.hWnd(), reinterpret_cast<POINT*>(&rect), 2);
    for (const POINT& p : {POINT{rect.left - 1, rect.top + 30}, POINT{rect.right, rect.top + 30},
                           POINT{rect.left + 30, rect.top - 1}, POINT{rect.left + 30, rect.bottom}})
        EXPECT_EQ(PixelOf(form_.hWnd(), p.x, p.y), 0x7DA1DAu) << p.x << ", " << p.y;

    // Each column's separator at its right edge; the band above the shading in button face.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RECT item{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(PixelOf(header, item.right - 3, item.bottom / 2), SysHex(COLOR_GRAYTEXT));
        EXPECT_EQ(PixelOf(header, item.right - 2, item.bottom / 2), 0xFFFFFFu);
        EXPECT_EQ(PixelOf(header, item.left + 2, 1), SysHex(COLOR_BTNFACE));
    }

    // A design-time host leaves the list view to its own look.
    engines_.clear();
    engines_.push_back(skin::cVantrelEngine::Create());
    engines_.back()->IdeSubClass(true);
    engines_.back()->Attach(list_);
    EXPECT_EQ(engines_.back()->Window(), nullptr);
}

// The engine finds the data control's window at the control's top-left corner in the form's
// client pixels, whatever the form's scale, and draws its border and arrows.
TEST_F(CommonRoutes, DataControlFoundAtItsCornerAndDrawn) {
    HWND data = data_.hWnd();
    for (runtime::ScaleMode scale :
         {runtime::ScaleMode::Twips, runtime::ScaleMode::Pixels, runtime::ScaleMode::Points}) {
        SCOPED_TRACE(static_cast<int>(scale));
        engines_.clear();
        form_.SetScaleMode(scale);
        EXPECT_EQ(Skin(data_).Window(), data);
    }
    form_.SetScaleMode(runtime::ScaleMode::Twips);
    RECT window{};
    GetWindowRect(data, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    struct Case {
        const char* name;
        bool enabled;
        std::uint32_t arrow;
    };
    for (const Case& c : {Case{"enabled", true, 0x000000}, Case{"disabled", false, 0xACA899}}) {
        SCOPED_TRACE(c.name);
        data_.SetEnabled(c.enabled);
        Repaint(data);
        EXPECT_EQ(PixelOf(data, 0, h / 2), SysHex(COLOR_ACTIVEBORDER));
        EXPECT_EQ(PixelOf(data, 1, h / 2), 0xFFFFFFu);
        const int y = static_cast<int>(std::lrint(h / 2.0 - 1));
        // The tips and bars of the four arrows on their middle row.
        // (Lines end before their second point: a right-pointing tip is at its x + 5.)
        for (int x : {7, 10, 27, w - 34 + 5, w - 17 + 5, w - 17 + 8})
            EXPECT_EQ(PixelOf(data, x, y), c.arrow) << "x " << x;
    }
    data_.SetEnabled(true);
}

TEST_F(CommonRoutes, ImageComboServesItsInnerComboBox) {
    const HWND inner = images_.ComboWindow();
    ASSERT_NE(inner, nullptr);
    skin::cVantrelEngine& engine = Skin(images_);
    ASSERT_EQ(engine.Window(), inner);
    Repaint(inner);
    RECT client{};
    GetClientRect(inner, &client);
    EXPECT_EQ(PixelOf(inner, client.right / 2, 0), 0x7198D7u);
    EXPECT_EQ(PixelOf(inner, client.right - 17, 2), 0xFFFFFFu) << "cut button corner";
}

// No manifest asks for common controls 6, so Wine's controls paint classic: an unskinned
// progress bar fills with the system highlight in chunks on button face, not the themed bar.
TEST_F(CommonRoutes, UnskinnedCommonControlsPaintClassic) {
    HWND bar = progress_.hWnd();
    ASSERT_TRUE(progress_.SetValue(50));
    Repaint(bar);
    RECT client{};
    GetClientRect(bar, &client);
    const int y = client.bottom / 2;
    const RECT left{client.left + 2, y, client.right / 2 - 8, y + 1};
    const RECT right{client.right / 2 + 8, y, client.right - 2, y + 1};
    const int highlight = CountColour(bar, left, SysHex(COLOR_HIGHLIGHT));
    EXPECT_GT(highlight, (left.right - left.left) / 2) << "classic chunks in the highlight colour";
    EXPECT_EQ(CountColour(bar, right, SysHex(COLOR_BTNFACE)), right.right - right.left);
    EXPECT_EQ(CountColour(bar, left, 0x28D22B), 0) << "the skin is not drawn";
}

} // namespace
