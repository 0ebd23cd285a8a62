// Bench driver, run in a game folder:
//   app_bench_driver startup      RunStartup
//   app_bench_driver convert ROW  RunConversion of version row ROW (0 1.07, 1 1.08, 2 9.07),
//                                 every question answered Yes
//   app_bench_driver bare ROW     the archiver's extract command of that row, run directly
// Prints "<mode> <seconds> <peak working set in KiB>", the time measured around the call alone
// and the memory over the whole process (the program's side of a conversion, its listing
// included; the archiver's own is its process's); exits non-zero on failure. A conversion also
// prints the time of each of its phases to standard error.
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
#include <utility>
#include <vector>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// Answers Yes, and notes when the conversion reaches each of its phases.
class YesPrompter : public app::Prompter {
public:
    bool AskYesNo(const std::wstring&, const std::wstring&) override {
        Note("asked");
        return true;
    }
    void Reached(app::Milestone milestone, std::size_t done, std::size_t total) override {
        switch (milestone) {
        case app::Milestone::JournalWritten:
            Note("journal written");
            break;
        case app::Milestone::Moved:
            if (done == total)
                Note("moved aside");
            break;
        case app::Milestone::Committed:
            Note("committed");
            break;
        case app::Milestone::BackupRemoved:
            Note("backup removed");
            break;
        case app::Milestone::PutBack:
            break;
        }
    }
    void ShowProgress(const app::Progress&) override {
        if (!started_)
            Note("archiver started");
        started_ = true;
    }
    void EndProgress() override { Note("archiver ended"); }
    // Each phase's time since the one before, to standard error.
    void PrintPhases(LARGE_INTEGER start, LARGE_INTEGER end) const {
        LARGE_INTEGER before = start;
        for (const auto& [name, at] : phases_) {
            std::fprintf(stderr, "phase %-16s %8.2f ms\n", name, 1000 * Seconds(before, at));
            before = at;
        }
        std::fprintf(stderr, "phase %-16s %8.2f ms\n", "finished", 1000 * Seconds(before, end));
    }
    void Tell(const std::wstring& text, const std::wstring& title) override {
        failed_ = failed_ || title != app::kSystemTitle;
        (void)text;
    }
    bool failed() const { return failed_; }

private:
    void Note(const char* phase) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        phases_.emplace_back(phase, now);
    }
    bool failed_ = false;
    bool started_ = false;
    std::vector<std::pair<const char*, LARGE_INTEGER>> phases_;
};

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
            QueryPerformanceCounter(&end);
            yes.PrintPhases(start, end);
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
