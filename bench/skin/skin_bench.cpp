// The skin's costs on a real form:
//   a skinned command button's repaint against the same unskinned button's WM_PAINT, in one run;
//   for every other kind the engine paints, a skinned control's repaint through the engine's
//   route (the subclassing service, the properties read, the painter) against an unskinned
//   twin's, in one run;
//   the timer messages the program's skinned main window receives while it stands idle with
//   the pointer away, after the pointer has crossed its buttons (hover timers must stop when
//   it leaves). The main window starts up in a temporary game folder of its own.
#include "app/ui/main_window.h"
#include "runtime/adodc.h"
#include "runtime/check_box.h"
#include "runtime/combo_box.h"
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/frame.h"
#include "runtime/image_combo.h"
#include "runtime/list_view.h"
#include "runtime/option_button.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "skin/engine/engine.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Repaints per round, rounds, idle time; the command line may change them:
//   skin_bench.exe [REPAINTS [ROUNDS [IDLE_MS [ROUTE_REPAINTS]]]]
int g_repaints = 2000;
int g_rounds = 5;
int g_idleMs = 5000;
int g_routeRepaints = 1000; // per control of each other kind

// Dispatches what is queued; returns the number of WM_TIMER messages among it.
int PumpFor(DWORD ms) {
    int timers = 0;
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER)
                ++timers;
            DispatchMessageW(&msg);
        }
    }
    return timers;
}

// Microseconds one full repaint (invalidate and paint at once) of `button` takes.
double MicrosecondsForRepaint(HWND button, double frequency) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / frequency;
}

