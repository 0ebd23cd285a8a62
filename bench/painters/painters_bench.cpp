// What the skin adds to a control's repaint: for each kind, a shown control repainted through
// WM_PAINT by its own procedure alone and with the painter drawing over it on a DC of the
// window afterwards, as the engine does, in turn. One line per kind: skinned time over own time.
//   painters_bench.exe [REPAINTS [ROUNDS]]  (REPAINTS x ROUNDS repaints of each)
#include "skin/painters/adodc.h"
#include "skin/painters/check_box_xp.h"
#include "skin/painters/combo_box_xp.h"
#include "skin/painters/frame_xp.h"
#include "skin/painters/list_view_xp.h"
#include "skin/painters/option_button_xp.h"
#include "skin/painters/progress_bar_xp.h"
#include "skin/painters/slider_xp.h"
#include "skin/painters/status_bar_xp.h"
#include "skin/painters/tab_strip_xp.h"
#include "skin/painters/text_box_xp.h"

#include "skin/draw/handles.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each kind is timed g_repaints times g_rounds times alone and as many times skinned, so 1500 each
// by default.
int g_repaints = 500;
int g_rounds = 3;

// The skin drawn after the control's own WM_PAINT; empty while timing the control alone.
std::function<void(HWND, HDC)> g_skin;
// Holds the measured control's window procedure from before Measure put SkinnedProc in its place.
// There is only one such global, so only one control is subclassed at a time.
WNDPROC g_own = nullptr;

// Lets the control paint first. Then, for WM_PAINT while g_skin is set, it draws the skin on a
// fresh DC of the window. The skin therefore covers what the control drew, and both paints fall
// inside the timed RedrawWindow call.
LRESULT CALLBACK SkinnedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(g_own, hwnd, message, wParam, lParam);
    if (message == WM_PAINT && g_skin) {
        auto dc = skin::GetDCGuard(hwnd);
        g_skin(hwnd, dc.get());
    }
    return result;
}

// Seconds for one repaint through a real WM_PAINT.
double TimeRepaint(HWND hwnd) {
    LARGE_INTEGER start{}, end{}, frequency{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // RDW_UPDATENOW sends the WM_PAINT before RedrawWindow returns, so the interval holds the
    // whole paint; RDW_ERASE adds the background erase to it.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// nth_element places the middle sample without sorting the rest. For an even count it takes the
// upper of the two middles, so 1500 samples give the 751st smallest. The vector is never empty
// here, because both counts are at least 1.
double Median(std::vector<double> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The control repainted alone and with the skin in turn, one repaint each, so that a busy
// moment of a shared machine falls on both alike; the median repaint of each counts.
void Measure(const char* kind, HWND hwnd, std::function<void(HWND, HDC)> skin) {
    // The control's procedure is replaced by SkinnedProc for the run and put back afterwards, so
    // each kind is measured with only its own painter.
    g_own = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedProc)));
    std::vector<double> ownTimes, skinnedTimes;
    // Unskinned and skinned repaints alternate within one loop.
    for (int i = 0; i < g_repaints * g_rounds; ++i) {
        g_skin = nullptr;
        ownTimes.push_back(TimeRepaint(hwnd));
        g_skin = skin;
        skinnedTimes.push_back(TimeRepaint(hwnd));
    }
    // g_skin is cleared before the procedure is restored, so no later paint of this control draws
    // the skin.
    g_skin = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_own));
    const double own = Median(std::move(ownTimes));
    const double skinned = Median(std::move(skinnedTimes));
    std::printf("%s: own WM_PAINT %.1f us, with the skin %.1f us per repaint\n", kind, own * 1e6,
                skinned * 1e6);
    // The ratio divides the two medians: 40 us alone and 70 us skinned print 1.75.
    std::printf("BENCH repaint-ratio-%s %.2f x goal <= 2.0\n", kind, skinned / own);
    std::fflush(stdout);
}

