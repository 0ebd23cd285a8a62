// Hidden processes: started suspended, their standard output read through an overlapped named
// pipe on the calling thread, so that the caller's wait needs no reader thread.
#include "durable/process.h"

#include "durable/error.h"
#include "durable/handles.h"

#include <tlhelp32.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace durable {
namespace {

// The program path: the first token of the command line, quoted or not.
std::wstring ProgramOf(const std::wstring& commandLine) {
    if (!commandLine.empty() && commandLine.front() == L'"') {
        const auto close = commandLine.find(L'"', 1);
        return commandLine.substr(1, close == std::wstring::npos ? close : close - 1);
    }
    return commandLine.substr(0, commandLine.find_first_of(L" \t"));
}

std::uint64_t CreationTimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

std::size_t BlockUntilOneIsSignalled(std::span<const HANDLE> handles) {
    const DWORD result =
        WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (result >= WAIT_OBJECT_0 + handles.size())
        ThrowLastError(L"WaitForMultipleObjects");
    return result - WAIT_OBJECT_0;
}

// After a read has completed, the next one starts only this much later: output gathers in the
// pipe meanwhile, so that a program writing a line per file wakes the caller a few dozen times a
// second, not once a line. The first read is outstanding from the start: the first line comes
// as soon as it is written.
constexpr LONGLONG kReadPauseMs = 20;

// After the process has ended, what it wrote is already in the pipe: a read completes at once.
// A read that stays pending is a descendant holding the pipe's other end; it is not waited for.
constexpr DWORD kDrainTimeoutMs = 200;

// The volume and file index of a file: the same for every path and link that names it.
std::optional<std::pair<DWORD, std::uint64_t>> FileIdentity(const std::wstring& path) {
    const UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    return std::pair{info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool Terminate(HANDLE process) {
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
        return true;
    TerminateProcess(process, ERROR_CANCELLED);
    return WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
}

} // namespace

// The reading end of the pipe that is the process's standard output, with the one read that is
// outstanding at any time and the part of a line that has arrived so far.
struct HiddenProcess::OutputPipe {
    UniqueFile pipe;
    UniqueKernelHandle readDone; // manual reset, signalled when the outstanding read completes
    OVERLAPPED overlapped{};
    char buffer[16 * 1024];
    bool pending = false;
    bool ended = false; // the writing end is closed: no more output
    std::string partial;

    // Starts the next read, unless the output has ended.
    void StartRead() {
        if (ended)
            return;
        overlapped = OVERLAPPED{};
        overlapped.hEvent = readDone.get();
        ResetEvent(readDone.get());
        // Whether the read completes at once or later, the event tells, and
        // GetOverlappedResult gives the count.
        if (ReadFile(pipe.get(), buffer, sizeof buffer, nullptr, &overlapped) ||
            GetLastError() == ERROR_IO_PENDING) {
            pending = true;
        } else {
            ended = true; // ERROR_BROKEN_PIPE: the process and its output are gone
        }
    }

    // Takes the completed read and hands on the lines it completes.
    void FinishRead(const std::function<void(std::string_view)>& onLine) {
        DWORD count = 0;
        pending = false;
        if (!GetOverlappedResult(pipe.get(), &overlapped, &count, FALSE)) {
            ended = true;
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!partial.empty() && partial.back() == '\r')
                    partial.pop_back();
                Deliver(onLine);
            } else {
                partial += c;
                if (partial.size() == kMaxLine)
                    Deliver(onLine);
            }
        }
    }

    void Deliver(const std::function<void(std::string_view)>& onLine) {
        if (onLine)
            onLine(partial);
        partial.clear();
    }

    // Gives up the outstanding read; the buffer may go only once the cancellation is through.
    void Cancel() {
        if (!pending)
            return;
        CancelIo(pipe.get());
        DWORD count = 0;
        GetOverlappedResult(pipe.get(), &overlapped, &count, TRUE);
        pending = false;
    }

    ~OutputPipe() { Cancel(); }
};

