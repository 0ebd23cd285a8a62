// How engines serve a tab strip (cTabStripXP): owner-drawn, its own paint run by the engine and
// the strip drawn whole after it; the tab under the pointer hot; the page below the tabs white.
// The tabs' font is the control's.
#include "skin/engine/served.h"

#include "runtime/control.h"
#include "runtime/units.h"
#include "services/subclass.h"
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/engine/route_support.h"
#include "skin/painters/tab_strip_xp.h"

#include <commctrl.h>

#include <cmath>

namespace skin {

namespace {

struct Tabs final : KindState {
    std::int16_t current = 0;
    std::int16_t last = 0;
    // The strip is drawn once with its hot highlight cleaned away, as the pointer leaves.
    bool clean = false;
};

std::optional<HWND> PrepareTabStrip(Served&, runtime::Control&, HWND window) {
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | TCS_OWNERDRAWFIXED);
    return window;
}

void PaintTabStrip(Served& served, HDC dc, const runtime::Control* control) {
    const Tabs& tabs = served.KindStateAs<Tabs>();
    auto painter = routes::On<cTabStripXP>(dc, served.window);
    painter.CurrentItem = tabs.current;
    painter.LastItem = tabs.last;
    routes::SetItemFont(painter, properties::FontOf(*control));
    painter.ColorScheme = served.scheme;
    painter.CleanItem = Flag(tabs.clean);
    painter.WholeStrip = Flag(served.inOwnPaint);
    painter.DrawTabStrip();
}

// Drawing the strip at each tab the control's paint hands over, and again after the paint,
// drew it once per tab and once more; the same pixels come from one whole draw. The control
// paints on the DC it is handed, and the strip goes onto the same DC.
LRESULT PaintOwnTabStrip(Served& served, WPARAM wParam, LPARAM lParam) {
    UniquePaintDC paint;
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (dc == nullptr) {
        paint = BeginPaintGuard(served.window); // validates the update region
        dc = paint.get().ps.hdc;
    }
    served.paintDc = dc;
    const LRESULT result = services::MSubclass::CallOldWindowProc(
        served.window, WM_PAINT, reinterpret_cast<WPARAM>(dc), lParam);
    served.DrawControl();
    served.paintDc = nullptr;
    return result;
}

// The tab control names itself with ID 0; other owner-drawn children of the same parent pass
// by.
void DrawTab(Served& served, const DRAWITEMSTRUCT& item, WPARAM wParam) {
    if (wParam != 0 || item.CtlType != ODT_TAB || item.hwndItem != served.window)
        return;
    Tabs& tabs = served.KindStateAs<Tabs>();
    tabs.last = tabs.current;
    tabs.current = static_cast<std::int16_t>(item.itemID);
    if (!served.inOwnPaint) // within the control's own paint the strip is drawn whole after it
        served.DrawControl();
}

// Fills the page below the tab row with white.
void FillTabPage(Served& served) {
    RECT page{};
    GetClientRect(served.window, &page);
    page.top = 0;
    if (const runtime::Control* control = served.LiveControl()) {
        const double rowHeight = std::fabs(properties::Number(control->Property(L"ClientTop")) -
                                           properties::Number(control->Property(L"Top")));
        switch (served.scaleMode) {
        case 1: // twips
            page.top = RoundHalfEven(rowHeight / (runtime::kTwipsPerInch / runtime::ScreenDpiY()));
            break;
        case 2: // points
            page.top = RoundHalfEven(rowHeight * 100 / 75);
            break;
        case 3: // pixels
            page.top = RoundHalfEven(rowHeight);
            break;
        default:
            break;
        }
    }
    const UniqueWindowDC dc = GetDCGuard(served.window);
    Functions::FillRectColor(page, 0xFFFFFF, dc.get());
}

// True when the hot tab changed; current tab := the tab under the point, last tab := the
// previous current tab.
bool HitTestTab(Served& served, LPARAM lParam) {
    Tabs& tabs = served.KindStateAs<Tabs>();
    TCHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    const auto tab = static_cast<std::int16_t>(
        SendMessageW(served.window, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (tab == tabs.current)
        return false;
    tabs.last = tabs.current;
    tabs.current = tab;
    return true;
}

void MoveTab(Served& served, LPARAM lParam) {
    if (HitTestTab(served, lParam))
        served.DrawControl();
    served.StartHoverTimer();
}

void LeaveTabs(Served& served) {
    Tabs& tabs = served.KindStateAs<Tabs>();
    tabs.clean = true;
    served.DrawControl();
    const auto selected =
        static_cast<std::int16_t>(SendMessageW(served.window, TCM_GETCURSEL, 0, 0));
    tabs.current = selected;
    tabs.last = selected;
    tabs.clean = false;
}

void ReleaseNothing(Served&) {}

constexpr HoverRule kTabHover{&MoveTab, &TickHot, &LeaveTabs, &ReleaseNothing};

} // namespace

const Serving kTabStripServing{
    .prepare = &PrepareTabStrip,
    .hover = &kTabHover,
    .paint = {PaintRoute{&PaintTabStrip, PaintOn::Window, NeedsControl::Yes}},
    .makeState = &MakeState<Tabs>,
    .ownPaint = &PaintOwnTabStrip,
    .drawItem = &DrawTab,
    .printClient = &FillTabPage};

} // namespace skin