double Median(std::vector<double> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

POINT Centre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// One kind: an unskinned control and a skinned twin, made by the same function.
struct RouteKind {
    const char* name;
    std::function<std::unique_ptr<runtime::Control>(runtime::Form&, const wchar_t*)> make;
    int height; // pixels
    // The window a repaint is asked of: the control's own, a list view's header, an image
    // combo's inner combo box.
    std::function<HWND(runtime::Control&)> window;
};

template <typename T> auto Make() {
    return [](runtime::Form& form, const wchar_t* name) -> std::unique_ptr<runtime::Control> {
        return std::make_unique<T>(form, name);
    };
}

HWND OwnWindow(runtime::Control& control) {
    return control.hWnd();
}

// Each kind's skinned repaint through the engine against its unskinned twin's WM_PAINT, the
// two repainted in turn; the medians count. One line per kind.
void MeasureRoutes(double ticksPerSecond) {
    const RouteKind kinds[] = {
        {"check-box", Make<runtime::CheckBox>(), 17, OwnWindow},
        {"option-button", Make<runtime::OptionButton>(), 17, OwnWindow},
        {"text-box", Make<runtime::TextBox>(), 20, OwnWindow},
        {"combo-box", Make<runtime::ComboBox>(), 21, OwnWindow},
        {"frame", Make<runtime::Frame>(), 60, OwnWindow},
        {"image-combo", Make<runtime::ImageCombo>(), 22,
         [](runtime::Control& c) { return static_cast<runtime::ImageCombo&>(c).ComboWindow(); }},
        {"tab-strip",
         [](runtime::Form& form, const wchar_t* name) -> std::unique_ptr<runtime::Control> {
             auto tabs = std::make_unique<runtime::TabStrip>(form, name);
             for (const wchar_t* caption : {L"一", L"Second", L"第三"})
                 tabs->AddTab(caption);
             return tabs;
         },
         80, OwnWindow},
        {"status-bar",
         [](runtime::Form& form, const wchar_t* name) -> std::unique_ptr<runtime::Control> {
             auto bar = std::make_unique<runtime::StatusBar>(form, name);
             bar->AddPanel(L"二", 2000);
             return bar;
         },
         24, OwnWindow},
        {"progress-bar", Make<runtime::ProgressBar>(), 20, OwnWindow},
        {"slider", Make<runtime::Slider>(), 40, OwnWindow},
        {"list-view-header",
         [](runtime::Form& form, const wchar_t* name) -> std::unique_ptr<runtime::Control> {
             auto view = std::make_unique<runtime::ListView>(form, name);
             for (const wchar_t* text : {L"名称", L"Size", L"Type"})
                 view->AddColumn(text, 1350);
             return view;
         },
         80, [](runtime::Control& c) { return static_cast<runtime::ListView&>(c).HeaderWindow(); }},
        {"data-control", Make<runtime::Adodc>(), 30, OwnWindow},
    };
    runtime::Form form(L"RouteBench");
    form.ClientWidth = 640 * 15;
    form.ClientHeight = 620 * 15;
    std::vector<std::unique_ptr<runtime::Control>> plain, skinned;
    int y = 10;
    for (const RouteKind& kind : kinds) {
        plain.push_back(kind.make(form, L"Plain"));
        skinned.push_back(kind.make(form, L"Skinned"));
        plain.back()->Move(10 * 15, y * 15, 300 * 15, kind.height * 15);
        skinned.back()->Move(330 * 15, y * 15, 300 * 15, kind.height * 15);
        y += kind.height + 10;
    }
    form.Show();
    std::vector<std::shared_ptr<skin::cVantrelEngine>> engines;
    for (const auto& control : skinned) {
        engines.push_back(skin::cVantrelEngine::Create());
        engines.back()->SchemeColor(skin::BlueTheme);
        engines.back()->ActiveScaleMode(1);
        engines.back()->Attach(*control);
    }
    PumpFor(100);

    std::printf("%d repaints of each control, taken in turn with its twin; medians\n",
                g_routeRepaints);
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const HWND own = kinds[k].window(*plain[k]);
        const HWND route = kinds[k].window(*skinned[k]);
        std::vector<double> ownTimes, routeTimes;
        for (int i = 0; i < g_routeRepaints; ++i) {
            ownTimes.push_back(MicrosecondsForRepaint(own, ticksPerSecond));
            routeTimes.push_back(MicrosecondsForRepaint(route, ticksPerSecond));
        }
        PumpFor(10);
        const double ownUs = Median(std::move(ownTimes));
        const double routeUs = Median(std::move(routeTimes));
        std::printf("%-17s own WM_PAINT %8.1f us, through the engine %8.1f us\n", kinds[k].name,
                    ownUs, routeUs);
        std::printf("BENCH repaint-ratio-route-%s %.3f x goal <= 2.0\n", kinds[k].name,
                    routeUs / ownUs);
    }
    engines.clear();
    form.Unload();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_repaints = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        g_rounds = std::max(1, std::atoi(argv[2]));
    if (argc > 3)
        g_idleMs = std::max(0, std::atoi(argv[3]));
    if (argc > 4)
        g_routeRepaints = std::max(1, std::atoi(argv[4]));

    runtime::Form form(L"SkinBench");
    runtime::CommandButton plain(form, L"Plain");
    runtime::CommandButton skinned(form, L"Skinned");
    for (runtime::CommandButton* button : {&plain, &skinned})
        button->SetCaption(L"确认");
    plain.Move(600, 600, 1215, 375);
    skinned.Move(600, 1500, 1215, 375);
    form.Show();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3);
    PumpFor(50);

    std::vector<std::shared_ptr<skin::cVantrelEngine>> engines;
    engines.push_back(skin::cVantrelEngine::Create());
    engines.back()->SchemeColor(skin::BlueTheme);
    engines.back()->Attach(skinned);
    PumpFor(50);

    // The two buttons are repainted in turn, one repaint each, so that a busy moment of a
    // shared machine falls on both alike; the median repaint of each counts.
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const auto ticksPerSecond = static_cast<double>(frequency.QuadPart);
    std::vector<double> plainTimes, skinnedTimes;
    for (int i = 0; i < g_repaints * g_rounds; ++i) {
        plainTimes.push_back(MicrosecondsForRepaint(plain.hWnd(), ticksPerSecond));
        skinnedTimes.push_back(MicrosecondsForRepaint(skinned.hWnd(), ticksPerSecond));
    }
    const double plainUs = Median(std::move(plainTimes));
    const double skinnedUs = Median(std::move(skinnedTimes));
    std::printf("%d repaints of each button, taken in turn; medians\n", g_repaints * g_rounds);
    std::printf("unskinned button WM_PAINT: %8.1f us\n", plainUs);
    std::printf("skinned button repaint:    %8.1f us\n", skinnedUs);

    engines.clear();
    form.Unload();

    MeasureRoutes(ticksPerSecond);

    // Idle: the main window in a game folder, the pointer crosses both its buttons and leaves,
    // then nothing happens.
    namespace fs = std::filesystem;
    const fs::path game = fs::temp_directory_path() / L"tarnvik-skin-bench";
    fs::remove_all(game);
    fs::create_directories(game);
    {
        HANDLE client = CreateFileW((game / L"meteor.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(client);
    }
    SetCurrentDirectoryW(game.c_str());
    int hoverTicks = 0, idleTimers = 0;
    {
        主窗口 window;
        window.Show();
        PumpFor(200);
        for (HWND button : {window.Command1.hWnd(), window.Command2.hWnd()}) {
            const POINT over = Centre(button);
            SetCursorPos(over.x, over.y);
            hoverTicks += PumpFor(200);
        }
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3);
        PumpFor(100); // the first tick after the pointer left stops the timer
        idleTimers = PumpFor(static_cast<DWORD>(g_idleMs));
        window.Unload();
    }
    SetCurrentDirectoryW(fs::temp_directory_path().c_str());
    std::error_code ignored;
    fs::remove_all(game, ignored);
    std::printf("timer messages while the pointer was over the buttons (400 ms): %d\n", hoverTicks);
    std::printf("timer messages during %d ms idle with the pointer away: %d\n", g_idleMs,
                idleTimers);

    std::printf("BENCH repaint-ratio-button %.3f x goal <= 2.0\n", skinnedUs / plainUs);
    std::printf("BENCH idle-timer-messages %d count goal <= 0\n", idleTimers);
    return 0;
}