HiddenProcess::HiddenProcess(const std::wstring& commandLine, Output output)
    : program_(ProgramOf(commandLine)) {
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;

    // The child's end of the pipe is the only handle made inheritable, and only until the
    // child holds its copy: the child then owns the sole writing end, and a read reports the
    // pipe's end as soon as the child has gone.
    UniqueFile childEnd;
    if (output == Output::Lines) {
        static std::atomic<unsigned> serial{0};
        const std::wstring name = L"\\\\.\\pipe\\tarnvik-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++serial);
        auto pipe = std::make_unique<OutputPipe>();
        pipe->pipe.reset(CreateNamedPipeW(name.c_str(),
                                          PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED |
                                              FILE_FLAG_FIRST_PIPE_INSTANCE,
                                          PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0,
                                          sizeof pipe->buffer, 0, nullptr));
        if (!pipe->pipe)
            ThrowLastError(name);
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        childEnd.reset(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!childEnd)
            ThrowLastError(name);
        pipe->readDone.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!pipe->readDone)
            ThrowLastError(name);
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = childEnd.get();
        output_ = std::move(pipe);
    }

    // Naming the program explicitly keeps CreateProcessW from trying the search path, the
    // system folders and the variants of a name that contains spaces.
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program_.c_str(), mutableLine.data(), nullptr, nullptr,
                        output == Output::Lines, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
        ThrowLastError(program_);
    }
    process_.reset(process.hProcess);
    thread_.reset(process.hThread);
    identity_ = {process.dwProcessId, CreationTimeOf(process.hProcess)};
}

HiddenProcess::~HiddenProcess() {
    if (!ran_) {
        TerminateProcess(process_.get(), ERROR_CANCELLED);
        WaitForSingleObject(process_.get(), INFINITE);
    }
}

DWORD HiddenProcess::Run(const HandleWait& wait,
                         const std::function<void(std::string_view)>& onLine) {
    const HandleWait waitFor = wait ? wait : HandleWait(BlockUntilOneIsSignalled);
    ran_ = true;
    if (ResumeThread(thread_.get()) == static_cast<DWORD>(-1))
        ThrowLastError(program_);
    UniqueKernelHandle pause;
    if (output_) {
        pause.reset(CreateWaitableTimerW(nullptr, TRUE, nullptr));
        if (!pause)
            ThrowLastError(program_);
        output_->StartRead();
    }

    // Wakes for each piece of output, and for each pause after one, until the process has ended.
    for (bool paused = false;;) {
        if (output_ && output_->pending) {
            const HANDLE handles[] = {process_.get(), output_->readDone.get()};
            if (waitFor(handles) == 0)
                break;
            output_->FinishRead(onLine);
            LARGE_INTEGER due{};
            due.QuadPart = -kReadPauseMs * 10'000; // relative, in 100 ns
            paused = SetWaitableTimer(pause.get(), &due, 0, nullptr, nullptr, FALSE) != 0;
            if (!paused)
                output_->StartRead();
        } else if (paused) {
            const HANDLE handles[] = {process_.get(), pause.get()};
            if (waitFor(handles) == 0)
                break;
            paused = false;
            output_->StartRead();
        } else {
            const HANDLE handles[] = {process_.get()};
            waitFor(handles);
            break;
        }
    }
    if (output_) {
        if (!output_->pending)
            output_->StartRead();
        while (output_->pending &&
               WaitForSingleObject(output_->readDone.get(), kDrainTimeoutMs) == WAIT_OBJECT_0) {
            output_->FinishRead(onLine);
            output_->StartRead();
        }
        output_->Cancel();
        if (!output_->partial.empty())
            output_->Deliver(onLine);
    }

    // Returns at once after a wait that saw the end; the exit code is only final then.
    DWORD exitCode = 0;
    if (WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &exitCode)) {
        ThrowLastError(program_);
    }
    return exitCode;
}

DWORD RunHiddenAndWait(const std::wstring& commandLine, const ProcessWait& wait) {
    HiddenProcess process(commandLine, HiddenProcess::Output::None);
    if (!wait)
        return process.Run({});
    return process.Run([&wait](std::span<const HANDLE> handles) {
        wait(handles[0]);
        return std::size_t{0};
    });
}

bool StopProcess(const ProcessIdentity& identity) {
    if (identity.id == 0)
        return true;
    const UniqueKernelHandle process(OpenProcess(
        SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, identity.id));
    // Gone (an id no process has is an invalid parameter), or the id now belongs to another
    // program's process, which is none of ours.
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    if (CreationTimeOf(process.get()) != identity.creationTime)
        return true;
    return Terminate(process.get());
}

bool StopProcessesOf(const std::wstring& program) {
    const auto target = FileIdentity(program);
    if (!target)
        return true; // no such program: nothing runs it
    const UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool stopped = true;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            continue;
        const UniqueKernelHandle process(
            OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                        entry.th32ProcessID));
        if (!process)
            continue;
        wchar_t image[MAX_PATH * 2];
        DWORD length = MAX_PATH * 2;
        if (!QueryFullProcessImageNameW(process.get(), 0, image, &length))
            continue;
        if (FileIdentity(std::wstring(image, length)) == target)
            stopped = Terminate(process.get()) && stopped;
    }
    return stopped;
}

} // namespace durable
