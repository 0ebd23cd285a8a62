// Every painter over a live control on the screen, the way the engine draws: the control paints
// itself, then the skin is drawn over it on a DC of the window. The screen is read back, a few
// pixels checked, and the picture kept as painters-on-screen.bmp in the working directory.
#include "skin/painters/adodc.h"
#include "skin/painters/list_view_xp.h"
#include "skin/painters/progress_bar_xp.h"
#include "skin/painters/slider_xp.h"
#include "skin/painters/status_bar_xp.h"
#include "skin/painters/tab_strip_xp.h"

#include "painter_support.h"

#include "skin/draw/handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Per window: its own procedure and the skin drawn after it on WM_PAINT.
struct Skinned {
    WNDPROC original = nullptr;
    std::function<void(HWND, HDC)> paint;
};
std::map<HWND, Skinned>& Table() {
    static std::map<HWND, Skinned> table;
    return table;
}

// Runs the control's own procedure first for every message, so the control paints and validates
// its area. Only then, on WM_PAINT, does it take a window DC and let the skin draw over the
// finished picture. Drawing before the call would be overwritten by the control's own painting.
LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up on each message; std::map::operator[] inserts an empty entry for a handle not yet
    // in the table.
    const Skinned& skinned = Table()[hwnd];
    const LRESULT result = CallWindowProcW(skinned.original, hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        // A window DC rather than the paint DC, since the original procedure's WM_PAINT handling
        // has already ended by this point.
        auto dc = skin::GetDCGuard(hwnd);
        skinned.paint(hwnd, dc.get());
    }
    return result;
}

// Stores the painter before swapping the procedure, so the first message reaching SkinProc finds
// it. Then it invalidates and erases the whole client area, so the next WM_PAINT draws the control
// and the skin together.
void Skin(HWND hwnd, std::function<void(HWND, HDC)> paint) {
    Skinned& skinned = Table()[hwnd];
    skinned.paint = std::move(paint);
    // SetWindowLongPtrW returns the procedure it replaced, which is kept so SkinProc can forward
    // every message to it.
    skinned.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinProc)));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Puts back the saved procedure before dropping the entry, because SkinProc looks the entry up on
// every message it receives.
void Unskin(HWND hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Table()[hwnd].original));
    Table().erase(hwnd);
}

