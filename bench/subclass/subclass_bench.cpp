// Cost per sent message of the subclassing service against the least any subclass costs (one
// procedure installed with SetWindowLongPtrW that forwards with CallWindowProcW) and against
// comctl32's SetWindowSubclass doing the same work: N procedures that each count the message,
// then the window's own procedure.
#include "services/subclass.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr UINT kMsg = WM_USER + 1;
// Sent messages per timed run and rounds per configuration; the command line may change both:
//   subclass_bench.exe [MESSAGES [ROUNDS]]
int g_messages = 1000000;
int g_rounds = 3;

volatile long g_work = 0;

LRESULT CALLBACK OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kMsg)
        return static_cast<LRESULT>(w) + 1;
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK CountingSubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (m == kMsg)
        g_work = g_work + 1;
    return DefSubclassProc(h, m, w, l);
}

WNDPROC g_bareOld = nullptr;

LRESULT CALLBACK BareSubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kMsg)
        g_work = g_work + 1;
    return CallWindowProcW(g_bareOld, h, m, w, l);
}

// Counts the message and lets the window's own procedure run after it.
class CountingClient : public services::ISubclass {
public:
    std::int32_t MsgResponse() override { return services::PostProcess; }
    void MsgResponse(std::int32_t) override {}
    LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM) override {
        g_work = g_work + 1;
        return 0;
    }
};

HWND CreateBenchWindow() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarnvikSubclassBench";
        return RegisterClassW(&wc);
    }();
    return CreateWindowW(MAKEINTATOM(atom), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

// Nanoseconds per message over g_messages sends; checks the window answered every one.
double NanosecondsPerMessage(HWND wnd) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    LRESULT sum = 0;
    for (int i = 0; i < g_messages; ++i)
        sum += SendMessageW(wnd, kMsg, 1, 0);
    QueryPerformanceCounter(&end);
    if (sum != 2LL * g_messages)
        std::printf("warning: unexpected results (%lld)\n", static_cast<long long>(sum));
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e9 /
           static_cast<double>(frequency.QuadPart) / g_messages;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_messages = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        g_rounds = std::max(1, std::atoi(argv[2]));
    const int counts[] = {1, 3};
    HWND plain = CreateBenchWindow();
    HWND bare = CreateBenchWindow();
    g_bareOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(bare, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BareSubclassProc)));
    HWND comctl[2], ours[2];
    std::shared_ptr<CountingClient> clients[3];
    for (auto& client : clients)
        client = std::make_shared<CountingClient>();
    for (int k = 0; k < 2; ++k) {
        comctl[k] = CreateBenchWindow();
        ours[k] = CreateBenchWindow();
        for (int i = 0; i < counts[k]; ++i) {
            SetWindowSubclass(comctl[k], CountingSubclassProc, static_cast<UINT_PTR>(i + 1), 0);
            services::MSubclass::AttachMessage(clients[i].get(), ours[k], kMsg);
        }
    }

    // Rounds interleave the plain window, the bare subclass and ours so that a slow patch of
    // the machine hits all of them; the best round of each counts. comctl32 runs once: under
    // Wine every one of its messages costs server round trips, hundreds of times the noise the
    // rounds are there to remove.
    double plainNs = 1e30, bareNs = 1e30, comctlNs[2], oursNs[2] = {1e30, 1e30};
    for (int k = 0; k < 2; ++k)
        comctlNs[k] = NanosecondsPerMessage(comctl[k]);
    for (int round = 0; round < g_rounds; ++round) {
        plainNs = std::min(plainNs, NanosecondsPerMessage(plain));
        bareNs = std::min(bareNs, NanosecondsPerMessage(bare));
        for (int k = 0; k < 2; ++k)
            oursNs[k] = std::min(oursNs[k], NanosecondsPerMessage(ours[k]));
    }

    std::printf("%d messages per run; all but comctl32 best of %d rounds\n", g_messages, g_rounds);
    std::printf("plain window:           %8.1f ns/message\n", plainNs);
    std::printf("N=1 bare subclass:      %8.1f ns/message (overhead %.1f)\n", bareNs,
                bareNs - plainNs);
    for (int k = 0; k < 2; ++k) {
        std::printf("N=%d comctl32 subclass:  %8.1f ns/message (overhead %.1f)\n", counts[k],
                    comctlNs[k], comctlNs[k] - plainNs);
        std::printf("N=%d service clients:    %8.1f ns/message (overhead %.1f)\n", counts[k],
                    oursNs[k], oursNs[k] - plainNs);
    }
    std::printf("BENCH subclass-overhead-vs-bare-n1 %.3f x goal <= 1.5\n",
                (oursNs[0] - plainNs) / (bareNs - plainNs));
    for (int k = 0; k < 2; ++k) {
        const double ratio = (oursNs[k] - plainNs) / (comctlNs[k] - plainNs);
        std::printf("BENCH subclass-overhead-vs-comctl32-n%d %.3f x goal <= 1.0\n", counts[k],
                    ratio);
    }

    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < counts[k]; ++i) {
            RemoveWindowSubclass(comctl[k], CountingSubclassProc, static_cast<UINT_PTR>(i + 1));
            services::MSubclass::DetachMessage(clients[i].get(), ours[k], kMsg);
        }
    return 0;
}