// Makes a visible child sized from the rectangle's corners, so {10, 10, 290, 130} gives 280 by 120
// pixels at (10, 10).
HWND Make(HWND parent, const wchar_t* cls, DWORD style, RECT at, const wchar_t* text = L"") {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                           at.right - at.left, at.bottom - at.top, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    // A count that is not a number, or is below 1, becomes 1.
    if (argc > 1)
        g_repaints = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        g_rounds = std::max(1, std::atoi(argv[2]));
    // Registers the classes of every common control made below: tabs, status bar, progress bar,
    // trackbar and header.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The host's background is the button-face system colour, given as the colour index plus one
    // in the usual Win32 brush convention.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"PaintersBench";
    RegisterClassW(&wc);
    // A visible popup at the screen's corner, so that its visible children are really painted.
    const HWND host = CreateWindowExW(0, L"PaintersBench", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600,
                                      400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::printf("%d repaints of each, alone and skinned in turn; medians\n", g_repaints * g_rounds);

    const HWND tabs = Make(host, WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 290, 130});
    for (const wchar_t* text : {L"\x5E38\x89C4", L"Options", L"About"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        // Each tab is inserted at the current count, so the three are appended in order.
        const auto n = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
        SendMessageW(tabs, TCM_INSERTITEMW, n, reinterpret_cast<LPARAM>(&item));
    }
    // A full repaint: each tab drawn once, as the engine does for each WM_DRAWITEM.
    Measure("tab-strip", tabs, [](HWND hwnd, HDC dc) {
        // Each tab gets its own painter, with CurrentItem and LastItem both set to that tab.
        for (const int tab : {0, 1, 2}) {
            skin::cTabStripXP painter;
            painter.hdc = dc;
            painter.hwnd = hwnd;
            painter.CurrentItem = static_cast<std::int16_t>(tab);
            painter.LastItem = static_cast<std::int16_t>(tab);
            painter.ItemFont = L"Tahoma";
            painter.ItemSize = 8;
            painter.ColorScheme = skin::BlueTheme;
            painter.CleanItem = -1;
            painter.DrawTabStrip();
        }
    });

    // The rectangle is empty because a status bar places and sizes itself along the bottom of its
    // parent.
    const HWND status = Make(host, STATUSCLASSNAMEW, 0, {0, 0, 0, 0}, L"Ready");
    // These are the right edges of the three parts; -1 stretches the last part to the bar's right
    // end. The skin draws its panels at the same 150 and 300.
    const int parts[] = {150, 300, -1};
    SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    Measure("status-bar", status, [](HWND hwnd, HDC dc) {
        skin::cStatusBarXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.DrawBar();
        for (const std::int16_t x : {150, 300})
            painter.DrawPanel(x);
    });

    const HWND bar = Make(host, PROGRESS_CLASSW, 0, {10, 145, 250, 165});
    // 60 lies within the default range of 0 to 100. The painter is given the same Max and Value
    // below.
    SendMessageW(bar, PBM_SETPOS, 60, 0);
    Measure("progress-bar", bar, [](HWND hwnd, HDC dc) {
        skin::cProgressBarXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Max = 100;
        painter.Value = 60;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawProgressBar();
    });

    const HWND slider = Make(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {300, 10, 500, 55});
    // Range 0 to 10; TBS_AUTOTICKS puts a tick at each value.
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    Measure("slider", slider, [](HWND hwnd, HDC dc) {
        skin::cSliderXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.TickStyle = 0;
        painter.State = skin::VisualState::Hot;
        painter.DrawSlider();
    });

    const HWND header = Make(host, WC_HEADERW, HDS_BUTTONS, {10, 180, 300, 200});
    const std::wstring captions[] = {L"\x6587\x4EF6", L"Size", L"Type"};
    // Three items, each 90 pixels wide.
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.cxy = 90;
        item.pszText = const_cast<wchar_t*>(captions[i].c_str());
        SendMessageW(header, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    // captions is captured by reference; it lives on in main after Measure, which runs the lambda
    // only during its loop.
    Measure("list-view-header", header, [&captions](HWND hwnd, HDC dc) {
        skin::cListViewXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.ItemFont = L"Tahoma";
        painter.ItemSize = 8;
        RECT client{};
        GetClientRect(hwnd, &client);
        // The painter's width is the header's client width.
        painter.Width = static_cast<std::int16_t>(client.right);
        painter.CleanHeaders(client.bottom);
        painter.DrawDownBorder(client.bottom);
        for (int i = 0; i < 3; ++i) {
            RECT r{};
            // Each item's edges are read from the header itself, so the painter follows the
            // header's real column layout.
            SendMessageW(hwnd, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
            painter.IBottom = r.bottom;
            painter.ILeft = r.left;
            painter.IRight = r.right;
            painter.ITop = r.top;
            painter.ItemCaption = captions[i];
            painter.SetTextParams();
        }
    });

    // The record navigator's own window stands in as a static with its caption.
    const HWND navigator = Make(host, L"STATIC", SS_CENTER, {10, 215, 300, 240}, L"Record 3");
    Measure("data-control", navigator, [](HWND hwnd, HDC dc) {
        skin::cAdodc painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Enabled = -1;
        painter.cButton = 1;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawAdodc();
    });

    const HWND check = Make(host, L"BUTTON", BS_AUTOCHECKBOX, {310, 70, 430, 87}, L"Check");
    // Checked before timing, so the control's own paint is of a checked box.
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    Measure("check-box", check, [](HWND hwnd, HDC dc) {
        skin::cCheckBoxXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Enabled = -1;
        painter.Over = -1;
        painter.Value = 1;
        painter.DrawCheckBox();
    });

    const HWND option = Make(host, L"BUTTON", BS_AUTORADIOBUTTON, {310, 95, 430, 112}, L"Option");
    // Selected before timing, so the control's own paint is of a selected button.
    SendMessageW(option, BM_SETCHECK, BST_CHECKED, 0);
    Measure("option-button", option, [](HWND hwnd, HDC dc) {
        skin::cOptionButtonXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.Enabled = -1;
        painter.Over = -1;
        painter.Value = -1;
        painter.DrawOptionButton();
    });

    // The border goes round the control on its parent's DC.
    const HWND edit = Make(host, L"EDIT", ES_AUTOHSCROLL, {311, 121, 429, 141}, L"text");
    // This lambda ignores the DC that SkinnedProc passes and takes one of the host window.
    Measure("text-box", edit, [host](HWND hwnd, HDC) {
        auto parent = skin::GetDCGuard(host);
        skin::cTextBoxXP painter;
        painter.hdc = parent.get();
        painter.hwnd = hwnd;
        // This rectangle is the edit's own {311, 121, 429, 141}, grown by one pixel on each side,
        // in the host's client coordinates.
        painter.IBottom = 142;
        painter.ILeft = 310;
        painter.IRight = 430;
        painter.ITop = 120;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawTextBoxXP();
    });

    // For a drop-down combo box the given height, 150 here, is that of the open list; the closed
    // box sets its own height.
    const HWND combo = Make(host, L"COMBOBOX", CBS_DROPDOWN, {310, 150, 431, 300});
    // One item is added and selected, so the edit part has text to paint.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1.08"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Measure("combo-box", combo, [](HWND hwnd, HDC dc) {
        skin::cComboBoxXP painter;
        painter.hdc = dc;
        painter.hwnd = hwnd;
        painter.State = skin::VisualState::Hot;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawComboBox();
    });

    const HWND frame = Make(host, L"BUTTON", BS_GROUPBOX, {310, 250, 490, 330}, L"Frame");
    Measure("frame", frame, [](HWND hwnd, HDC dc) {
        skin::cFrameXP painter;
        painter.hwnd = hwnd;
        painter.hdc = dc;
        painter.FontSize = 9;
        painter.FrameCaption = L"\x7248\x672C";
        painter.FrameFont = L"Tahoma";
        painter.BackColor = 0x8000000F;
        painter.ForeColor = 0x80000012;
        painter.DrawFrame();
    });

    // Destroying the host also destroys every control made on it.
    DestroyWindow(host);
    return 0;
}