// The cleared extended style reaches the frame only after SetWindowPos with SWP_FRAMECHANGED
// recalculates the non-client area. The other flags keep the position, size, z-order and
// activation as they are.
void RemoveStaticEdge(HWND hwnd) {
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(OnScreen, EveryPainterOverItsLiveControl) {
    // A 560 x 330 host; each child is owned by the controls vector and destroyed with it when the
    // test ends.
    test::Window host = test::MakeHost(560, 330);
    const HWND parent = host.get();
    std::vector<test::Window> controls;
    // Creates the control, keeps its owner in controls and returns the raw handle of the one just
    // created.
    auto add = [&](const wchar_t* cls, DWORD style, RECT at, const wchar_t* text = L"") {
        controls.push_back(test::MakeControl(parent, cls, style, at, text));
        return controls.back().get();
    };

    // Tab strip, the second tab hot.
    const HWND tabs = add(WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 290, 130});
    // Each caption is inserted at the current item count, so the three land at indexes 0, 1 and 2
    // in order.
    for (const wchar_t* text : {L"\x5E38\x89C4", L"Options", L"About"}) { // 常规
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        const auto n = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
        SendMessageW(tabs, TCM_INSERTITEMW, n, reinterpret_cast<LPARAM>(&item));
    }
    Skin(tabs, [](HWND hwnd, HDC dc) {
        // Draws twice on the same DC, first with CurrentItem 0 and then with 1; the second pass
        // lands over the first.
        for (const int current : {0, 1}) {
            skin::cTabStripXP painter;
            painter.hdc = dc;
            painter.hwnd = hwnd;
            painter.CurrentItem = static_cast<std::int16_t>(current);
            painter.LastItem = 2;
            painter.ItemFont = L"Tahoma";
            painter.ItemSize = 8;
            painter.ColorScheme = skin::BlueTheme;
            painter.DrawTabStrip();
        }
    });

    // Progress bars, horizontal and vertical, as the engine prepares them: white.
    auto progress = [&](RECT at, int value, bool vertical) {
        // PBS_VERTICAL chooses the vertical bar; 0 leaves it horizontal.
        const HWND bar = add(PROGRESS_CLASSW, vertical ? PBS_VERTICAL : 0, at);
        // Drops the sunken edge so the client area covers the whole window, and the skin's frame
        // lands on the control's outer pixels.
        RemoveStaticEdge(bar);
        // The background and the bar are both white, so whatever the control paints under the skin
        // is white.
        SendMessageW(bar, CCM_SETBKCOLOR, 0, 0xFFFFFF);
        SendMessageW(bar, PBM_SETBARCOLOR, 0, 0xFFFFFF);
        // value and vertical are captured by copy because the lambda outlives this call and runs
        // on each WM_PAINT.
        Skin(bar, [value, vertical](HWND hwnd, HDC dc) {
            skin::cProgressBarXP painter;
            painter.hdc = dc;
            painter.hwnd = hwnd;
            // With Min 0 and Max 100, Value reads as a percentage: 60 for the horizontal bar and
            // 75 for the vertical one.
            painter.Max = 100;
            painter.Min = 0;
            painter.Value = static_cast<std::int16_t>(value);
            painter.Orientation = vertical ? 1 : 0;
            painter.Scrolling = 0;
            painter.ColorScheme = skin::BlueTheme;
            painter.DrawProgressBar();
        });
        return bar;
    };
    // Only the horizontal bar's handle is kept, for the pixel checks below.
    const HWND hbar = progress({10, 145, 250, 165}, 60, false);
    progress({520, 10, 540, 190}, 75, true);

    // Sliders: pointed thumb, horizontal hot; block thumb, vertical.
    auto slider = [&](RECT at, DWORD style, bool vertical, int tickStyle, int state) {
        // The range 0 to 10 and position 4 are set before skinning, so the control draws its own
        // thumb there first.
        const HWND s = add(TRACKBAR_CLASSW, style | (vertical ? TBS_VERT : 0), at);
        SendMessageW(s, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        SendMessageW(s, TBM_SETPOS, TRUE, 4);
        Skin(s, [vertical, tickStyle, state](HWND hwnd, HDC dc) {
            skin::cSliderXP painter;
            painter.hdc = dc;
            painter.hwnd = hwnd;
            painter.Orientation = vertical ? 1 : 0;
            painter.TickStyle = static_cast<std::uint8_t>(tickStyle);
            painter.State = static_cast<skin::VisualState>(state);
            painter.DrawSlider();
        });
    };
    // After the style come the vertical flag, the painter's TickStyle and the VisualState value as
    // a plain integer.
    slider({300, 10, 500, 55}, TBS_AUTOTICKS, false, 0, 1);
    slider({300, 60, 500, 105}, TBS_AUTOTICKS | TBS_BOTH, false, 2, 3);
    slider({460, 110, 510, 300}, TBS_AUTOTICKS | TBS_BOTH, true, 2, 0);

    // A column header, the middle column hot.
    const HWND header = add(WC_HEADERW, HDS_BUTTONS, {10, 180, 300, 200});
    // Held as std::wstring so the paint lambda can capture copies and read them on every redraw.
    const std::wstring captions[] = {L"\x6587\x4EF6", L"Size", L"Type"}; // 文件
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        // Each column is 90 pixels wide, so the three span x 0 to 270 of the 290-pixel header.
        item.cxy = 90;
        item.pszText = const_cast<wchar_t*>(captions[i].c_str());
        SendMessageW(header, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    Skin(header, [captions](HWND hwnd, HDC dc) {
        skin::cListViewXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.ItemFont = L"Tahoma";
        painter.ItemSize = 8;
        painter.Width = static_cast<std::int16_t>(test::ClientRect(hwnd).right);
        // Loads the painter's item rectangle from the header's own layout for column i.
        auto item = [&](int i) {
            RECT r{};
            SendMessageW(hwnd, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
            painter.IBottom = r.bottom;
            painter.ILeft = r.left;
            painter.IRight = r.right;
            painter.ITop = r.top;
        };
        // Column 1's rectangle, with State Hot, drives CleanHeaders, DrawDownBorder and
        // DrawListView; its bottom is read once and passed to both.
        item(1);
        painter.State = skin::VisualState::Hot;
        const std::int32_t bottom = painter.IBottom;
        painter.CleanHeaders(bottom);
        painter.DrawDownBorder(bottom);
        painter.DrawListView();
        // SetTextParams is then called once per column, with that column's rectangle and caption.
        for (int i = 0; i < 3; ++i) {
            item(i);
            painter.ItemCaption = captions[i];
            painter.SetTextParams();
        }
    });

    // A record navigator: a static with a caption, the next button pressed.
    add(L"STATIC", SS_CENTER, {10, 215, 300, 240}, L"Record 3");
    // add's return value is discarded on the line above, so the handle is read from the last
    // control pushed.
    const HWND navigator = controls.back().get();
    Skin(navigator, [](HWND hwnd, HDC dc) {
        skin::cAdodc painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Enabled = -1;
        painter.cButton = 2;
        painter.ColorScheme = skin::BlueTheme;
        painter.Down = -1;
        painter.DrawAdodc();
    });

    // A status bar along the bottom with three panels.
    const HWND status = add(STATUSCLASSNAMEW, 0, {0, 0, 0, 0}, L"Ready");
    // These are the right edges of the parts: 0 to 150, 150 to 300, and -1 stretches the last part
    // to the bar's right end.
    const int parts[] = {150, 300, -1};
    SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    // Replaces the text of part 0, which the window text had set.
    SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"\x5C31\x7EEA")); // 就绪
    Skin(status, [](HWND hwnd, HDC dc) {
        skin::cStatusBarXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.DrawBar();
        // Panel separators are drawn at the same x values as the part edges set above.
        for (const std::int16_t x : {150, 300})
            painter.DrawPanel(x);
    });

    // Invalidates, erases and repaints the host and every child, so each SkinProc draws its skin
    // after its control.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Dispatches the queued paint messages before the shot; UpdateWindow then sends any WM_PAINT
    // still pending on the host.
    test::Pump(200);
    UpdateWindow(parent);
    RECT area{};
    GetWindowRect(parent, &area);
    // Screen pixels rather than a DIB of the window, so the checks see exactly what the engine's
    // drawing path leaves on the screen.
    const test::Dib shot = test::CaptureScreen(area); // as the user sees it
    test::SaveScreenshot(shot, "painters-on-screen");

    // Maps a point from a control's client coordinates into the host's. The host is a frameless
    // popup, so its client origin is the top left of the window rectangle, where the capture
    // starts.
    auto at = [&](HWND hwnd, int x, int y) {
        POINT p{x, y};
        MapWindowPoints(hwnd, parent, &p, 1);
        return shot.pixel(p.x, p.y);
    };
    // The skin lies over each control's own painting.
    EXPECT_EQ(at(hbar, 0, 10), 0x686868u) << "progress bar frame";
    EXPECT_EQ(at(hbar, 5, 10), 0x28D22Bu) << "progress bar fill";
    const RECT sc = test::ClientRect(status);
    // Four pixels in from the bottom right corner of the status bar's client area.
    EXPECT_EQ(at(status, sc.right - 4, sc.bottom - 4), 0xB8B4A3u) << "size grip dot";
    EXPECT_EQ(at(navigator, 0, 12), test::SysHex(COLOR_ACTIVEBORDER)) << "navigator border";
    // The navigator is 290 wide, so x 256 lies 34 pixels in from its right edge, at y 12 near
    // mid-height of its 25 rows.
    EXPECT_EQ(at(navigator, 290 - 34, 12), 0xFFFFFFu) << "pressed arrow";
    RECT tab{};
    // Tab 1's rectangle, in the strip's client coordinates, which at then maps into the host.
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(at(tabs, tab.left + 6, tab.top), 0xE68B28u) << "hot tab rim";

    // Restores each original procedure while the windows still exist, leaving the static table
    // empty before the owners destroy the controls.
    for (const test::Window& control : controls)
        Unskin(control.get());
}

} // namespace
