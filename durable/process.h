// Starting a command line as a hidden process, reading what it writes to its standard output,
// waiting for it, and finding or stopping a process started by an earlier run of ours.
#pragma once

#include "durable/handles.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace durable {

// How the caller spends the time until a started process ends: it returns once `process` has
// ended. Empty: the thread simply blocks.
using ProcessWait = std::function<void(HANDLE process)>;

// How the caller spends the time until one of `handles` is signalled: it returns the index of a
// signalled one. Empty: the thread simply blocks.
using HandleWait = std::function<std::size_t(std::span<const HANDLE> handles)>;

// One run of a program. Process ids are reused once a process has ended; the pair with the
// creation time is not, so it names the run even to a later run of ours.
struct ProcessIdentity {
    DWORD id = 0;
    std::uint64_t creationTime = 0; // FILETIME, 100 ns since 1601
};

// A program started from `commandLine`, whose first token is the program's path (relative to
// the current directory, never looked up on the search path), with its window hidden. It is
// created suspended, so that the caller can record who it is before it does anything; Run lets
// it go. A process that is never run is terminated when the object goes.
class HiddenProcess {
public:
    // What becomes of the program's standard output: nothing (it has none), or a pipe whose
    // lines Run hands to the caller.
    enum class Output { None, Lines };

    // Throws durable::Error when the program cannot be started.
    HiddenProcess(const std::wstring& commandLine, Output output);
    ~HiddenProcess();
    HiddenProcess(const HiddenProcess&) = delete;
    HiddenProcess& operator=(const HiddenProcess&) = delete;

    ProcessIdentity Identity() const noexcept { return identity_; }

    // Lets the process run and returns its exit code once it has ended and its output is read.
    // Each line of its output goes to `onLine` on the calling thread (without its "\n" or
    // "\r\n"), a last unterminated one at the end; a line longer than kMaxLine is cut into
    // pieces of that length. The first comes as soon as it is complete; after each batch, what
    // was written meanwhile comes 20 ms later. Throws durable::Error when the wait fails.
    DWORD Run(const HandleWait& wait,
              const std::function<void(std::string_view line)>& onLine = {});

    static constexpr std::size_t kMaxLine = 64 * 1024;

private:
    struct OutputPipe;

    std::unique_ptr<OutputPipe> output_;
    std::wstring program_;
    UniqueKernelHandle process_;
    UniqueKernelHandle thread_;
    ProcessIdentity identity_;
    bool ran_ = false;
};

// Starts `commandLine` hidden (as HiddenProcess does), waits until the process ends, through
// `wait` when given, and returns its exit code. Throws durable::Error when the program
// cannot be started.
DWORD RunHiddenAndWait(const std::wstring& commandLine, const ProcessWait& wait = {});

// Ends the process `identity` names, if it still runs, and waits until it has ended. True when
// no process of that identity runs any more; false when one still does (it cannot be stopped).
bool StopProcess(const ProcessIdentity& identity);

// Ends every process whose program is the file `program` (the same file, whatever the path it
// was started by) and waits until each has ended: for a run whose identity is lost. True when no
// such process runs any more.
bool StopProcessesOf(const std::wstring& program);

} // namespace durable
