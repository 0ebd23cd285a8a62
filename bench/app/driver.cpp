// Bench driver, run in a game folder:
//   app_bench_driver startup      RunStartup
//   app_bench_driver convert ROW  RunConversion of version row ROW (0 1.07, 1 1.08, 2 9.07),
//                                 every question answered Yes
//   app_bench_driver bare ROW     the archiver's extract command of that row, run directly
// Prints "<mode> <seconds> <peak working set in KiB>", the time measured around the call alone
// and the memory over the whole process (the program's side of a conversion, its listing
// included; the archiver's own is its process's); exits non-zero on failure.
#include "app/conversion.h"
#include "app/startup.h"
#include "app/game_folder.h"
#include "runtime/errors.h"
#include "durable/process.h"

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class YesPrompter : public app::Prompter {
public:
    bool AskYesNo(const std::wstring&, const std::wstring&) override { return true; }
    void Tell(const std::wstring& text, const std::wstring& title) override {
        failed_ = failed_ || title != app::kSystemTitle;
        (void)text;
    }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const char* mode = argv[1];
    const int row = argc > 2 ? std::atoi(argv[2]) : 0;
    if (row < 0 || row > 2)
        return 2;
    bool ok = true;
    LARGE_INTEGER start, end;
    try {
        QueryPerformanceCounter(&start);
        if (std::strcmp(mode, "startup") == 0) {
            ok = app::RunStartup().outcome == app::StartupOutcome::Ready;
        } else if (std::strcmp(mode, "convert") == 0) {
            // The program holds the folder's lock from its start on.
            const auto lock = durable::FolderLock::Take(std::wstring(app::kLockFile));
            YesPrompter yes;
            if (lock)
                app::RunConversion(*lock, row == 0, row == 1, row == 2, yes);
            ok = lock && !yes.failed();
        } else if (std::strcmp(mode, "bare") == 0) {
            ok = durable::RunHiddenAndWait(std::wstring(app::kVersions[row].extractCommand)) == 0;
        } else {
            return 2;
        }
        QueryPerformanceCounter(&end);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("%s %.6f %llu\n", mode, Seconds(start, end),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    return ok ? 0 : 1;
}
